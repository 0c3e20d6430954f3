#pragma once
// The counter's receipts: the sale receipt (template "sp_posxs_frm") and the
// member recharge receipt ("sp_posxs_hycz_frm"), printed without a dialog on
// this computer's receipt printer (ReportHost::receiptPrinter).
//
// One routine serves the print right after the commit and every reprint:
//
//   // after the sale's commit, with what the sale window holds
//   qv::pos::ReceiptValues v;
//   v.afterPayment = posSettings.value("pos_sk_xssp", "1");  // read when the window opened
//   v.number = Label300->text();  v.cashier = Label105->text();  v.memberCard = Label201->text();
//   v.lines = qv::ReportSource{lineModel, lineFields};  v.grid = lineColumns;
//   v.payments = sale.payments;
//   qv::pos::printPosReceipt(*host, qv::pos::ReceiptKind::Sale, saved.djbh, v, this);
//
//   // a reprint from a list: everything read from the stored document
//   qv::pos::printPosReceipt(*host, qv::pos::ReceiptKind::Sale, djbh, {}, this);
//
//   // the lists reprint with their own totals and messages; the back-office
//   // lists show it in the print view instead
//   qv::pos::ReceiptValues again;  again.reprint = true;  again.preview = true;
//   qv::pos::printPosReceipt(*host, qv::pos::ReceiptKind::Sale, djbh, again, this);
//
// Each value the caller leaves empty is read from the stored document (its
// header, lines or payment rows: one query each, only when needed). The
// member's stored-value balance and usable points are always read at print
// time, so that they include the posting of this document.
#include "platform/report/report_dataset.h"
#include "pos/pos_save.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace qv {
class ReportHost;
}

namespace qv::pos {

enum class ReceiptKind {
    Sale,     ///< XP, sp_posb: "sp_posxs_frm"
    Recharge, ///< XY, sp_pos_hyczjlb: "sp_posxs_hycz_frm"
};

/// The report key of a kind's receipt.
QString receiptKey(ReceiptKind kind);

/// What the caller has on screen. Every field left empty is taken from the
/// stored document.
struct ReceiptValues {
    /// The kind's after-payment setting as the sale window read it when it
    /// opened (pos_sk_xssp for a sale, pos_sk_hycz for a recharge): "2"
    /// prints nothing and reads nothing. Empty for a reprint, which always
    /// prints.
    QString afterPayment;

    std::optional<QString> number;         ///< "YMemo22": a sale's POS receipt number (posdh), a recharge's number
    std::optional<QString> cashier;        ///< "YMemo23"
    std::optional<QString> memberCard;     ///< "YMemo11"; the balance and points are read for this card
    std::optional<QString> customerName;   ///< "YMemo14" (recharge)
    std::optional<QString> rechargeAmount; ///< "YMemo24" of a recharge, as the recharge dialog shows it
    std::optional<QString> bonusAmount;    ///< "YMemo25" of a recharge, as the recharge dialog shows it

    /// "明细", bound by field name without aliases: the sale window's lines
    /// (for a recharge receipt too). A sale's total quantity and amount
    /// ("YMemo24", "YMemo25") are the sums of its fields "sl" and "je".
    std::optional<ReportSource> lines;
    GridColumns grid; ///< the grid over `lines`
    /// A sale's payment rows: "YMemo26" … "YMemo28" sum their ys, sje, zlje.
    std::optional<QList<PosPayment>> payments;
    /// A reprint from a list of stored documents: a sale's totals are the
    /// sums of its payment rows (collected, receivable, tendered, change)
    /// and a recharge's amounts, as "0.##"; its failures speak of no saving
    /// (kMsgReprint…).
    bool reprint = false;
    /// Shows the prepared receipt in the print view over `parent` instead
    /// of printing it on the receipt printer (打印 of the back-office lists).
    bool preview = false;
};

enum class ReceiptOutcome {
    Printed,
    Off,    ///< the after-payment setting is "2": nothing read, nothing printed
    Failed, ///< the operator was told: a template or a query that failed, or the printer
};

/// Prints the receipt of the stored document `djbh` of `kind` on `host`'s
/// receipt printer (or shows it, `given.preview`): loads the template, puts
/// the company name and the receipt's memos in, reads the member's balance
/// ("YMemo16", "0.##") and usable points ("YMemo20", cur_sz.common) when
/// there is a card number, and prints. After a payment (`afterPayment` set)
/// the document is committed already: a failure is told over `parent`
/// ("数据已经保存成功,但打印时…", "…小票打印失败:" with the printer's
/// reason) and nothing is rolled back. A list's reprint (`given.reprint`)
/// tells the lists' own messages (kMsgReprint…), which speak of no saving.
ReceiptOutcome printPosReceipt(ReportHost &host, ReceiptKind kind, const QString &djbh, const ReceiptValues &given = {},
                               QWidget *parent = nullptr);

/// Puts the stored-value balance ("YMemo16", "0.##") and usable points
/// ("YMemo20", cur_sz.common) of the member with `card` into the loaded
/// template of `host`; no card, or no member row for it, leaves the
/// template's texts. A failed query reconnects, tells `failure` over
/// `parent` and returns false.
bool putMemberBalance(ReportHost &host, const QString &card, const QString &failure, QWidget *parent = nullptr);

inline const QString kMsgReceiptLoadFailed =
    QStringLiteral("数据已经保存成功,但打印时出现错误,可能是数据库连接中断引起的!");
/// %1: why the printer printed nothing (ReportHost::printOnReceiptPrinter).
inline const QString kMsgReceiptPrintFailed = QStringLiteral("数据已经保存成功,但小票打印失败:%1!");
inline const QString kMsgReceiptQueryFailed =
    QStringLiteral("数据已经保存成功,但打印时查询错误,可能是数据库连接中断引起的!");

// A reprint's failures: the stored document unreadable, the template, the
// member's balance, the printer (%1: its reason).
inline const QString kMsgReprintReadFailed = QStringLiteral("查询明细信息时出现错误!");
inline const QString kMsgReprintLoadFailed = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
inline const QString kMsgReprintQueryFailed = QStringLiteral("打印时查询错误,可能是数据库连接中断引起的!");
inline const QString kMsgReprintPrintFailed = QStringLiteral("小票打印失败:%1!");

} // namespace qv::pos
