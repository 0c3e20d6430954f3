/*
 * Binds the sale window's lock and print captions to what they do, and builds the print job of a
 * receipt. registerSaleTools has to run before the captions have an action. When a print action
 * fires, it asks for the report host, builds a job from the window and hands it to the host
 * function its table entry names; without a host it does nothing. The job carries callbacks, so
 * the memo texts come from the window's labels and lines at the moment the host runs them.
 */
#include "pos/pos_sale_tools.h"

#include "platform/core/format.h"
#include "platform/grid/datagrid.h"
#include "pos/pos_receipt.h"
#include "pos/sp_posxs.h"
#include "pos/sp_posxs_sp.h"
#include "shell/sp_register_browser.h"

#include <QLabel>

namespace qv::pos {

namespace {

/// One entry of the print menu: its caption, the receipt and what it does.
struct PrintEntry {
    const char *caption;
    ReceiptKind kind;
    void (ReportHost::*run)(const ReportJob &);
};

// One table feeds both the menu and the registration, so a caption cannot differ between the two.
// Its order is the menu's order.
const PrintEntry kPrintEntries[] = {
    {"POS销售打印", ReceiptKind::Sale, &ReportHost::print},
    {"POS销售设计", ReceiptKind::Sale, &ReportHost::design},
    {"POS销售设计(恢复初始报表)", ReceiptKind::Sale, &ReportHost::restoreInitial},
    {"会员充值打印", ReceiptKind::Recharge, &ReportHost::print},
    {"会员充值设计", ReceiptKind::Recharge, &ReportHost::design},
    {"会员充值设计(恢复初始报表)", ReceiptKind::Recharge, &ReportHost::restoreInitial},
};

} // namespace

QStringList salePrintMenuCaptions()
{
    QStringList out;
    for (const PrintEntry &e : kPrintEntries)
        out << QString::fromUtf8(e.caption);
    return out;
}

QString receiptDesignCaption(ReceiptKind kind)
{
    return kind == ReceiptKind::Sale ? QStringLiteral("POS销售") : QStringLiteral("POS销售-会员充值");
}

ReportJob saleWindowReceiptJob(Tsp_posxs_frm &sale, ReceiptKind kind)
{
    ReportJob job;
    job.key = receiptKey(kind);
    job.caption = receiptDesignCaption(kind);
    job.window = &sale;
    job.takesScans = true;
    job.lines = gridReportBinding(sale.DBGridEh1, sale.ClientDataSet1);
    // Read when the job runs: the designer's preview shows the sale as it is then.
    QPointer<Tsp_posxs_frm> window(&sale);
    if (kind == ReceiptKind::Sale) {
        // The guarded pointer turns null when the window is destroyed, so a job that outlives the
        // window leaves the memos as they are instead of reading a dead object.
        job.setMemos = [window](ReportHost &h) {
            if (!window)
                return;
            auto memo = [&h](const char *name, const QString &text) {
                h.report_savetext(h.frxReport1, QString::fromLatin1(name), text);
            };
            const QString amount =
                formatFloat(QStringLiteral("0.00"), window->ClientDataSet1.sum(QStringLiteral("je")));
            memo("YMemo22", window->Label300->text());
            memo("YMemo23", window->Label105->text());
            // This mask drops trailing zeros, so a quantity of 3 prints as "3" and 2.5 as "2.5",
            // while the amounts keep two decimals.
            memo("YMemo24", formatFloat(QStringLiteral("0.##"), window->ClientDataSet1.sum(QStringLiteral("sl"))));
            // nothing is paid yet: received is the total, no change
            memo("YMemo25", amount);
            memo("YMemo26", amount);
            memo("YMemo27", amount);
            memo("YMemo28", formatFloat(QStringLiteral("0.00"), 0));
            memo("YMemo11", window->Label201->text());
        };
        job.readMemos = [window](ReportHost &h) {
            // A closed window answers true without looking up a balance; otherwise the answer is
            // that of putMemberBalance.
            return !window || putMemberBalance(h, window->Label201->text(), kMsgSalePrintQueryFailed, window);
        };
    } else {
        job.setMemos = [window](ReportHost &h) {
            h.report_savetext(h.frxReport1, QStringLiteral("YMemo23"), window ? window->Label105->text() : QString());
            // These memos are set to empty text, not skipped, so that text already in them does
            // not stay.
            for (const char *name : {"YMemo22", "YMemo14", "YMemo11", "YMemo24", "YMemo25", "YMemo16", "YMemo20"})
                h.report_savetext(h.frxReport1, QString::fromLatin1(name), QString());
        };
    }
    return job;
}

void registerSaleTools()
{
    // runFunction holds the window's hot keys off while the lock is shown.
    registerSaleAction(QStringLiteral("锁屏&S"), [](Tsp_posxs_frm &sale) { lockScreen(&sale); });
    for (const PrintEntry &e : kPrintEntries) {
        // The entry is captured by value and the window arrives with the call, so the registered
        // action holds on to no window.
        registerSaleAction(QString::fromUtf8(e.caption), [e](Tsp_posxs_frm &sale) {
            if (ReportHost *host = reportHostFor(&sale))
                (host->*e.run)(saleWindowReceiptJob(sale, e.kind));
        });
    }
}

} // namespace qv::pos
