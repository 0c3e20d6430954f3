/*
 * Holds a detail table's rows in an in-memory dataset and edits one row at a time through boxes
 * the caller owns. The dataset's own edit state decides whether the panel is idle or editing, and
 * setIdle carries that state over to buttons, grid and boxes. Data flows from the current row into
 * the boxes through showRow, and back only in SpeedButton11Click, so cancelling never has to undo
 * a half-copied row. bind should come before the rows are loaded, because showing a row and
 * switching state both walk the bindings.
 */
#include "shell/sp_detail_grid.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/ui/tool_button.h"
#include "shell/query_helpers.h"
#include "shell/tool_bar.h"
#include "platform/ui/text_bound.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Reads a box by its widget class; any other kind of widget yields a null string.
QString boxText(QWidget *box)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(box))
        return c->currentText();
    if (auto *m = qobject_cast<QPlainTextEdit *>(box))
        return m->toPlainText();
    return QString();
}

void setBoxText(QWidget *box, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(box))
        c->setCurrentText(text);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(box))
        m->setPlainText(text);
}

// A combo box has no read-only mode, so it falls to the last branch and is disabled, while the
// text boxes stay enabled and their text can still be selected and copied.
void setBoxWritable(QWidget *box, bool on)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->setReadOnly(!on);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(box))
        m->setReadOnly(!on);
    else
        box->setEnabled(on);
}

} // namespace

DetailGridPanel::DetailGridPanel(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // the panel's speed buttons, in the tool-bar look of the window's own buttons
    QWidget *toolBar = newToolRow(this, QStringLiteral("ToolBar4"));
    // The cast is unchecked: it relies on newToolRow giving the row a QHBoxLayout.
    auto *bar = static_cast<QHBoxLayout *>(toolBar->layout());
    SpeedButton8 = toolBarButton(toolBar, QStringLiteral("SpeedButton8"), QStringLiteral("添加&N"));
    SpeedButton9 = toolBarButton(toolBar, QStringLiteral("SpeedButton9"), QStringLiteral("修改&E"));
    SpeedButton10 = toolBarButton(toolBar, QStringLiteral("SpeedButton10"), QStringLiteral("删除&D"));
    SpeedButton11 = toolBarButton(toolBar, QStringLiteral("SpeedButton11"), QStringLiteral("保存&S"));
    SpeedButton12 = toolBarButton(toolBar, QStringLiteral("SpeedButton12"), QStringLiteral("取消&C"));
    for (QToolButton *b : {SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12})
        bar->addWidget(b);
    bar->addStretch();
    lay->addWidget(toolBar);
    DBGridEh2 = new DataGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setReadOnly(true);
    DBGridEh2->setRowSelect(true);
    DBGridEh2->setDataset(&ClientDataSet1);
    lay->addWidget(DBGridEh2, 1);
    connect(SpeedButton8, &QToolButton::clicked, this, &DetailGridPanel::SpeedButton8Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &DetailGridPanel::SpeedButton9Click);
    connect(SpeedButton10, &QToolButton::clicked, this, &DetailGridPanel::SpeedButton10Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &DetailGridPanel::SpeedButton11Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &DetailGridPanel::SpeedButton12Click);
    // Moving to another row in the grid refills the boxes through this handler.
    ClientDataSet1.afterScroll = [this](Dataset &) { showRow(); };
}

// Going idle here makes the boxes read-only before any row is loaded.
void DetailGridPanel::bind(const QList<Binding> &bindings)
{
    m_bindings = bindings;
    setIdle(true);
}

void DetailGridPanel::load(QSqlDatabase db, const QString &sql, const QVariantMap &params)
{
    ClientDataSet1.open(db, sql, params);
    ClientDataSet1.fetchAll();
    // The lookup is tested because the caller's query need not return an id column.
    if (Field *id = ClientDataSet1.field(QStringLiteral("id")))
        id->setInUpdate(false);
    ClientDataSet1.first();
    setIdle(true);
    showRow();
}

// Copies by field name into fields that are created only on the first call. Later calls keep that
// field list, so a source column unknown to it is passed over. A closed source leaves an open
// dataset without rows.
void DetailGridPanel::loadFrom(Dataset &source)
{
    ClientDataSet1.close();
    if (ClientDataSet1.fieldCount() == 0)
        for (int i = 0; i < source.fieldCount(); ++i)
            ClientDataSet1.addField(source.fieldAt(i)->name(), source.fieldAt(i)->type(), source.fieldAt(i)->label());
    ClientDataSet1.createDataset();
    // Controls stay off during the copy, so the grid does not have to follow each appended row.
    ClientDataSet1.disableControls();
    const int rows = source.isOpen() ? source.recordCount() : 0;
    for (int r = 0; r < rows; ++r) {
        ClientDataSet1.append();
        for (int i = 0; i < source.fieldCount(); ++i)
            if (ClientDataSet1.field(source.fieldAt(i)->name()))
                ClientDataSet1.setValue(source.fieldAt(i)->name(), source.valueAt(r, i));
        ClientDataSet1.post();
    }
    // The copied rows were appended like new ones; committing here empties the change log, so they
    // do not count as inserts when the record is saved.
    ClientDataSet1.commitUpdates();
    ClientDataSet1.enableControls();
    if (Field *id = ClientDataSet1.field(QStringLiteral("id")))
        id->setInUpdate(false);
    ClientDataSet1.first();
    setIdle(true);
    showRow();
}

// Without a current row the boxes are emptied, so they never go on showing a row that is gone.
void DetailGridPanel::showRow()
{
    const bool has = ClientDataSet1.isOpen() && ClientDataSet1.currentRow() >= 0;
    for (const Binding &b : m_bindings) {
        // a box takes at most its field's length (the dataset's text table)
        if (const Field *f = ClientDataSet1.field(b.field); f && f->type() == FieldType::String && f->size() > 0)
            setTextBound(b.box, f->size());
        setBoxText(b.box, has ? ClientDataSet1.str(b.field) : QString());
    }
}

// A locked panel disables all five buttons whatever `idle` says, yet when idle its grid stays
// enabled for browsing. Entering the editing state puts the focus in the first bound box, so the
// order given to bind matters.
void DetailGridPanel::setIdle(bool idle)
{
    const bool can = !m_locked;
    SpeedButton8->setEnabled(idle && can);
    SpeedButton9->setEnabled(idle && can);
    SpeedButton10->setEnabled(idle && can);
    SpeedButton11->setEnabled(!idle && can);
    SpeedButton12->setEnabled(!idle && can);
    DBGridEh2->setEnabled(idle);
    for (const Binding &b : m_bindings)
        setBoxWritable(b.box, !idle);
    if (!idle && !m_bindings.isEmpty())
        m_bindings.first().box->setFocus();
}

void DetailGridPanel::setLocked(bool locked)
{
    m_locked = locked;
    // The state is taken from the dataset again, so changing the lock neither starts nor ends an
    // edit.
    setIdle(!editing());
}

void DetailGridPanel::SpeedButton8Click()
{
    // The handlers are public and can be called without a click, so the disabled button alone does
    // not keep a second edit from starting.
    if (m_locked || editing())
        return;
    ClientDataSet1.append();
    // Replaces the previous row's text in the boxes with the new row's values.
    showRow();
    setIdle(false);
}

void DetailGridPanel::SpeedButton9Click()
{
    if (m_locked || editing())
        return;
    if (ClientDataSet1.isEmpty()) {
        showInfo(QStringLiteral("没有要修改的数据!"), this);
        return;
    }
    ClientDataSet1.edit();
    setIdle(false);
}

void DetailGridPanel::SpeedButton10Click()
{
    if (m_locked || editing())
        return;
    if (ClientDataSet1.isEmpty()) {
        showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    if (!askYesNo(QStringLiteral("真的要删除这条数据吗?"), this))
        return;
    ClientDataSet1.remove();
    showRow();
}

void DetailGridPanel::SpeedButton11Click()
{
    if (!editing())
        return;
    // The check runs before anything is copied, so a refusal leaves the row unchanged and the
    // panel still editing.
    if (validate && !validate())
        return;
    for (const Binding &b : m_bindings)
        ClientDataSet1.setValue(b.field, boxText(b.box));
    // Runs after the boxes are copied, so what the owner sets here wins over a bound box of the
    // same field.
    if (beforeRowPost)
        beforeRowPost(ClientDataSet1);
    ClientDataSet1.post();
    setIdle(true);
    // Shows the values as the dataset now holds them, not as they were typed.
    showRow();
}

void DetailGridPanel::SpeedButton12Click()
{
    if (!editing())
        return;
    // What was typed lives only in the boxes until saving; the showRow below overwrites it with
    // the current row's values.
    ClientDataSet1.cancel();
    setIdle(true);
    showRow();
}

} // namespace qv
