/*
 * Shows one shift with its payment lines, either to hand it over (lx "add") or to look at it (lx
 * "look"). The caller sets lx and ADOQuery_gd_temp, then calls FormShow(), and shows the dialog
 * only if that returns true. fill() copies the current shift into the edits and its lines into the
 * in-memory ClientDataSet1, whose beforePost hook works out the amounts of each line. Confirming
 * collects those lines and passes them to saveHandover; in look mode the previous and next buttons
 * move the caller's dataset and fill again.
 */
#include "pos/sp_posjbadd.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/bare_dialog.h"
#include "pos/pos_shifts.h"
#include "shell/cur_sz.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFailed = QStringLiteral("出现错误,可能是数据库连接中断引起的!");
// These names drive three things: the dataset's float fields, their number format and the footer
// totals. A new amount also needs its place in lineOf(), beforePost, fill() and the grid's column
// table.
const QStringList kMoney = {QStringLiteral("hjje"), QStringLiteral("jm"), QStringLiteral("ys"), QStringLiteral("ss"),
                            QStringLiteral("cy")};

QToolButton *button(QWidget *owner, const char *name, const QString &text)
{
    auto *b = new QToolButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    return b;
}

// NULL and invalid times give an empty text instead of a misleading midnight; half past eight
// gives 08:30:00.
QString timeText(const QVariant &v)
{
    const QTime t = v.toTime();
    return v.isNull() || !t.isValid() ? QString() : t.toString(QStringLiteral("HH:mm:ss"));
}

// Reads the dataset's current row. The difference cy is not copied, because it is a result:
// beforePost has settleHandoverLine work it out from the other amounts.
qv::pos::HandoverLine lineOf(const qv::Dataset &ds)
{
    qv::pos::HandoverLine l;
    l.sklb = ds.str(QStringLiteral("sklb"));
    l.hjje = ds.num(QStringLiteral("hjje"));
    l.jm = ds.num(QStringLiteral("jm"));
    l.ys = ds.num(QStringLiteral("ys"));
    l.ss = ds.num(QStringLiteral("ss"));
    l.cyyy = ds.str(QStringLiteral("cyyy"));
    return l;
}

} // namespace

Tsp_posjbadd_frm::Tsp_posjbadd_frm(QWidget *parent, const QString &helpPage) : QDialog(parent), m_helpPage(helpPage)
{
    setObjectName(QStringLiteral("sp_posjbadd_frm"));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setWindowTitle(QStringLiteral("交班"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Each label and edit pair takes two grid columns, so col 2 lands in columns 4 and 5. Edits
    // are read-only unless told otherwise, and only Edit1 is. The event filter gives each of them
    // the Enter and Esc handling of eventFilter().
    const auto box = [&](const char *name, const QString &label, int row, int col, bool readOnly = true) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        e->installEventFilter(this);
        grid->addWidget(new QLabel(label, this), row, col * 2);
        grid->addWidget(e, row, col * 2 + 1);
        return e;
    };
    Edit20 = box("Edit20", QStringLiteral("商店编号"), 0, 0);
    Edit21 = box("Edit21", QStringLiteral("商店名称"), 0, 1);
    Edit22 = box("Edit22", QStringLiteral("POS机号"), 0, 2);
    Edit3 = box("Edit3", QStringLiteral("班次日期"), 1, 0);
    Edit2 = box("Edit2", QStringLiteral("班次名称"), 1, 1);
    Edit12 = box("Edit12", QStringLiteral("班次开始时间"), 1, 2);
    Edit13 = box("Edit13", QStringLiteral("班次结束时间"), 2, 0);
    Edit23 = box("Edit23", QStringLiteral("开班零钱"), 2, 1);
    Edit1 = box("Edit1", QStringLiteral("给下一班零钱"), 2, 2, false);
    lay->addLayout(grid);

    ClientDataSet1.addField(QStringLiteral("sklb"), qv::FieldType::String, QStringLiteral("收款类别"), 100);
    for (const QString &f : kMoney)
        ClientDataSet1.addField(f, qv::FieldType::Float);
    ClientDataSet1.addField(QStringLiteral("cyyy"), qv::FieldType::String, QStringLiteral("差异原因"), 1000);
    ClientDataSet1.createDataset();
    set_field_formats(&ClientDataSet1, QStringLiteral("je"), kMoney.join(QLatin1Char(',')));
    // each posted line: its amounts rounded, the difference from the counted amount
    ClientDataSet1.beforePost = [](qv::Dataset &ds) {
        qv::pos::HandoverLine l = lineOf(ds);
        qv::pos::settleHandoverLine(l);
        ds.setValue(QStringLiteral("hjje"), l.hjje);
        ds.setValue(QStringLiteral("jm"), l.jm);
        ds.setValue(QStringLiteral("ys"), l.ys);
        ds.setValue(QStringLiteral("ss"), l.ss);
        ds.setValue(QStringLiteral("cy"), l.cy);
    };
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataset(&ClientDataSet1);
    DBGridEh1->setFooterRowCount(2);
    // Only the counted amount and the reason for a difference can be typed; their colour marks
    // them. The other amounts come from the shift's lines or from beforePost.
    const struct {
        const char *field, *title;
        int width;
        bool editable;
    } columns[] = {{"sklb", "收款类别", 70, false}, {"hjje", "合计金额", 70, false}, {"jm", "减免金额", 70, false},
                   {"ys", "应收金额", 70, false},   {"ss", "盘点金额", 70, true},   {"cy", "差异金额", 70, false},
                   {"cyyy", "差异原因", 200, true}};
    for (const auto &c : columns) {
        qv::DataGridColumn *col =
            DBGridEh1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
        col->setReadOnly(!c.editable);
        if (c.editable)
            col->setColor(qv::kEditableColor);
    }
    lay->addWidget(DBGridEh1, 1);

    auto *bar = new QHBoxLayout;
    SpeedButton_help = button(this, "SpeedButton_help", QStringLiteral("帮助&K"));
    SpeedButton57 = button(this, "SpeedButton57", QStringLiteral("上一笔&F"));
    SpeedButton1 = button(this, "SpeedButton1", QStringLiteral("确定&Y"));
    SpeedButton58 = button(this, "SpeedButton58", QStringLiteral("下一笔&N"));
    SpeedButton2 = button(this, "SpeedButton2", QStringLiteral("退出&Q"));
    bar->addWidget(SpeedButton_help);
    bar->addStretch();
    for (QToolButton *b : {SpeedButton57, SpeedButton1, SpeedButton58, SpeedButton2})
        bar->addWidget(b);
    lay->addLayout(bar);
    connect(SpeedButton_help, &QToolButton::clicked, this, &Tsp_posjbadd_frm::SpeedButton_helpClick);
    connect(SpeedButton57, &QToolButton::clicked, this, &Tsp_posjbadd_frm::SpeedButton57Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_posjbadd_frm::SpeedButton1Click);
    connect(SpeedButton58, &QToolButton::clicked, this, &Tsp_posjbadd_frm::SpeedButton58Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    resize(760, 420);
}

// Sees only the keys of the line edits, as the filter is not installed on the grid here. Returning
// true consumes the key, so the edit does not handle it as well. In look mode Enter has no effect,
// since SpeedButton1Click() returns at once unless lx is "add".
bool Tsp_posjbadd_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Expects a dataset standing on a row; FormShow() checks that before the first call, and the move
// buttons call it only after a step within the rows.
void Tsp_posjbadd_frm::fill()
{
    qv::Dataset &s = *ADOQuery_gd_temp;
    Edit20->setText(s.str(QStringLiteral("sdbh")));
    Edit21->setText(s.str(QStringLiteral("sdmc")));
    Edit22->setText(s.str(QStringLiteral("posjh")));
    Edit3->setText(s.value(QStringLiteral("bcrq")).toDate().toString(QStringLiteral("yyyy-MM-dd")));
    Edit2->setText(s.str(QStringLiteral("bcmc")));
    Edit12->setText(timeText(s.value(QStringLiteral("kssj"))));
    Edit13->setText(timeText(s.value(QStringLiteral("jssj"))));
    Edit23->setText(qv::formatFloat(cur_sz.je, s.num(QStringLiteral("je"))));
    const bool look = lx == QLatin1String("look");
    // a repeated handover proposes the change kept for the next shift last time
    Edit1->setText(qv::formatFloat(cur_sz.je, s.num(QStringLiteral("gxyblq"))));
    // Looking shows the lines as they were saved, while handing over starts from newly proposed
    // ones. They are read before the old rows are removed, so a failing read does not empty the
    // grid.
    const qint64 id = s.value(QStringLiteral("id")).toLongLong();
    const QList<qv::pos::HandoverLine> lines =
        look ? qv::pos::storedHandoverLines(qv::conn(), id) : qv::pos::proposedHandoverLines(qv::conn(), id);
    ClientDataSet1.removeAll();
    for (const qv::pos::HandoverLine &l : lines) {
        ClientDataSet1.append();
        ClientDataSet1.setValue(QStringLiteral("sklb"), l.sklb);
        ClientDataSet1.setValue(QStringLiteral("hjje"), l.hjje);
        ClientDataSet1.setValue(QStringLiteral("jm"), l.jm);
        ClientDataSet1.setValue(QStringLiteral("ys"), l.ys);
        ClientDataSet1.setValue(QStringLiteral("ss"), l.ss);
        ClientDataSet1.setValue(QStringLiteral("cyyy"), l.cyyy);
        // Posting line by line lets beforePost fill in cy, which is not set above.
        ClientDataSet1.post();
    }
    ClientDataSet1.first();
}

// Returns false when there is no shift or loading fails, after telling the operator; runDialog()
// then never shows the dialog.
bool Tsp_posjbadd_frm::FormShow()
{
    const bool look = lx == QLatin1String("look");
    try {
        // Thrown inside the try so that a missing shift takes the same way out as a failed read.
        if (!ADOQuery_gd_temp || ADOQuery_gd_temp->currentRow() < 0)
            throw std::runtime_error("no shift");
        fill();
        setup_grid(DBGridEh1, QString(), QStringLiteral("cli"), true);
        add_count_footer(DBGridEh1, false);
        set_footer_format(DBGridEh1, QStringLiteral("合计"), kMoney.join(QLatin1Char(',')), cur_sz.je);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kFailed), this);
        // Queued for the event loop and bound to this dialog: if the caller destroys the dialog
        // first, the call is dropped.
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    setWindowTitle(look ? QStringLiteral("查看") : QStringLiteral("交班"));
    SpeedButton1->setVisible(!look);
    SpeedButton57->setVisible(look);
    SpeedButton58->setVisible(look);
    if (look) {
        // The order matters: the whole form is made read-only first, then the buttons still needed
        // are enabled, and updateMoveButtons() comes last because it may disable a move button
        // again.
        set_form_readonly(this);
        for (QWidget *w : {static_cast<QWidget *>(SpeedButton_help), static_cast<QWidget *>(SpeedButton57),
                           static_cast<QWidget *>(SpeedButton58), static_cast<QWidget *>(SpeedButton2)})
            w->setEnabled(true);
        updateMoveButtons();
    }
    Edit1->setFocus();
    return true;
}

// With three rows, row 0 allows only the next button (0 < 2) and row 2 only the previous one; a
// single row, or no dataset (row -1, count 0), disables both.
void Tsp_posjbadd_frm::updateMoveButtons()
{
    const int row = ADOQuery_gd_temp ? ADOQuery_gd_temp->currentRow() : -1;
    const int count = ADOQuery_gd_temp ? ADOQuery_gd_temp->recordCount() : 0;
    SpeedButton57->setEnabled(row > 0);
    SpeedButton58->setEnabled(row >= 0 && row < count - 1);
}

void Tsp_posjbadd_frm::SpeedButton1Click()
{
    if (lx != QLatin1String("add") || !ADOQuery_gd_temp)
        return;
    // A cell still being edited is posted first, so its value is among the lines saved. If the
    // post fails, nothing is saved and the dialog stays open.
    try {
        if (ClientDataSet1.isEditing())
            ClientDataSet1.post();
    } catch (const std::exception &) {
        return;
    }
    QList<qv::pos::HandoverLine> lines;
    for (int row = 0; row < ClientDataSet1.recordCount(); ++row) {
        // lineOf() reads the current row, so the cursor has to move along with the loop.
        ClientDataSet1.moveTo(row);
        lines << lineOf(ClientDataSet1);
    }
    try {
        const QString gxyblq = qv::pos::typedAmount(Edit1->text(), QStringLiteral("给下一班零钱"), QStringLiteral("Edit1"));
        Edit1->setText(qv::formatFloat(cur_sz.je, gxyblq.toDouble()));
        const qint64 id = ADOQuery_gd_temp->value(QStringLiteral("id")).toLongLong();
        // The amount goes on as the text typedAmount() returned, not as the formatted text put
        // back into the edit, so display rounding does not reach the saved value.
        qv::pos::saveHandover(qv::conn(), id, lines, gxyblq);
        ADOQuery_gd_temp->refresh();
        // The refreshed list is put back on this shift by its id, as row positions may have
        // changed.
        ADOQuery_gd_temp->locate(QStringLiteral("id"), {id});
    } catch (const qv::Refusal &r) {
        qv::showInfo(r.text, this);
        // A refusal naming Edit1 puts the cursor there for correction; any other only shows its
        // text. Either way the dialog keeps what was typed.
        if (r.field == QLatin1String("Edit1"))
            Edit1->setFocus();
        return;
    } catch (const qv::DbError &e) {
        qv::ensureConnected();
        qv::showInfo(e.message, this);
        return;
    }
    qv::showInfo(qv::pos::kHandedOver, this);
    accept();
}

void Tsp_posjbadd_frm::SpeedButton57Click()
{
    try {
        if (ADOQuery_gd_temp->currentRow() > 0) {
            // Moves the dataset the caller lent, which runDialog() takes from the list window, so
            // the list's current shift changes too and stays changed after closing.
            ADOQuery_gd_temp->prior();
            fill();
        }
        updateMoveButtons();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kFailed), this);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void Tsp_posjbadd_frm::SpeedButton58Click()
{
    try {
        // The last row is recordCount() - 1: with three rows a step is made from rows 0 and 1,
        // while on row 2 only the buttons are updated.
        if (ADOQuery_gd_temp->currentRow() < ADOQuery_gd_temp->recordCount() - 1) {
            ADOQuery_gd_temp->next();
            fill();
        }
        updateMoveButtons();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kFailed), this);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void Tsp_posjbadd_frm::SpeedButton_helpClick()
{
    // Without a main window the click does nothing. m_helpPage comes from the constructor, so a
    // derived dialog can open its own page.
    if (sp_main_frm)
        sp_main_frm->open_help(Tsp_main_frm::helpTopic(QStringLiteral("销售管理"), QStringLiteral("POS管理"), m_helpPage));
}
