#include "stock/sp_spgz.h"

#include "partners/sp_rysz.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_public_unit.h"
#include "stock/goods_structure.h"
#include "stock/goods_structure_list.h"
#include "stock/sp_spgzsz.h"

#include <QLayout>
#include <QToolButton>

#include <algorithm>

Tsp_spgz_frm *sp_spgz_frm = nullptr;

namespace qv::stock {

namespace {

using T = RegisterTool;

struct StructureColumn {
    const char *field, *title;
    int width;
    FieldType type = FieldType::String;
};

// the header grid's columns in their default order
const StructureColumn kHeaderColumns[] = {
    {"gzbh", "构造编号", 60},   {"spbh", "商品编号", 60},     {"spmc", "商品名称", 150},
    {"spgg", "商品规格", 80},   {"spflmc", "分类名称", 80},   {"sl", "数量", 50, FieldType::Float},
    {"spdwmc", "单位", 60},     {"sptxm", "条码", 100},       {"spty", "停用", 40},
    {"bz", "备注", 150},        {"cj_rxm", "创建人", 50},     {"cj_rq", "创建日期", 110, FieldType::DateTime},
    {"xg_rxm", "修改人", 50},   {"xg_rq", "修改日期", 110, FieldType::DateTime}};

// the components grid's columns
const StructureColumn kLineColumns[] = {
    {"spbh", "商品编号", 60}, {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
    {"spflmc", "分类名称", 80}, {"sl", "数量", 50, FieldType::Float}, {"spdwmc", "单位", 60},
    {"sptxm", "条码", 100},   {"spty", "停用", 40},       {"bz", "备注", 150}};

template <size_t N>
void declareColumns(Dataset &ds, const StructureColumn (&cols)[N])
{
    ds.addField(QStringLiteral("id"), FieldType::Integer)->setReadOnly(true);
    for (const StructureColumn &c : cols)
        ds.addField(QString::fromUtf8(c.field), c.type, QString::fromUtf8(c.title));
}

template <size_t N>
QList<BrowserColumn> gridColumns(const StructureColumn (&cols)[N])
{
    QList<BrowserColumn> out;
    for (const StructureColumn &c : cols)
        out.append({QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width});
    // the attributes entered with the goods record, read-only after the goods columns
    for (const auto &[field, title] : structureAttributeColumns())
        out.append({field, title, 80});
    return out;
}

/// Rows whose goods is disabled are red (the product above, the component below).
QColor disabledGoodsColor(const Dataset &ds, int row)
{
    const int ty = ds.fieldIndex(QStringLiteral("spty"));
    return ty >= 0 && ds.valueAt(row, ty).toString() == QLatin1String("Y") ? QColor(Qt::red) : QColor();
}

} // namespace

void deleteCurrentStructure(QWidget *parent, Dataset &rows)
{
    if (!askYesNo(QStringLiteral("真的要删除这条数据吗?"), parent))
        return;
    try {
        deleteGoodsStructure(conn(), rows.str(QStringLiteral("gzbh")));
    } catch (const std::exception &) {
        showInfo(QStringLiteral("删除数据时出现错误!"), parent);
        return;
    }
    // the list is read again and stays on the row number it stood on
    const int row = rows.currentRow();
    try {
        rows.refresh();
        if (!rows.isEmpty())
            rows.moveTo(std::clamp(row, 0, rows.recordCount() - 1));
    } catch (const std::exception &) {
    }
}

RegisterBrowserConfig structureBrowserConfig()
{
    RegisterBrowserConfig c;
    c.windowName = QStringLiteral("sp_spgz_frm");
    c.caption = QStringLiteral("商品构造表");
    c.table = QStringLiteral("sp_spgzb");
    c.selectSql = structureSelectSql(false);
    c.orderBy = QStringLiteral("a.id desc");
    c.rightsNode = QStringLiteral("06b8f4");
    c.rights = {{QStringLiteral("k1z"), {T::Add}},
                {QStringLiteral("k2z"), {T::Change}},
                {QStringLiteral("k3z"), {T::Delete}},
                {QStringLiteral("k4z"), {T::All, T::Query, T::Look}},
                {QStringLiteral("k5z"), {T::Print, T::PrintItem}},
                {QStringLiteral("k6z"), {T::Print, T::DesignItem, T::RestoreItem}},
                {QStringLiteral("k7z"), {T::Export}},
                {QStringLiteral("k8z"), {T::Export}},
                {QStringLiteral("k9z"), {T::Settings}},
                {QStringLiteral("l1z"), {T::Columns}}};
    c.leaveOut = {T::Latest, T::Import};
    c.treeSql = QStringLiteral("select flbh, flmc from sp_flb order by flbh");
    c.treeRoot = QStringLiteral("商品分类信息");
    c.treeColumn = QStringLiteral("hh.spflbh");
    c.codeColumn = QStringLiteral("a.gzbh");
    c.codeLabel = QStringLiteral("构造编号%");
    c.nameColumn = QStringLiteral("a.spbh");
    c.nameLabel = QStringLiteral("商品编号%");
    c.thirdColumn = QStringLiteral("hh.spmc");
    c.thirdLabel = QStringLiteral("商品名称%");
    c.printName = QStringLiteral("商品构造表");
    c.helpTopic = QStringLiteral("库存管理\\组装与拆卸\\商品构造表");
    c.columns = gridColumns(kHeaderColumns);
    c.declareFields = [](Dataset &ds) { declareColumns(ds, kHeaderColumns); };
    c.fieldFormats = {{QStringLiteral("sl"), QStringLiteral("sl")}};
    c.footers = {{QStringLiteral("千分位"), QStringLiteral("sl"), QStringLiteral("sl")}};
    c.rowColor = disabledGoodsColor;
    c.makeSettings = [](QWidget *p) -> QDialog * {
        auto *d = new Tsp_spgzsz_frm(p);
        d->FormShow();
        return d;
    };
    c.deleteCurrent = deleteCurrentStructure;
    return c;
}

} // namespace qv::stock

Tsp_spgz_frm::Tsp_spgz_frm() : RegisterListWindow(qv::stock::structureBrowserConfig())
{
    qv::RegisterBrowser &b = *m_browser;
    // the edit window and the query dialog are not part of this window yet
    for (QToolButton *w : {b.SpeedButton2, b.SpeedButton3, b.SpeedButton82, b.SpeedButton5})
        w->setEnabled(false);

    DBGridEh2 = new qv::DataGrid(b.belowGrid());
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setReadOnly(true);
    DBGridEh2->setRowSelect(true);
    DBGridEh2->setFooterRowCount(2);
    qv::stock::declareColumns(ClientDataSet1, qv::stock::kLineColumns);
    DBGridEh2->setDataset(&ClientDataSet1);
    for (const qv::BrowserColumn &c : qv::stock::gridColumns(qv::stock::kLineColumns))
        DBGridEh2->addColumn(c.field, c.title, c.width);
    DBGridEh2->setFrozenColumns(2);
    DBGridEh2->setItemDelegate(new qv::RowColorDelegate(DBGridEh2, qv::stock::disabledGoodsColor));
    b.belowGrid()->layout()->addWidget(DBGridEh2);
    b.belowGrid()->setMaximumHeight(200);
    b.belowGrid()->show();
    load_grid_layout(QStringLiteral("sp_spgz_frmmx"), DBGridEh2, false);
    set_field_formats(&ClientDataSet1, QStringLiteral("sl"), QStringLiteral("sl"));
    setup_grid(DBGridEh2, QString(), QStringLiteral("ado"), true);
    add_count_footer(DBGridEh2, false);
    set_footer_format(DBGridEh2, QStringLiteral("合计"), QStringLiteral("sl"), cur_sz.sl);

    // every reading and every move of the structures brings their components
    b.ADOQuery1.afterOpen = [this](qv::Dataset &) {
        last_mx_gzbh.clear();
        get_mx();
    };
    b.ADOQuery1.afterScroll = [this](qv::Dataset &) { get_mx(); };
    b.ADOQuery1.afterPost = [this](qv::Dataset &) {
        last_mx_gzbh.clear();
        get_mx();
    };
    get_mx();
}

void Tsp_spgz_frm::get_mx()
{
    try {
        qv::Dataset &rows = m_browser->ADOQuery1;
        const QString gzbh = rows.isOpen() && rows.currentRow() >= 0 ? rows.str(QStringLiteral("gzbh")) : QString();
        if (gzbh.isEmpty()) {
            if (ClientDataSet1.isOpen() && ClientDataSet1.isEmpty())
                return;
            ClientDataSet1.open(qv::conn(), qv::stock::structureLinesSql(false), {{"gzbh", QString()}});
            last_mx_gzbh.clear();
            return;
        }
        if (ClientDataSet1.isOpen() && last_mx_gzbh == gzbh)
            return;
        ClientDataSet1.open(qv::conn(), qv::stock::structureLinesSql(false), {{"gzbh", gzbh}});
        last_mx_gzbh = gzbh;
    } catch (const std::exception &) {
        // the components stay as they were
    }
}
