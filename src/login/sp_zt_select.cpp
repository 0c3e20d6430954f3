/*
 * Lists account sets from the catalogue in a table and opens the one the user picks. Each showing
 * reloads the table through FormShow and preselects the remembered set. A successful choice is
 * stored, the login window is shown, and qd becomes "Y" before the window closes. closeEvent reads
 * qd: with another value it calls the endProgram hook, so leaving without a choice ends the
 * program. Going to the connection window only hides this one and therefore bypasses closeEvent.
 */
#include "login/sp_zt_select.h"
#include "platform/ui/bare_dialog.h"

#include "login/connection.h"
#include "login/login_flow.h"
#include "platform/core/messages.h"
#include "platform/core/phase_clock.h"
#include "platform/ui/window_placement.h"
#include "shell/sp_public_unit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

Tsp_zt_select_frm *sp_zt_select_frm = nullptr;

using namespace qv::login;

Tsp_zt_select_frm::Tsp_zt_select_frm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("sp_zt_select_frm"));
    setWindowTitle(QStringLiteral("数据库信息"));
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    // Closing destroys the window. Qt defers the deletion to the event loop, so a handler that
    // calls close() can still return normally.
    setAttribute(Qt::WA_DeleteOnClose);

    ADOQuery1 = new QStandardItemModel(0, 3, this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    ADOQuery1->setHorizontalHeaderLabels(
        {QStringLiteral("数据库中文名"), QStringLiteral("数据库英文名"), QStringLiteral("备注")});

    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(ADOQuery1);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    // titles sort on a click; until then the catalogue's order holds
    DBGridEh1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    DBGridEh1->setSortingEnabled(true);
    DBGridEh1->setColumnWidth(ColZtmc, 100);
    DBGridEh1->setColumnWidth(ColSjkmc, 100);
    DBGridEh1->setColumnWidth(ColBz, 200);
    DBGridEh1->verticalHeader()->hide();
    // The table has the focus for key presses, so Enter and Escape are caught in eventFilter
    // before the table handles them.
    DBGridEh1->installEventFilter(this);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &Tsp_zt_select_frm::SpeedButton1Click);

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label1 = new QLabel(QStringLiteral("下次启动不显示"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // A QLabel has no clicked signal; eventFilter turns a mouse release on the text into a toggle
    // of the check box.
    Label1->installEventFilter(this);

    SpeedButton1 = new QPushButton(QStringLiteral("确定&Y"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("退出&Q"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3 = new QPushButton(QStringLiteral("连接其它服务器&F"), this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton3})
        b->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, &Tsp_zt_select_frm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &Tsp_zt_select_frm::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &Tsp_zt_select_frm::SpeedButton3Click);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addWidget(Label1);
    bottom->addStretch();
    bottom->addWidget(SpeedButton3);
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton2);
    auto *top = new QVBoxLayout(this);
    top->addWidget(DBGridEh1);
    top->addLayout(bottom);
    resize(460, 300);

    FormCreate();
}

Tsp_zt_select_frm::~Tsp_zt_select_frm()
{
    // The comparison keeps the pointer intact if it already refers to another instance.
    if (sp_zt_select_frm == this)
        sp_zt_select_frm = nullptr;
}

void Tsp_zt_select_frm::FormCreate()
{
    qd = QStringLiteral("N");
    const StoredConnection stored = readStoredConnection();
    // The box is ticked only if the entry exists and holds "N"; a missing entry leaves it
    // unticked.
    CheckBox1->setChecked(stored.has(kRegShowing) && stored.showing == QLatin1String("N"));
}

void Tsp_zt_select_frm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window. Reloading then would throw away the user's current selection.
    if (event->spontaneous())
        return;
    FormShow();
    if (!m_placed) { // later showings stay where the operator put the window
        m_placed = true;
        qv::centreOnScreen(this);
    }
}

void Tsp_zt_select_frm::FormShow()
{
    qv::PhaseTimer timed("account-set window");
    SpeedButton3->hide();
    // An earlier showing may have left a title sorted, while the rows below are appended in the
    // order the catalogue returns them.
    DBGridEh1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ADOQuery1->removeRows(0, ADOQuery1->rowCount());
    // Stays false until the list has been read, which lets SpeedButton1Click tell a failed read
    // from an empty list.
    m_queryOpen = false;
    QList<AccountSet> sets;
    // another connection's lock on the catalogue holds the window no longer than the limit
    if (!tablesFree(qv::kConnCatalogue, kCatalogueTables)) {
        qv::showInfo(kMsgDatabaseBusy, this);
        return;
    }
    try {
        // Declared inside the try block so that the limit object lives through the read and goes
        // away with the block, also on an exception.
        qv::LockLimit limit(qv::conn(qv::kConnCatalogue));
        sets = listAccountSets(qv::conn(qv::kConnCatalogue), systemNames());
        m_queryOpen = true;
    } catch (const std::exception &e) {
        qWarning("account-set catalogue: %s", e.what());
        // Only a lock timeout is reported here. Other failures are logged, and the user learns of
        // them on confirming, because m_queryOpen is still false.
        if (gaveUpOnLock(e))
            qv::showInfo(kMsgDatabaseBusy, this);
        return;
    }
    for (const AccountSet &s : sets) {
        auto *ztmc = new QStandardItem(s.ztmc);
        ztmc->setData(s.sjkmc, Qt::UserRole);
        ADOQuery1->appendRow({ztmc, new QStandardItem(s.sjkmc), new QStandardItem(s.bz)});
    }
    if (sets.isEmpty())
        return;
    // The last set is the fallback, and the first set whose name equals the stored one replaces
    // it. With three sets, row starts at 2 and becomes 0 if the stored name is that of the first.
    int row = static_cast<int>(sets.size()) - 1;
    const StoredConnection stored = readStoredConnection();
    if (stored.has(kRegCatalog)) {
        for (int i = 0; i < sets.size(); ++i) {
            if (sets.at(i).ztmc == stored.initialCatalog) {
                row = i;
                break;
            }
        }
    }
    DBGridEh1->setCurrentIndex(ADOQuery1->index(row, ColZtmc));
    DBGridEh1->selectRow(row);
    fitColumns();
}

void Tsp_zt_select_frm::fitColumns()
{
    // titles and names whole, never narrower than designed; the window widens to show them
    const int designed[] = {100, 100, 200};
    int total = 0;
    for (int c : {ColZtmc, ColSjkmc, ColBz}) {
        DBGridEh1->resizeColumnToContents(c);
        DBGridEh1->setColumnWidth(c, qMax(designed[c], DBGridEh1->columnWidth(c)));
        total += DBGridEh1->columnWidth(c);
    }
    const QMargins m = layout()->contentsMargins();
    // The columns alone are not enough: both frame edges, a vertical scroll bar and the layout
    // margins are added. At the designed widths total is 400 before these additions.
    const int need =
        total + 2 * DBGridEh1->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + m.left() + m.right();
    // The window only grows here; a wider one keeps its size.
    if (need > width()) {
        setMinimumWidth(need); // a fixed dialog grows to it
        resize(need, height());
    }
}

int Tsp_zt_select_frm::currentRow() const
{
    if (ADOQuery1->rowCount() == 0)
        return -1;
    const QModelIndex current = DBGridEh1->currentIndex();
    // Rows without a current index count as a choice of the first row.
    return current.isValid() ? current.row() : 0;
}

void Tsp_zt_select_frm::SpeedButton1Click()
{
    if (!m_queryOpen) {
        qv::showInfo(QStringLiteral("没有要选择的数据库,可能数据库连接中断引起的!"), this);
        return;
    }
    const int row = currentRow();
    if (row < 0) {
        qv::showInfo(kMsgNoAccountSet, this);
        return;
    }
    // Sorting reorders the model itself, so the view's row number still addresses the displayed
    // set after a click on a title.
    const QString sjkmc = ADOQuery1->item(row, ColSjkmc)->text();
    const QString ztmc = ADOQuery1->item(row, ColZtmc)->text();
    // Opening comes before storing: on failure the window stays up and the earlier remembered
    // choice is untouched.
    const Outcome opened = openAccountSet(cur_server, sjkmc);
    if (!opened.ok) {
        qv::showInfo(opened.message, this);
        return;
    }
    storeAccountSetChoice(ztmc, CheckBox1->isChecked());
    // The login window appears before this one closes, since Qt by default quits the application
    // when its last visible window is closed.
    if (flow().showLoginWindow)
        flow().showLoginWindow();
    else
        qWarning("no login window to show");
    // Must precede close(), because closeEvent would otherwise call endProgram.
    qd = QStringLiteral("Y");
    close();
}

void Tsp_zt_select_frm::SpeedButton2Click() { close(); }

void Tsp_zt_select_frm::SpeedButton3Click()
{
    // Hidden rather than closed, so the program goes on and a later showing reloads the list.
    hide();
    showConnectionWindow(kOpenedFromAccountSets);
}

void Tsp_zt_select_frm::Label1Click() { CheckBox1->setChecked(!CheckBox1->isChecked()); }

void Tsp_zt_select_frm::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (qd != QLatin1String("Y") && flow().endProgram)
        flow().endProgram();
}

bool Tsp_zt_select_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        Label1Click();
        return true;
    }
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            SpeedButton2Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
