/*
 * Builds the configurations for choosing settled documents, choosing an advance's order and
 * importing lines from a workbook, and registers the line pickers under the names the sides
 * declare. A registered callback receives the edit window, builds its configuration at that moment
 * and lets the picker or import write to the pick target of the window's settlement lines part.
 * Registration therefore has to run before a window looks a picker up by name. Order numbers take
 * another path: chooseOrderNumber returns the number to its caller and keeps one picker per order
 * declaration.
 */
#include "finance/voucher_pickers.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settlement_part.h"
#include "finance/payment_kind.h"
#include "finance/receipt_family.h"
#include "finance/receipt_kind.h"
#include "purchase/purchase_families.h"
#include "sales/sales_families.h"
#include "shell/actionregistry.h"
#include "purchase/purchase_queries.h"
#include "sales/shipment_families.h"

#include <QLineEdit>
#include <QPointer>

#include <map>

namespace qv::finance {

using docs::DocColumns;
using docs::SettlementPickerConfig;

namespace {

/// The header columns of a document picker: the sales side adds the points,
/// stored-value and salesmen columns.
DocColumns pickerHeaderColumns(bool sales)
{
    using docs::ColumnFormat;
    DocColumns c;
    // Both branches use the same five field names and differ in the captions alone. The list is
    // put together in display order, so the later blocks cannot simply be merged: cwdh and wldwdh
    // occur on both sides, but the sales side has other columns between them.
    if (sales)
        c = {{"djbh", "单据编号", 88},     {"kdrq", "出货日期", 70},        {"ckmc", "出库仓库", 80},
             {"wldwbh", "客户编号", 80},   {"wldwmc", "客户名称", 120}};
    else
        c = {{"djbh", "单据编号", 88},     {"kdrq", "进货日期", 70},        {"ckmc", "入库仓库", 80},
             {"wldwbh", "供应商编号", 80}, {"wldwmc", "供应商名称", 120}};
    c += DocColumns{{"ze", "总额", 80, ColumnFormat::Amount, true},
                    {"yje", "已付总额", 80, ColumnFormat::Amount, true},
                    {"wje", "未付金额", 80, ColumnFormat::Amount, true},
                    {"bbmc", "交易币别", 60},
                    {"sfcw", "已完成", 40},
                    {"hsl", "税率(%)", 50, ColumnFormat::Common},
                    {"jzfs", "结帐方式", 60},
                    {"fkqx", sales ? "收款期限" : "付款期限", 70},
                    {"zffs", "支付方式", 60},
                    {"zhmc", "帐户名称", 60},
                    {"cxyje", sales ? "收款金额" : "付款金额", 80, ColumnFormat::Amount, true}};
    if (sales)
        c += DocColumns{{"jfzfje", "积分支付金额", 80, ColumnFormat::Amount, true},
                        {"cwdh", "收款单号", 105},
                        {"hysyje", "客户余额", 80, ColumnFormat::Amount, true},
                        {"czkh", "从客户余额扣除", 60},
                        {"xsch_y", "允许透支交易", 60},
                        {"wldwdh", "客户单号", 88}};
    else
        c += DocColumns{{"cwdh", "付款单号", 105}, {"wldwdh", "供应商单号", 88}};
    c += docs::addressColumns();
    c += DocColumns{{"zk", "折扣", 40, ColumnFormat::Common}, {"cz", "传真", 100}};
    if (sales)
        c += docs::salesmenColumns();
    c += docs::contactColumns();
    c += docs::stateColumns();
    return c;
}

/// What both sides share: tabs, sign rule, texts of the query's settled group.
SettlementPickerConfig documentPicker(bool sales)
{
    // Fills only what follows from the side: columns and captions. The caller still has to set
    // window name, tables, kinds, prefixes, keys and query. For sales the settled group reads 全部,
    // 已收款, 未收款.
    SettlementPickerConfig c;
    c.headerColumns = pickerHeaderColumns(sales);
    c.lineColumns = docs::lineColumns(sales ? "客户料号" : "供应商料号", nullptr, nullptr, true);
    const QString money = sales ? QStringLiteral("收款") : QStringLiteral("付款");
    c.settledCaption = money + QStringLiteral("状态");
    c.settledCaptions = {QStringLiteral("全部"), QStringLiteral("已") + money, QStringLiteral("未") + money};
    return c;
}

} // namespace

SettlementPickerConfig salesDocumentPicker()
{
    SettlementPickerConfig c = documentPicker(true);
    c.windowName = QStringLiteral("sp_xschglselect04_frm");
    c.caption = QStringLiteral("销售单据");
    c.headerTable = QStringLiteral("sp_xschb");
    c.lineTable = QStringLiteral("sp_xschjlb");
    c.kinds = {{{QStringLiteral("销售出货"), QStringLiteral("XC")},
                {QStringLiteral("销售退货"), QStringLiteral("XT")},
                {QStringLiteral("销售换货"), QStringLiteral("XH")}}};
    // The same list voucherSettlement gives the lines, so a document has one sign in the picker
    // and on the voucher.
    c.negatedPrefixes = receiptSide().negatedPrefixes;
    c.documentWord = QStringLiteral("销售单据");
    c.iniSection = QStringLiteral("xschgl_fk");
    c.layoutKey = QStringLiteral("sp_xschgl_frm");
    c.settingsPrefix = QStringLiteral("xschgl_");
    c.headerColumnRules = sales::shipmentFamily().list.headerColumnRules;
    c.queryName = QStringLiteral("sp_xschglselect04find_frm");
    // Runs when the query is asked for, not when the picker is configured. The rename works on a
    // copy of the shipment family's query, so the shipment list's own dialog keeps Edit67.
    c.query = [] {
        docs::DocQueryConfig q = sales::shipmentFamily().query;
        for (docs::DocQueryRow &r : q.rows)
            if (r.name == QLatin1String("Edit67"))
                r.name = QStringLiteral("Edit77"); // 客户单号% of this dialog
        return q;
    };
    return c;
}

SettlementPickerConfig purchaseDocumentPicker()
{
    SettlementPickerConfig c = documentPicker(false);
    c.windowName = QStringLiteral("sp_cgjhglselect04_frm");
    c.caption = QStringLiteral("采购单据");
    c.headerTable = QStringLiteral("sp_cgjhb");
    c.lineTable = QStringLiteral("sp_cgjhjlb");
    c.kinds = {{{QStringLiteral("采购进货"), QStringLiteral("CJ")},
                {QStringLiteral("采购退货"), QStringLiteral("CT")},
                {QStringLiteral("采购换货"), QStringLiteral("CH")}}};
    // The counterpart of the sales picker takes its signs from the payment side. Its query is used
    // without renaming, and no headerColumnRules are set.
    c.negatedPrefixes = paymentSide().negatedPrefixes;
    c.documentWord = QStringLiteral("采购单据");
    c.iniSection = QStringLiteral("cgjhgl_fk");
    c.layoutKey = QStringLiteral("sp_cgjhgl_frm");
    c.settingsPrefix = QStringLiteral("cgjhgl_");
    c.queryName = QStringLiteral("sp_cgjhglselect04find_frm");
    c.query = [] { return purchase::receiptQuery(); };
    return c;
}

namespace {

/// The number-choice picker over `family`'s orders with its query dialog `queryName`.
docs::SourcePickerConfig orderPicker(const docs::DocFamily &family, const QString &windowName,
                                     const QString &queryName)
{
    docs::SourcePickerConfig c = docs::sourcePickerOf(family);
    c.windowName = windowName;
    c.numberChoice = true;
    // 最近 and 全部 say nothing when they fail
    c.recentFailure = qv::OnFailure::ignored();
    c.allFailure = qv::OnFailure::ignored();
    // The family is captured by reference, so it must outlive the configuration and its pickers;
    // do not pass a temporary. The dialog hands its SQL back through reopenHeaders. The partner
    // box is found by column, and a row without a line edit is passed over.
    c.makeQueryDialog = [&family, queryName](docs::SourcePicker *picker) -> QDialog * {
        auto *find = new docs::DocQueryDialog(
            family, queryName, QString(),
            [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); }, picker);
        // it starts on the voucher's partner, as the lists do
        for (const docs::DocQueryRow &row : find->config().rows)
            if (row.column == QLatin1String("wldwbh"))
                if (QLineEdit *box = find->lineEdit(row.name))
                    box->setText(picker->partner());
        return find;
    };
    return c;
}

} // namespace

docs::SourcePickerConfig salesOrderPicker()
{
    return orderPicker(sales::orderFamily(), QStringLiteral("sp_xsddglselect02_frm"),
                       QStringLiteral("sp_xsddglselect02find_frm"));
}

docs::SourcePickerConfig purchaseOrderPicker()
{
    docs::SourcePickerConfig c = orderPicker(purchase::orderFamily(), QStringLiteral("sp_cgddglselect02_frm"),
                                             QStringLiteral("sp_cgddglselect02find_frm"));
    // the mail and message columns belong to the order list only
    c.headerColumns.removeIf([](const docs::DocColumn &col) {
        return col.field == QLatin1String("E_mail") || col.field == QLatin1String("fyj")
               || col.field == QLatin1String("fdx");
    });
    return c;
}

QString chooseOrderNumber(docs::SourcePickerConfig (*orders)(), docs::DocEditWindow *window, const QString &partner)
{
    // Without a window there is nothing to tie a kept picker to, so a local one serves this single
    // choice and is destroyed on return.
    if (!window) {
        docs::SourcePicker picker(orders(), qv::modalParent());
        return picker.chooseNumber(partner);
    }
    // one picker per declaration, as the source-line pickers keep theirs
    static std::map<docs::SourcePickerConfig (*)(), QPointer<docs::SourcePicker>> kept;
    // The function pointer is the key, so sales and purchase orders get separate pickers, and
    // orders() is called again only when a picker has to be created. The reference stays valid
    // because std::map does not move its entries. A QPointer turns null when its picker is
    // deleted; own() comes before the null test, so a pointer cleared by then leads to a new
    // picker below.
    QPointer<docs::SourcePicker> &instance = kept[orders];
    window->pickers().own(instance);
    if (!instance)
        instance = new docs::SourcePicker(orders(), qv::modalParent());
    return instance->chooseNumber(partner);
}

// A workbook the receipt and payment imports cannot read is told as any
// other failure of theirs.
docs::SettlementImportConfig receiptImport()
{
    // The values are positional, so their order must follow the struct. 本次收款金额 is the same text
    // voucherLinesConfig builds as the bckje caption. The sixth value is true here and in
    // paymentImport, but false in offsetImport, where rows below a 记录数 row are still read.
    return {QStringLiteral("sp_djdr_skd_frm"), QStringLiteral("销售单据"), QStringLiteral("本次收款金额"),
            QStringLiteral("收款单"), QStringLiteral("收款单.xls"), true, qv::OnFailure::errorDisplay(),
            qv::kImportFailedText};
}

docs::SettlementImportConfig paymentImport()
{
    return {QStringLiteral("sp_djdr_fkd_frm"), QStringLiteral("采购单据"), QStringLiteral("本次付款金额"),
            QStringLiteral("付款单"), QStringLiteral("付款单.xls"), true, qv::OnFailure::errorDisplay(),
            qv::kImportFailedText};
}

docs::SettlementImportConfig offsetImport(const OffsetSide &side)
{
    // side.voucher must be set, as it is dereferenced without a test. With verb 收 the fourth value
    // becomes 收款单, while the file name comes from the offset side's title.
    const VoucherSide &v = *side.voucher;
    // a "记录数" row is skipped and the rows below it still read; what
    // escapes the window as it opens is dropped
    return {side.importWindow, v.documentWord, QStringLiteral("本次冲款金额"), v.word(QStringLiteral("单")),
            side.title + QStringLiteral(".xls"), false, qv::OnFailure::ignored(), QString()};
}

namespace {

/// Registers the document picker and the import of one side's settlement lines
/// under the names its lines part declares.
void registerLinePickers(const VoucherSide &side, SettlementPickerConfig (*picker)(),
                         docs::SettlementImportConfig (*import)())
{
    // The side is read now, for the names; the lambdas keep just the function pointers and build a
    // fresh configuration at each call. qobject_cast gives null for a missing part or one of
    // another class, and the call then does nothing.
    docs::registerLinePicker(side.importer, [import](docs::DocEditWindow *window) {
        if (auto *part = qobject_cast<docs::SettlementLinesPart *>(window->linesPart()))
            docs::runSettlementImport(import(), part->pickTarget(), window);
    });
    docs::registerLinePicker(side.picker, [picker](docs::DocEditWindow *window) {
        if (auto *part = qobject_cast<docs::SettlementLinesPart *>(window->linesPart()))
            docs::runSettlementPicker(picker(), part->pickTarget(), window);
    });
}

} // namespace

void registerVoucherLinePickers()
{
    registerLinePickers(receiptSide(), &salesDocumentPicker, &receiptImport);
    registerLinePickers(paymentSide(), &purchaseDocumentPicker, &paymentImport);
    // The loop variable is a pointer copied into the lambda, so both offset sides must live as
    // long as the registration. Here they get an import and no document picker, and offsetImport
    // reads the side when the import is started.
    for (const OffsetSide *side : {&offsetPaymentSide(), &offsetReceiptSide()})
        docs::registerLinePicker(side->importer(), [side](docs::DocEditWindow *window) {
            if (auto *part = qobject_cast<docs::SettlementLinesPart *>(window->linesPart()))
                docs::runSettlementImport(offsetImport(*side), part->pickTarget(), window);
        });
}

} // namespace qv::finance
