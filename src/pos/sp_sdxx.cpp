/*
 * Describes the shop table sp_sdxxb to the flat-register frame and supplies its list window, edit
 * window, query dialog and picker, all built on sdxxRegisterConfig. A shop has up to four shifts,
 * held in shifts[0] to shifts[3] and mapped to numbered columns by slotKey; choosing a shift name
 * copies its times from sp_bcmcb. The shop number is either typed or drawn from
 * qv::shopNumbering(), and many edit methods branch on that mode. checkExtras leaves the warehouse
 * code in m_ckbh for writeExtras, so it has to run first.
 */
#include "pos/sp_sdxx.h"
#include "platform/ui/aqua_box.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/ui/text_bound.h"
#include "platform/ui/tool_button.h"
#include "pos/sp_bcmc.h"
#include "shell/query_helpers.h"
#include "registers/register_common.h"
#include "registers/sp_ck.h"
#include "shell/name_list_condition.h"
#include "shell/pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QToolButton>

Tsp_sdxx_frm *sp_sdxx_frm = nullptr;

namespace {

// Indexed by the same zero-based slot as shifts and slotKey.
const char *const kSlotWords[4] = {"第一班", "第二班", "第三班", "第四班"};

// Slots count from 0 and columns from 1: slot 0 of bcmc is bcmc01, slot 3 is bcmc04.
QString slotKey(const char *column, int slot) { return QString::fromLatin1(column) + QStringLiteral("0%1").arg(slot + 1); }

QString timeText(const QVariant &v) { return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("hh:mm:ss")); }

// The reverse of timeText. Empty text becomes a null of type QTime, so an unused shift stores no
// time. Other text must have the exact form 08:00:00; the time boxes are read-only and filled
// through timeText, which keeps to it.
QVariant timeValue(const QString &text)
{
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<QTime>());
    return QTime::fromString(text, QStringLiteral("hh:mm:ss"));
}

// Returns the first column of each row. A failing query is not handled here; the callers catch the
// exception.
QStringList namesOf(const QString &sql)
{
    QStringList names;
    QSqlQuery q = qv::exec(qv::conn(), sql);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Replaces the list but keeps the text, even one that is no longer in the list. Restoring an empty
// text also undoes Qt's selection of the first item. With signals on, a shift box would run
// slotNameChanged and exchange the shop's stored times for those in sp_bcmcb.
void refill(QComboBox *box, const QStringList &items)
{
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentText(text);
}

QComboBox *editableCombo(QWidget *owner, const QString &name)
{
    auto *c = new QComboBox(owner);
    c->setObjectName(name);
    c->setEditable(true);
    // Typed text must not join the list, because checkExtras takes the list as the set of existing
    // shift names.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLabel *label(QWidget *owner, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, owner);
    l->setObjectName(name);
    return l;
}

} // namespace

const qv::FlatRegisterConfig &sdxxRegisterConfig()
{
    // Built on first use and kept until the program ends, so the windows can share one reference.
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_sdxx");
        s.table = QStringLiteral("sp_sdxxb");
        s.nameColumn = QStringLiteral("sdmc");
        s.orderColumn = QStringLiteral("sdbh");
        s.label = QStringLiteral("商店名称");
        s.title = QStringLiteral("商店信息");
        s.rightsNode = QStringLiteral("05b3f2");
        s.helpGroup = QStringLiteral("销售管理");
        s.helpSub = QStringLiteral("POS管理");
        s.columns = {{QStringLiteral("sdbh"), QStringLiteral("商店编号"), 80},
                     {QStringLiteral("sdmc"), QStringLiteral("商店名称"), 100},
                     {QStringLiteral("ckmc"), QStringLiteral("商品所属仓库"), 100},
                     {QStringLiteral("sdty"), QStringLiteral("停用"), 40}};
        // Each pass appends name, start and end of one shift; the first adds bcmc01, kssj01 and
        // jssj01 with captions that begin with 第一班|.
        for (int i = 0; i < 4; ++i) {
            const QString word = QString::fromUtf8(kSlotWords[i]) + QLatin1Char('|');
            s.columns << qv::FlatColumn{slotKey("bcmc", i), word + QStringLiteral("班次名称"), 60}
                      << qv::FlatColumn{slotKey("kssj", i), word + QStringLiteral("开始时间"), 60, qv::FieldType::Time}
                      << qv::FlatColumn{slotKey("jssj", i), word + QStringLiteral("结束时间"), 60, qv::FieldType::Time};
        }
        s.columns << qv::FlatColumn{QStringLiteral("bz"), QStringLiteral("备注"), 100}
                  << qv::FlatColumn{QStringLiteral("ckbh"), QStringLiteral("仓库编号"), 80, qv::FieldType::String, false};
        s.redFlagField = QStringLiteral("sdty");
        s.gridLayout = true;
        s.pickerUsesListLayout = true;
        s.frozenColumns = 2; // 商店编号 and 商店名称
        s.exportButton = true;
        s.suggestionColumns = {{QStringLiteral("sdmc"), QStringLiteral("商店名称"), 117},
                               {QStringLiteral("sdbh"), QStringLiteral("商店编号"), 101}};
        s.askOnDuplicate = true;
        s.trimName = true;
        s.makeSettings = [](QWidget *parent) {
            auto *d = new Tsp_sdxxsz_frm(parent);
            d->FormShow();
            return d;
        };
        s.makeEdit = [](QWidget *parent) { return new Tsp_sdxxadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_sdxxfind_frm(parent); };
        // Turns the current row into a Tsp_sdxx for the picker. The type put into the std::any has
        // to stay in step with FlatPickerOf<Tsp_sdxx> at the end of the file.
        s.takeChoice = [](qv::Dataset &ds) {
            Tsp_sdxx shop;
            shop.sdbh = ds.str(QStringLiteral("sdbh"));
            shop.sdmc = ds.str(QStringLiteral("sdmc"));
            shop.ckbh = ds.str(QStringLiteral("ckbh"));
            shop.ckmc = ds.str(QStringLiteral("ckmc"));
            // Maps slot and field to the separately named members so that a loop can fill them;
            // shifts[2][1] is kssj03. The pointers refer to the local shop, which is copied into
            // the result only after the loop.
            QString *const shifts[4][3] = {{&shop.bcmc01, &shop.kssj01, &shop.jssj01},
                                          {&shop.bcmc02, &shop.kssj02, &shop.jssj02},
                                          {&shop.bcmc03, &shop.kssj03, &shop.jssj03},
                                          {&shop.bcmc04, &shop.kssj04, &shop.jssj04}};
            for (int i = 0; i < 4; ++i) {
                *shifts[i][0] = ds.str(slotKey("bcmc", i));
                *shifts[i][1] = timeText(ds.value(slotKey("kssj", i)));
                *shifts[i][2] = timeText(ds.value(slotKey("jssj", i)));
            }
            return std::any(shop);
        };
        return s;
    }();
    return config;
}

Tsp_sdxx_frm::Tsp_sdxx_frm() : qv::FlatListWindow(sdxxRegisterConfig()) {}

// --- edit window ------------------------------------------------------------------------------

Tsp_sdxxadd_frm::Tsp_sdxxadd_frm(QWidget *parent) : qv::FlatEditWindow(sdxxRegisterConfig(), parent)
{
    // Edit21 is a second pointer to the frame's name box, not a new widget.
    Edit21 = Edit1;
    Edit21->setObjectName(QStringLiteral("Edit21"));
    QGridLayout *g = fields();
    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("商店编号"));
    Edit20 = new QLineEdit(this);
    Edit20->setObjectName(QStringLiteral("Edit20"));
    g->addWidget(Label1, 1, 0);
    g->addWidget(Edit20, 1, 1);
    ComboBox120 = editableCombo(this, QStringLiteral("ComboBox120"));
    SpeedButton120 = qv::toolBarButton(this, "SpeedButton120", QStringLiteral("▼"));
    g->addWidget(label(this, QStringLiteral("Label120"), QStringLiteral("商品所属仓库")), 2, 0);
    g->addWidget(ComboBox120, 2, 1);
    g->addWidget(SpeedButton120, 2, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("停用"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    g->addWidget(CheckBox1, 3, 1);
    for (int i = 0; i < 4; ++i) {
        const QString word = QString::fromUtf8(kSlotWords[i]);
        const int n = i + 1;
        SdxxSlot &s = shifts[i];
        // Object names carry the shift number and then the field: 1 for the name, 2 for the start,
        // 3 for the end. The third shift has ComboBox31, Edit32 and Edit33. The column bounds set
        // further down refer to these names.
        s.name = editableCombo(this, QStringLiteral("ComboBox%1%2").arg(n).arg(1));
        s.pick = qv::toolBarButton(this, QStringLiteral("SpeedButton%1%2").arg(n).arg(1).toLatin1().constData(), QStringLiteral("▼"));
        s.start = new QLineEdit(this);
        s.start->setObjectName(QStringLiteral("Edit%1%2").arg(n).arg(2));
        // Times are never typed; they come from the shift table, the picker or the stored record.
        s.start->setReadOnly(true);
        s.end = new QLineEdit(this);
        s.end->setObjectName(QStringLiteral("Edit%1%2").arg(n).arg(3));
        s.end->setReadOnly(true);
        // Three rows per shift, after the four rows above: the first takes 4 to 6, the last 13 to
        // 15. The remark therefore sits in row 16, and a further shift would have to move it.
        const int row = 4 + i * 3;
        // the first shift's labels carry names of their own
        auto slotLabel = [&](const char *name, const char *what) {
            return label(this, i == 0 ? QString::fromLatin1(name) : QString(), word + QString::fromUtf8(what));
        };
        g->addWidget(slotLabel("Label21", "班次名称"), row, 0);
        g->addWidget(s.name, row, 1);
        g->addWidget(s.pick, row, 2);
        g->addWidget(slotLabel("Label3", "开始时间"), row + 1, 0);
        g->addWidget(s.start, row + 1, 1);
        g->addWidget(slotLabel("Label2", "结束时间"), row + 2, 0);
        g->addWidget(s.end, row + 2, 1);
        // The slot is captured by value, as i is gone by the time the signal fires.
        connect(s.name, &QComboBox::currentTextChanged, this, [this, i] { slotNameChanged(i); });
        connect(s.pick, &QToolButton::clicked, this, [this, i] { slotPickClick(i); });
    }
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    g->addWidget(label(this, QStringLiteral("Label14"), QStringLiteral("备注")), 16, 0);
    g->addWidget(Memo1, 16, 1);
    connect(SpeedButton120, &QToolButton::clicked, this, &Tsp_sdxxadd_frm::SpeedButton120Click);
    // Enter saves from every box but the remark (a new line there); in a
    // combo box only while its list is closed; Esc closes from all of them
    for (QWidget *w : std::initializer_list<QWidget *>{Edit20, ComboBox120, CheckBox1, Memo1})
        saveOnEnter(w);
    for (const SdxxSlot &s : shifts)
        for (QWidget *w : std::initializer_list<QWidget *>{s.name, s.start, s.end})
            saveOnEnter(w);
    // every box typed into takes at most its column's length
    qv::boundToColumns(this, QStringLiteral("sp_sdxxb"),
                       {{"Edit20", "sdbh"}, {"ComboBox120", "ckmc"}, {"ComboBox11", "bcmc01"}, {"ComboBox21", "bcmc02"},
                        {"ComboBox31", "bcmc03"}, {"ComboBox41", "bcmc04"}, {"Memo1", "bz"}});

    // The numbering as stored now: another workstation may have changed it.
    try {
        qv::shopNumbering().reload();
    } catch (const std::exception &) {
        // the last known setting stays
    }
    // Kept apart from the numbering, so that a failure there does not stop the lists from loading.
    try {
        loadWarehouses();
        loadShiftNames();
    } catch (const std::exception &) {
        // a list that cannot be read stays empty
    }
}

// Deleting a picker that was never opened is harmless, as its pointer is null.
Tsp_sdxxadd_frm::~Tsp_sdxxadd_frm()
{
    delete m_shiftPicker;
    delete m_ckPicker;
}

void Tsp_sdxxadd_frm::loadWarehouses() { refill(ComboBox120, namesOf(QStringLiteral("select ckmc from sp_ckb order by ckmc"))); }

// One query serves all four boxes, and refill keeps what each of them shows.
void Tsp_sdxxadd_frm::loadShiftNames()
{
    const QStringList names = namesOf(QStringLiteral("select bcmc from sp_bcmcb order by bcmc"));
    for (SdxxSlot &s : shifts)
        refill(s.name, names);
}

// Runs at every change of the text, also while a name is being typed. The times are cleared first,
// so those of the previous name cannot stay beside a new one. A partial or unknown name finds no
// row and leaves them empty.
void Tsp_sdxxadd_frm::slotNameChanged(int slot)
{
    SdxxSlot &s = shifts[slot];
    s.start->clear();
    s.end->clear();
    const QString name = s.name->currentText();
    if (name.isEmpty())
        return;
    try {
        QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select kssj, jssj from sp_bcmcb where bcmc = :n limit 1"),
                               {{"n", name}});
        if (q.next()) {
            s.start->setText(timeText(q.value(0)));
            s.end->setText(timeText(q.value(1)));
        }
    } catch (const std::exception &) {
        // the times stay empty
    }
}

void Tsp_sdxxadd_frm::slotPickClick(int slot)
{
    // Created at the first click and then reused by all four shifts.
    if (!m_shiftPicker)
        m_shiftPicker = new Tsp_bcmcselect_frm(this);
    SdxxSlot &s = shifts[slot];
    if (const auto shift = qv::pickWith(m_shiftPicker)) {
        // Spares the lookup in slotNameChanged, since the picked record brings its times along. A
        // cancelled pick leaves the shift as it was.
        const QSignalBlocker block(s.name);
        s.name->setCurrentText(shift->bcmc);
        s.start->setText(timeText(shift->kssj));
        s.end->setText(timeText(shift->jssj));
    }
    // the picker may have added, renamed or deleted names
    try {
        // Done after a cancelled pick too. The boxes keep their text, so a name that was renamed
        // or deleted in the picker is still shown, and checkExtras refuses it on saving.
        loadShiftNames();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询数据时出现错误!")), this);
    }
}

void Tsp_sdxxadd_frm::SpeedButton120Click()
{
    if (!m_ckPicker)
        m_ckPicker = new Tsp_ckselect_frm(this);
    // Only the name is taken over; checkExtras looks up the matching code when the shop is saved.
    if (const auto ck = qv::pickWith(m_ckPicker))
        ComboBox120->setCurrentText(ck->ckmc);
    try {
        loadWarehouses();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询数据时出现错误!")), this);
    }
}

void Tsp_sdxxadd_frm::loadExtras()
{
    qv::Dataset &ds = *ADOQuery_gd_temp;
    Edit20->setText(ds.str(QStringLiteral("sdbh")));
    ComboBox120->setCurrentText(ds.str(QStringLiteral("ckmc")));
    CheckBox1->setChecked(ds.str(QStringLiteral("sdty")) == QLatin1String("Y"));
    for (int i = 0; i < 4; ++i) {
        SdxxSlot &s = shifts[i];
        // Without the block every shift would cost a query. The times shown are the ones stored
        // with the shop, which may differ from the present ones in sp_bcmcb.
        const QSignalBlocker block(s.name);
        s.name->setCurrentText(ds.str(slotKey("bcmc", i)));
        s.start->setText(timeText(ds.value(slotKey("kssj", i))));
        s.end->setText(timeText(ds.value(slotKey("jssj", i))));
    }
    Memo1->setPlainText(ds.str(QStringLiteral("bz")));
}

// The numbering mode matters for the look of the box only when adding. On update the number is
// disabled and stays as it was created; writeExtras does not send it either. The focus goes to the
// box only if it can be typed into.
void Tsp_sdxxadd_frm::modeShown()
{
    const bool automatic = qv::shopNumbering().automatic();
    const bool add = lx == QLatin1String("add");
    const bool update = lx == QLatin1String("update");
    if (add) {
        qv::setAquaBox(Edit20, automatic);
        Label1->setStyleSheet(automatic ? QStringLiteral("color: blue") : QString());
    }
    Label1->setEnabled(!update);
    Edit20->setEnabled(!update);
    if (!Edit20->isReadOnly() && Edit20->isEnabled())
        Edit20->setFocus();
}

// Needed for typed numbers only, as drawCode supplies the automatic ones. The lookup does not
// leave out any record, so it would also find the shop itself and suits new shops only.
bool Tsp_sdxxadd_frm::checkFirst()
{
    if (qv::shopNumbering().automatic())
        return true;
    // The trimmed text goes back into the box because writeExtras reads the number from there.
    Edit20->setText(Edit20->text().trimmed());
    if (Edit20->text().isEmpty()) {
        qv::showInfo(QStringLiteral("商店编号不能为空!"), this);
        Edit20->setFocus();
        return false;
    }
    // An invalid result means that no row was found. Another workstation can still save the same
    // number after this test; explainFailure covers that case.
    if (qv::scalar(qv::conn(), QStringLiteral("select 1 from sp_sdxxb where sdbh = :n limit 1"), {{"n", Edit20->text()}})
            .isValid()) {
        qv::showInfo(kSdxxCodeTaken, this);
        Edit20->setFocus();
        return false;
    }
    return true;
}

// Stops at the first failure: warehouse, then first shift, then unknown shift names, then gaps. A
// null focus widget leaves the focus where it is.
bool Tsp_sdxxadd_frm::checkExtras()
{
    auto refuse = [this](const QString &text, QWidget *focus) {
        qv::showInfo(text, this);
        if (focus)
            focus->setFocus();
        return false;
    };
    const QString ckmc = ComboBox120->currentText();
    if (ckmc.isEmpty())
        return refuse(QStringLiteral("商品所属仓库不能为空!"), ComboBox120);
    const QVariant ckbh = qv::scalar(qv::conn(), QStringLiteral("select ckbh from sp_ckb where ckmc = :n limit 1"), {{"n", ckmc}});
    if (!ckbh.isValid())
        return refuse(QStringLiteral("商品所属仓库不存在!"), ComboBox120);
    // Kept for writeExtras, so that code and name are stored from the same entry.
    m_ckbh = ckbh.toString();
    if (shifts[0].name->currentText().isEmpty())
        return refuse(QStringLiteral("第一班班次名称不能为空!"), shifts[0].name);
    for (int i = 0; i < 4; ++i) {
        QComboBox *box = shifts[i].name;
        const QString text = box->currentText();
        // MatchFixedString alone ignores case, hence the second flag. The name is compared with
        // the list as last loaded, not with the table; an empty slot passes.
        if (!text.isEmpty() && box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            return refuse(QStringLiteral("没有这个") + QString::fromUtf8(kSlotWords[i])
                              + QStringLiteral("班次名称,请从下拉框中选择!"),
                          box);
    }
    // With shifts 1 and 3 filled and 2 empty, i = 2 finds a name after a gap and refuses. As the
    // first shift is required, the filled ones always run from the first without a break.
    for (int i = 1; i < 4; ++i)
        if (!shifts[i].name->currentText().isEmpty() && shifts[i - 1].name->currentText().isEmpty())
            return refuse(QStringLiteral("请按顺序选择班次名称!"), nullptr);
    return true;
}

void Tsp_sdxxadd_frm::writeExtras(QVariantMap &values)
{
    // An automatic number is added by drawCode instead, and an update leaves the stored number
    // alone.
    if (lx == QLatin1String("add") && !qv::shopNumbering().automatic())
        values.insert(QStringLiteral("sdbh"), Edit20->text());
    values.insert(QStringLiteral("ckbh"), m_ckbh);
    values.insert(QStringLiteral("ckmc"), ComboBox120->currentText());
    values.insert(QStringLiteral("sdty"), CheckBox1->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    // All four shifts are written, used or not, so emptying one replaces its old values with an
    // empty name and null times.
    for (int i = 0; i < 4; ++i) {
        values.insert(slotKey("bcmc", i), shifts[i].name->currentText());
        values.insert(slotKey("kssj", i), timeValue(shifts[i].start->text()));
        values.insert(slotKey("jssj", i), timeValue(shifts[i].end->text()));
    }
    values.insert(QStringLiteral("bz"), Memo1->toPlainText());
}

void Tsp_sdxxadd_frm::drawCode(QVariantMap &values)
{
    if (!qv::shopNumbering().automatic())
        return;
    const QString number = qv::shopNumbering().draw();
    // An empty number must not reach the table, so it ends the step with an exception. The message
    // for the user is in codeFailed.
    if (number.isEmpty())
        throw std::runtime_error("no shop number");
    Edit20->setText(number);
    values.insert(QStringLiteral("sdbh"), number);
}

void Tsp_sdxxadd_frm::codeFailed() { qv::showInfo(QStringLiteral("生成编号时出现错误!"), this); }

// Names the unique constraint on the shop number only while numbers are drawn. For typed numbers
// it is empty, and explainFailure tells the user that the number is taken.
QString Tsp_sdxxadd_frm::codeConstraint() const
{
    return qv::shopNumbering().automatic() ? QStringLiteral("sp_sdxxb_code") : QString();
}

bool Tsp_sdxxadd_frm::explainFailure(const qv::DbError &e)
{
    // a number typed here and saved at another workstation meanwhile
    if (!qv::reg::isUniqueViolation(e, QStringLiteral("sp_sdxxb_code")))
        return false;
    qv::showInfo(kSdxxCodeTaken, this);
    Edit20->setFocus();
    return true;
}

// Leaves the shop number to prepareNext. As the signals are blocked, slotNameChanged does not run
// and the times have to be cleared here.
void Tsp_sdxxadd_frm::clearExtras()
{
    ComboBox120->setCurrentText(QString());
    CheckBox1->setChecked(false);
    for (SdxxSlot &s : shifts) {
        const QSignalBlocker block(s.name);
        s.name->setCurrentText(QString());
        s.start->clear();
        s.end->clear();
    }
    Memo1->clear();
}

void Tsp_sdxxadd_frm::prepareNext()
{
    // Cleared in both modes, so the number of the saved shop does not stay for the next one. Only
    // a typed number needs the focus.
    Edit20->clear();
    if (!qv::shopNumbering().automatic())
        Edit20->setFocus();
}

// --- query dialog -------------------------------------------------------------------------------

Tsp_sdxxfind_frm::Tsp_sdxxfind_frm(QWidget *parent) : qv::FlatQueryDialog(sdxxRegisterConfig(), parent)
{
    // Object names and members cross over here: the frame's name box, member Edit1, becomes
    // "Edit2", while EditNumber gets the name "Edit1". Lookups by object name therefore reach a
    // different box than the member of that name.
    Edit1->setObjectName(QStringLiteral("Edit2"));
    Label6->setObjectName(QStringLiteral("Label1"));
    QGridLayout *g = fields();
    EditNumber = new QLineEdit(this);
    EditNumber->setObjectName(QStringLiteral("Edit1"));
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setEditable(true);
    // The empty first item is the one selected at the start, so 停用 does not restrict the search
    // until something is chosen.
    ComboBox3->addItems({QString(), QStringLiteral("Y"), QStringLiteral("N")});
    Edit5 = new QLineEdit(this);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    ComboBox120 = editableCombo(this, QStringLiteral("ComboBox120"));
    SpeedButton81 = qv::toolButton(this, QStringLiteral("SpeedButton81"), QStringLiteral("多仓库"), qv::kOliveCaption);
    g->addWidget(label(this, QStringLiteral("Label2"), QStringLiteral("商店编号%")), 1, 0);
    g->addWidget(EditNumber, 1, 1);
    g->addWidget(label(this, QStringLiteral("Label8"), QStringLiteral("停用")), 2, 0);
    g->addWidget(ComboBox3, 2, 1);
    g->addWidget(label(this, QStringLiteral("Label5"), QStringLiteral("备注%")), 3, 0);
    g->addWidget(Edit5, 3, 1);
    g->addWidget(label(this, QStringLiteral("Label120"), QStringLiteral("商品所属仓库")), 4, 0);
    g->addWidget(ComboBox120, 4, 1);
    g->addWidget(SpeedButton81, 4, 2);
    for (QWidget *w : {static_cast<QWidget *>(EditNumber), static_cast<QWidget *>(ComboBox3),
                       static_cast<QWidget *>(Edit5), static_cast<QWidget *>(ComboBox120)})
        searchOnEnter(w);
    connect(SpeedButton81, &QToolButton::clicked, this, &Tsp_sdxxfind_frm::SpeedButton81Click);
    try {
        ComboBox120->addItems(namesOf(QStringLiteral("select ckmc from sp_ckb order by ckmc")));
        // Filling the list selects the first warehouse; without this line every search would be
        // limited to it.
        ComboBox120->setCurrentText(QString());
    } catch (const std::exception &) {
        // the list stays empty
    }
}

Tsp_sdxxfind_frm::~Tsp_sdxxfind_frm() { delete m_chooser; }

// The chooser's result goes into the box as text, and buildCondition reads the names from there
// when searching. A cancelled choice keeps the old text.
void Tsp_sdxxfind_frm::SpeedButton81Click()
{
    if (!m_chooser)
        m_chooser = new Tsp_find_ck_select_frm(this);
    if (const auto names = qv::pickWith(m_chooser))
        ComboBox120->setCurrentText(*names);
}

// Each filled box adds a condition and its bound value. All values share one map, so every
// parameter name has to be unique.
bool Tsp_sdxxfind_frm::buildCondition(QStringList &conditions, QVariantMap &params)
{
    if (!EditNumber->text().isEmpty()) {
        conditions << QStringLiteral("sdbh like :sdbh");
        params.insert(QStringLiteral("sdbh"), qv::reg::containsPattern(EditNumber->text()));
    }
    qv::FlatQueryDialog::buildCondition(conditions, params);
    if (!ComboBox3->currentText().isEmpty()) {
        conditions << QStringLiteral("sdty = :sdty");
        params.insert(QStringLiteral("sdty"), ComboBox3->currentText());
    }
    if (!Edit5->text().isEmpty()) {
        conditions << QStringLiteral("bz like :bz");
        params.insert(QStringLiteral("bz"), qv::reg::containsPattern(Edit5->text()));
    }
    qv::SqlWhere warehouse;
    // An unusable warehouse list refuses the search. The conditions of the other boxes have
    // already been appended by then, so after false both containers are only partly filled.
    if (!qv::nameListCondition(warehouse, QStringLiteral("ckmc"), ComboBox120->currentText())) {
        qv::showInfo(kSdxxBadWarehouseList, this);
        return false;
    }
    if (!warehouse.isEmpty()) {
        // The conditions refer to their parameters by name, so both have to be copied over
        // together.
        conditions << warehouse.conditions();
        for (auto it = warehouse.params().cbegin(); it != warehouse.params().cend(); ++it)
            params.insert(it.key(), it.value());
    }
    return true;
}

// Uses the same configuration as the list window; takeChoice there produces the Tsp_sdxx that this
// picker hands out.
Tsp_sdxxselect_frm::Tsp_sdxxselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_sdxx>(sdxxRegisterConfig(), parent) {}
