/*
 * Holds the rules for the lines of the sale being rung up. One table defines the fields, and
 * SaleLinePosting hooks the posting rule into the dataset, so a post from any window passes
 * through it. Adding goes through addSaleLine, which fills a new row, posts it and drops it on
 * refusal; a batch repeats this under one shared stamp in str_time. That stamp together with
 * yd_djbh later lets removal take out a whole activity choice. The hooks need the fields declared
 * first, because they are attached to sl, dj and zk by name.
 */
#include "pos/pos_sale_lines.h"

#include "platform/core/format.h"
#include "shell/cur_sz.h"
#include "shell/doc_line_pricer.h"

#include <QDateTime>

#include <atomic>

namespace qv::pos {

namespace {

struct LineFieldDef {
    const char *name;
    FieldType type;
    const char *label;
    int size;
};

// The single source for both the declared fields and saleLineFieldNames, so the row order here is
// the order of both. A field added here is also stored with the sale, unless the unstored list in
// saleOf names it.
const LineFieldDef kLineFields[] = {
    {"id", FieldType::Integer, "", 0},
    {"djbh", FieldType::String, "单据编号", 100},
    {"spbh", FieldType::String, "商品编号", 100},
    {"spmc", FieldType::String, "商品名称", 100},
    {"sptxm", FieldType::String, "条码", 100},
    {"spdwmc", FieldType::String, "单位", 100},
    {"spgg", FieldType::String, "商品规格", 100},
    {"spflbh", FieldType::String, "分类编号", 250},
    {"spflmc", FieldType::String, "分类名称", 100},
    {"sl", FieldType::Float, "数量", 0},
    {"dj", FieldType::Float, "单价", 0},
    {"zk", FieldType::Float, "折扣", 0},
    {"je", FieldType::Float, "金额", 0},
    {"bz", FieldType::String, "备注", 250},
    {"jf", FieldType::Float, "所需积分", 0},
    {"xslb", FieldType::Integer, "销售类别", 0},
    {"dwjf", FieldType::Float, "", 0},
    {"yd_djbh", FieldType::String, "原始单号", 100},
    {"yd_jsrq", FieldType::DateTime, "", 0},
    {"yd_je", FieldType::Float, "", 0},
    {"yd_djzs", FieldType::String, "", 100},
    {"yd_id", FieldType::Integer, "", 0},
    {"yd_sl", FieldType::Float, "", 0},
    {"xgsl_bs", FieldType::String, "", 100},
    {"xgsl_czybh", FieldType::String, "", 100},
    {"xgsl_czyxm", FieldType::String, "", 100},
    {"xgdj_bs", FieldType::String, "", 100},
    {"xgdj_czybh", FieldType::String, "", 100},
    {"xgdj_czyxm", FieldType::String, "", 100},
    {"xgzk_bs", FieldType::String, "", 100},
    {"xgzk_czybh", FieldType::String, "", 100},
    {"xgzk_czyxm", FieldType::String, "", 100},
    {"xgje_bs", FieldType::String, "", 100},
    {"xgje_czybh", FieldType::String, "", 100},
    {"xgje_czyxm", FieldType::String, "", 100},
    {"xgbz_bs", FieldType::String, "", 100},
    {"xgbz_czybh", FieldType::String, "", 100},
    {"xgbz_czyxm", FieldType::String, "", 100},
    {"xgtxm_bs", FieldType::String, "", 100},
    {"xgtxm_czybh", FieldType::String, "", 100},
    {"xgtxm_czyxm", FieldType::String, "", 100},
    {"str_time", FieldType::String, "", 100},
};

QString s(const char *text) { return QString::fromUtf8(text); }

} // namespace

const QStringList &saleKindNames()
{
    // The position in this list is the xslb number, so it must follow the order of SaleKind:
    // SpecialPrice is 4 and index 4 is 特价商品.
    static const QStringList names{s("正常商品"), s("赠品"), s("购物卷"), s("积分兑换"), s("特价商品"), s("商品促销")};
    return names;
}

const QStringList &saleLineFieldNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const auto &d : kLineFields)
            out << QString::fromLatin1(d.name);
        return out;
    }();
    return names;
}

void declareSaleLineFields(qv::Dataset &lines)
{
    for (const auto &d : kLineFields)
        lines.addField(QString::fromLatin1(d.name), d.type, s(d.label), d.size);
    lines.fieldByName(QStringLiteral("id"))->setReadOnly(true);
    // Turns the number into a name for display: 3 shows as 积分兑换. A number outside the list, such
    // as 9, is shown as it is instead of indexing past the end.
    lines.fieldByName(QStringLiteral("xslb"))->setGetText([](const Field &, const QVariant &v) {
        bool ok = false;
        const int k = v.toInt(&ok);
        return ok && k >= 0 && k < saleKindNames().size() ? saleKindNames().at(k) : v.toString();
    });
}

void applySalePostingRule(qv::Dataset &lines, const SaleLineState &state, bool &lineChanged)
{
    if (state.posdh.isEmpty())
        throw DatasetError(s("POS单号不能为空"));
    // Everything is worked out first and written only when nothing refuses,
    // so a refused post leaves the line as the caller had it.
    const bool isNew = lines.state() == qv::Dataset::Insert;
    const auto num = [&](const char *f) { return lines.num(QString::fromLatin1(f)); };
    const auto empty = [&](const char *f) {
        const QString name = QString::fromLatin1(f);
        return lines.isNull(name) || lines.str(name).trimmed().isEmpty();
    };
    // Collects the new values by field name. The refusals below throw while this map is still the
    // only thing changed, and lineChanged also stays set, so the next attempt is checked again.
    QVariantMap out;
    if (empty("xslb"))
        out[QStringLiteral("xslb")] = 0;
    double sl = num("sl");
    double dj = num("dj");
    double zk = num("zk");
    if (lineChanged) {
        // Rounding comes before the sign check and the amount, so je is worked out from the same
        // figures that are stored. zk is checked but not rounded.
        sl = empty("sl") ? 0.0 : roundByMask(sl, cur_sz.sl);
        dj = empty("dj") ? 0.0 : roundByMask(dj, cur_sz.dj);
        if (dj < 0)
            throw DatasetError(s("必须为不能小于零的小数类型的单价!"));
        if (empty("zk"))
            zk = 1.0;
        if (zk < 0)
            throw DatasetError(s("必须为不能小于零的小数类型的折扣!"));
        if (zk > 1)
            throw DatasetError(s("必须为不能大于1的小数类型的折扣!"));
        out[QStringLiteral("sl")] = sl;
        out[QStringLiteral("dj")] = dj;
        out[QStringLiteral("zk")] = zk;
        // A je typed in the same edit as a new sl, dj or zk is overwritten by this result. If only
        // je was edited, lineChanged is false and the typed amount is kept, rounded below.
        if (!isNew)
            out[QStringLiteral("je")] = docs::lineAmount(qv::currentLogin(), sl, dj, zk);
    }
    if (!out.contains(QStringLiteral("je")))
        out[QStringLiteral("je")] = empty("je") ? 0.0 : roundByMask(num("je"), cur_sz.je);
    const double dwjf = empty("dwjf") ? 0.0 : roundByMask(num("dwjf"), cur_sz.common);
    out[QStringLiteral("dwjf")] = dwjf;
    if (empty("jf"))
        out[QStringLiteral("jf")] = 0.0;
    // An xslb entry in the map means the field was empty and is about to become 0, so the
    // dataset's own value is not asked.
    const int xslb = out.contains(QStringLiteral("xslb")) ? 0 : int(num("xslb"));
    if (xslb == int(SaleKind::PointsExchange)) {
        const double ydsl = roundByMask(num("yd_sl"), cur_sz.sl);
        // Rounded again because sl is still the raw field value when lineChanged is false.
        const double q = roundByMask(sl, cur_sz.sl);
        // A points line without its activity quantity costs nothing rather
        // than infinity.
        out[QStringLiteral("jf")] = ydsl == 0 ? 0.0 : roundByMask(q / ydsl * dwjf, cur_sz.common);
    }
    // Only new lines are marked; editing an older line leaves its discount marks alone.
    if (isNew && !state.zdzk.isEmpty()) {
        out[QStringLiteral("xgzk_bs")] = QStringLiteral("Y");
        out[QStringLiteral("xgzk_czybh")] = state.zdCzybh;
        out[QStringLiteral("xgzk_czyxm")] = state.zdCzymc;
    }
    for (auto it = out.cbegin(); it != out.cend(); ++it)
        lines.setValue(it.key(), it.value());
    // Reset after the writes, because setting sl, dj or zk can raise the flag again through the
    // change handlers.
    lineChanged = false;
}

SaleLinePosting::SaleLinePosting(qv::Dataset &lines, StateFn state)
    : m_lines(lines), m_changed(std::make_shared<bool>(false))
{
    // The handlers share ownership of the flag instead of capturing this, so the flag lives as
    // long as any handler that writes to it.
    auto changed = m_changed;
    for (const char *f : {"sl", "dj", "zk"})
        lines.fieldByName(QString::fromLatin1(f))->setOnChange([changed](Dataset &, Field &) { *changed = true; });
    lines.beforePost = [changed, state = std::move(state)](Dataset &ds) {
        applySalePostingRule(ds, state(), *changed);
    };
}

SaleLinePosting::~SaleLinePosting()
{
    // The dataset must still exist here, so it has to outlive this object.
    m_lines.beforePost = nullptr;
    // Uses field(), whose null result can be tested, because fieldByName refuses a missing name
    // and an exception leaving a destructor ends the program.
    for (const char *f : {"sl", "dj", "zk"})
        if (Field *fd = m_lines.field(QString::fromLatin1(f)))
            fd->setOnChange(nullptr);
}

void addSaleLine(qv::Dataset &lines, const QVariantMap &values)
{
    addSaleLine(lines, values, {});
}

void addSaleLine(qv::Dataset &lines, const QVariantMap &values, const std::function<void(qv::Dataset &)> &fill)
{
    lines.append();
    try {
        // The defaults go in first so that an entry in values can replace them; fill runs later
        // still and has the last word before the post.
        lines.setValue(QStringLiteral("bz"), QString());
        lines.setValue(QStringLiteral("jf"), 0);
        lines.setValue(QStringLiteral("xslb"), 0);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            lines.fieldByName(it.key()); // an unknown name is refused
            lines.setValue(it.key(), it.value());
        }
        if (fill)
            fill(lines);
        lines.post();
    } catch (...) {
        // Reached for an unknown name, an error in fill and a refused post alike, so no
        // half-filled row stays behind.
        lines.cancel();
        throw;
    }
}

QString newBatchStamp()
{
    static std::atomic<qint64> counter{0};
    // The counter keeps two stamps apart when they fall in the same millisecond or the clock is
    // set back: one ends in #1, the next in #2.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char('#')
        + QString::number(++counter);
}

QString addSaleLineBatch(qv::Dataset &lines, const QList<QVariantMap> &values)
{
    return addSaleLineBatch(lines, values, {});
}

QString addSaleLineBatch(qv::Dataset &lines, const QList<QVariantMap> &values,
                         const std::function<void(int, qv::Dataset &)> &fill, BatchRefusal onRefusal)
{
    const QString stamp = newBatchStamp();
    int added = 0;
    try {
        for (int i = 0; i < values.size(); ++i) {
            QVariantMap v = values[i];
            v[QStringLiteral("str_time")] = stamp;
            // fill runs after the stamp is set and must leave str_time alone: a line with another
            // stamp would be missed by the take-back below and by a later batch removal.
            if (fill)
                addSaleLine(lines, v, [&](qv::Dataset &l) { fill(i, l); });
            else
                addSaleLine(lines, v);
            ++added;
        }
    } catch (...) {
        // The caller gets the exception and not the stamp, but the kept lines still carry it in
        // str_time.
        if (onRefusal == BatchRefusal::KeepPosted)
            throw;
        // Take back the lines of this batch added so far; the refusal stands.
        for (int row = lines.recordCount() - 1; row >= 0 && added > 0; --row) {
            // Rows are found by stamp, not by position. Going from the end keeps the lower row
            // numbers valid after a removal, and the count ends the search once the batch's lines
            // are gone. The refused line needs no removal, as addSaleLine has already cancelled
            // it.
            lines.moveTo(row);
            if (lines.str(QStringLiteral("str_time")) == stamp) {
                lines.remove();
                --added;
            }
        }
        throw;
    }
    return stamp;
}

int removeSaleLineOrBatch(qv::Dataset &lines)
{
    if (lines.isEditing())
        lines.cancel();
    if (lines.currentRow() < 0 || lines.recordCount() == 0)
        return 0;
    // Both keys are read before the loop, because moveTo changes the current row that str reads
    // from.
    const QString ydDjbh = lines.str(QStringLiteral("yd_djbh"));
    if (ydDjbh.isEmpty()) {
        lines.remove();
        return 1;
    }
    const QString stamp = lines.str(QStringLiteral("str_time"));
    const int djbhAt = lines.fieldIndex(QStringLiteral("yd_djbh"));
    const int stampAt = lines.fieldIndex(QStringLiteral("str_time"));
    int removed = 0;
    lines.disableControls();
    for (int row = lines.recordCount() - 1; row >= 0; --row) {
        // Both fields must match, since the same activity can be chosen twice in one sale. With
        // two lines stamped #1 and one stamped #2 under the same yd_djbh, removing from a #1 line
        // takes two and leaves the third.
        if (lines.valueAt(row, djbhAt).toString() == ydDjbh && lines.valueAt(row, stampAt).toString() == stamp) {
            lines.moveTo(row);
            lines.remove();
            ++removed;
        }
    }
    lines.enableControls();
    return removed;
}

QString totalQuantityText(double sum)
{
    // Rounds before comparing, so a tiny remainder from adding doubles, positive or negative, also
    // shows as the zero text.
    const double v = roundByMask(sum, cur_sz.sl);
    return v == 0 ? QStringLiteral("00") : formatFloat(cur_sz.sl, v);
}

QString totalAmountText(double sum)
{
    const double v = roundByMask(sum, cur_sz.je);
    return v == 0 ? QStringLiteral("00.00") : formatFloat(cur_sz.je, v);
}

void clearSaleLines(qv::Dataset &lines)
{
    if (lines.isEditing())
        lines.cancel();
    lines.disableControls();
    while (lines.recordCount() > 0) {
        lines.first();
        lines.remove();
    }
    // Settles the removals just made, so they do not stay behind as pending changes when the next
    // sale starts.
    lines.commitUpdates();
    lines.enableControls();
}

} // namespace qv::pos
