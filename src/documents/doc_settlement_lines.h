#pragma once
// SettlementLines — the lines of a voucher that settles documents instead of
// moving goods (收款单, 付款单, the advance offsets): one line per settled
// document with its date, total, amount received or paid before, the open
// amount, this time's amount (bckje) and what stays open (hsje).
//
// The lines live in memory (dataset()) until the voucher is saved. Every post
// of a line — typed into the grid, added by number from the line bar, written
// by a picker or an import — goes through the same rule (the dataset's
// beforePost): an advance voucher takes no lines; a line whose number is new
// or changed is looked up in the documents' table and filled from the
// document (another partner's, unapproved and void documents refused); a
// retyped same number is not looked up again; the amounts are rounded to the
// amount format and hsje = wje − bckje.
//
// Sign rule: documents whose number begins with one of the configured
// prefixes (sales returns "XT"; purchase returns "CT" and exchanges "CH")
// enter with their total and received amount negated, so a refund shows as a
// negative open and this-time amount; all others as stored.
//
// A family configures the documents' table, the negated prefixes and the
// texts (SettlementConfig); the window tells the lines whether the voucher is
// an advance and whose partner it is.
#include "platform/dataset/dataset.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <memory>

namespace qv::docs {

/// The operator's messages of the settlement lines.
struct SettlementTexts {
    QString empty;         ///< a number is required: "销售单据不能为空!"
    QString duplicate;     ///< "收款单中已经添加了这个销售单据,不能重复添加!"
    QString missingTyped;  ///< the line bar's look-up found nothing: "无此销售单据!"
    QString missingPosted; ///< a line's look-up found nothing: "没有这个销售单据!"
    QString otherPartner;  ///< "此销售单据不是属于此往来单位的!"
    QString notApproved;   ///< "此销售单据没有审核,不能使用!"
    QString isVoid;        ///< "此销售单据已经作废,不能使用!"
    /// An advance voucher takes no lines, by way of adding them.
    QString advanceAdd;    ///< 增行, Enter in the line bar, a line typed into the grid
    QString advancePick;   ///< the document picker's button
    QString advanceImport; ///< 导入 and the grid's ellipsis
};

struct SettlementConfig {
    QString documentTable;         ///< the settled documents' headers ("sp_xschb")
    QStringList negatedPrefixes;   ///< numbers whose amounts the lines negate ("XT")
    SettlementTexts texts;
};

/// A document as a picker or an import lists it: its number and date, and
/// its total and amount settled before as the line carries them (signed).
struct ListedDocument {
    QString djbh;
    QVariant kdrq;
    double ze = 0;
    double yje = 0;
    /// This time's amount; unset: the whole open amount (wje).
    std::optional<double> bckje;
    QString bz;
};

/// The ways lines are added, each with its advance refusal.
enum class SettlementWay { Add, Pick, Import };

class SettlementLines {
public:
    /// Lines on `db` (the account set unless told otherwise).
    explicit SettlementLines(SettlementConfig config, QSqlDatabase db = {});
    ~SettlementLines();

    /// The lines: id, djbh, dh, rq, ze, yje, wje, bckje, hsje, bz (the line
    /// table's columns, written by the save) and qv_dh, the number the line
    /// was last filled from (not written).
    qv::Dataset *dataset() const;
    const SettlementConfig &config() const;

    /// The window's state the rules read: the voucher is an advance (no
    /// lines), its partner (documents of others refused when set), its number.
    std::function<bool()> isAdvance;
    std::function<QString()> partner;
    std::function<QString()> voucherNumber;

    /// The refusal of adding lines by `way` to an advance; empty otherwise.
    QString advanceRefusal(SettlementWay way) const;
    /// 增行 / Enter in the line bar: the document `typed` as a new line. The
    /// refusal's text, or empty when the line was added.
    QString addByNumber(const QString &typed);
    /// Sets the number of line `row` to `typed` and posts it: another number
    /// reloads the line (bckje back to the open amount), the same one keeps it.
    QString retype(int row, const QString &typed);
    /// Sets this time's amount of line `row` (hsje follows).
    QString setThisTime(int row, double bckje);

    /// Writes `doc` as listed (not looked up again) into a new line or, with
    /// `replaceCurrent`, over the current line (the line being edited as it
    /// is, a new one when there is none; the current line's values cleared
    /// first): dh, rq, ze, yje, wje = ze − yje, bckje (the open amount unless
    /// given), bz, then the line's post rule. The refusal's text, or empty.
    QString writeListed(const ListedDocument &doc, bool replaceCurrent = false);
    /// The row of the line settling `djbh` (ignoring case), or −1.
    int rowOf(const QString &djbh) const;
    /// Removes every line after the first `count` (an import or a 选中全部 undone).
    void keepFirst(int count);

    /// Σ bckje, rounded to the amount format: the voucher's total.
    double total() const;
    bool hasLines() const;
    /// The amount `v` of document `djbh` as its line carries it (rounded, negated for the negated prefixes).
    double lineAmount(const QString &djbh, double v) const;

private:
    /// The line post (the dataset's beforePost): throws qv::DatasetError with the refusal.
    void postRule(qv::Dataset &ds);
    /// Fills the line being edited from document `djbh`; throws with the
    /// refusal (`missing` when it is not there).
    void fillFromDocument(qv::Dataset &ds, const QString &djbh, const QString &missing);
    /// Posts the edit of `row` started by the caller; the refusal or empty.
    QString postEdit();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace qv::docs

#include "documents/doc_state.h"

namespace qv::docs {

/// The confirmations of a settling voucher's steps while it has lines (they
/// say what happens to the settled documents); without lines the steps ask
/// their plain questions.
struct SettlementQuestions {
    QString approve;
    QString reverse;
    QString voidIt;
};

/// The voucher kind's own step part (DocKind::ownStep): before the
/// confirmation it reads whether the voucher has lines in `lineTable` and
/// asks the question that fits.
std::shared_ptr<const DocStepExtension> settlementStep(const QString &lineTable, SettlementQuestions questions);

} // namespace qv::docs
