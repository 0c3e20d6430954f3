#include "stock/slips.h"

#include "documents/doc_edit_fields.h"
#include "documents/doc_family_dialogs.h"
#include "stock/stock_adjust.h"

#include <QHash>

namespace qv::stock {

const std::array<Slip, 5> &slips()
{
    static const std::array<Slip, 5> rows{{
        {"lld", "领料单", "KS", "06a1f1", "kcgl_lldgl", "领料日期", "出库仓库", "领料部门", -1, "2", "领料单.xls"},
        {"llghd", "领料归还单", "KY", "06a2f1", "kcgl_llghdgl", "归还日期", "入库仓库", "归还部门", 1, "2",
         "领料归还单.xls"},
        {"scrk", "生产入库", "KA", "06a3f1", "kcgl_scrkgl", "入库日期", "入库仓库", nullptr, 1, "2", "生产入库单.xls"},
        {"lyd", "领用单", "KL", "06a4f1", "kcgl_lydgl", "领用日期", "出库仓库", "领用部门", -1, "6", "领用单.xls"},
        {"lyghd", "领用归还单", "KT", "06a5f1", "kcgl_lyghdgl", "归还日期", "入库仓库", "归还部门", 1, "6",
         "领用归还单.xls"},
    }};
    return rows;
}

DocKind slipKind(const Slip &slip)
{
    const QString name = QString::fromUtf8(slip.name);
    DocKind k = kindOf({.code = QString::fromLatin1(slip.code), .name = name, .prefix = QString::fromLatin1(slip.prefix),
                        .module = QStringLiteral("库存管理"), .rights = QString::fromLatin1(slip.rights),
                        .documentWord = name, .tables = {}});
    k.movesStock = true;
    k.stockSign = slip.stockSign;
    k.negativeLineQuestions = DocKind::NegativeLineQuestions::None; // a slip's lines are never negative
    // 导入 of the edit window: the registered family's import, or the kind's
    // own family kept for the rest of the program
    k.importLines = [&slip](docs::DocEditWindow *w) {
        const QString code = QString::fromLatin1(slip.code);
        const docs::DocFamily *f = docs::findFamily(code);
        docs::runFamilyImport(f ? *f : docs::storeFamily(slipFamily(slip)), w);
    };
    return k;
}

docs::DocEditConfig slipEditConfig(const Slip &slip)
{
    docs::DocEditConfig c = stockEditStart(slipKind(slip), QString::fromUtf8(slip.date));
    QList<docs::HeaderField> boxes{docs::warehouseField(QString::fromUtf8(slip.warehouse))};
    if (slip.department)
        boxes << docs::departmentField(QString::fromUtf8(slip.department), QStringLiteral("bmmc"));
    docs::insertFieldsAfter(c.fields, QStringLiteral("Edit2"), boxes);
    // the captions under the slip windows' own names
    static const QHash<QString, QString> captions{{QStringLiteral("DateTimePicker1"), QStringLiteral("Label4")},
                                                  {QStringLiteral("Edit1"), QStringLiteral("Label6")},
                                                  {QStringLiteral("Edit2"), QStringLiteral("Label1")},
                                                  {QStringLiteral("ComboBox120"), QStringLiteral("Label120")},
                                                  {QStringLiteral("Edit25"), QStringLiteral("Label13")},
                                                  {QStringLiteral("Edit6"), QStringLiteral("Label5")},
                                                  {QStringLiteral("Edit10"), QStringLiteral("Label23")}};
    for (docs::HeaderField &f : c.fields) {
        f.label = captions.value(f.name, f.label);
        f.blueCaption = true; // the slip windows' captions are blue
    }
    c.lines.defaultPriceSource = QString::fromLatin1(slip.defaultPrice);
    c.lines.negativeAllowed = false;
    // 导入 ends without a word on a refused pending line; the other line buttons tell it
    c.quietPendingRefusal = docs::LineAction::Import;
    // the slip windows' own widths of the goods columns
    static const QHash<QString, int> widths{{QStringLiteral("spbh"), 80},
                                            {QStringLiteral("je"), 70},
                                            {QStringLiteral("spdwmc"), 60},
                                            {QStringLiteral("bz"), 90},
                                            {QStringLiteral("sptxm"), 120}};
    for (docs::DocLineColumn &column : c.lines.columns)
        column.width = widths.value(column.field, column.width);
    // the warehouse box drops its list down as the operator types, 20 rows
    c.comboDropDownRows = 20;
    return c;
}

docs::DocFamily slipFamily(const Slip &slip)
{
    const docs::DocColumns department =
        slip.department ? docs::DocColumns{{"bmmc", slip.department, 80}} : docs::DocColumns{};
    docs::DocFamily f = stockListFamily(slipKind(slip), QString::fromLatin1(slip.menuAction), slip.date,
                                        slip.warehouse, department);
    // the frame's edit window opened by the list, under the kind's declared edit class
    f.edit = [&slip] { return slipEditConfig(slip); };
    f.list.borderIcons = false;
    f.list.rowHighlight = true;
    const QString warehouse = QString::fromUtf8(slip.warehouse);
    QList<docs::DocQueryRow> own;
    docs::StandardSettings settings =
        stockSettingsStart(f.kind, warehouse, QString::fromLatin1(slip.defaultPrice));
    if (slip.department) {
        docs::DocQueryRow department = docs::departmentQueryRow(QString::fromUtf8(slip.department));
        department.blueText = true; // the picked department in blue on aqua
        own << department;
        settings.department = true;
        settings.departmentItem = QStringLiteral("bmmc");
        settings.departmentCaption = QString::fromUtf8(slip.department);
    }
    own << docs::warehouseQueryRow(warehouse) << docs::staffQueryRows();
    f.query = stockQuery(f.kind, "Edit1", "Edit2", own, slip.date);
    f.settings = docs::standardSettings(settings);
    // 默认项 shows the warehouse before the department (both written in their row order)
    for (docs::DocSettingsRow &r : f.settings.rows)
        if (r.kind == SettingKind::Department)
            r.shownAfter = QStringLiteral("ckmc");
    f.import = stockImport(f.kind, QString::fromUtf8(slip.workbook), false);
    return f;
}

} // namespace qv::stock
