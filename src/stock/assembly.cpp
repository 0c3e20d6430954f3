#include "stock/assembly.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_standard_rows.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/refusal.h"
#include "shell/pickers.h"
#include "stock/goods_structure.h"
#include "stock/sp_djdr_zzycx.h"
#include "stock/sp_spgzselect.h"
#include "stock/sp_zzycxgl.h"
#include "stock/sp_zzycxgladd.h"
#include "stock/sp_zzycxglfind.h"
#include "stock/sp_zzycxglsz.h"

#include <QLineEdit>
#include <optional>

namespace qv::stock {

using docs::DocEditConfig;
using docs::DocLines;
using docs::LineSource;

namespace {

const QString kOutWord = QStringLiteral("出库");
const QString kInWord = QStringLiteral("入库");

/// The second bar's widgets, named apart from the first's.
docs::DocLinesNames inLineNames()
{
    docs::DocLinesNames n;
    n.bar = QStringLiteral("Panel31");
    n.code = QStringLiteral("Edit51");
    n.barcode = QStringLiteral("Edit71");
    n.add = QStringLiteral("SpeedButton71");
    n.del = QStringLiteral("SpeedButton101");
    n.delAll = QStringLiteral("SpeedButton_2delall");
    n.goods = QStringLiteral("SpeedButton81");
    n.import = QStringLiteral("SpeedButton341");
    n.more = QStringLiteral("SpeedButton1111");
    n.menu = QStringLiteral("PopupMenu41");
    n.dataset = QStringLiteral("ClientDataSet3");
    n.grid = QStringLiteral("DBGridEh3");
    return n;
}

/// The structure items of one grid's menu and its stock picker.
QList<LineSource> structureSources(const QString &assemble, const QString &dismantle,
                                   const QString &stock)
{
    return {LineSource::own(QStringLiteral("商品构造表--组装"), assemble,
                            [](docs::DocEditWindow *w) { pickStructure(w, StructureWay::Assemble); }),
            LineSource::own(QStringLiteral("商品构造表--拆卸"), dismantle,
                            [](docs::DocEditWindow *w) { pickStructure(w, StructureWay::Dismantle); }),
            LineSource::stock(stock, 2)};
}

} // namespace

const StockMove &assemblyMove()
{
    static const StockMove s{.code = "zzycx", .name = "组装与拆卸", .prefix = "KX", .rights = "06b8f1",
                             .menuAction = "kcgl_zzycxgl", .date = "发生日期", .warehouse = "出库仓库",
                             .shape = StockMove::Shape::Transfer, .second = "入库仓库", .secondColumn = "rkckmc",
                             .sign = -1, .defaultPrice = "6", .documentWord = "组装与拆卸",
                             .workbook = "组装与拆卸单.xls",
                             // a "记录数" row is skipped and the rows after it still read
                             .countRowEnds = false, .listHighlighted = true, .kind = assemblyKind};
    return s;
}

const DocKind &assemblyKind()
{
    static const DocKind k = [] {
        DocKind kind = stockMoveKind(assemblyMove());
        kind.lineTable2 = QStringLiteral("sp_zzycxjl02b");
        // the OUT lines leave the OUT warehouse, the IN lines enter the IN one
        kind.stockLegs = {{QStringLiteral("ckbh"), QStringLiteral("ckmc"), -1, kind.lineTable},
                          {QStringLiteral("rkckbh"), QStringLiteral("rkckmc"), 1, kind.lineTable2}};
        return docs::withEditWindowClass(kind, sp_zzycxgladd_frm, assemblyFamily);
    }();
    return k;
}

DocEditConfig assemblyEditConfig()
{
    DocEditConfig c = stockMoveEditConfig(assemblyMove());
    c.sameWarehouseRefusal.clear(); // both legs may name one warehouse
    c.comboDropDownRows = 0;        // the warehouse lists open on their button
    c.totalColumn.clear();          // the header keeps no total
    c.lines.messagePrefix = kOutWord;
    // the pickers and the structure items end without a word on a refused pending line
    c.quietPendingRefusal = docs::quietLinePickers;
    c.lineSources = structureSources(QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"));
    docs::DocSecondLines &in = c.lines2;
    in.on = true;
    in.firstCaption = kOutWord + QStringLiteral("商品");
    in.caption = kInWord + QStringLiteral("商品");
    in.warehouseField = QStringLiteral("ComboBox121");
    in.lines = c.lines;
    in.lines.kind.lineTable = c.kind.lineTable2;
    in.lines.kind.linesLayoutKey = c.kind.linesLayoutKey + QStringLiteral("02");
    in.lines.names = inLineNames();
    in.lines.messagePrefix = kInWord;
    in.sources = structureSources(QStringLiteral("MenuItem1"), QStringLiteral("N4"), QStringLiteral("MenuItem2"));
    return c;
}

docs::DocQueryConfig assemblyQuery()
{
    docs::DocQueryConfig c = docs::queryOver(assemblyKind());
    c.rows << docs::DocQueryRow{.name = "Edit1", .caption = "单据编号", .column = "djbh", .upperCase = true}
           << docs::DocQueryRow{.name = "Edit2", .caption = "备注%", .column = "bz",
                                .match = docs::QueryMatch::Contains}
           << docs::warehouseQueryRow(kOutWord + QStringLiteral("仓库"))
           << receivingWarehouseQueryRow(kInWord + QStringLiteral("仓库")) << docs::staffQueryRows()
           << docs::flagQueryRows() << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", "发生日期", "kdrq");
    return c;
}

const docs::DocFamily &assemblyFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily family = stockMoveFamily(assemblyMove(), assemblyEditConfig);
        family.headerColumns = docs::withoutColumns(family.headerColumns, {QStringLiteral("ze")});
        family.paymentColumns = family.lineColumns;
        family.list.linesCaption = kOutWord + QStringLiteral("商品");
        family.list.paymentCaption = kInWord + QStringLiteral("商品");
        family.list.capitalTotal.printed = false;
        family.query = assemblyQuery();
        family.settings.comboDropDownRows = 0; // the warehouse lists open on their button
        // both legs may name one warehouse
        for (docs::DocSettingsRow &row : family.settings.rows)
            if (row.item == QLatin1String("rkckmc")) {
                row.differentFrom.clear();
                row.sameRefusal.clear();
            }
        return docs::withWindowClasses<Tsp_zzycxglfind_frm, Tsp_zzycxglsz_frm, Tsp_djdr_zzycx_frm>(family,
                                                                                                   sp_zzycxgl_frm);
    }();
    return f;
}

namespace {

/// Where a structure goes in `window`: for 组装 the product into the IN lines
/// and the components into the OUT lines, for 拆卸 the reverse; each line is
/// priced by its own grid's warehouse. Null when a grid's pending line is
/// refused.
std::optional<StructurePickTargets> structureTargets(docs::DocEditWindow *window, StructureWay way)
{
    DocLines *out = window->lines();
    DocLines *in = window->lines2();
    if (!out || !in || !out->postPending(out->tellsPendingRefusal(docs::LineAction::OwnItems))
        || !in->postPending(in->tellsPendingRefusal(docs::LineAction::OwnItems)))
        return std::nullopt;
    StructurePickTargets t;
    t.product = (way == StructureWay::Assemble ? in : out)->pickTarget(2);
    t.parts = (way == StructureWay::Assemble ? out : in)->pickTarget(2);
    // the prompt proposes the default quantity of new lines (the settings' 数量)
    t.proposedQuantity = t.product.pricing.quantity;
    return t;
}

} // namespace

bool expandStructure(docs::DocEditWindow *window, const QString &gzbh, double quantity, StructureWay way)
{
    const std::optional<StructurePickTargets> t = structureTargets(window, way);
    if (!t)
        return false;
    try {
        return writeStructureLines(qv::conn(), gzbh, quantity, *t, window);
    } catch (const qv::Refusal &r) {
        qv::showInfo(r.text, window);
    } catch (const qv::DbError &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询出现错误,可能是数据库连接中断引起的!")), window);
    }
    return false;
}

void pickStructure(docs::DocEditWindow *window, StructureWay way)
{
    if (const std::optional<StructurePickTargets> t = structureTargets(window, way))
        pickStructure(*t, window);
}

} // namespace qv::stock
