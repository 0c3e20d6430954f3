/*
 * Assembles the descriptors from which the purchase documents get their list, edit, query,
 * settings and import windows. Each starts from familyOf with a kind and a menu action, then takes
 * its parts from the neighbouring purchase modules. The descriptors are function-local statics,
 * built once on first use and shared by const reference, so columns, queries and settings are
 * fixed from then on. The edit configuration is stored as a function and built when called.
 * Returns and exchanges come from one template, as they differ only in kind, words and window
 * classes.
 */
#include "purchase/purchase_families.h"

#include "purchase/purchase_columns.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/purchase_queries.h"
#include "purchase/purchase_settings.h"
#include "purchase/sp_cgddgl.h"
#include "purchase/sp_cgddglfind.h"
#include "purchase/sp_cgddglsz.h"
#include "purchase/sp_cghhgl.h"
#include "purchase/sp_cghhglfind.h"
#include "purchase/sp_cghhglsz.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgjhglfind.h"
#include "purchase/sp_cgjhglsz.h"
#include "purchase/sp_cgsqgl.h"
#include "purchase/sp_cgsqglfind.h"
#include "purchase/sp_cgsqglsz.h"
#include "purchase/sp_cgthgl.h"
#include "purchase/sp_cgthglfind.h"
#include "purchase/sp_cgthglsz.h"
#include "purchase/sp_djdr_cgdd.h"
#include "purchase/sp_djdr_cgjh.h"
#include "purchase/sp_djdr_cgsq.h"
#include "purchase/sp_djdr_cgth.h"

namespace qv::purchase {

using docs::DocFamily;

const DocFamily &receiptFamily()
{
    // The lambda runs once, under the static's thread-safe initialisation. The inner f is a
    // separate local that hides the static until it is returned into it.
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(receiptKind(), QStringLiteral("cggl_cgjhgl"));
        f.headerColumns = receiptHeaderColumns();
        f.lineColumns = receiptLineColumns();
        f.list.headerAmountFields = QStringLiteral("yje"); // paid so far: printed, not shown
        // Words yje as the total paid; returns and exchanges label the same column 已收总额, the total
        // received.
        f.list.fieldLabels = {{QStringLiteral("yje"), QStringLiteral("已付总额")}};
        f.list.rowHighlight = true;
        // The function is assigned, not called; adding parentheses would store a configuration
        // where a builder is expected.
        f.edit = receiptEditConfig;
        f.query = receiptQuery();
        f.settings = receiptSettings();
        // The last flag agrees with lines.stockPrice in each edit configuration: true for
        // receipts, returns and exchanges, false for orders and requisitions. The flag before it
        // is true for receipts only. Change the import and the edit rules together.
        f.import = {QStringLiteral("sp_djdr_cgjh_frm"), QStringLiteral("采购进货.xls"), true, true};
        // Takes the global window pointer declared in the list window's header, so each family
        // must name its own.
        f.openList = docs::mdiWindowOf(sp_cgjhgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_cgjhglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_cgjhglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_cgjh_frm>();
        return f;
    }();
    return f;
}

namespace {

/// A return or exchange of `kind` listed by `menuAction`, worded by `words`,
/// its list window class kept in `list`, its lines imported from `templateFile`.
template <class Query, class Settings, class Import, class List>
DocFamily answerFamily(const DocKind &kind, const char *menuAction, const ReceiptTableWords &words,
                       docs::DocEditConfig (*edit)(), const char *templateFile, List *&list)
{
    // List is deduced from the pointer argument, while the three dialog classes have to be named
    // by the caller. The pointer comes in by reference so that the helper works on the caller's
    // global rather than on a copy.
    DocFamily f = docs::familyOf(kind, QString::fromLatin1(menuAction));
    f.headerColumns = receiptTableHeaderColumns(words);
    f.lineColumns = receiptLineColumns();
    f.list.headerAmountFields = QStringLiteral("yje"); // received so far: printed, not shown
    f.list.fieldLabels = {{QStringLiteral("yje"), QStringLiteral("已收总额")}};
    f.list.rowHighlight = true;
    // 打印 ends without a word when the preview fails
    f.list.printFailure = qv::OnFailure::ignored();
    f.edit = edit;
    f.query = receiptTableQuery(kind, words);
    // The kind is passed on because returns and exchanges share this settings builder. It also
    // names the import window below: a code of cgth gives sp_djdr_cgth_frm.
    f.settings = returnSettings(kind);
    // the receipt's eight titles; goods going back are never a negative quantity
    f.import = {QStringLiteral("sp_djdr_%1_frm").arg(kind.code), QString::fromUtf8(templateFile), false, true};
    // Sets in one call the list opener and the three dialog makers that the other families assign
    // one by one.
    return docs::withWindowClasses<Query, Settings, Import>(f, list);
}

} // namespace

const DocFamily &returnFamily()
{
    // Kind, words, edit builder, classes and list pointer must all belong to the return; the
    // compiler would accept most mix-ups with the exchange's.
    static const DocFamily f = answerFamily<Tsp_cgthglfind_frm, Tsp_cgthglsz_frm, Tsp_djdr_cgth_frm>(
        returnKind(), "cggl_cgthgl", ReceiptTableWords::returned(), returnEditConfig, "采购退货.xls", sp_cgthgl_frm);
    return f;
}

const DocFamily &exchangeFamily()
{
    // No header named after Tsp_djdr_cghh_frm is included above; the class arrives through one of
    // the others, so take care when trimming includes.
    static const DocFamily f = answerFamily<Tsp_cghhglfind_frm, Tsp_cghhglsz_frm, Tsp_djdr_cghh_frm>(
        exchangeKind(), "cggl_cghhgl", ReceiptTableWords::exchanged(), exchangeEditConfig, "采购换货.xls",
        sp_cghhgl_frm);
    return f;
}

const DocFamily &orderFamily()
{
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(orderKind(), QStringLiteral("cggl_cgddgl"));
        f.headerColumns = orderHeaderColumns();
        f.lineColumns = orderLineColumns();
        // Orders keep their paid amount in cwyje, not yje. It is the column the edit configuration
        // sets to 0 only when an order is added.
        f.list.headerAmountFields = QStringLiteral("cwyje"); // paid through vouchers: printed, not shown
        // Orders and requisitions name sfone as their done column and also show it in the list;
        // receipts, returns and exchanges set no done column here.
        f.list.doneColumn = QStringLiteral("sfone");
        f.list.rowHighlight = true;
        // the order list's l3 and l4 belong to its mailing buttons
        f.list.mailAction = QStringLiteral("Tsp_cgddgl_fyj_frm");
        f.list.smsAction = QStringLiteral("Tsp_cgddgl_fdx_frm");
        // With l3 and l4 taken by mail and SMS, the settings and grid entries move to l5 and l6.
        // Giving either an earlier pair would clash with the mailing buttons.
        f.list.settingsPair = QStringLiteral("l5");
        f.list.gridPair = QStringLiteral("l6");
        f.list.printsCompanyContact = true;
        f.edit = orderEditConfig;
        f.query = orderQuery();
        f.settings = orderSettings();
        f.import = {QStringLiteral("sp_djdr_cgdd_frm"), QStringLiteral("采购订单.xls"), false, false};
        f.openList = docs::mdiWindowOf(sp_cgddgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_cgddglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_cgddglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_cgdd_frm>();
        return f;
    }();
    return f;
}

const DocFamily &requisitionFamily()
{
    // Built like the order, but with no amount field, since a requisition carries no payment, and
    // with no mailing actions, so the list keeps its default button pairs.
    static const DocFamily f = [] {
        DocFamily f = docs::familyOf(requisitionKind(), QStringLiteral("cggl_cgsqgl"));
        f.headerColumns = requisitionHeaderColumns();
        f.lineColumns = requisitionLineColumns();
        f.list.doneColumn = QStringLiteral("sfone");
        f.list.rowHighlight = true;
        f.edit = requisitionEditConfig;
        f.query = requisitionQuery();
        f.settings = requisitionSettings();
        // Both flags are false, as for the order: the edit configuration takes no stock price and
        // allows no negative lines.
        f.import = {QStringLiteral("sp_djdr_cgsq_frm"), QStringLiteral("采购申请单.xls"), false, false};
        f.openList = docs::mdiWindowOf(sp_cgsqgl_frm);
        f.makeQueryDialog = docs::queryDialogOf<Tsp_cgsqglfind_frm>();
        f.makeSettingsDialog = docs::settingsDialogOf<Tsp_cgsqglsz_frm>();
        f.makeImportDialog = docs::importDialogOf<Tsp_djdr_cgsq_frm>();
        return f;
    }();
    return f;
}

} // namespace qv::purchase
