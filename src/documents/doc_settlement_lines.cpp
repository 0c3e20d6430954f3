/*
 * Keeps the settlement lines of one voucher in an in-memory dataset and fills them from the
 * settled documents. Typed numbers are looked up in the document table by fillFromDocument, while
 * listed documents arrive with their values through writeListed. Both ways end in a post, where
 * postRule rounds the amounts, derives hsje and stamps the voucher's number. The working field
 * qv_dh holds the number a line was filled from; postRule looks a document up only when dh differs
 * from it. The step extension at the end chooses the question asked for a voucher with stored
 * lines.
 */
#include "documents/doc_settlement_lines.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
#include "shell/cur_sz.h"

#include <QSqlQuery>

namespace qv::docs {

struct SettlementLines::Private {
    SettlementConfig config;
    QSqlDatabase db;
    qv::Dataset lines;
};

namespace {
const char *const kAmounts[] = {"ze", "yje", "wje", "bckje", "hsje"};

// Differences are rounded again after subtracting because doubles leave a residue: with a
// two-place mask, 0.3 - 0.1 is 0.19999999999999998 before and 0.2 after.
double rounded(double v) { return qv::roundByMask(v, cur_sz.je); }
} // namespace

SettlementLines::SettlementLines(SettlementConfig config, QSqlDatabase db) : d(std::make_unique<Private>())
{
    d->config = std::move(config);
    d->db = db.isValid() ? db : qv::conn();
    qv::Dataset &ds = d->lines;
    ds.addField(QStringLiteral("id"), qv::FieldType::Integer)->setInUpdate(false);
    ds.addField(QStringLiteral("djbh"), qv::FieldType::String, {}, 100);
    ds.addField(QStringLiteral("dh"), qv::FieldType::String, {}, 100);
    ds.addField(QStringLiteral("rq"), qv::FieldType::DateTime);
    for (const char *f : kAmounts)
        ds.addField(QString::fromLatin1(f), qv::FieldType::Float);
    ds.addField(QStringLiteral("bz"), qv::FieldType::String, {}, 250);
    ds.addField(QStringLiteral("qv_dh"), qv::FieldType::String)->setInUpdate(false);
    ds.createDataset();
    // The handler captures this, so the object must stay at its address for as long as the dataset
    // can post.
    ds.beforePost = [this](qv::Dataset &lines) { postRule(lines); };
}

// Defaulted here because unique_ptr needs the complete Private to delete it.
SettlementLines::~SettlementLines() = default;

qv::Dataset *SettlementLines::dataset() const { return &d->lines; }
const SettlementConfig &SettlementLines::config() const { return d->config; }

// An empty result means the way is open, so a refusal takes effect only if its configured text is
// not empty. Without an isAdvance hook nothing is refused.
QString SettlementLines::advanceRefusal(SettlementWay way) const
{
    if (!isAdvance || !isAdvance())
        return {};
    const SettlementTexts &t = d->config.texts;
    switch (way) {
    case SettlementWay::Add:
        return t.advanceAdd;
    case SettlementWay::Pick:
        return t.advancePick;
    case SettlementWay::Import:
        break;
    }
    return t.advanceImport;
}

// The first matching prefix decides, ignoring case, and the sign turns once: with a prefix "TH",
// "th001" and 200 give -200. An empty prefix would match every number.
double SettlementLines::lineAmount(const QString &djbh, double v) const
{
    for (const QString &p : d->config.negatedPrefixes)
        if (djbh.startsWith(p, Qt::CaseInsensitive))
            return rounded(-v);
    return rounded(v);
}

// Every check comes before the first setValue, so a refused document has changed no field here.
// The missing text is passed in because typing a number and posting a line word it differently.
void SettlementLines::fillFromDocument(qv::Dataset &ds, const QString &djbh, const QString &missing)
{
    const SettlementTexts &t = d->config.texts;
    // The values are read by position below, so the column order here and the indexes 0 to 6 must
    // change together.
    QSqlQuery q = qv::exec(d->db,
                           QStringLiteral("select djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf from %1"
                                          " where djbh = :djbh limit 1")
                               .arg(qv::quoteIdent(d->config.documentTable)),
                           {{"djbh", djbh}});
    if (!q.next())
        throw qv::DatasetError(missing);
    const QString who = partner ? partner() : QString();
    // exact comparison: the partner as typed against the document's own
    if (!who.isEmpty() && q.value(2).toString() != who)
        throw qv::DatasetError(t.otherPartner);
    if (q.value(5).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0)
        throw qv::DatasetError(t.notApproved);
    if (q.value(6).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        throw qv::DatasetError(t.isVoid);
    const QString number = q.value(0).toString();
    const double ze = lineAmount(number, q.value(3).toDouble());
    const double yje = lineAmount(number, q.value(4).toDouble());
    ds.setValue(QStringLiteral("dh"), number);
    ds.setValue(QStringLiteral("rq"), q.value(1));
    ds.setValue(QStringLiteral("ze"), ze);
    ds.setValue(QStringLiteral("yje"), yje);
    ds.setValue(QStringLiteral("wje"), rounded(ze - yje));
    ds.setValue(QStringLiteral("bckje"), rounded(ze - yje));
    ds.setValue(QStringLiteral("bz"), QString());
    ds.setValue(QStringLiteral("qv_dh"), number);
}

// Runs on every post, so a picked or imported line is also refused, with the Add text, while
// isAdvance holds.
void SettlementLines::postRule(qv::Dataset &ds)
{
    if (const QString why = advanceRefusal(SettlementWay::Add); !why.isEmpty())
        throw qv::DatasetError(why);
    const QString number = ds.str(QStringLiteral("dh")).trimmed();
    const QString before = ds.str(QStringLiteral("qv_dh")).trimmed();
    // a line is looked up when its number is not the one it was filled from
    // (a new line's is empty); a retyped same number keeps the line
    if (number != before) {
        // Cleared first so that nothing of the previous document survives, also when the number
        // was emptied and no lookup follows.
        for (const char *f : kAmounts)
            ds.setValue(QString::fromLatin1(f), QVariant());
        ds.setValue(QStringLiteral("rq"), QVariant());
        ds.setValue(QStringLiteral("bz"), QVariant());
        ds.setValue(QStringLiteral("dh"), number);
        // For an emptied number this alone brings qv_dh into step; otherwise fillFromDocument sets
        // it again.
        ds.setValue(QStringLiteral("qv_dh"), number);
        if (!number.isEmpty())
            fillFromDocument(ds, number, d->config.texts.missingPosted);
    }
    if (ds.str(QStringLiteral("dh")) != number)
        ds.setValue(QStringLiteral("dh"), number);
    for (const char *f : {"ze", "yje", "wje", "bckje"})
        ds.setValue(QString::fromLatin1(f), rounded(ds.num(QString::fromLatin1(f))));
    // What stays open after this payment: wje 700 and bckje 500 give hsje 200.
    ds.setValue(QStringLiteral("hsje"), rounded(ds.num(QStringLiteral("wje")) - ds.num(QStringLiteral("bckje"))));
    ds.setValue(QStringLiteral("djbh"), voucherNumber ? voucherNumber() : QString());
}

QString SettlementLines::postEdit()
{
    try {
        d->lines.post();
    } catch (const qv::DatasetError &e) {
        // The refused edit is cancelled so that it does not stay open, and the caller gets the
        // text instead of an exception.
        d->lines.cancel();
        return e.message;
    }
    return {};
}

QString SettlementLines::addByNumber(const QString &typed)
{
    const SettlementTexts &t = d->config.texts;
    if (const QString why = advanceRefusal(SettlementWay::Add); !why.isEmpty())
        return why;
    const QString number = typed.trimmed();
    if (number.isEmpty())
        return t.empty;
    qv::Dataset &ds = d->lines;
    // An open line is posted first so that the duplicate check sees its final number.
    ds.post();
    if (rowOf(number) >= 0)
        return t.duplicate;
    ds.append();
    try {
        // Filling sets dh and qv_dh alike, so the post in postEdit does not repeat the lookup.
        fillFromDocument(ds, number, t.missingTyped);
    } catch (const qv::DatasetError &e) {
        ds.cancel();
        return e.message;
    }
    return postEdit();
}

QString SettlementLines::retype(int row, const QString &typed)
{
    d->lines.moveTo(row);
    d->lines.edit();
    d->lines.setValue(QStringLiteral("dh"), typed);
    return postEdit();
}

// The number is untouched, so postRule skips the lookup and keeps the typed amount, rounded, while
// hsje follows it.
QString SettlementLines::setThisTime(int row, double bckje)
{
    d->lines.moveTo(row);
    d->lines.edit();
    d->lines.setValue(QStringLiteral("bckje"), bckje);
    return postEdit();
}

// Does not check for duplicates, partner or approval; the caller does that first and passes ze and
// yje already signed. With replaceCurrent, a line already being edited is simply filled further.
QString SettlementLines::writeListed(const ListedDocument &doc, bool replaceCurrent)
{
    qv::Dataset &ds = d->lines;
    if (!replaceCurrent || (!ds.isEditing() && ds.isEmpty())) {
        try {
            ds.post(); // a line being typed goes through its rule first
        } catch (const qv::DatasetError &e) {
            return e.message;
        }
        ds.append();
    } else if (!ds.isEditing()) {
        ds.edit();
        // The line's id and voucher number stay; the rest is emptied so that no value of the
        // replaced document remains.
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const QString name = ds.fieldAt(i)->name();
            if (name != QLatin1String("id") && name != QLatin1String("djbh"))
                ds.setValue(name, QVariant());
        }
    }
    const QString number = doc.djbh.trimmed();
    const double ze = rounded(doc.ze), yje = rounded(doc.yje);
    const double wje = rounded(ze - yje);
    ds.setValue(QStringLiteral("dh"), number);
    ds.setValue(QStringLiteral("qv_dh"), number); // taken as listed: the post does not look it up again
    ds.setValue(QStringLiteral("rq"), doc.kdrq);
    ds.setValue(QStringLiteral("ze"), ze);
    ds.setValue(QStringLiteral("yje"), yje);
    ds.setValue(QStringLiteral("wje"), wje);
    // Without a given amount the whole outstanding one is settled: ze 1000 and yje 300 give 700
    // and hsje 0.
    ds.setValue(QStringLiteral("bckje"), doc.bckje ? rounded(*doc.bckje) : wje);
    ds.setValue(QStringLiteral("bz"), doc.bz);
    return postEdit();
}

// Returns the first match or -1; an empty number matches a line whose dh is blank.
int SettlementLines::rowOf(const QString &djbh) const
{
    qv::Dataset &ds = d->lines;
    const int dh = ds.fieldIndex(QStringLiteral("dh"));
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.textAt(r, dh).trimmed().compare(djbh.trimmed(), Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

// An open edit is dropped first, then lines go from the end, so the first ones keep their
// positions. The count must not be negative, or the loop condition still holds with no lines left.
void SettlementLines::keepFirst(int count)
{
    qv::Dataset &ds = d->lines;
    if (ds.isEditing())
        ds.cancel();
    while (ds.recordCount() > count) {
        ds.moveTo(ds.recordCount() - 1);
        ds.remove();
    }
}

// Returns count with their sign: 700 and -150 make 550.
double SettlementLines::total() const { return rounded(d->lines.sum(QStringLiteral("bckje"))); }

bool SettlementLines::hasLines() const { return !d->lines.isEmpty(); }

} // namespace qv::docs

namespace qv::docs {

// The table name and questions are captured by value because the hook outlives this call. Lines
// are looked for in the database, so ones not yet saved do not count. Deleting keeps the question
// already in ctx, as does a voucher without lines.
std::shared_ptr<const DocStepExtension> settlementStep(const QString &lineTable, SettlementQuestions questions)
{
    auto ext = std::make_shared<DocStepExtension>();
    ext->beforeQuestion = [lineTable, questions](DocStepContext &ctx) {
        const bool lines = qv::scalar(ctx.db,
                                      QStringLiteral("select exists (select 1 from %1 where djbh = :djbh)")
                                          .arg(qv::quoteIdent(lineTable)),
                                      {{"djbh", ctx.djbh}})
                               .toBool();
        if (lines) {
            switch (ctx.step) {
            case DocStep::Approve:
                ctx.question = questions.approve;
                break;
            case DocStep::Reverse:
                ctx.question = questions.reverse;
                break;
            case DocStep::Void:
                ctx.question = questions.voidIt;
                break;
            case DocStep::Delete:
                break;
            }
        }
        return true;
    };
    return ext;
}

} // namespace qv::docs
