/*
 * Configures the currency register and supplies what it adds to the shared flat-register windows:
 * a base-currency flag and an exchange rate. One configuration, built on first use, serves the
 * list, edit, query and picker windows, and its callbacks create two of them and turn a row into a
 * Tsp_bbyhl. When saving, checkExtras must succeed before writeExtras, which takes the rate from
 * m_rate and the flag from the box as checkExtras left it.
 */
#include "registers/sp_bbyhl.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/ui/combo_drop_down.h"
#include "platform/ui/text_bound.h"
#include "registers/register_common.h"
#include "shell/cur_sz.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

Tsp_bbyhl_frm *sp_bbyhl_frm = nullptr;
Tsp_bbyhlselect_frm *sp_bbyhlselect_frm = nullptr;

const qv::FlatRegisterConfig &bbyhlRegisterConfig()
{
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_bbyhl");
        s.table = QStringLiteral("sp_bbyhlb");
        s.nameColumn = QStringLiteral("bbmc");
        s.label = QStringLiteral("币别名称");
        s.title = QStringLiteral("币别与汇率");
        s.rightsNode = QStringLiteral("03a2f5");
        s.helpSub = QStringLiteral("往来单位");
        s.columns = {{QStringLiteral("bbmc"), QStringLiteral("币别名称"), 100},
                     {QStringLiteral("bwb"), QStringLiteral("本位币"), 100},
                     {QStringLiteral("hl"), QStringLiteral("汇率"), 100, qv::FieldType::Float}};
        s.commonField = QStringLiteral("hl");
        s.redFlagField = QStringLiteral("bwb");
        s.makeEdit = [](QWidget *parent) { return new Tsp_bbyhladd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_bbyhlfind_frm(parent); };
        // The any has to hold exactly Tsp_bbyhl, the type Tsp_bbyhlselect_frm is built on, since
        // std::any_cast does not convert between types.
        s.takeChoice = [](qv::Dataset &ds) { return std::any(Tsp_bbyhl{ds.str(QStringLiteral("bbmc"))}); };
        return s;
    }();
    return config;
}

namespace {

// The box must be editable, because lineEdit() returns null on a fixed one and the upper-case hook
// needs it. NoInsert keeps typed text out of the list of choices.
QComboBox *flagBox(QWidget *owner)
{
    auto *c = new QComboBox(owner);
    c->setObjectName(QStringLiteral("ComboBox2"));
    c->setEditable(true);
    c->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    c->setInsertPolicy(QComboBox::NoInsert);
    qv::boundToColumn(c, QStringLiteral("sp_bbyhlb"), QStringLiteral("bwb"));
    qv::dropDownOnTyping(c, 20);
    // Adding items to an empty box selects the first, so the selection is cleared to start with no
    // flag rather than Y.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    // Letters show in upper case as they are typed.
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString &t) {
        // textEdited fires for the user's typing but not for setEditText, so the correction does
        // not call this handler again.
        if (t != t.toUpper())
            c->setEditText(t.toUpper());
    });
    return c;
}

/// The boxes both windows add under the name: 本位币 (ComboBox2) and 汇率 (Edit2).
void addRateBoxes(QWidget *owner, QGridLayout *fields, QComboBox *&flag, QLineEdit *&rate)
{
    flag = flagBox(owner);
    rate = new QLineEdit(owner);
    rate->setObjectName(QStringLiteral("Edit2"));
    fields->addWidget(new QLabel(QStringLiteral("本位币"), owner), 1, 0);
    fields->addWidget(flag, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("汇率"), owner), 2, 0);
    fields->addWidget(rate, 2, 1);
}

/// Reads a rate or discount box: false with the message shown when it is
/// not a number or out of range; the value in *out.
bool readNumber(QWidget *owner, QLineEdit *box, double *out)
{
    // Only parsing is tested here: the callers check the sign and show the message. On failure
    // *out keeps its earlier value, which buildCondition relies on.
    bool ok = false;
    const double v = qv::parseNumber(box->text(), &ok);
    if (!ok)
        return false;
    *out = v;
    Q_UNUSED(owner);
    return true;
}

const QString kRateNotNumber = QStringLiteral("您输入的不是小数类型的汇率!");
const QString kRateNegative = QStringLiteral("汇率不能小于零!");

} // namespace

Tsp_bbyhl_frm::Tsp_bbyhl_frm() : qv::FlatListWindow(bbyhlRegisterConfig()) {}

Tsp_bbyhladd_frm::Tsp_bbyhladd_frm(QWidget *parent) : qv::FlatEditWindow(bbyhlRegisterConfig(), parent)
{
    addRateBoxes(this, fields(), ComboBox2, Edit2);
    saveOnEnter(Edit2);
    saveOnEnter(ComboBox2);
}

void Tsp_bbyhladd_frm::loadExtras()
{
    ComboBox2->setEditText(ADOQuery_gd_temp->str(QStringLiteral("bwb")));
    Edit2->setText(qv::formatFloat(cur_sz.common, ADOQuery_gd_temp->num(QStringLiteral("hl"))));
}

bool Tsp_bbyhladd_frm::checkExtras()
{
    const QString flag = ComboBox2->currentText().toUpper();
    ComboBox2->setEditText(flag);
    auto refuse = [this](QWidget *box, const QString &text) {
        qv::showInfo(text, this);
        box->setFocus();
        return false;
    };
    if (flag.isEmpty())
        return refuse(ComboBox2, QStringLiteral("本位币不能为空!"));
    if (flag != QLatin1String("Y") && flag != QLatin1String("N"))
        return refuse(ComboBox2, QStringLiteral("本位币不存在,请从下拉框中选择!"));
    if (flag == QLatin1String("Y")) {
        const QVariant base = qv::scalar(qv::conn(), QStringLiteral("select bbmc from sp_bbyhlb where bwb = 'Y' limit 1"));
        // In mode "update" the base currency itself may keep (or rename with) its flag.
        const bool self = lx == QLatin1String("update")
            && qv::reg::upperAscii(base.toString()) == qv::reg::upperAscii(ADOQuery_gd_temp->str(QStringLiteral("bbmc")));
        // An invalid base means no row has the flag yet, so the first Y is accepted. With CNY as
        // base, setting Y on USD is refused, while editing CNY itself passes.
        if (base.isValid() && !self)
            return refuse(ComboBox2, QStringLiteral("系统已经设置了[") + base.toString()
                                         + QStringLiteral("]为本位币了,只能设置一个币别为本位币!"));
    }
    if (Edit2->text().isEmpty())
        return refuse(Edit2, QStringLiteral("汇率不能为空!"));
    double v = 0;
    if (!readNumber(this, Edit2, &v))
        return refuse(Edit2, kRateNotNumber);
    // The box is rewritten in the cur_sz.common format and read again, so m_rate keeps the value
    // the user sees. With a two-decimal format, 7.128 becomes 7.13, and the sign is tested on
    // that.
    Edit2->setText(qv::formatFloat(cur_sz.common, v));
    if (!readNumber(this, Edit2, &v))
        return refuse(Edit2, kRateNotNumber);
    if (v < 0)
        return refuse(Edit2, kRateNegative);
    m_rate = v;
    return true;
}

void Tsp_bbyhladd_frm::writeExtras(QVariantMap &values)
{
    values.insert(QStringLiteral("bwb"), ComboBox2->currentText());
    values.insert(QStringLiteral("hl"), qv::decimalText(m_rate, cur_sz.common));
}

// Returns true only after telling the user about a second base currency; any other error yields
// false with nothing shown. The base name is queried again because it was set after checkExtras
// looked.
bool Tsp_bbyhladd_frm::explainFailure(const qv::DbError &e)
{
    // Another workstation made its currency the base one after our check.
    if (!qv::reg::isUniqueViolation(e, QStringLiteral("sp_bbyhlb_one_base")))
        return false;
    const QString base = qv::scalar(qv::conn(), QStringLiteral("select bbmc from sp_bbyhlb where bwb = 'Y' limit 1")).toString();
    qv::showInfo(QStringLiteral("系统已经设置了[") + base + QStringLiteral("]为本位币了,只能设置一个币别为本位币!"), this);
    ComboBox2->setFocus();
    return true;
}

void Tsp_bbyhladd_frm::clearExtras()
{
    // A cleared form starts with N, since checkExtras refuses an empty flag and only one currency
    // may be Y.
    ComboBox2->setEditText(QStringLiteral("N"));
    Edit2->clear();
}

Tsp_bbyhlfind_frm::Tsp_bbyhlfind_frm(QWidget *parent) : qv::FlatQueryDialog(bbyhlRegisterConfig(), parent)
{
    addRateBoxes(this, fields(), ComboBox2, Edit2);
    searchOnEnter(Edit2);
    searchOnEnter(ComboBox2);
}

bool Tsp_bbyhlfind_frm::buildCondition(QStringList &conditions, QVariantMap &params)
{
    double rate = 0;
    if (!Edit2->text().isEmpty()) {
        // A failed parse leaves rate at 0, so a rate below zero is a number that was really read,
        // and the sign alone picks the message.
        if (!readNumber(this, Edit2, &rate) || rate < 0) {
            qv::showInfo(rate < 0 ? kRateNegative : kRateNotNumber, this);
            Edit2->setFocus();
            return false;
        }
    }
    // The rate is checked before the base class adds its conditions, so a refusal leaves both
    // containers as they came.
    qv::FlatQueryDialog::buildCondition(conditions, params);
    if (!ComboBox2->currentText().isEmpty()) {
        conditions << QStringLiteral("bwb = :bwb");
        params.insert(QStringLiteral("bwb"), ComboBox2->currentText());
    }
    if (!Edit2->text().isEmpty()) {
        conditions << QStringLiteral("hl = cast(:hl as numeric)");
        // The rate goes as decimal text cast to numeric, so the comparison is made in decimal, not
        // in binary floating point.
        params.insert(QStringLiteral("hl"), qv::decimalText(rate));
    }
    return true;
}

Tsp_bbyhlselect_frm::Tsp_bbyhlselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_bbyhl>(bbyhlRegisterConfig(), parent) {}
