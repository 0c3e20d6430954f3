/*
 * Builds the shared button row and takes a record through loading, saving and moving, while
 * virtual methods of the subclass handle the boxes and the database work. The opener sets lx and
 * ADOQuery_gd_temp before FormShow, which fills the boxes first and then fits the buttons to the
 * mode. Moving shifts the opener's own dataset, so its current row follows the dialog. An
 * exception while a row is loaded or moved to ends in failAndClose.
 */
#include "shell/sp_record_edit.h"
#include "platform/ui/child_links.h"
#include "shell/sp_grid_public.h"

#include "platform/core/messages.h"
#include "platform/ui/box_order.h"
#include "platform/ui/tool_button.h"
#include "shell/dialog_keys.h"
#include "shell/help_window.h"
#include "shell/query_helpers.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace qv {

// its children's handlers end first (docs/window-rules.md)
RecordEditDialog::~RecordEditDialog() { qv::cutChildLinks(this); }

// Only the button row gets a layout here; the dialog's own is left to the subclass. Nothing is
// loaded yet, because a virtual call made during construction would not reach the subclass's
// overrides.
RecordEditDialog::RecordEditDialog(const Captions &captions, QWidget *parent)
    : QDialog(parent), m_captions(captions), m_buttons(new QWidget(this))
{
    qv::help::setWindowTopic(this, captions.helpTopic); // 帮助 and F1
    auto *lay = new QHBoxLayout(m_buttons);
    lay->setContentsMargins(0, 0, 0, 0);
    SpeedButton_help = toolBarButton(m_buttons, QStringLiteral("SpeedButton_help"), QStringLiteral("帮助&K"));
    CheckBox33 = new QCheckBox(QStringLiteral("保存后保留数据"), m_buttons);
    CheckBox33->setObjectName(QStringLiteral("CheckBox33"));
    CheckBox34 = new QCheckBox(QStringLiteral("继续修改下一笔"), m_buttons);
    CheckBox34->setObjectName(QStringLiteral("CheckBox34"));
    SpeedButton57 = toolBarButton(m_buttons, QStringLiteral("SpeedButton57"), QStringLiteral("上一笔&F"));
    SpeedButton1 = toolBarButton(m_buttons, QStringLiteral("SpeedButton1"), QStringLiteral("确定&Y"));
    SpeedButton58 = toolBarButton(m_buttons, QStringLiteral("SpeedButton58"), QStringLiteral("下一笔&N"));
    SpeedButton2 = toolBarButton(m_buttons, QStringLiteral("SpeedButton2"), QStringLiteral("退出&Q"));
    lay->addWidget(SpeedButton_help);
    lay->addWidget(CheckBox33);
    lay->addWidget(CheckBox34);
    lay->addStretch();
    lay->addWidget(SpeedButton57);
    lay->addWidget(SpeedButton1);
    lay->addWidget(SpeedButton58);
    lay->addWidget(SpeedButton2);
    connect(SpeedButton1, &QToolButton::clicked, this, &RecordEditDialog::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &RecordEditDialog::SpeedButton2Click);
    connect(SpeedButton57, &QToolButton::clicked, this, &RecordEditDialog::SpeedButton57Click);
    connect(SpeedButton58, &QToolButton::clicked, this, &RecordEditDialog::SpeedButton58Click);
    connect(SpeedButton_help, &QToolButton::clicked, this, &RecordEditDialog::SpeedButton_helpClick);
    // the boxes a subclass adds come before the buttons, as they stand
    keepTabsInScreenOrder(this);
}

// The search covers children at every depth, but only those that exist at the time of the call, so
// a box created later gets no key handling. The two tick boxes of the button row are included.
void RecordEditDialog::watchInputs()
{
    const QList<QWidget *> inputs = findChildren<QWidget *>();
    for (QWidget *w : inputs)
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
            w->installEventFilter(this);
}

// The parts are cleared as well, since watchInputs also put the filter on inner editors, such as
// the line edit inside an editable combo box.
void RecordEditDialog::leaveKeysAlone(QWidget *box)
{
    box->removeEventFilter(this);
    const QList<QWidget *> parts = box->findChildren<QWidget *>();
    for (QWidget *w : parts)
        w->removeEventFilter(this);
}

bool RecordEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The subclass sees the key first, so an open look-up list can use Enter or Esc before
        // they would save or close the dialog. Returning true keeps the key from the box itself.
        if (inputKey(watched, key))
            return true;
        switch (dialogKeyAction(watched, key)) {
        case DialogKeyAction::Close:
            reject();
            return true;
        case DialogKeyAction::Confirm:
            SpeedButton1Click();
            return true;
        case DialogKeyAction::None:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reports the error and closes the dialog as rejected.
void RecordEditDialog::failAndClose()
{
    showInfo(QStringLiteral("出现错误,可能是数据库连接中断引起的!"), this);
    // The close waits for the event loop, because FormShow can fail before the dialog's own loop
    // is running, and a reject made then would not end a later exec.
    QTimer::singleShot(0, this, &QDialog::reject);
}

void RecordEditDialog::updateMoveButtons()
{
    // Without a dataset the row is -1, which disables both buttons. With three rows, row 0 allows
    // only the next record, row 1 both directions and row 2 only the previous one.
    const int row = ADOQuery_gd_temp ? ADOQuery_gd_temp->currentRow() : -1;
    const int count = ADOQuery_gd_temp ? ADOQuery_gd_temp->recordCount() : 0;
    SpeedButton57->setEnabled(row > 0);
    SpeedButton58->setEnabled(row >= 0 && row < count - 1);
}

void RecordEditDialog::FormShow()
{
    const bool add = lx == QLatin1String("add");
    const bool update = lx == QLatin1String("update");
    const bool look = lx == QLatin1String("look");
    try {
        if (add) {
            startNew(false);
        } else {
            // The throw leads to the same message and close as a failed load.
            if (!ADOQuery_gd_temp || ADOQuery_gd_temp->currentRow() < 0)
                throw std::runtime_error("no current row");
            loadRecord();
        }
    } catch (const std::exception &) {
        failAndClose();
        return;
    }
    setWindowTitle(add ? m_captions.add : update ? m_captions.update : m_captions.look);
    CheckBox33->setVisible(add);
    CheckBox34->setVisible(update);
    SpeedButton1->setVisible(!look);
    SpeedButton57->setVisible(look);
    SpeedButton58->setVisible(look);
    if (look) {
        // every box read-only and without its handlers (F1's name look-up,
        // Enter, Esc, leaving a box); the browse buttons, 帮助 and 退出 stay
        set_form_readonly(this);
        for (QToolButton *b : {SpeedButton_help, SpeedButton57, SpeedButton58, SpeedButton2})
            b->setEnabled(true);
    } else {
        const QList<QPlainTextEdit *> memos = findChildren<QPlainTextEdit *>();
        for (QPlainTextEdit *m : memos)
            m->setReadOnly(false);
    }
    // Runs after the read-only pass, so what the subclass sets here is not overwritten by it.
    modeShown();
    // Must follow the loop above, which enabled both move buttons whatever the row; here the one
    // with nowhere to go is disabled again.
    if (look)
        updateMoveButtons();
}

void RecordEditDialog::SpeedButton1Click()
{
    // The key filter calls this method directly, so hiding the button alone would not keep a
    // viewed record from being saved.
    if (lx == QLatin1String("look"))
        return;
    if (lx == QLatin1String("add")) {
        // A refused save leaves the dialog open with the entries as typed.
        if (!saveAdd())
            return;
        // When askAddMore is false the question is skipped and the dialog closes as accepted after
        // one record.
        if (!askAddMore || !askYesNo(QStringLiteral("还要添加数据吗?"), this)) {
            accept();
            return;
        }
        startNew(CheckBox33->isChecked());
        focusFirst();
        return;
    }
    if (!saveUpdate())
        return;
    // The opener's row moves only when the tick box asks for it; otherwise it stays on the record
    // just saved.
    if (!CheckBox34->isChecked()) {
        accept();
        return;
    }
    showInfo(QStringLiteral("数据保存成功!"), this);
    // Rows count from 0: with five rows, saving row 4 closes the dialog, while saving row 3 goes
    // on to row 4. Closing counts as accepted because the save is already done.
    if (ADOQuery_gd_temp->currentRow() >= ADOQuery_gd_temp->recordCount() - 1) {
        showInfo(QStringLiteral("已经是最后一笔数据了!"), this);
        accept();
        return;
    }
    try {
        ADOQuery_gd_temp->next();
        // The load reads the dataset's current row, so it has to come after the move; modeShown
        // then sets the boxes for the new record.
        loadRecord();
        modeShown();
    } catch (const std::exception &) {
        failAndClose();
    }
}

void RecordEditDialog::SpeedButton2Click() { reject(); }

void RecordEditDialog::SpeedButton57Click()
{
    try {
        // On the first row, or without a dataset, nothing moves and the boxes stay as they are,
        // but the buttons are still brought up to date.
        if (ADOQuery_gd_temp && ADOQuery_gd_temp->currentRow() > 0) {
            ADOQuery_gd_temp->prior();
            loadRecord();
            modeShown();
        }
        updateMoveButtons();
    } catch (const std::exception &) {
        failAndClose();
    }
}

void RecordEditDialog::SpeedButton58Click()
{
    try {
        // With three rows, row 1 passes (1 < 2) and moves to row 2, after which updateMoveButtons
        // disables this button.
        if (ADOQuery_gd_temp && ADOQuery_gd_temp->currentRow() < ADOQuery_gd_temp->recordCount() - 1) {
            ADOQuery_gd_temp->next();
            loadRecord();
            modeShown();
        }
        updateMoveButtons();
    } catch (const std::exception &) {
        failAndClose();
    }
}

void RecordEditDialog::SpeedButton_helpClick() { openHelpTopic(m_captions.helpTopic); }

} // namespace qv
