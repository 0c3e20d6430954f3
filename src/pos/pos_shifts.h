#pragma once
// Cashier shifts without widgets: the opening (开班) of a shift of one shop
// and POS, its modification and deletion, and the handover (交班) with the
// takings per payment type, its deletion, approval and reversal.
//
// Every change locks the shift row (or, for an opening, relies on the unique
// indexes of sp_poskbb) and checks its state inside its own transaction, so a
// shift handed over, approved or given sales at another workstation meanwhile
// is refused with the operator's message, and a POS never gets two open
// shifts. Refusals are qv::Refusal with the message to show.
#include "platform/db/refusal.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

struct Taccess_pos;

namespace qv::pos {

// --- messages ----------------------------------------------------------------------------
inline const QString kShiftTaken = QStringLiteral("此POS机已经开过此班次了!");
inline const QString kThisPosOpenShift =
    QStringLiteral("此POS机存在未交班的班次,请到本机POS交班界面交班后再开班!");
inline const QString kAnyPosOpenShift = QStringLiteral("此POS机存在未交班的班次,请交班后再开班!");
inline const QString kShiftOpened = QStringLiteral("开班成功!");
inline const QString kNoPosIdentity =
    QStringLiteral("请先到POS设置界面设好商店信息与POS机号,然后才能开班!");
inline const QString kShiftSaveFailed = QStringLiteral("保存数据时出现错误!");
inline const QString kNothingToModify = QStringLiteral("没有要修改的数据!");
inline const QString kNothingToDelete = QStringLiteral("没有要删除的数据!");
inline const QString kHandedOverNoModify = QStringLiteral("此笔数据已经交班,不能再修改!");
inline const QString kHandedOverNoDelete = QStringLiteral("此笔数据已经交班,不能删除!");
inline const QString kSalesNoRekey = QStringLiteral("原来的班次信息已经有POS销售数据了,不能修改!");
inline const QString kSalesNoDelete = QStringLiteral("此班次信息已经有POS销售数据了,不能删除!");
inline const QString kShopMissing = QStringLiteral("商店信息中没有这个商店编号!");
inline const QString kShopDisabled = QStringLiteral("商店编号已经被停用,不能再用!");

inline const QString kNoShiftChosen = QStringLiteral("没有选中数据!");
inline const QString kApprovedNoHandover = QStringLiteral("审核过的数据不能再交班!");
inline const QString kHandedOver = QStringLiteral("交班成功!");
inline const QString kNotHandedOverNoDelete = QStringLiteral("此班还未交班,不用删除交班!");
inline const QString kApprovedNoDelete = QStringLiteral("审核过的数据不能删除!");
inline const QString kHandoverDeleteFailed = QStringLiteral("删除数据时出现错误!");
inline const QString kNothingToApprove = QStringLiteral("没有要审核的数据!");
inline const QString kNotHandedOverYet = QStringLiteral("此班还未交班,请先交班!");
inline const QString kApprovedAlready = QStringLiteral("此班已经审核过了,不能再审核了!");
inline const QString kNothingToReverse = QStringLiteral("没有要反审的数据!");
inline const QString kNotApprovedYet = QStringLiteral("此班还没有审核,不能进行反审操作!");
inline const QString kApproveQuestion = QStringLiteral("审核过后,将不能修改与删除,真的要审核吗?");
inline const QString kReverseQuestion = QStringLiteral("反审过后,将可以修改与删除,真的要反审吗?");

/// The payment type whose takings never enter a handover.
inline const QString kMorePayments = QStringLiteral("更多收款");

// --- the next shift ----------------------------------------------------------------------

/// One of a shop's four shifts: name and times of day as "hh:nn:ss" (empty: none).
struct ShiftSlot {
    QString name, start, end;
};
using ShiftSlots = std::array<ShiftSlot, 4>;

/// The four shifts of this computer's shop as `load_pos_settings` left them.
ShiftSlots shiftSlotsOf(const Taccess_pos &pos);

/// The date and name of a POS's newest shift row.
struct NewestShift {
    QDate bcrq;
    QString bcmc;
};

/// The shift proposed for the next opening: its date and the slot (0..3).
struct ShiftProposal {
    QDate bcrq;
    int slot = 0;
    bool operator==(const ShiftProposal &) const = default;
};

/// After no row: today and shift 1. After shift n (names compared exactly):
/// shift n+1 of the same date when it exists, else shift 1 of the next day;
/// after shift 4 or a name that is none of the four: shift 1 of the next day.
ShiftProposal proposeNextShift(const std::optional<NewestShift> &newest, const ShiftSlots &shifts,
                               const QDate &today);

/// The newest row of the shop and POS, open or not.
std::optional<NewestShift> newestShift(QSqlDatabase db, const QString &sdbh, const QString &posjh);

// --- opening -----------------------------------------------------------------------------

/// Which windows open the shift: this computer's POS, or any shop and POS
/// (the shop re-read, a disabled shop refused, the open-shift message of the
/// all-POS windows).
enum class ShiftScope { ThisPos, AllPos };

struct ShiftOpening {
    QString sdbh, sdmc, posjh;
    QDate bcrq;
    QString bcmc;
    QString kssj, jssj; ///< "hh:nn:ss"; empty: none
    QString je;         ///< the float as its stored decimal text
};

/// An amount the operator typed, as the decimal text of its value rounded to
/// the amount format: empty is "0"; no number gives "您输入的不是小数类型的<what>!",
/// below zero "<what>不能小于零!" (each pointing at `field`).
QString typedAmount(const QString &typed, const QString &what, const QString &field);

/// The shop's name for an opening in any POS: refuses a missing or disabled
/// shop (pointing at `field`).
QString shopNameForShift(QSqlDatabase db, const QString &sdbh, const QString &field = QStringLiteral("Edit20"));

/// Opens the shift: the same-shift and open-shift checks and the insert in
/// one transaction, the unique indexes closing the race with another
/// workstation (their violation shows the same messages). The opener is
/// cur_user, the time the server's. Returns the new row's id.
qint64 openShift(QSqlDatabase db, const ShiftOpening &shift, ShiftScope scope);

/// The checks of 修改 before the dialog: the row exists and is open.
void checkShiftModifiable(QSqlDatabase db, qint64 id);

/// Modifies an open shift (its row locked): re-keying refused once the stored
/// shift has sales, the new key must be free, and (any POS) the shift is not
/// moved onto a POS with another open shift. The opener becomes cur_user.
void modifyShift(QSqlDatabase db, qint64 id, const ShiftOpening &shift, ShiftScope scope);

/// The checks of 删除 before its question: open, no sales (not void).
void checkShiftDeletable(QSqlDatabase db, qint64 id);
/// Deletes an open shift without sales, the checks repeated on the locked row.
void deleteShift(QSqlDatabase db, qint64 id);

// --- handover ----------------------------------------------------------------------------

/// One line of a handover: a payment type and its amounts.
struct HandoverLine {
    QString sklb;
    double hjje = 0, jm = 0, ys = 0, ss = 0, cy = 0;
    QString cyyy;
};

/// Rounds the amounts of a line to the amount format and sets cy = ys − ss.
void settleHandoverLine(HandoverLine &line);

/// The checks of 交班 before the dialog: the shift exists and is not approved.
void checkHandoverAllowed(QSqlDatabase db, qint64 id);

/// The lines a handover of the shift starts with: one per enabled payment
/// type but 更多收款, in name order, with what the shift's approved, not void
/// sales and recharges took per type (types compared ignoring letter case);
/// the counted amount starts at the amount due, except that a repeated
/// handover keeps its counted amounts and reasons. One statement.
QList<HandoverLine> proposedHandoverLines(QSqlDatabase db, qint64 id);

/// The stored lines of the shift's handover, in name order.
QList<HandoverLine> storedHandoverLines(QSqlDatabase db, qint64 id);

/// Saves the handover: on the locked shift row (refused when gone or
/// approved), the lines replace the stored ones and the shift gets jbbs "Y",
/// the handover operator and time, the totals of the lines and `gxyblq`
/// (decimal text). A constant number of statements.
void saveHandover(QSqlDatabase db, qint64 id, const QList<HandoverLine> &lines, const QString &gxyblq);

/// The checks of 删除 (the handover) before its question.
void checkHandoverDeletable(QSqlDatabase db, qint64 id);
/// Deletes the handover: the lines go and the shift is open again with zero totals.
void deleteHandover(QSqlDatabase db, qint64 id);

/// The checks of 审核 and 反审 before their question.
void checkHandoverApprovable(QSqlDatabase db, qint64 id);
void checkHandoverReversible(QSqlDatabase db, qint64 id);
/// Approval (sfsh "Y", cur_user and the server time) and its reversal, each
/// on the locked row with the checks repeated there.
void approveHandover(QSqlDatabase db, qint64 id);
void reverseHandover(QSqlDatabase db, qint64 id);

} // namespace qv::pos
