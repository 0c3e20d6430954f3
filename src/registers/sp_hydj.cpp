/*
 * Configures the member level register and adds an optional discount between 0 and 1 to its edit
 * and query windows. Both windows build the box with discountBox and test it with checkDiscount.
 * In the edit window checkExtras leaves the result in m_discount for writeExtras to store, so it
 * must run first. No discount is kept distinct from a discount of 0 throughout.
 */
#include "registers/sp_hydj.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "shell/cur_sz.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

Tsp_hydj_frm *sp_hydj_frm = nullptr;
Tsp_hydjselect_frm *sp_hydjselect_frm = nullptr;

namespace {

/// The discount as the windows show it: empty for none, else cur_sz.common.
QString discountText(qv::Dataset &ds)
{
    // The null test comes first so that a level without a discount shows an empty box, while a
    // stored 0 still shows as a number.
    return ds.isNull(QStringLiteral("zk")) ? QString() : qv::formatFloat(cur_sz.common, ds.num(QStringLiteral("zk")));
}

/// Checks a discount box; `word` is "折扣" (edit window) or "折扣(0到1)" (query).
bool checkDiscount(QWidget *owner, QLineEdit *box, const QString &word, double *out)
{
    // Both ends of the range are accepted: 0, 0.85 and 1 pass, 1.2 and -0.1 are refused. On
    // refusal the message is shown, the box gets the focus and *out is left alone.
    bool ok = false;
    const double v = qv::parseNumber(box->text(), &ok);
    QString refusal;
    if (!ok)
        refusal = QStringLiteral("您输入的不是小数类型的") + word + QLatin1Char('!');
    else if (v < 0)
        refusal = word + QStringLiteral("不能小于零!");
    else if (v > 1)
        refusal = word + QStringLiteral("不能大于1!");
    if (!refusal.isEmpty()) {
        qv::showInfo(refusal, owner);
        box->setFocus();
        return false;
    }
    *out = v;
    return true;
}

QLineEdit *discountBox(QWidget *owner, QGridLayout *grid)
{
    auto *e = new QLineEdit(owner);
    e->setObjectName(QStringLiteral("Edit2"));
    grid->addWidget(new QLabel(QStringLiteral("折扣(0到1)"), owner), 1, 0);
    grid->addWidget(e, 1, 1);
    return e;
}

} // namespace

const qv::FlatRegisterConfig &hydjRegisterConfig()
{
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_hydj");
        s.table = QStringLiteral("sp_hydjb");
        s.nameColumn = QStringLiteral("hydj");
        s.label = QStringLiteral("会员等级");
        s.title = QStringLiteral("会员等级");
        s.rightsNode = QStringLiteral("03a2f8");
        s.helpSub = QStringLiteral("往来单位");
        s.columns = {{QStringLiteral("hydj"), QStringLiteral("会员等级"), 100},
                     {QStringLiteral("zk"), QStringLiteral("折扣(0到1)"), 100, qv::FieldType::Float}};
        s.commonField = QStringLiteral("zk");
        s.makeEdit = [](QWidget *parent) { return new Tsp_hydjadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_hydjfind_frm(parent); };
        s.takeChoice = [](qv::Dataset &ds) {
            // Uses the same text as the edit window, so the caller gets a formatted string and not
            // a number.
            return std::any(Tsp_hydj{ds.str(QStringLiteral("hydj")), discountText(ds)});
        };
        return s;
    }();
    return config;
}

Tsp_hydj_frm::Tsp_hydj_frm() : qv::FlatListWindow(hydjRegisterConfig()) {}

Tsp_hydjadd_frm::Tsp_hydjadd_frm(QWidget *parent) : qv::FlatEditWindow(hydjRegisterConfig(), parent)
{
    Edit2 = discountBox(this, fields());
    saveOnEnter(Edit2);
}

void Tsp_hydjadd_frm::loadExtras() { Edit2->setText(discountText(*ADOQuery_gd_temp)); }

bool Tsp_hydjadd_frm::checkExtras()
{
    // Reset first, so that an emptied box saves no discount instead of the value from an earlier
    // check.
    m_discount = QVariant();
    if (Edit2->text().isEmpty())
        return true;
    double v = 0;
    if (!checkDiscount(this, Edit2, QStringLiteral("折扣"), &v))
        return false;
    // Kept as decimal text in the cur_sz.common format, so the stored figure does not carry binary
    // rounding noise.
    m_discount = qv::decimalText(v, cur_sz.common);
    return true;
}

void Tsp_hydjadd_frm::writeExtras(QVariantMap &values) { values.insert(QStringLiteral("zk"), m_discount); }

void Tsp_hydjadd_frm::clearExtras() { Edit2->clear(); }

Tsp_hydjfind_frm::Tsp_hydjfind_frm(QWidget *parent) : qv::FlatQueryDialog(hydjRegisterConfig(), parent)
{
    Edit2 = discountBox(this, fields());
    searchOnEnter(Edit2);
}

bool Tsp_hydjfind_frm::buildCondition(QStringList &conditions, QVariantMap &params)
{
    double v = 0;
    // An empty box skips the check. A bad entry returns before the base class adds its conditions,
    // leaving both containers unchanged.
    if (!Edit2->text().isEmpty() && !checkDiscount(this, Edit2, QStringLiteral("折扣(0到1)"), &v))
        return false;
    qv::FlatQueryDialog::buildCondition(conditions, params);
    // An empty box adds no condition at all; it does not narrow the search to levels without a
    // discount.
    if (!Edit2->text().isEmpty()) {
        conditions << QStringLiteral("zk = cast(:zk as numeric)");
        params.insert(QStringLiteral("zk"), qv::decimalText(v));
    }
    return true;
}

Tsp_hydjselect_frm::Tsp_hydjselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_hydj>(hydjRegisterConfig(), parent) {}
