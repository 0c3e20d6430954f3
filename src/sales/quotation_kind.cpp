/*
 * Describes the sales quotation to the shared document frames. quotationKind holds the identity
 * and the window hooks, and the query and settings configurations build on it. quotationFamily
 * joins them with the column tables, the edit configuration and the window factories; the import
 * dialog reads its template from there. Kind, family and column tables are built once on first
 * use, while queries and settings are returned as new values.
 */
#include "sales/quotation_kind.h"

#include "documents/doc_checks.h"
#include "documents/doc_standard_rows.h"
#include "sales/quotation_edit.h"
#include "sales/sp_xsbjgl.h"
#include "sales/sp_xsbjgladd.h"
#include "sales/sp_xsbjglfind.h"
#include "sales/sp_xsbjglsz.h"
#include "shell/sp_grid_public.h"

namespace qv::sales {

using docs::DocQueryConfig;
using docs::DocSettingsConfig;

namespace {

constexpr auto A = docs::ColumnFormat::Amount;
constexpr auto C = docs::ColumnFormat::Common;

} // namespace

const DocKind &quotationKind()
{
    static const DocKind k = [] {
        DocKind k = kindOf({.code = "xsbj", .name = "销售报价", .prefix = "XB", .module = "销售管理", .rights = "05a1f1",
                            .documentWord = "销售报价单", .posted = false});
        // ddsl is also the column that quotationLineColumns shows as 已订数量, so the two names have
        // to stay the same.
        k.executedColumn = QStringLiteral("ddsl");
        k.openEditWindow = docs::editWindowOf(sp_xsbjgladd_frm);
        // The family is looked up when an import runs, not here: building it calls quotationKind,
        // which would re-enter this initializer.
        k.importLines = [](docs::DocEditWindow *w) { docs::runFamilyImport(quotationFamily(), w); };
        return k;
    }();
    return k;
}

const docs::DocColumns &quotationHeaderColumns()
{
    // The table is joined from the quotation's own columns and shared groups; the order of the
    // terms is the order of the columns. sfone has to stay in it for the family's doneColumn.
    static const docs::DocColumns c =
        docs::DocColumns{{"djbh", "单据编号", 88},    {"kdrq", "报价日期", 70},    {"wldwbh", "客户编号", 85},
                         {"wldwmc", "客户名称", 120}, {"ze", "总额", 70, A, true}, {"bbmc", "交易币别", 60},
                         {"sfone", "已完成", 40},     {"hsl", "税率(%)", 50, C},   {"jzfs", "结帐方式", 60}}
        + docs::addressColumns()
        + docs::DocColumns{{"zk", "折扣", 40, C}, {"cz", "传真", 100}} + docs::salesmenColumns()
        + docs::contactColumns() + docs::stateColumns();
    return c;
}

const docs::DocColumns &quotationLineColumns()
{
    static const docs::DocColumns c = docs::lineColumns("客户料号", "ddsl", "已订数量");
    return c;
}

DocQueryConfig quotationQuery()
{
    const docs::PartnerWords words = docs::customerWords();
    DocQueryConfig c = docs::queryOver(quotationKind());
    c.rows = docs::partnerQueryRows(words);
    c.rows << docs::flagQueryRows() << docs::goodsQueryRows(words)
           << docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", "报价日期", "kdrq");
    return c;
}

DocQueryConfig quotationPickerQuery()
{
    // quotationQuery returns a new value, so adding the execution choice here leaves the list
    // window's query as it was.
    return docs::withExecution(quotationQuery());
}

DocSettingsConfig quotationSettings()
{
    docs::StandardSettings s;
    s.prefix = quotationKind().settingsPrefix;
    s.helpTopic = quotationKind().helpTopic;
    s.words = docs::customerWords();
    // The same price source as defaultPriceSource in quotationEditConfig; change both together.
    s.defaultPrice = QStringLiteral("3");
    return docs::standardSettings(s);
}

const docs::DocFamily &quotationFamily()
{
    static const docs::DocFamily f = [] {
        docs::DocFamily f = docs::familyOf(quotationKind(), QStringLiteral("xsgl_xsbjgl"));
        f.headerColumns = quotationHeaderColumns();
        f.lineColumns = quotationLineColumns();
        f.list.doneColumn = QStringLiteral("sfone");
        f.list.printsCompanyContact = true;
        // The staff columns are part of the table above and are dealt with on the grid itself, so
        // the shared column table stays unchanged.
        f.list.headerColumnRules = [](qv::DataGrid *headers) { hide_staff_columns(headers); };
        f.edit = quotationEditConfig;
        f.query = quotationQuery();
        f.settings = quotationSettings();
        f.openList = docs::mdiWindowOf(sp_xsbjgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_xsbjglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_xsbjglsz_frm>();
        f.import = {QStringLiteral("sp_djdr_xsbj_frm"), QStringLiteral("销售报价单.xls"), false, false};
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_xsbj_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::sales

// Takes its configuration from the finished family, so it must not be created while
// quotationFamily is still being built.
Tsp_djdr_xsbj_frm::Tsp_djdr_xsbj_frm(QWidget *parent) : DocImportDialog(qv::sales::quotationFamily().import, parent) {}
