/*
 * Builds, fills, checks and reads back the widgets for a list of setting rows, with the row's kind
 * choosing the branch. No widget pointers are kept: each function finds its widgets again below
 * `root` by object name, so those names must be unique there. Showing puts in defaults first and
 * stored values over them. Checking belongs before settingWrites(), because it also rewrites the
 * boxes into the form that is then read. Quantities share the number mask in cur_sz.sl.
 */
#include "shell/setting_binder.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "shell/cur_sz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The option code that owns the extra discount box; building, showing, checking and writing all
// compare with it.
const QString kUniformRule = QStringLiteral("2");

// An empty name would match any child: a row without that widget has none.
template <class T> T *child(const QWidget *root, const QString &name)
{
    return name.isEmpty() ? nullptr : root->findChild<T *>(name);
}

QCheckBox *tickBox(const QWidget *root, const SettingRow &r)
{
    return r.options.isEmpty() ? nullptr : child<QCheckBox>(root, r.options[0].name);
}

// Empty when no button is checked, which checkDiscount() takes as "nothing chosen".
QString chosen(const QWidget *root, const SettingRow &r)
{
    for (const SettingOption &o : r.options)
        if (QRadioButton *b = child<QRadioButton>(root, o.name); b && b->isChecked())
            return o.code;
    return {};
}

// An unknown code changes nothing; showStoredSetting() relies on this to keep the default it has
// just set.
void choose(QWidget *root, const SettingRow &r, const QString &code)
{
    for (const SettingOption &o : r.options)
        if (o.code == code) {
            if (QRadioButton *b = child<QRadioButton>(root, o.name))
                b->setChecked(true);
            return;
        }
}

bool isNo(const QString &bt)
{
    return bt.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
}

// The result is false in all cases, so a check can show its message and fail in one statement.
bool refuse(QWidget *root, const QString &text, QWidget *focus)
{
    showInfo(text, root);
    if (focus)
        focus->setFocus();
    return false;
}

bool checkQuantity(QWidget *root, const SettingRow &r)
{
    QLineEdit *edit = child<QLineEdit>(root, r.widget);
    if (!edit)
        return true;
    // An empty box takes the default and passes without the limits below being applied.
    if (edit->text().isEmpty()) {
        edit->setText(r.defaultValue);
        return true;
    }
    const QString &word = r.quantityWord;
    bool ok = false;
    const double value = parseNumber(edit->text(), &ok);
    if (!ok)
        return refuse(root, QStringLiteral("您输入的不是小数类型的") + word + QStringLiteral("!"), edit);
    // The text is rewritten with the same mask that rounds the value, so the limits judge the
    // number the operator sees. With a two-decimal mask, 0.004 becomes 0 and is refused where the
    // row demands more than zero.
    edit->setText(formatFloat(cur_sz.sl, value));
    const double quantity = roundByMask(value, cur_sz.sl);
    // With negativeAsks a value from -1000000 up to below zero needs a yes, zero passes and
    // aboveZero is not looked at. Otherwise aboveZero decides whether zero itself is refused. The
    // upper limit of 1000000 holds in every case and is itself allowed.
    if (r.negativeAsks) {
        if (quantity < -1000000)
            return refuse(root, QStringLiteral("输入的") + word + QStringLiteral("太小了!"), edit);
        if (quantity < 0
            && !askYesNo(r.negativeQuestion.isEmpty() ? QStringLiteral("输入的数量为负数,代表商品出库,是否真的要保存?")
                                                      : r.negativeQuestion,
                         root))
            return false;
    } else if (r.aboveZero && quantity <= 0) {
        return refuse(root, QStringLiteral("数量要大于零!"), edit);
    } else if (quantity < 0) {
        return refuse(root, QStringLiteral("数量不能小于零!"), edit);
    }
    if (quantity > 1000000)
        return refuse(root, QStringLiteral("输入的") + word + QStringLiteral("太大了!"), edit);
    return true;
}

bool checkWhole(QWidget *root, const SettingRow &r)
{
    QLineEdit *box = child<QLineEdit>(root, r.widget);
    if (!box)
        return true;
    const QString &what = r.label;
    if (box->text().isEmpty())
        return refuse(root, what + QStringLiteral("不能为空!"), box);
    bool ok = false;
    // toInt() fails on "1.5" and on numbers too large for an int, so both get the same message.
    // Both bounds are inclusive, and the number is written back plainly: " 007 " becomes "7".
    const int v = box->text().trimmed().toInt(&ok);
    if (!ok)
        return refuse(root, QStringLiteral("您输入的不是整数类型的") + what + QStringLiteral("!"), box);
    if (v < r.minimum)
        return refuse(root, what + QStringLiteral("不能小于%1!").arg(r.minimum), box);
    if (v > r.maximum)
        return refuse(root, what + QStringLiteral("不能大于%1!").arg(r.maximum), box);
    box->setText(QString::number(v));
    return true;
}

bool checkDiscount(QWidget *root, const SettingRow &r)
{
    // A hidden discount needs no rule, and without the tick box there is nothing to check.
    if (QCheckBox *hide = child<QCheckBox>(root, kHideDiscountBox); !hide || hide->isChecked())
        return true;
    const QString rule = chosen(root, r);
    if (rule.isEmpty())
        return refuse(root, QStringLiteral("请选择一种折扣规则!"), nullptr);
    if (rule == kUniformRule) {
        QLineEdit *uniform = child<QLineEdit>(root, kUniformDiscountBox);
        const QString refusal = uniformDiscountRefusal(uniform->text());
        if (!refusal.isEmpty())
            return refuse(root, refusal, uniform);
    }
    return true;
}

} // namespace

// These are the kinds buildSettingWidget() has a branch for; a new kind has to be added in both
// places.
bool bindsSetting(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Quantity:
    case SettingKind::Choice:
    case SettingKind::Discount:
    case SettingKind::Switch:
    case SettingKind::Tick:
    case SettingKind::Whole:
        return true;
    default:
        return false;
    }
}

QWidget *buildSettingWidget(const SettingRow &r, QWidget *parent, const std::function<void()> &discountChanged)
{
    switch (r.kind) {
    case SettingKind::Quantity:
    case SettingKind::Whole:
        return named(new QLineEdit(parent), r.widget);
    case SettingKind::Tick:
        return r.options.isEmpty() ? nullptr : named(new QCheckBox(r.options[0].caption, parent), r.options[0].name);
    case SettingKind::Choice: {
        auto *group = named(new QGroupBox(r.label, parent), r.widget);
        auto *grid = new QGridLayout(group);
        int n = 0;
        for (const SettingOption &o : r.options) {
            // Four buttons to a line: the fifth option, n = 4, goes to row 1, column 0.
            grid->addWidget(named(new QRadioButton(o.caption, group), o.name), n / 4, n % 4);
            ++n;
        }
        return group;
    }
    case SettingKind::Switch: {
        auto *group = named(new QGroupBox(r.label, parent), r.widget);
        auto *lay = new QVBoxLayout(group);
        if (!r.options.isEmpty())
            lay->addWidget(named(new QCheckBox(r.options[0].caption, group), r.options[0].name));
        return group;
    }
    case SettingKind::Discount: {
        auto *group = named(new QGroupBox(r.label, parent), r.widget);
        auto *lay = new QVBoxLayout(group);
        auto *hide = named(new QCheckBox(QStringLiteral("不显示折扣"), group), kHideDiscountBox);
        lay->addWidget(hide);
        // The radio buttons get this inner group as parent, and Qt makes buttons with the same
        // parent exclude each other.
        auto *rules = named(new QGroupBox(QStringLiteral("折扣规则"), group), kDiscountRulesGroup);
        auto *grid = new QGridLayout(rules);
        // Holds its own copy of the callback, since the reference passed in may be gone by the
        // time a button is clicked. An empty callback is allowed.
        const auto changed = [discountChanged] {
            if (discountChanged)
                discountChanged();
        };
        for (int i = 0; i < r.options.size(); ++i) {
            auto *b = named(new QRadioButton(r.options[i].caption, rules), r.options[i].name);
            grid->addWidget(b, i, 0);
            if (r.options[i].code == kUniformRule) {
                auto *uniform = named(new QLineEdit(rules), kUniformDiscountBox);
                grid->addWidget(uniform, i, 1);
                // clicked() does not fire for setChecked(), so loading a setting never pulls the
                // focus here. The callback runs first because it may enable the box, and only an
                // enabled box can take the focus.
                QObject::connect(b, &QRadioButton::clicked, rules, [changed, uniform] {
                    changed();
                    if (uniform->isEnabled())
                        uniform->setFocus();
                });
            } else {
                QObject::connect(b, &QRadioButton::clicked, rules, changed);
            }
        }
        lay->addWidget(rules);
        // Unlike clicked(), toggled() also fires when code changes the tick, so showing settings
        // can run the callback too.
        QObject::connect(hide, &QCheckBox::toggled, group, changed);
        return group;
    }
    default:
        return nullptr;
    }
}

// A Switch gets no value here: its widget is a group box, so the line edit look-up finds none.
// settingWrite() reads its tick directly.
QString settingValue(const QWidget *root, const SettingRow &r)
{
    switch (r.kind) {
    case SettingKind::Choice:
    case SettingKind::Discount:
        return chosen(root, r);
    case SettingKind::Tick:
        if (QCheckBox *b = tickBox(root, r))
            return b->isChecked() ? r.options[0].code : r.uncheckedValue;
        return r.uncheckedValue;
    default:
        if (QLineEdit *e = child<QLineEdit>(root, r.widget))
            return e->text();
        return {};
    }
}

void showSettingValue(QWidget *root, const SettingRow &r, const QString &value)
{
    switch (r.kind) {
    case SettingKind::Choice:
    case SettingKind::Discount:
        choose(root, r, value);
        break;
    case SettingKind::Tick:
        if (QCheckBox *b = tickBox(root, r))
            b->setChecked(value == r.options[0].code);
        break;
    default:
        if (QLineEdit *e = child<QLineEdit>(root, r.widget))
            e->setText(value);
        break;
    }
}

void showSettingDefault(QWidget *root, const SettingRow &r)
{
    switch (r.kind) {
    // The discount falls back to its first option, not to defaultValue.
    case SettingKind::Discount:
        if (QCheckBox *hide = child<QCheckBox>(root, kHideDiscountBox))
            hide->setChecked(false);
        if (!r.options.isEmpty())
            choose(root, r, r.options[0].code);
        if (QLineEdit *uniform = child<QLineEdit>(root, kUniformDiscountBox))
            uniform->clear();
        break;
    case SettingKind::Switch:
        for (const SettingOption &o : r.options)
            if (QCheckBox *b = child<QCheckBox>(root, o.name))
                b->setChecked(false);
        break;
    default:
        showSettingValue(root, r, r.defaultValue);
        break;
    }
}

void showStoredSetting(QWidget *root, const SettingRow &r, const DocSettingRow &stored)
{
    switch (r.kind) {
    case SettingKind::Choice:
        // The default goes in first so that a stored code matching no option still leaves a button
        // chosen.
        choose(root, r, r.defaultValue);
        choose(root, r, stored.sz);
        break;
    case SettingKind::Discount:
        // The flag "N" means the discount is hidden; the rule is then left as it stands.
        if (isNo(stored.bt)) {
            child<QCheckBox>(root, kHideDiscountBox)->setChecked(true);
        } else {
            child<QCheckBox>(root, kHideDiscountBox)->setChecked(false);
            if (!r.options.isEmpty())
                choose(root, r, r.options[0].code);
            choose(root, r, stored.sz);
            if (stored.sz == kUniformRule)
                child<QLineEdit>(root, kUniformDiscountBox)->setText(stored.cs);
        }
        break;
    case SettingKind::Switch:
        // The tick is the reverse of the flag: a stored "N" checks the box, anything else clears
        // it.
        for (const SettingOption &o : r.options)
            if (QCheckBox *b = child<QCheckBox>(root, o.name))
                b->setChecked(isNo(stored.bt));
        break;
    default:
        showSettingValue(root, r, stored.sz);
        break;
    }
}

void showSettings(QWidget *root, const QList<SettingRow> &rows, const DocSettings &stored)
{
    // All defaults are set before any stored value, so a row with nothing stored does not keep
    // what was shown earlier.
    for (const SettingRow &r : rows)
        showSettingDefault(root, r);
    for (const SettingRow &r : rows)
        if (stored.has(r.item))
            showStoredSetting(root, r, stored.row(r.item));
}

// Works from the ticks as they are at the call, so it has to run again after each change. The
// uniform box is enabled only while its own rule is chosen and the discount is not hidden.
bool showDiscountRuleState(QWidget *root, const SettingRow &r)
{
    QCheckBox *hide = child<QCheckBox>(root, kHideDiscountBox);
    const bool hidden = hide && hide->isChecked();
    for (const SettingOption &o : r.options)
        if (QRadioButton *b = child<QRadioButton>(root, o.name))
            b->setEnabled(!hidden);
    if (QLineEdit *uniform = child<QLineEdit>(root, kUniformDiscountBox))
        uniform->setEnabled(!hidden && chosen(root, r) == kUniformRule);
    return hidden;
}

bool checkSetting(QWidget *root, const SettingRow &r)
{
    switch (r.kind) {
    case SettingKind::Quantity:
        return checkQuantity(root, r);
    case SettingKind::Whole:
        return checkWhole(root, r);
    case SettingKind::Discount:
        return checkDiscount(root, r);
    default:
        return true;
    }
}

bool checkSettings(QWidget *root, const QList<SettingRow> &rows)
{
    // Stops at the first refusal, so the operator gets one message; boxes of earlier rows may
    // already have been rewritten.
    for (const SettingRow &r : rows)
        if (!checkSetting(root, r))
            return false;
    return true;
}

// Reads one row back as a record to store, where `keep` is worked out differently for each kind.
// `bt` is the caller's flag and only a shown discount replaces it.
DocSettingWrite settingWrite(const QWidget *root, const SettingRow &r, const QString &bt)
{
    // a valueOnly row sets no flag: a stored one stays
    DocSettingWrite w{r.item, false, {r.caption, r.valueOnly ? QString() : bt, {}, {}}};
    switch (r.kind) {
    case SettingKind::Discount: {
        QCheckBox *hide = child<QCheckBox>(root, kHideDiscountBox);
        // The flag stays as passed in here, and showStoredSetting() will tick the box again only
        // if it was "N".
        if (hide && hide->isChecked()) {
            w.keep = true;
            w.row.sz = w.row.cs = QStringLiteral("1");
        } else {
            const QString rule = chosen(root, r);
            w.row.bt = QStringLiteral("Y");
            w.row.sz = settingText(rule);
            // Only the uniform rule carries its typed discount; "0.9" under rule "2" gives sz "2",
            // cs "0.9" and keep true. Any other rule gets cs "1", and rule "1" is the one not
            // kept.
            w.row.cs = rule == kUniformRule ? child<QLineEdit>(root, kUniformDiscountBox)->text() : QStringLiteral("1");
            w.keep = rule != QLatin1String("1");
        }
        break;
    }
    case SettingKind::Switch:
        if (QCheckBox *b = tickBox(root, r)) {
            // An unticked switch still carries its code, so `keep` alone tells the two states
            // apart here.
            w.keep = b->isChecked();
            w.row.sz = r.options[0].code;
        }
        break;
    case SettingKind::Whole:
        // the sizes are written whatever they are: the sale reads them as saved
        w.row.sz = settingText(settingValue(root, r));
        w.keep = true;
        break;
    default:
        w.row.sz = settingText(settingValue(root, r));
        // A value equal to the row's default is not kept; the comparison uses the text as
        // settingText() returns it.
        w.keep = w.row.sz != r.defaultValue;
        break;
    }
    return w;
}

QList<DocSettingWrite> settingWrites(const QWidget *root, const QList<SettingRow> &rows)
{
    QList<DocSettingWrite> out;
    for (const SettingRow &r : rows)
        out << settingWrite(root, r);
    return out;
}

} // namespace qv
