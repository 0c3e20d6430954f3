/*
 * Sets up one generic register frame twice, for the function buttons and for the payment types,
 * and adds the hot key, display order and 停用 fields that both share. makeConfig describes each
 * list, including the factories for its windows, and keyedListConfig keeps the two descriptions
 * that the page, the edit window and the query dialog all build on. In the edit window loadExtras
 * fills the boxes from the record, checkExtras refuses bad entries, and writeExtras turns the
 * boxes into column values. writeExtras converts without checking, so it relies on checkExtras
 * having passed. A duplicate hot key is found by the database and put into words by
 * explainFailure.
 */
#include "pos/sp_qbpossz_lists.h"
#include "platform/ui/aqua_box.h"

#include "platform/core/messages.h"
#include "pos/pos_hotkey.h"
#include "pos/sp_qbpossz.h"
#include "registers/register_common.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace qv::pos {

namespace {

// The lists differ in names, captions, the settings mode and the delete hook; the rest is common.
// The lambdas capture by value because they are kept in the configuration and run long after this
// call has returned.
FlatRegisterConfig makeConfig(KeyedList list)
{
    const bool buttons = list == KeyedList::Buttons;
    FlatRegisterConfig s;
    // The trailing underscore is part of the scheme: the windows append add_frm or find_frm, which
    // gives for example sp_qbpossz_sklb_add_frm.
    s.unit = buttons ? QStringLiteral("sp_qbpossz_ansz_") : QStringLiteral("sp_qbpossz_sklb_");
    s.table = buttons ? QStringLiteral("sp_pos_anszb") : QStringLiteral("sp_pos_sklbb");
    s.nameColumn = buttons ? QStringLiteral("ansz") : QStringLiteral("sklb");
    s.label = buttons ? QStringLiteral("按钮名称") : QStringLiteral("收款类别");
    s.title = QStringLiteral("POS设置");
    s.dialogTitle = QString(); // the edit windows and query dialogs show their mode alone
    s.helpGroup = QStringLiteral("销售管理");
    s.helpSub = QStringLiteral("POS管理");
    s.columns = {{s.nameColumn, s.label, 150},
                 {QStringLiteral("kjj"), QStringLiteral("快捷键值"), 100, FieldType::String, false},
                 {QStringLiteral("kjj_ch"), QStringLiteral("快捷键"), 150},
                 {QStringLiteral("px"), QStringLiteral("显示序号"), 100, FieldType::Integer},
                 {QStringLiteral("ty"), QStringLiteral("停用"), 60}};
    // A piece of SQL, not a bare column name. The name breaks ties, so two buttons that both have
    // px 3 stand in name order.
    s.orderColumn = QStringLiteral("px nulls first, ") + s.nameColumn; // an empty order sorts first
    s.redFlagField = QStringLiteral("ty");
    s.rightsFree = true;
    s.settingsCaption = QStringLiteral("按钮大小&H");
    s.makeSettings = [buttons](QWidget *parent) {
        return new Tsp_qbpossz_andx_frm(buttons ? Tsp_qbpossz_andx_frm::Buttons : Tsp_qbpossz_andx_frm::PaymentTypes,
                                        parent);
    };
    // Only payment types need the hook, as the button page hides its delete button. Returning
    // false stops the deletion after the reason has been shown.
    if (!buttons)
        s.beforeDelete = [](QWidget *parent, Dataset &ds) {
            const QString refusal = paymentTypeDeleteRefusal(ds.str(QStringLiteral("sklb")));
            if (refusal.isEmpty())
                return true;
            showInfo(refusal, parent);
            return false;
        };
    s.makeEdit = [list](QWidget *parent) { return new KeyedEditWindow(list, parent); };
    s.makeFind = [list](QWidget *parent) { return new KeyedQueryDialog(list, parent); };
    return s;
}

// Changes the object name only; the C++ member keeps its own. A null pointer is skipped.
void rename(QObject *o, const char *name)
{
    if (o)
        o->setObjectName(QString::fromLatin1(name));
}

} // namespace

// The first call builds both configurations, whichever list is asked for. They live until the
// program ends, so windows may keep the reference.
const FlatRegisterConfig &keyedListConfig(KeyedList list)
{
    static const FlatRegisterConfig buttons = makeConfig(KeyedList::Buttons);
    static const FlatRegisterConfig types = makeConfig(KeyedList::PaymentTypes);
    return list == KeyedList::Buttons ? buttons : types;
}

// Names are compared exactly. 现金 yields a refusal that begins with the name and suggests disabling
// it. 更多收款 is tested first with a text of its own, because it cannot be disabled either.
QString paymentTypeDeleteRefusal(const QString &name)
{
    if (name == kMoreTypes)
        return QStringLiteral("更多收款是系统的基本数据,不能删除!");
    for (const char *fixed : {"现金", "会员卡", "减免", "购物卷", "积分"})
        if (name == QString::fromUtf8(fixed))
            return name + QStringLiteral("是系统的基本数据,不能删除,如不使用可以设为停用状态!");
    return {};
}

KeyedListPage::KeyedListPage(KeyedList list, QWidget *parent)
    : FlatRegisterPanel(keyedListConfig(list), false, parent), m_list(list)
{
    if (list == KeyedList::Buttons) {
        // the buttons are a fixed set: no 添加, no 删除
        SpeedButton2->hide();
        SpeedButton4->hide();
        // The hidden buttons give up their names first, and each later line takes a name that is
        // already free. In another order two objects would share a name for a while. Afterwards
        // the member SpeedButton3 answers to the object name SpeedButton2.
        rename(SpeedButton2, "");
        rename(SpeedButton4, "");
        rename(SpeedButton3, "SpeedButton2");
        rename(SpeedButton5, "SpeedButton3");
        rename(SpeedButton_help, "SpeedButton5");
        rename(SpeedButton7, "SpeedButton4");
        rename(DBGridEh1, "DBGridEh7");
    } else {
        rename(SpeedButton1, "SpeedButton6");
        rename(SpeedButton2, "SpeedButton16");
        rename(SpeedButton3, "SpeedButton7");
        rename(SpeedButton4, "SpeedButton17");
        rename(SpeedButton5, "SpeedButton8");
        rename(SpeedButton82, "SpeedButton9");
        rename(SpeedButton12, "SpeedButton13");
        rename(SpeedButton_help, "SpeedButton14");
        rename(SpeedButton7, "SpeedButton15");
        rename(DBGridEh1, "DBGridEh8");
        // The tool bar is reached by its object name, so this depends on the frame calling it
        // ToolBar1.
        findChild<QWidget *>(QStringLiteral("ToolBar1"))->setObjectName(QStringLiteral("ToolBar2"));
    }
}

KeyedEditWindow::KeyedEditWindow(KeyedList list, QWidget *parent)
    : FlatEditWindow(keyedListConfig(list), parent), m_list(list)
{
    setObjectName(config().unit + QStringLiteral("add_frm"));
    // Frees the object name Label6, which the hot key label created below takes over.
    Label6->setObjectName(QStringLiteral("Label10"));
    Label6->setStyleSheet(list == KeyedList::Buttons ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    if (list == KeyedList::Buttons) {
        qv::aquaBox(Edit1);
    }
    HotKey1 = new QKeySequenceEdit(this);
    HotKey1->setObjectName(QStringLiteral("HotKey1"));
    takeKeypadKeys(HotKey1);
    // one chord only: a second key replaces the first
    connect(HotKey1, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence &seq) {
        // Ctrl+A followed by F5 arrives as two chords, and seq[1], F5, is kept. Setting it emits
        // the signal again, but with a count of one, so the handler ends there.
        if (seq.count() > 1)
            HotKey1->setKeySequence(QKeySequence(seq[seq.count() - 1]));
    });
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setEditable(true);
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    ComboBox3->setMaxVisibleItems(20);
    // Only suggestions: the box is editable, and checkExtras takes 0 to 999.
    for (int i = 1; i <= 20; ++i)
        ComboBox3->addItem(QString::number(i));
    // Qt selects the first item added to an empty combo box. Without this a new record would start
    // with order 1 instead of none.
    ComboBox3->setCurrentIndex(-1);
    CheckBox1 = new QCheckBox(QStringLiteral("停用"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *l6 = new QLabel(QStringLiteral("快捷键"), this);
    l6->setObjectName(QStringLiteral("Label6"));
    auto *l3 = new QLabel(QStringLiteral("显示序号"), this);
    l3->setObjectName(QStringLiteral("Label3"));
    fields()->addWidget(l6, 1, 0);
    fields()->addWidget(HotKey1, 1, 1);
    fields()->addWidget(l3, 2, 0);
    fields()->addWidget(ComboBox3, 2, 1);
    fields()->addWidget(CheckBox1, 3, 1);
    saveOnEnter(ComboBox3);
    saveOnEnter(CheckBox1);
}

// Reading seq[0] is enough because the constructor's handler keeps the box to one chord.
int KeyedEditWindow::hotKey() const
{
    const QKeySequence seq = HotKey1->keySequence();
    return seq.isEmpty() ? 0 : hotKeyCode(seq[0]);
}

void KeyedEditWindow::loadExtras()
{
    // Empty or non-numeric text converts to 0, which counts as no key. A code without a matching
    // Qt key also leaves the box empty.
    const int code = ADOQuery_gd_temp->str(QStringLiteral("kjj")).toInt();
    const QKeyCombination key = hotKeyCombination(code);
    HotKey1->setKeySequence(code && key.key() != Qt::Key_unknown ? QKeySequence(key) : QKeySequence());
    ComboBox3->setCurrentText(ADOQuery_gd_temp->str(QStringLiteral("px")));
    CheckBox1->setChecked(ADOQuery_gd_temp->str(QStringLiteral("ty")) == QLatin1String("Y"));
}

// The first failed check shows its message, moves the focus and ends the test. An empty hot key
// and an empty display order are both allowed.
bool KeyedEditWindow::checkExtras()
{
    const auto refuse = [this](const QString &text, QWidget *focus) {
        showInfo(text, this);
        focus->setFocus();
        return false;
    };
    if (!HotKey1->keySequence().isEmpty()) {
        const QString refusal = hotKeyRefusal(hotKey());
        if (!refusal.isEmpty())
            return refuse(refusal, HotKey1);
    }
    const QString order = ComboBox3->currentText();
    if (!order.isEmpty()) {
        // ok separates a real 0 from text that is no integer: "abc" and "1.5" stop here, while
        // "-1" parses and is caught by the range test below.
        bool ok = false;
        const int px = order.toInt(&ok);
        if (!ok)
            return refuse(QStringLiteral("您输入的不是整数类型的显示序号!"), ComboBox3);
        if (px < 0)
            return refuse(QStringLiteral("显示序号不能小于零!"), ComboBox3);
        if (px > 999)
            return refuse(QStringLiteral("显示序号不能大于999!"), ComboBox3);
    }
    if (m_list == KeyedList::PaymentTypes && Edit1->text() == kMoreTypes && CheckBox1->isChecked())
        return refuse(kMoreTypesNotDisabled, ComboBox3);
    return true;
}

void KeyedEditWindow::writeExtras(QVariantMap &values)
{
    // Both key columns come from this one code, so number and text cannot disagree. Without a key
    // they get an empty string that is not null, since Qt's SQL classes treat a null QString as
    // NULL.
    const int code = hotKey();
    values.insert(QStringLiteral("kjj"), code ? QString::number(code) : QString(QLatin1String("")));
    values.insert(QStringLiteral("kjj_ch"), code ? hotKeyText(code) : QString(QLatin1String("")));
    const QString order = ComboBox3->currentText();
    // An empty order becomes a typed null and not 0. The two sort differently: nulls come first,
    // then 0, then 1.
    values.insert(QStringLiteral("px"), order.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(order.toInt()));
    values.insert(QStringLiteral("ty"), CheckBox1->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
}

bool KeyedEditWindow::explainFailure(const DbError &e)
{
    // The constraint name is built from the table, for example sp_pos_anszb_kjj. Any other failure
    // returns false and is left to the caller.
    if (!reg::isUniqueViolation(e, config().table + QStringLiteral("_kjj")))
        return false;
    showInfo(kHotKeyTaken, this);
    HotKey1->setFocus();
    return true;
}

void KeyedEditWindow::modeShown()
{
    const bool look = lx == QLatin1String("look");
    HotKey1->setEnabled(!look);
    if (m_list == KeyedList::Buttons) {
        CheckBox33->hide();
        if (lx == QLatin1String("update"))
            HotKey1->setFocus();
    }
}

KeyedQueryDialog::KeyedQueryDialog(KeyedList list, QWidget *parent) : FlatQueryDialog(keyedListConfig(list), parent)
{
    setObjectName(config().unit + QStringLiteral("find_frm"));
    setWindowTitle(QStringLiteral("查询"));
    auto *l8 = new QLabel(QStringLiteral("停用"), this);
    l8->setObjectName(QStringLiteral("Label8"));
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setEditable(true);
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    ComboBox3->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    // Otherwise Y would be preselected and an untouched dialog would find disabled entries only.
    ComboBox3->setCurrentIndex(-1);
    fields()->addWidget(l8, 1, 0);
    fields()->addWidget(ComboBox3, 1, 1);
    searchOnEnter(ComboBox3);
}

// Adds the 停用 test to whatever the base contributes for the name. Choosing N gives "ty = :ty" with
// N bound; an empty box adds nothing. No entry in this box is refused, hence the constant true.
bool KeyedQueryDialog::buildCondition(QStringList &conditions, QVariantMap &params)
{
    FlatQueryDialog::buildCondition(conditions, params);
    if (!ComboBox3->currentText().isEmpty()) {
        conditions << QStringLiteral("ty = :ty");
        params.insert(QStringLiteral("ty"), ComboBox3->currentText());
    }
    return true;
}

} // namespace qv::pos
