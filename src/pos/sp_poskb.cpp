/*
 * Runs the opening of POS shifts for two scopes, this computer's own POS or any POS of any shop.
 * One configuration per scope feeds the list window, the opening dialog and the query dialog. The
 * opening dialog fills its boxes from a stored row or a proposal, takeEntries checks them and
 * gathers them into a ShiftOpening, and save hands that to the qv::pos functions, then moves the
 * caller's rows to the saved shift. The own-POS scope depends on access_pos, which the list's
 * prepare step loads before the other hooks and dialogs read it.
 */
#include "pos/sp_poskb.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/ui/aqua_box.h"
#include "platform/ui/combo_drop_down.h"
#include "pos/sp_sdxx.h"
#include "shell/checked_date_edit.h"
#include "shell/pickers.h"
#include "shell/sp_pos_identity.h"
#include "shell/sp_public_unit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_poskb_frm *sp_poskb_frm = nullptr;
Tsp_qbposkb_frm *sp_qbposkb_frm = nullptr;

using qv::pos::ShiftScope;

namespace {

const QString kFailed = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
const QString kNoIdentity = QStringLiteral("获取本机POS信息时出现错误!");

// Also forms the last part of the help path and the end of the dialog titles, so a changed text
// changes those too: 添加 plus this gives 添加本机POS开班.
QString captionOf(ShiftScope scope)
{
    return scope == ShiftScope::ThisPos ? QStringLiteral("本机POS开班") : QStringLiteral("全部POS开班");
}

/// "01" … "99".
QStringList posNumbers()
{
    // Two digits, padded with zero: 7 gives "07" and 42 gives "42". The opening dialog compares
    // entries exactly, so a typed "7" does not match "07".
    QStringList out;
    for (int i = 1; i <= 99; ++i)
        out << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

/// Every shift name of the register (empty after a failure).
QStringList registerShiftNames()
{
    QStringList out;
    try {
        QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select bcmc from sp_bcmcb order by bcmc"));
        while (q.next())
            out << q.value(0).toString();
    } catch (const std::exception &) {
        // the list stays empty
    }
    return out;
}

// Skips slots without a name, so a position in the result can differ from the position in the
// slots: names A, empty, C give A and C, with C at 1 instead of 2. Look a slot up by its name, as
// ComboBox11Change does, not by the combo box index.
QStringList slotNames(const qv::pos::ShiftSlots &slots_)
{
    QStringList out;
    for (const qv::pos::ShiftSlot &s : slots_)
        if (!s.name.isEmpty())
            out << s.name;
    return out;
}

// A null or invalid time becomes an empty text, so the box stays blank instead of showing
// midnight. A real midnight still shows as 00:00:00, and half past eight as 08:30:00.
QString timeText(const QVariant &v)
{
    const QTime t = v.toTime();
    return v.isNull() || !t.isValid() ? QString() : t.toString(QStringLiteral("HH:mm:ss"));
}

/// A box; a read-only one is filled by the dialog and shaded as such.
QLineEdit *lineEdit(QWidget *owner, const char *name, bool readOnly)
{
    // The object name is what refuse() searches for to put the focus on a wrong entry, so it must
    // equal the field name given in the Refusal.
    auto *e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(name));
    return readOnly ? qv::aquaBox(e) : e;
}

QLabel *redLabel(const QString &text, QWidget *owner)
{
    auto *l = new QLabel(text, owner);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

} // namespace

// Returns a reference to one of two configurations that live until the program ends, so windows
// and dialogs may keep it. The query dialog's constructor calls this function too; that works
// because makeFind is only stored while the configuration is being built and runs later.
const qv::FlatRegisterConfig &shiftOpeningConfig(ShiftScope scope)
{
    static const auto make = [](ShiftScope sc) {
        const bool thisPos = sc == ShiftScope::ThisPos;
        qv::FlatRegisterConfig s;
        s.unit = thisPos ? QStringLiteral("sp_poskb") : QStringLiteral("sp_qbposkb");
        s.table = QStringLiteral("sp_poskbb");
        s.nameColumn = QStringLiteral("bcmc");
        s.label = QStringLiteral("班次名称");
        s.title = captionOf(sc);
        s.rightsNode = thisPos ? QStringLiteral("05b3f5") : QStringLiteral("05b3g2");
        s.helpGroup = QStringLiteral("销售管理");
        s.helpSub = QStringLiteral("POS管理");
        using T = qv::FieldType;
        s.columns = {{QStringLiteral("sdbh"), QStringLiteral("商店编号"), 80},
                     {QStringLiteral("sdmc"), QStringLiteral("商店名称"), 120},
                     {QStringLiteral("posjh"), QStringLiteral("POS机号"), 60},
                     {QStringLiteral("bcrq"), QStringLiteral("班次日期"), 70, T::Date},
                     {QStringLiteral("bcmc"), QStringLiteral("班次名称"), 80},
                     {QStringLiteral("kssj"), QStringLiteral("班次开始时间"), 80, T::Time},
                     {QStringLiteral("jssj"), QStringLiteral("班次结束时间"), 80, T::Time},
                     {QStringLiteral("je"), QStringLiteral("开班零钱"), 70, T::Float},
                     {QStringLiteral("kbyxm"), QStringLiteral("开班员"), 60},
                     {QStringLiteral("cj_kbrq"), QStringLiteral("开班日期"), 110, T::DateTime},
                     {QStringLiteral("jbbs"), QStringLiteral("是否交班"), 60},
                     {QStringLiteral("jbyxm"), QStringLiteral("交班员"), 50},
                     {QStringLiteral("cj_jbrq"), QStringLiteral("交班日期"), 110, T::DateTime}};
        // The highest id comes first, so the latest stored shift heads the list.
        s.orderColumn = QStringLiteral("id desc");
        s.gridLayout = true;
        s.exportButton = true;
        s.recentButton = true;
        s.redFlagField = QStringLiteral("jbbs");
        s.amountFields = QStringLiteral("je");
        s.timeFields = QStringLiteral("kssj,jssj");
        if (thisPos) {
            // Without the POS settings the own-POS list has no identity to work with, so a failed
            // load shows the message and returns false.
            s.prepare = [](QWidget *w) {
                if (load_pos_settings())
                    return true;
                qv::showInfo(kNoIdentity, w);
                return false;
            };
            // nothing without this computer's shop and POS number
            s.rowScope = [](QVariantMap &params) {
                if (access_pos.sdbh.isEmpty() || access_pos.posjh.isEmpty())
                    return QStringLiteral("1 = 2");
                // The names start with scope_ so that they cannot collide with the q_ parameters
                // the query dialog adds for the same columns, such as q_sdbh.
                params.insert(QStringLiteral("scope_sdbh"), access_pos.sdbh);
                params.insert(QStringLiteral("scope_posjh"), access_pos.posjh);
                return QStringLiteral("sdbh = :scope_sdbh and posjh = :scope_posjh");
            };
            s.makeRecordEdit = [](QWidget *p) -> qv::RecordEditDialog * { return new Tsp_poskbadd_frm(p); };
        } else {
            s.makeRecordEdit = [](QWidget *p) -> qv::RecordEditDialog * { return new Tsp_qbposkbadd_frm(p); };
        }
        if (thisPos)
            s.beforeAdd = [](QWidget *w, qv::Dataset &) {
                // Two conditions must hold before an own-POS shift is added: the computer has a
                // shop and POS number, and that pair has no shift still marked 'N' in jbbs.
                // Testing here tells the operator before the dialog is filled in.
                if (access_pos.sdbh.isEmpty() || access_pos.posjh.isEmpty()) {
                    qv::showInfo(qv::pos::kNoPosIdentity, w);
                    return false;
                }
                try {
                    // One row is enough to refuse, hence limit 1; the value itself is not looked
                    // at, only whether there is one.
                    const QVariant open = qv::scalar(qv::conn(),
                                                     QStringLiteral("select 1 from sp_poskbb where sdbh = :sdbh"
                                                                    " and posjh = :posjh and jbbs = 'N' limit 1"),
                                                     {{"sdbh", access_pos.sdbh}, {"posjh", access_pos.posjh}});
                    if (open.isValid()) {
                        qv::showInfo(qv::pos::kThisPosOpenShift, w);
                        return false;
                    }
                } catch (const std::exception &) {
                    return false;
                }
                return true;
            };
        // The scope is captured by value because the lambda is called long after make has
        // returned.
        s.makeFind = [sc](QWidget *p) -> qv::FlatQueryDialog * { return new ShiftQueryDialog(sc, p); };
        // Turns the throwing checks of qv::pos into the yes or no a hook returns. A Refusal shows
        // its own text, another exception shows the text failureText makes of it, and both give
        // false. The Refusal handler stands first so that a refusal keeps its own wording.
        const auto guarded = [](QWidget *w, const std::function<void(qint64)> &check) {
            try {
                check(0);
                return true;
            } catch (const qv::Refusal &r) {
                qv::showInfo(r.text, w);
            } catch (const std::exception &e) {
                qv::showInfo(qv::failureText(e, kFailed), w);
            }
            return false;
        };
        // The id is read from the current row before the check runs, and guarded is copied into
        // the hook because the local one is gone once make returns.
        s.beforeModify = [guarded](QWidget *w, qv::Dataset &rows) {
            const qint64 id = rows.value(QStringLiteral("id")).toLongLong();
            return guarded(w, [id](qint64) { qv::pos::checkShiftModifiable(qv::conn(), id); });
        };
        s.beforeDelete = [guarded](QWidget *w, qv::Dataset &rows) {
            const qint64 id = rows.value(QStringLiteral("id")).toLongLong();
            return guarded(w, [id](qint64) { qv::pos::checkShiftDeletable(qv::conn(), id); });
        };
        // Nothing is caught here, so a refusal or database error from deleteShift goes on to
        // whoever calls the hook.
        s.deleteRow = [](qv::Dataset &rows) {
            qv::pos::deleteShift(qv::conn(), rows.value(QStringLiteral("id")).toLongLong());
        };
        return s;
    };
    // Both configurations are built on the first call, whichever scope is asked for, and are not
    // rebuilt afterwards. Anything that can change while the program runs, such as access_pos,
    // must therefore be read inside the lambdas and not while building.
    static const qv::FlatRegisterConfig thisPos = make(ShiftScope::ThisPos);
    static const qv::FlatRegisterConfig allPos = make(ShiftScope::AllPos);
    return scope == ShiftScope::ThisPos ? thisPos : allPos;
}

// --- opening dialog ------------------------------------------------------------------------

ShiftOpeningDialog::ShiftOpeningDialog(ShiftScope scope, QWidget *parent)
    : RecordEditDialog({QStringLiteral("添加") + captionOf(scope), QStringLiteral("修改") + captionOf(scope),
                        QStringLiteral("查看") + captionOf(scope), QStringLiteral("销售管理\\POS管理\\") + captionOf(scope)},
                       parent),
      m_scope(scope), m_slots(qv::pos::shiftSlotsOf(access_pos))
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    const bool thisPos = scope == ShiftScope::ThisPos;
    setObjectName(thisPos ? QStringLiteral("sp_poskbadd_frm") : QStringLiteral("sp_qbposkbadd_frm"));
    askAddMore = false;
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The shop number can be typed only in the all-POS scope; the shop name is read-only in both,
    // since it follows from the number.
    Edit20 = lineEdit(this, "Edit20", thisPos);
    Edit21 = lineEdit(this, "Edit21", true);
    auto *shopRow = new QHBoxLayout;
    shopRow->addWidget(Edit20);
    QLabel *shopLabel = thisPos ? new QLabel(QStringLiteral("商店编号"), this) : redLabel(QStringLiteral("商店编号"), this);
    grid->addWidget(shopLabel, 0, 0);
    if (!thisPos) {
        SpeedButton55 = new QToolButton(this);
        SpeedButton55->setObjectName(QStringLiteral("SpeedButton55"));
        SpeedButton55->setText(QStringLiteral("▼"));
        SpeedButton55->setToolTip(QStringLiteral("选择"));
        shopRow->addWidget(SpeedButton55);
        connect(SpeedButton55, &QToolButton::clicked, this, &ShiftOpeningDialog::SpeedButton55Click);
        // editingFinished comes with Enter or when the box loses the focus, so the name is looked
        // up once per entry and not at each key.
        connect(Edit20, &QLineEdit::editingFinished, this, &ShiftOpeningDialog::Edit20Exit);
    }
    grid->addLayout(shopRow, 0, 1);
    grid->addWidget(thisPos ? new QLabel(QStringLiteral("商店名称"), this) : redLabel(QStringLiteral("商店名称"), this),
                    1, 0);
    grid->addWidget(Edit21, 1, 1);
    grid->addWidget(thisPos ? new QLabel(QStringLiteral("POS机号"), this) : redLabel(QStringLiteral("POS机号"), this), 2,
                    0);
    // Just one of Edit22 and ComboBox1 is created, depending on the scope. Other methods test
    // these pointers to learn which box holds the POS number, so the two must not both be set.
    if (thisPos) {
        Edit22 = lineEdit(this, "Edit22", true);
        grid->addWidget(Edit22, 2, 1);
    } else {
        ComboBox1 = new QComboBox(this);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->setEditable(true);
        ComboBox1->setInsertPolicy(QComboBox::NoInsert);
        qv::dropDownOnTyping(ComboBox1, 20);
        grid->addWidget(ComboBox1, 2, 1);
    }
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    DateTimePicker1->setCalendarPopup(true);
    grid->addWidget(redLabel(QStringLiteral("班次日期"), this), 3, 0);
    grid->addWidget(DateTimePicker1, 3, 1);
    ComboBox11 = new QComboBox(this);
    ComboBox11->setObjectName(QStringLiteral("ComboBox11"));
    ComboBox11->setEditable(true);
    ComboBox11->setInsertPolicy(QComboBox::NoInsert);
    qv::dropDownOnTyping(ComboBox11, 20);
    grid->addWidget(redLabel(QStringLiteral("班次名称"), this), 4, 0);
    grid->addWidget(ComboBox11, 4, 1);
    Edit12 = lineEdit(this, "Edit12", true);
    Edit13 = lineEdit(this, "Edit13", true);
    Edit23 = lineEdit(this, "Edit23", false);
    grid->addWidget(new QLabel(QStringLiteral("班次开始时间"), this), 5, 0);
    grid->addWidget(Edit12, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("班次结束时间"), this), 6, 0);
    grid->addWidget(Edit13, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("开班零钱"), this), 7, 0);
    grid->addWidget(Edit23, 7, 1);
    lay->addLayout(grid);
    lay->addWidget(buttonBar());
    // the operator's choice only: filling the boxes does not run it
    connect(ComboBox11, &QComboBox::textActivated, this, &ShiftOpeningDialog::ComboBox11Change);
    // textActivated covers a pick from the list and textEdited covers typing. Neither is sent when
    // code sets the text, which lets loadRecord and startNew write their own times without having
    // them looked up again.
    connect(ComboBox11->lineEdit(), &QLineEdit::textEdited, this, &ShiftOpeningDialog::ComboBox11Change);
    // This list is also the set of names takeEntries accepts. If registerShiftNames fails and
    // returns nothing, the dialog still opens, but each shift name is refused at saving.
    if (thisPos)
        ComboBox11->addItems(slotNames(m_slots));
    else
        ComboBox11->addItems(registerShiftNames());
    watchInputs();
    if (ComboBox1)
        leaveKeysAlone(ComboBox1); // the POS number box keeps its keys to itself
}

// The picker is a child of this dialog, but deleting it here is no double deletion: a QObject
// takes itself out of its parent's children when it is destroyed. Deleting null does nothing.
ShiftOpeningDialog::~ShiftOpeningDialog() { delete m_shopPicker; }

QString ShiftOpeningDialog::posNumber() const { return Edit22 ? Edit22->text() : ComboBox1->currentText(); }

// Fills the start and end times that belong to the chosen name. Both boxes are cleared first, so a
// half-typed or unknown name never keeps the times of the shift chosen before. The own-POS scope
// searches the slots in memory, the other reads sp_bcmcb at each change.
void ShiftOpeningDialog::ComboBox11Change()
{
    const QString name = ComboBox11->currentText();
    Edit12->clear();
    Edit13->clear();
    if (name.isEmpty())
        return;
    if (m_scope == ShiftScope::ThisPos) {
        for (const qv::pos::ShiftSlot &s : m_slots)
            if (s.name == name) {
                Edit12->setText(s.start);
                Edit13->setText(s.end);
                return;
            }
        return;
    }
    try {
        QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select kssj, jssj from sp_bcmcb where bcmc = :bcmc limit 1"),
                               {{"bcmc", name}});
        if (q.next()) {
            Edit12->setText(timeText(q.value(0)));
            Edit13->setText(timeText(q.value(1)));
        }
    } catch (const std::exception &) {
        // the times stay empty
    }
}

void ShiftOpeningDialog::SpeedButton55Click()
{
    try {
        // Built at the first click and reused for later ones while this dialog exists.
        if (!m_shopPicker)
            m_shopPicker = new Tsp_sdxxselect_frm(this);
        const auto shop = qv::pickWith(m_shopPicker);
        if (!shop)
            return;
        Edit20->setText(shop->sdbh);
        Edit21->setText(shop->sdmc);
    } catch (const std::exception &) {
        // a failed choice changes nothing
    }
}

// Keeps the shop name in step with a typed number. An empty number, an unknown one and a failed
// query all leave the name empty, so the name of another shop cannot remain beside the new number.
void ShiftOpeningDialog::Edit20Exit()
{
    if (Edit20->text().isEmpty()) {
        Edit21->clear();
        return;
    }
    try {
        QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select sdmc from sp_sdxxb where sdbh = :sdbh limit 1"),
                               {{"sdbh", Edit20->text()}});
        Edit21->setText(q.next() ? q.value(0).toString() : QString());
    } catch (const std::exception &) {
        Edit21->clear();
    }
}

// Copies the caller's current row into the boxes, so ADOQuery_gd_temp must be set and positioned
// on the shift. The times come from the stored row and not from the shift name, which keeps a
// shift's own times even if the name's times have changed since.
void ShiftOpeningDialog::loadRecord()
{
    qv::Dataset &row = *ADOQuery_gd_temp;
    Edit20->setText(row.str(QStringLiteral("sdbh")));
    Edit21->setText(row.str(QStringLiteral("sdmc")));
    if (Edit22)
        Edit22->setText(row.str(QStringLiteral("posjh")));
    else
        ComboBox1->setCurrentText(row.str(QStringLiteral("posjh")));
    DateTimePicker1->setDate(row.value(QStringLiteral("bcrq")).toDate());
    ComboBox11->setCurrentText(row.str(QStringLiteral("bcmc")));
    Edit12->setText(timeText(row.value(QStringLiteral("kssj"))));
    Edit13->setText(timeText(row.value(QStringLiteral("jssj"))));
    // A null amount leaves the box empty, which keeps it distinct from a stored zero.
    Edit23->setText(row.isNull(QStringLiteral("je")) ? QString()
                                                     : qv::formatFloat(cur_sz.je, row.num(QStringLiteral("je"))));
}

// The all-POS scope starts blank with today's date. The own-POS scope takes the identity from
// access_pos and proposes the shift to follow the newest one stored for that POS, or what
// proposeNextShift gives for the day.
void ShiftOpeningDialog::startNew(bool)
{
    Edit23->clear();
    if (m_scope == ShiftScope::AllPos) {
        // any POS: nothing proposed, today's date
        Edit20->clear();
        Edit21->clear();
        ComboBox1->setCurrentText(QString());
        ComboBox11->setCurrentText(QString());
        Edit12->clear();
        Edit13->clear();
        DateTimePicker1->setDate(QDate::currentDate());
        return;
    }
    Edit20->setText(access_pos.sdbh);
    Edit21->setText(access_pos.sdmc);
    Edit22->setText(access_pos.posjh);
    const qv::pos::ShiftProposal p = qv::pos::proposeNextShift(
        qv::pos::newestShift(qv::conn(), access_pos.sdbh, access_pos.posjh), m_slots, QDate::currentDate());
    // p.slot counts positions in m_slots, unnamed slots included, so it must index m_slots and not
    // the combo box, whose list leaves those out.
    const qv::pos::ShiftSlot &s = m_slots[size_t(p.slot)];
    DateTimePicker1->setDate(p.bcrq);
    ComboBox11->setCurrentText(s.name);
    Edit12->setText(s.start);
    Edit13->setText(s.end);
}

void ShiftOpeningDialog::modeShown()
{
    CheckBox33->setVisible(false);
    CheckBox34->setVisible(false);
    // The numbers are needed only where the dialog can save, because takeEntries accepts only a
    // number found in this list. clear() also wipes the text, so the loaded number is kept and put
    // back; refilling would otherwise replace it with "01".
    if (ComboBox1 && lx != QLatin1String("look")) {
        const QString keep = ComboBox1->currentText();
        ComboBox1->clear();
        ComboBox1->addItems(posNumbers());
        ComboBox1->setCurrentText(keep);
    }
    Edit23->setFocus();
}

void ShiftOpeningDialog::focusFirst() { Edit23->setFocus(); }

// An empty field name, or one that matches no widget, shows the message and leaves the focus where
// it is.
void ShiftOpeningDialog::refuse(const qv::Refusal &r)
{
    qv::showInfo(r.text, this);
    if (!r.field.isEmpty())
        if (auto *w = findChild<QWidget *>(r.field))
            w->setFocus();
}

// Checks the boxes from top to bottom and stops at the first wrong one, so the operator sees one
// message at a time. The shift is assigned only after all checks have passed; on false it is
// unchanged and the message has already been shown.
bool ShiftOpeningDialog::takeEntries(qv::pos::ShiftOpening &shift)
{
    try {
        if (Edit20->text().isEmpty())
            throw qv::Refusal(QStringLiteral("商店编号不能为空!"), QStringLiteral("Edit20"));
        // The name is fetched again from the number at saving, so what is stored does not depend
        // on what the box showed before. In the own-POS scope both come from access_pos or the
        // loaded row.
        if (m_scope == ShiftScope::AllPos)
            Edit21->setText(qv::pos::shopNameForShift(qv::conn(), Edit20->text()));
        const QString posField = Edit22 ? QStringLiteral("Edit22") : QStringLiteral("ComboBox1");
        if (posNumber().isEmpty())
            throw qv::Refusal(QStringLiteral("POS机号不能为空!"), posField);
        // The box is editable, so its text may be something not in the list. The match is exact:
        // "07" passes, while "7" and "007" are refused.
        if (ComboBox1 && ComboBox1->findText(posNumber(), Qt::MatchExactly) < 0)
            throw qv::Refusal(QStringLiteral("没有这个POS机号,请从下拉框中选择!"), posField);
        if (ComboBox11->currentText().isEmpty())
            throw qv::Refusal(QStringLiteral("班次名称不能为空!"), QStringLiteral("ComboBox11"));
        // A loaded shift whose name has since left the list is refused here too, until a listed
        // name is chosen.
        if (ComboBox11->findText(ComboBox11->currentText(), Qt::MatchExactly) < 0)
            throw qv::Refusal(QStringLiteral("没有这个班次名称,请从下拉框中选择!"), QStringLiteral("ComboBox11"));
        const QString je = qv::pos::typedAmount(Edit23->text(), QStringLiteral("开班零钱"), QStringLiteral("Edit23"));
        // Only the display is rewritten: a blank box shows 0 and other amounts take the cur_sz.je
        // format. The shift receives je as typedAmount returned it.
        Edit23->setText(Edit23->text().trimmed().isEmpty() ? QStringLiteral("0")
                                                           : qv::formatFloat(cur_sz.je, je.toDouble()));
        shift = {Edit20->text(), Edit21->text(), posNumber(), DateTimePicker1->date(), ComboBox11->currentText(),
                 Edit12->text(), Edit13->text(), je};
        return true;
    } catch (const qv::Refusal &r) {
        refuse(r);
    } catch (const std::exception &) {
        qv::showInfo(qv::pos::kShiftSaveFailed, this);
    }
    return false;
}

// Adding and modifying share one path and differ in the call and in where the id comes from:
// openShift returns the new one, while a change takes it from the caller's current row. A false
// result leaves the entries in the boxes for another try.
bool ShiftOpeningDialog::save(bool add)
{
    // Takes over a date that is still being typed. This must come before takeEntries reads the
    // date, or the previous value could be saved.
    DateTimePicker1->interpretText();
    qv::pos::ShiftOpening shift;
    if (!takeEntries(shift))
        return false;
    try {
        qint64 id = 0;
        if (add) {
            id = qv::pos::openShift(qv::conn(), shift, m_scope);
        } else {
            id = ADOQuery_gd_temp->value(QStringLiteral("id")).toLongLong();
            qv::pos::modifyShift(qv::conn(), id, shift, m_scope);
        }
        if (ADOQuery_gd_temp) {
            // The rows are read again and then positioned by id, because the refresh may add the
            // new shift or move the cursor. The id must have been taken before this point.
            ADOQuery_gd_temp->refresh();
            ADOQuery_gd_temp->locate(QStringLiteral("id"), {id});
        }
    } catch (const qv::Refusal &r) {
        refuse(r);
        return false;
    } catch (const std::exception &) {
        qv::showInfo(qv::pos::kShiftSaveFailed, this);
        return false;
    }
    if (add)
        qv::showInfo(qv::pos::kShiftOpened, this);
    return true;
}

bool ShiftOpeningDialog::saveAdd() { return save(true); }
bool ShiftOpeningDialog::saveUpdate() { return save(false); }

// --- query dialog ----------------------------------------------------------------------------

ShiftQueryDialog::ShiftQueryDialog(ShiftScope scope, QWidget *parent)
    : FlatQueryDialog(shiftOpeningConfig(scope), parent)
{
    setObjectName(scope == ShiftScope::ThisPos ? QStringLiteral("sp_poskbfind_frm")
                                               : QStringLiteral("sp_qbposkbfind_frm"));
    Label6->hide();
    Edit1->hide();
    // The hidden box gives up its object name so that the shop box made below can be called
    // "Edit1" without two widgets answering to it.
    Edit1->setObjectName(QStringLiteral("Edit1_name"));
    // Counts grid rows from 1. The all-POS scope puts three extra rows in front, so the shift name
    // lands in row 4 there and in row 1 for this POS.
    int row = 1;
    if (scope == ShiftScope::AllPos) {
        EditShop = lineEdit(this, "Edit1", false);
        SpeedButton5 = new QToolButton(this);
        SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
        SpeedButton5->setText(QStringLiteral("▼"));
        SpeedButton5->setToolTip(QStringLiteral("选择"));
        connect(SpeedButton5, &QToolButton::clicked, this, &ShiftQueryDialog::SpeedButton5Click);
        auto *shopRow = new QHBoxLayout;
        shopRow->addWidget(EditShop);
        shopRow->addWidget(SpeedButton5);
        fields()->addWidget(new QLabel(QStringLiteral("商店编号"), this), row, 0);
        fields()->addLayout(shopRow, row++, 1);
        Edit2 = lineEdit(this, "Edit2", false);
        fields()->addWidget(new QLabel(QStringLiteral("商店名称%"), this), row, 0);
        fields()->addWidget(Edit2, row++, 1);
        ComboBox1 = new QComboBox(this);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->setEditable(true);
        ComboBox1->addItems(posNumbers());
        // Adding items to an empty combo box selects the first one. Without this reset an
        // untouched box would read "01" and the search would be narrowed to that POS.
        ComboBox1->setCurrentIndex(-1);
        fields()->addWidget(new QLabel(QStringLiteral("POS机号"), this), row, 0);
        fields()->addWidget(ComboBox1, row++, 1);
        searchOnEnter(EditShop);
        searchOnEnter(Edit2);
        searchOnEnter(ComboBox1);
    }
    ComboBox11 = new QComboBox(this);
    ComboBox11->setObjectName(QStringLiteral("ComboBox11"));
    ComboBox11->setEditable(true);
    ComboBox11->addItems(scope == ShiftScope::ThisPos ? slotNames(qv::pos::shiftSlotsOf(access_pos))
                                                      : registerShiftNames());
    // Same reset as for the POS number: an untouched box must read empty to mean any shift name.
    ComboBox11->setCurrentIndex(-1);
    fields()->addWidget(new QLabel(QStringLiteral("班次名称"), this), row, 0);
    fields()->addWidget(ComboBox11, row++, 1);
    DateTimePicker1 = new qv::CheckedDateEdit(QStringLiteral("DateTimePicker1"), this);
    DateTimePicker2 = new qv::CheckedDateEdit(QStringLiteral("DateTimePicker2"), this);
    fields()->addWidget(new QLabel(QStringLiteral("班次日期"), this), row, 0);
    fields()->addWidget(DateTimePicker1, row++, 1);
    fields()->addWidget(new QLabel(QStringLiteral("到"), this), row, 0);
    fields()->addWidget(DateTimePicker2, row++, 1);
    searchOnEnter(ComboBox11);
    searchOnEnter(DateTimePicker1->dateEdit());
    searchOnEnter(DateTimePicker2->dateEdit());
}

ShiftQueryDialog::~ShiftQueryDialog() { delete m_shopPicker; }

// Drops the shop picker each time the dialog closes, so the next opening builds a new one. The
// pointer is set to null because SpeedButton5Click tests it and the destructor deletes it again.
void ShiftQueryDialog::done(int r)
{
    delete m_shopPicker;
    m_shopPicker = nullptr;
    qv::FlatQueryDialog::done(r);
}

// The dates are preset once per dialog, so a later showing keeps what the operator left. In
// February 2024 the range would be the 1st to the 29th.
void ShiftQueryDialog::showEvent(QShowEvent *event)
{
    if (m_first) {
        // the first showing: this month, both dates unticked
        m_first = false;
        const QDate today = QDate::currentDate();
        DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
        DateTimePicker2->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
        DateTimePicker1->setChecked(false);
        DateTimePicker2->setChecked(false);
    }
    FlatQueryDialog::showEvent(event);
}

// Only the shop number is taken over; the name box is a separate search text and stays as typed.
void ShiftQueryDialog::SpeedButton5Click()
{
    try {
        if (!m_shopPicker)
            m_shopPicker = new Tsp_sdxxselect_frm(this);
        if (const auto shop = qv::pickWith(m_shopPicker))
            EditShop->setText(shop->sdbh);
    } catch (const std::exception &) {
        // a failed choice changes nothing
    }
}

// Adds one condition and one bound parameter for each box that is filled in. Empty boxes and
// unticked dates add nothing, so an untouched dialog does not narrow the search.
bool ShiftQueryDialog::buildCondition(QStringList &conditions, QVariantMap &params)
{
    // Typed dates are taken over first, since a search started with Enter may come while a date is
    // still being edited.
    DateTimePicker1->dateEdit()->interpretText();
    DateTimePicker2->dateEdit()->interpretText();
    // Builds, for bcmc, the condition "bcmc = :q_bcmc" with the text bound as q_bcmc. The column
    // goes straight into the SQL, so pass only fixed names; the operator's text is always bound.
    const auto equal = [&](const QString &column, const QString &text) {
        if (text.isEmpty())
            return;
        conditions << QStringLiteral("%1 = :q_%1").arg(column);
        params.insert(QStringLiteral("q_") + column, text);
    };
    // EditShop exists only in the all-POS scope, and Edit2 and ComboBox1 are created together with
    // it, so this one test covers all three.
    if (EditShop) {
        equal(QStringLiteral("sdbh"), EditShop->text());
        if (!Edit2->text().isEmpty()) {
            // the operator's % and _ keep their meaning
            conditions << QStringLiteral("sdmc like :q_sdmc");
            params.insert(QStringLiteral("q_sdmc"), QLatin1Char('%') + Edit2->text() + QLatin1Char('%'));
        }
        equal(QStringLiteral("posjh"), ComboBox1->currentText());
    }
    equal(QStringLiteral("bcmc"), ComboBox11->currentText());
    if (DateTimePicker1->isChecked()) {
        conditions << QStringLiteral("bcrq >= :q_from");
        params.insert(QStringLiteral("q_from"), DateTimePicker1->date());
    }
    if (DateTimePicker2->isChecked()) {
        // The end day is included by asking for less than the day after: up to 31 January becomes
        // bcrq < 1 February, which would also hold for a value with a time on the 31st.
        conditions << QStringLiteral("bcrq < :q_to");
        params.insert(QStringLiteral("q_to"), DateTimePicker2->date().addDays(1));
    }
    return true;
}

// --- lists -------------------------------------------------------------------------------------

Tsp_poskb_frm::Tsp_poskb_frm() : FlatListWindow(shiftOpeningConfig(ShiftScope::ThisPos)) {}

Tsp_qbposkb_frm::Tsp_qbposkb_frm() : FlatListWindow(shiftOpeningConfig(ShiftScope::AllPos)) {}
