/*
 * Shows and saves which shop, POS number and receipt printer this computer sells with. Showing the
 * window reads the local rows into the boxes through the table of local fields, and saving walks
 * the same table the other way, so both directions share one mapping. The shop's own values come
 * from the shop register on the main connection, by a typed number or the picker. Saving looks the
 * shop up again, checks the POS number and printer against their lists, writes the local rows in
 * one transaction and then reloads the POS settings the program runs with.
 */
#include "pos/sp_possz.h"
#include "platform/ui/child_links.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/aqua_box.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/ui/combo_drop_down.h"
#include "platform/ui/tool_button.h"
#include "pos/sp_sdxx.h"
#include "registers/register_common.h"
#include "shell/dialog_keys.h"
#include "shell/pickers.h"
#include "shell/sp_pos_identity.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QShowEvent>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_possz_frm *sp_possz_frm = nullptr;

namespace {

// Parallel to kShiftLabels and to shiftBoxes: index i of the three belongs together, in the order
// name, start, end for each shift. Index 4, for example, is the second shift's start time.
const char *const kShiftLabelNames[12] = {"Label9",  "Label7",  "Label8",  "Label10", "Label11", "Label12",
                                          "Label13", "Label14", "Label15", "Label16", "Label17", "Label18"};
const char *const kShiftLabels[12] = {"第一班班次名称", "第一班开始时间", "第一班结束时间", "第二班班次名称",
                                      "第二班开始时间", "第二班结束时间", "第三班班次名称", "第三班开始时间",
                                      "第三班结束时间", "第四班班次名称", "第四班开始时间", "第四班结束时间"};

QSqlDatabase local() { return qv::conn(qv::kConnLocalPos); }

/// Where the window's values are kept: the row `bs` of the local sp_pos_szb
/// and its column nrNN. `box` names the window's box; empty: the shop's
/// warehouse number (ckbh), which no box shows.
struct LocalField {
    const char *bs;
    // The number of the column: 4 stands for nr04, see columnOf.
    int nr;
    // Must be the object name of a box the constructor makes, because field and setField find the
    // box by it.
    const char *box;
};
// The order matters twice. Entries with the same bs must stand together, since writeLocal starts a
// new row whenever bs changes, and the twelve shift entries must run name, start, end, shift by
// shift, since the constructor names shiftBoxes from them. The box names skip from Edit21 to
// Edit23.
const LocalField kLocalFields[] = {
    {"sdxx", 1, "Edit65"},  {"sdxx", 2, "Edit66"},  {"sdxx", 3, ""},        {"sdxx", 4, "Edit67"},
    {"sdxx", 5, "Edit11"},  {"sdxx", 6, "Edit12"},  {"sdxx", 7, "Edit13"},  {"sdxx", 8, "Edit14"},
    {"sdxx", 9, "Edit15"},  {"sdxx", 10, "Edit16"}, {"sdxx", 11, "Edit17"}, {"sdxx", 12, "Edit18"},
    {"sdxx", 13, "Edit19"}, {"sdxx", 14, "Edit20"}, {"sdxx", 15, "Edit21"}, {"sdxx", 16, "Edit23"},
    {"posjh", 1, "ComboBox1"},
};

// Index 4 is Edit11 and index 4 + 11 = 15 is Edit23. An entry put before them must move this
// number as well.
constexpr int kFirstShift = 4; // the shifts' boxes follow the shop's four values

// Pads to two digits: 4 gives nr04 and 16 gives nr16.
QString columnOf(const LocalField &f) { return QStringLiteral("nr%1").arg(f.nr, 2, 10, QLatin1Char('0')); }

// A shift without a time gives an empty text, so its box stays empty instead of showing midnight.
QString timeText(const QVariant &v) { return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("hh:mm:ss")); }

QLineEdit *readOnlyBox(QWidget *owner, const QString &name)
{
    // The object name is what lets field and setField reach the box later.
    auto *e = new QLineEdit(owner);
    e->setObjectName(name);
    return qv::aquaBox(e);
}

/// Edits the local row of `where` (a key column and value) or appends it.
void upsertLocal(const QString &table, const QString &keyColumn, const QString &key, const QVariantMap &values)
{
    // Builds the pieces of both statements in one pass, so that :v0, :v1 and so on mean the same
    // value in each. With the single value nr01 for bs "posjh" the update reads "update sp_pos_szb
    // set nr01 = :v0 where bs = :key". Table and column names go into the text unbound and must
    // therefore come from the code, not from input.
    QStringList sets, cols{keyColumn}, marks{QStringLiteral(":key")};
    QVariantMap params{{QStringLiteral("key"), key}};
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        sets << QStringLiteral("%1 = :v%2").arg(it.key()).arg(i);
        cols << it.key();
        marks << QStringLiteral(":v%1").arg(i);
        params.insert(QStringLiteral("v%1").arg(i), it.value());
    }
    QSqlQuery q = qv::exec(local(), QStringLiteral("update %1 set %2 where %3 = :key").arg(table, sets.join(QStringLiteral(", ")), keyColumn),
                           params);
    // No row touched means the key does not exist yet, so the same parameters serve the insert,
    // which also writes the key column. Columns not named in the values keep what they hold in an
    // existing row.
    if (q.numRowsAffected() == 0)
        qv::exec(local(), QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(QStringLiteral(", ")),
                                                                                marks.join(QStringLiteral(", "))),
                 params);
}

} // namespace

Tsp_possz_frm::Tsp_possz_frm(QWidget *parent) : QDialog(parent)
{
    // Only builds the window and fills the two lists; the saved values arrive with FormShow when
    // the window is shown.
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setObjectName(QStringLiteral("sp_possz_frm"));
    setWindowTitle(QStringLiteral("本机POS设置"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    SpeedButton10 = qv::toolBarButton(this, "SpeedButton10", QStringLiteral("保存&E"));
    SpeedButton_help = qv::toolBarButton(this, "SpeedButton_help", QStringLiteral("帮助&K"));
    SpeedButton11 = qv::toolBarButton(this, "SpeedButton11", QStringLiteral("退出&Q"));
    top->addWidget(SpeedButton10);
    top->addWidget(SpeedButton_help);
    top->addWidget(SpeedButton11);
    top->addStretch();
    lay->addLayout(top);

    auto *group = new QGroupBox(QStringLiteral("设置"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(group);
    Edit65 = new QLineEdit(group);
    Edit65->setObjectName(QStringLiteral("Edit65"));
    SpeedButton55 = qv::toolBarButton(group, "SpeedButton55", QStringLiteral("▼"));
    SpeedButton55->setToolTip(QStringLiteral("选择"));
    Edit66 = readOnlyBox(group, QStringLiteral("Edit66"));
    Edit67 = readOnlyBox(group, QStringLiteral("Edit67"));
    // the required boxes' labels are red, the shifts' blue
    const auto label = [group](const char *name, const QString &text, const char *colour) {
        auto *l = new QLabel(text, group);
        l->setObjectName(QString::fromLatin1(name));
        l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colour)));
        return l;
    };
    g->addWidget(label("Label1", QStringLiteral("商店编号"), "red"), 0, 0);
    g->addWidget(Edit65, 0, 1);
    g->addWidget(SpeedButton55, 0, 2);
    g->addWidget(label("Label4", QStringLiteral("商店名称"), "red"), 1, 0);
    g->addWidget(Edit66, 1, 1);
    g->addWidget(label("Label3", QStringLiteral("商品所属仓库"), "red"), 2, 0);
    g->addWidget(Edit67, 2, 1);
    // Shift box i sits in grid row 3 + i, below the three shop rows, so the twelve take rows 3 to
    // 14 and the POS number follows in row 15.
    for (int i = 0; i < 12; ++i) {
        shiftBoxes[i] = readOnlyBox(group, QString::fromLatin1(kLocalFields[kFirstShift + i].box));
        g->addWidget(label(kShiftLabelNames[i], QString::fromUtf8(kShiftLabels[i]), "blue"), 3 + i, 0);
        g->addWidget(shiftBoxes[i], 3 + i, 1);
    }
    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    qv::dropDownOnTyping(ComboBox1, 20);
    g->addWidget(label("Label2", QStringLiteral("POS机号"), "red"), 15, 0);
    g->addWidget(ComboBox1, 15, 1);
    lay->addWidget(group);

    auto *printers = new QGroupBox(QStringLiteral("POS打印机设置"), this);
    printers->setObjectName(QStringLiteral("GroupBox2"));
    auto *pl = new QHBoxLayout(printers);
    ComboBox2 = new QComboBox(printers);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    qv::dropDownOnTyping(ComboBox2, 20);
    auto *printerLabel = new QLabel(QStringLiteral("默认打印机"), printers);
    printerLabel->setObjectName(QStringLiteral("Label6"));
    pl->addWidget(printerLabel);
    pl->addWidget(ComboBox2, 1);
    lay->addWidget(printers);

    // The entries are two-digit texts, "01" to "99". Saving compares the typed text exactly, so
    // "1" is refused while "01" passes.
    for (int i = 1; i <= 99; ++i)
        ComboBox1->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    // Adding entries to an empty combo box selects the first one. Without this a computer not yet
    // set up would seem to have POS number 01.
    ComboBox1->setCurrentIndex(-1);
    // The printers are listed once per window: one installed while the window exists is offered
    // only by a new window.
    ComboBox2->addItems(QPrinterInfo::availablePrinterNames());
    ComboBox2->setCurrentIndex(-1);

    connect(SpeedButton10, &QToolButton::clicked, this, &Tsp_possz_frm::SpeedButton10Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton55, &QToolButton::clicked, this, &Tsp_possz_frm::SpeedButton55Click);
    connect(SpeedButton_help, &QToolButton::clicked, this,
            [this] { qv::reg::openHelp(QStringLiteral("销售管理"), QStringLiteral("POS管理"), windowTitle()); });
    connect(Edit65, &QLineEdit::editingFinished, this, &Tsp_possz_frm::Edit65Exit);
    for (QWidget *w : {static_cast<QWidget *>(Edit65), static_cast<QWidget *>(Edit66), static_cast<QWidget *>(Edit67),
                       static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(ComboBox2)})
        w->installEventFilter(this);
}

Tsp_possz_frm::~Tsp_possz_frm()
{
    // Has to stay the first step: handlers of this window must not run on members that are already
    // being torn down.
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // The picker is also a child of this window. Deleting it here takes it off the child list, so
    // it is not deleted twice.
    delete m_picker;
    if (sp_possz_frm == this)
        sp_possz_frm = nullptr;
}

bool Tsp_possz_frm::eventFilter(QObject *watched, QEvent *event)
{
    // A handled key returns true and stops here, so QDialog does not act on the same Enter or Esc
    // a second time.
    if (event->type() == QEvent::KeyPress) {
        // Enter saves (not while a combo box's list is open), Esc closes
        switch (qv::dialogKeyAction(watched, static_cast<QKeyEvent *>(event)->key())) {
        case qv::DialogKeyAction::Confirm:
            SpeedButton10Click();
            return true;
        case qv::DialogKeyAction::Close:
            reject();
            return true;
        case qv::DialogKeyAction::None:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsp_possz_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example after minimising. Reading the
    // rows again then would overwrite entries not saved yet.
    if (!event->spontaneous())
        FormShow();
}

void Tsp_possz_frm::clearShop()
{
    // Empties what depends on the shop number but leaves the number itself, so that a mistyped one
    // can be corrected. The POS number and printer do not depend on the shop and stay too.
    Edit66->clear();
    Edit67->clear();
    ckbh.clear();
    for (QLineEdit *e : shiftBoxes)
        e->clear();
}

bool Tsp_possz_frm::loadShop(const QString &sdbh, bool *disabled)
{
    // Reads the shared register over the main connection, not the local database. An unknown
    // number empties the shop's boxes, so they never keep the values of a shop typed before.
    QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select * from sp_sdxxb where sdbh = :n limit 1"), {{"n", sdbh}});
    if (!q.next()) {
        clearShop();
        return false;
    }
    auto col = [&q](const QString &name) { return q.value(name); };
    Edit66->setText(col(QStringLiteral("sdmc")).toString());
    ckbh = col(QStringLiteral("ckbh")).toString();
    Edit67->setText(col(QStringLiteral("ckmc")).toString());
    // Shift i uses the columns ending in i + 1 and the boxes from i * 3: i = 1 puts bcmc02, kssj02
    // and jssj02 into boxes 3, 4 and 5.
    for (int i = 0; i < 4; ++i) {
        const QString n = QStringLiteral("0%1").arg(i + 1);
        shiftBoxes[i * 3]->setText(col(QStringLiteral("bcmc") + n).toString());
        shiftBoxes[i * 3 + 1]->setText(timeText(col(QStringLiteral("kssj") + n)));
        shiftBoxes[i * 3 + 2]->setText(timeText(col(QStringLiteral("jssj") + n)));
    }
    // Set only when the shop was found; the caller must give it a value before.
    if (disabled)
        *disabled = col(QStringLiteral("sdty")).toString() == QLatin1String("Y");
    return true;
}

void Tsp_possz_frm::FormShow()
{
    try {
        // Rows whose bs is not in the table are passed over, and a box without a stored row keeps
        // its present content.
        QSqlQuery q = qv::exec(local(), QStringLiteral("select * from sp_pos_szb"));
        while (q.next()) {
            const QString bs = q.value(QStringLiteral("bs")).toString();
            for (const LocalField &f : kLocalFields)
                if (bs == QLatin1String(f.bs))
                    setField(f.box, q.value(columnOf(f)).toString());
        }
        const QVariant printer =
            qv::scalar(local(), QStringLiteral("select sz from sp_pos_kdszb where gjz = 'pos_print'"));
        // The printer's name is compared without regard to case, the same way SpeedButton10Click
        // checks it.
        const int at = printer.isValid() ? ComboBox2->findText(printer.toString(), Qt::MatchFixedString) : -1;
        // a printer removed from the system leaves the box empty
        ComboBox2->setCurrentIndex(at);
        if (at < 0)
            ComboBox2->setCurrentText(QString());
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的,请关掉此界面后重新打开!")), this);
    }
    Edit66->setFocus();
}

void Tsp_possz_frm::Edit65Exit()
{
    // Leaving the box with an unknown number gives no message here; loadShop just empties the
    // other boxes, and the refusal comes on saving.
    if (Edit65->text().isEmpty()) {
        clearShop();
        return;
    }
    loadShop(Edit65->text());
}

void Tsp_possz_frm::SpeedButton55Click()
{
    try {
        // Made on the first use and kept for the next ones; the destructor frees it.
        if (!m_picker)
            m_picker = new Tsp_sdxxselect_frm(this);
        const auto shop = qv::pickWith(m_picker);
        if (!shop)
            return;
        // Keeps Edit65 from signalling while the chosen shop is put in, so no lookup by Edit65Exit
        // comes in between.
        const QSignalBlocker block(Edit65);
        Edit65->setText(shop->sdbh);
        Edit66->setText(shop->sdmc);
        ckbh = shop->ckbh;
        Edit67->setText(shop->ckmc);
        // Must keep the order of shiftBoxes: name, start, end, shift by shift.
        const QString values[12] = {shop->bcmc01, shop->kssj01, shop->jssj01, shop->bcmc02, shop->kssj02, shop->jssj02,
                                    shop->bcmc03, shop->kssj03, shop->jssj03, shop->bcmc04, shop->kssj04, shop->jssj04};
        for (int i = 0; i < 12; ++i)
            shiftBoxes[i]->setText(values[i]);
    } catch (const std::exception &) {
        // a failed choice changes nothing
    }
}

QString Tsp_possz_frm::field(const char *box) const
{
    // The empty box name stands for the warehouse number, which is kept in a member instead of a
    // box.
    if (!*box)
        return ckbh;
    if (auto *combo = findChild<QComboBox *>(QLatin1String(box)))
        return combo->currentText();
    // A name that is neither a combo box nor a line edit would give a null pointer here, so the
    // table may hold only names of existing boxes.
    return findChild<QLineEdit *>(QLatin1String(box))->text();
}

void Tsp_possz_frm::setField(const char *box, const QString &value)
{
    // The combo boxes are editable, so a stored value missing from the list is still shown as
    // text, and saving then refuses it.
    if (!*box)
        ckbh = value;
    else if (auto *combo = findChild<QComboBox *>(QLatin1String(box)))
        combo->setCurrentText(value);
    else
        findChild<QLineEdit *>(QLatin1String(box))->setText(value);
}

bool Tsp_possz_frm::writeLocal()
{
    // one row of sp_pos_szb per bs, in the order the fields declare them
    QList<std::pair<QString, QVariantMap>> rows;
    // Gathers the fields into two rows: "sdxx" with nr01 to nr16 and "posjh" with nr01. A new row
    // begins where bs differs from the last one.
    for (const LocalField &f : kLocalFields) {
        if (rows.isEmpty() || rows.last().first != QLatin1String(f.bs))
            rows.append({QString::fromLatin1(f.bs), {}});
        rows.last().second.insert(columnOf(f), field(f.box));
    }
    try {
        // Shop, POS number and printer are committed together, so a failure between two writes
        // does not leave a new shop with the old POS number.
        qv::Transaction tx(local());
        for (const auto &[bs, values] : std::as_const(rows))
            upsertLocal(QStringLiteral("sp_pos_szb"), QStringLiteral("bs"), bs, values);
        // An empty printer box removes the row instead of storing an empty name; FormShow then
        // finds no printer and leaves the box empty.
        if (ComboBox2->currentText().isEmpty())
            qv::exec(local(), QStringLiteral("delete from sp_pos_kdszb where gjz = 'pos_print'"));
        else
            upsertLocal(QStringLiteral("sp_pos_kdszb"), QStringLiteral("gjz"), QStringLiteral("pos_print"),
                        {{QStringLiteral("mc"), QStringLiteral("默认打印机")},
                         {QStringLiteral("bt"), QStringLiteral("N")},
                         {QStringLiteral("sz"), ComboBox2->currentText()}});
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
        return false;
    }
}

void Tsp_possz_frm::SpeedButton10Click()
{
    // Gives back nothing, which lets each check below end the method with a single return
    // statement.
    auto refuse = [this](const QString &text, QWidget *focus) {
        qv::showInfo(text, this);
        focus->setFocus();
    };
    if (Edit65->text().isEmpty())
        return refuse(QStringLiteral("商店编号不能为空!"), Edit65);
    // the register's values at the moment of saving, whatever the boxes show
    bool disabled = false;
    // Also refreshes the boxes, and writeLocal takes its values from them, so what is stored is
    // the register's present state and not what was shown since the window opened.
    if (!loadShop(Edit65->text(), &disabled))
        return refuse(QStringLiteral("商店信息中没有这个商店编号!"), Edit65);
    if (disabled)
        return refuse(QStringLiteral("商店编号已经被停用,不能再用!"), Edit65);
    if (ComboBox1->currentText().isEmpty())
        return refuse(QStringLiteral("POS机号不能为空!"), ComboBox1);
    // The box is editable, so a typed text has to be one of the list's entries.
    if (ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly) < 0)
        return refuse(QStringLiteral("没有这个POS机号,请从下拉框中选择!"), ComboBox1);
    // An empty printer is allowed and means none is set; only a name that is not in the list is
    // refused.
    if (!ComboBox2->currentText().isEmpty() && ComboBox2->findText(ComboBox2->currentText(), Qt::MatchFixedString) < 0)
        return refuse(QStringLiteral("没有这个默认打印机,请从下拉框中选择!"), ComboBox2);
    if (!writeLocal())
        return;
    // The rows are already committed at this point. A failure here means that the running program
    // could not take them over, not that they were lost.
    if (load_pos_settings(local()))
        qv::showInfo(QStringLiteral("数据保存成功!"), this);
    else
        qv::showInfo(QStringLiteral("获取本机POS信息时出现错误!"), this);
}
