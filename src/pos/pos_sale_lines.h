#pragma once
// The lines of the sale being rung up at the counter: an in-memory qv::Dataset
// every POS window writes into (the sale window's entry boxes, the payment,
// hold and recall, the activity dialogs, the line edits). Whoever adds lines
// does it through addSaleLine / addSaleLineBatch, so every line passes the
// posting rule; whoever changes a line edits it and posts it, and the same
// rule runs. No widgets here.
//
//   qv::Dataset lines;
//   qv::pos::declareSaleLineFields(lines);   // then special attributes, then
//   lines.createDataset();
//   qv::pos::SaleLinePosting rule(lines, [&] { return windowState(); });
//   qv::pos::addSaleLine(lines, {{"spbh", "0001"}, {"sl", 1}, {"dj", 9.99}, ...});
#include "platform/dataset/dataset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace qv::pos {

/// The sale kind of a line (field xslb).
enum class SaleKind : int {
    Sale = 0,           ///< 正常商品
    Gift = 1,           ///< 赠品
    Voucher = 2,        ///< 购物卷
    PointsExchange = 3, ///< 积分兑换
    SpecialPrice = 4,   ///< 特价商品
    Promotion = 5,      ///< 商品促销
};

/// The shown names of the sale kinds, by their number.
const QStringList &saleKindNames();

/// Declares the line fields on a dataset that has none yet, in their order:
/// id, djbh, spbh, spmc, sptxm, spdwmc, spgg, spflbh, spflmc, sl, dj, zk, je,
/// bz, jf, xslb, dwjf, yd_djbh, yd_jsrq, yd_je, yd_djzs, yd_id, yd_sl, the
/// edit marks xgsl/xgdj/xgzk/xgje/xgbz/xgtxm _bs/_czybh/_czyxm, str_time.
/// Titles as the grid shows them; xslb shows its kind's name. The special
/// attribute fields come after these (the window adds them); then
/// createDataset(). Display formats are the caller's (cur_sz).
void declareSaleLineFields(qv::Dataset &lines);

/// The names of the declared line fields, in order (without attributes).
const QStringList &saleLineFieldNames();

/// What the posting rule reads from the sale window at each post.
struct SaleLineState {
    QString posdh;   ///< receipt number of the sale ("POS单号:"); empty refuses every post
    QString zdzk;    ///< whole-order discount ("整单折扣:"); empty when none
    QString zdCzybh; ///< operator who authorised the whole-order discount
    QString zdCzymc;
};

/// The posting rule of the lines, installed as the dataset's beforePost, with
/// the change handlers of sl, dj and zk that tell it a line's quantity, price
/// or discount changed. On every post, in this order:
///  - no receipt number: refused with "POS单号不能为空";
///  - an empty xslb becomes 0;
///  - after a change of sl, dj or zk: sl and dj rounded to their formats
///    (empty as 0), a negative dj refused ("必须为不能小于零的小数类型的单价!"),
///    zk empty as 1, refused below 0 ("必须为不能小于零的小数类型的折扣!") and
///    above 1 ("必须为不能大于1的小数类型的折扣!"); an edited line's je is
///    recalculated (lineAmount), a new line keeps the amount its author set;
///  - je rounded to the amount format, dwjf to the common format (empty as 0),
///    jf empty as 0;
///  - a points-exchange line: jf = sl ÷ yd_sl × dwjf (common format);
///  - a new line under a whole-order discount: xgzk_bs "Y" with the
///    authorising operator.
/// A refused post throws qv::DatasetError with the text and leaves the line
/// as it was before the post (still in edit). Lives as long as the dataset
/// uses it; destroying it removes the hooks.
class SaleLinePosting {
public:
    using StateFn = std::function<SaleLineState()>;
    SaleLinePosting(qv::Dataset &lines, StateFn state);
    ~SaleLinePosting();
    SaleLinePosting(const SaleLinePosting &) = delete;
    SaleLinePosting &operator=(const SaleLinePosting &) = delete;

    /// Whether sl, dj or zk changed since the last post.
    bool lineChanged() const { return *m_changed; }

private:
    qv::Dataset &m_lines;
    std::shared_ptr<bool> m_changed;
};

/// The rule itself on the line being posted (edit or insert state); what
/// SaleLinePosting installs. `lineChanged` is read and reset.
void applySalePostingRule(qv::Dataset &lines, const SaleLineState &state, bool &lineChanged);

/// The one way to add a line: appends a row, sets `values` (by field name;
/// names without a field are refused), posts it through the posting rule.
/// Fields left out keep the defaults of a sale line: bz empty, jf 0, xslb 0.
/// On a refusal the new row is dropped and qv::DatasetError is rethrown.
void addSaleLine(qv::Dataset &lines, const QVariantMap &values);
/// As above; `fill` runs on the new row after the values are set and before
/// the post (copying the special attributes of a goods row, say).
void addSaleLine(qv::Dataset &lines, const QVariantMap &values, const std::function<void(qv::Dataset &)> &fill);

/// What a batch does with its earlier lines when one of its lines is refused.
enum class BatchRefusal {
    TakeBack,   ///< removes them again: the batch is added whole or not at all
    KeepPosted, ///< keeps them, with the batch's stamp ("删行" takes them back)
};

/// Adds the lines of one choice in an activity dialog: each gets the same new
/// batch stamp in str_time (replacing any given), so that removing one line
/// of the batch removes them all. When one line is refused, the lines after
/// it are not added, the earlier ones are treated as `onRefusal` says (all
/// or nothing by default) and the error is rethrown. Returns the stamp.
QString addSaleLineBatch(qv::Dataset &lines, const QList<QVariantMap> &values);
/// As above; `fill(i, lines)` runs on the new row of values[i] before its
/// post (the special attributes of the source row the line comes from).
QString addSaleLineBatch(qv::Dataset &lines, const QList<QVariantMap> &values,
                         const std::function<void(int, qv::Dataset &)> &fill,
                         BatchRefusal onRefusal = BatchRefusal::TakeBack);

/// A batch stamp no earlier stamp of this program run equals.
QString newBatchStamp();

/// Removes the current line or, when it comes from an activity (yd_djbh not
/// empty), every line with the same yd_djbh and str_time. Returns the number
/// of lines removed (0 without a current line).
int removeSaleLineOrBatch(qv::Dataset &lines);

/// The totals shown under the lines: "合计数量:" and "合计金额:" texts by the
/// quantity and amount formats, "00" and "00.00" when they show as zero.
QString totalQuantityText(double sum);
QString totalAmountText(double sum);

/// Drops every line (a line being edited is cancelled first) without a
/// change log: the screen's next sale starts empty.
void clearSaleLines(qv::Dataset &lines);

} // namespace qv::pos
