/*
 * Lets the operator arrange the columns of another grid: the target's columns are copied into a
 * dataset, one row per column, edited there, and written back only when SpeedButton_okClick runs.
 * The row order of ClientDataSet1 stands for the column order, so moveRow moves a column by
 * swapping the contents of two rows. Confirming encodes the rows as one string, stores it under
 * jmbh and then applies the same rows to the target. show_grid_columns must set DBGridEh33 and the
 * texts before showing the dialog, because the first showEvent makes FormShow read the target.
 */
#include "shell/sp_xslsz.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/ui/tool_button.h"
#include "shell/handler_guard.h"
#include "shell/sp_grid_public.h"
#include "shell/tool_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

// Set only for the length of one show_grid_columns call, which deletes the dialog and clears the
// pointer when the modal loop ends.
Tsp_xslsz_frm *sp_xslsz_frm = nullptr;

namespace {

// The dialog's statements.
const QString kSaveLayout = QStringLiteral(
    "insert into sp_jmwgxslb (jmbh, jmmc, nr) values (:jmbh, :jmmc, :nr) "
    "on conflict (jmbh) do update set jmmc = excluded.jmmc, nr = excluded.nr");
// Removes the row kSaveLayout writes for the same jmbh; with no such row the statement simply
// matches nothing.
const QString kDeleteLayout = QStringLiteral("delete from sp_jmwgxslb where jmbh = :jmbh");

/// A speed button of the dialog's tool bar, in the one tool-bar look.
QToolButton *button(QWidget *parent, const char *name, const QString &text)
{
    QToolButton *b = qv::toolBarButton(parent, QString::fromLatin1(name), text);
    b->setFocusPolicy(Qt::NoFocus); // as a speed button: the grid keeps its edit
    return b;
}

} // namespace

// Builds the dataset, the grid and the tool bar but loads no rows: the target grid is not known
// yet, so filling waits for FormShow. The order of the addField calls matters beyond display,
// since SpeedButton_okClick reads three of the fields by position.
Tsp_xslsz_frm::Tsp_xslsz_frm(QWidget *parent)
    : QDialog(parent), ClientDataSet1(new qv::Dataset(this)), DBGridEh1(new qv::DataGrid(this)),
      SpeedButton3(button(this, "SpeedButton3", QStringLiteral("导出&C"))),
      SpeedButton1(button(this, "SpeedButton1", QStringLiteral("全选&B"))),
      SpeedButton2(button(this, "SpeedButton2", QStringLiteral("反选&F"))),
      SpeedButton_ok(button(this, "SpeedButton_ok", QStringLiteral("確定&Y"))),
      SpeedButton_cancel(button(this, "SpeedButton_cancel", QStringLiteral("退出Q"))),
      SpeedButton4(button(this, "SpeedButton4", QStringLiteral("上移&S"))),
      SpeedButton5(button(this, "SpeedButton5", QStringLiteral("下移&X"))),
      SpeedButton6(button(this, "SpeedButton6", QStringLiteral("恢复初始&M")))
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    setObjectName(QStringLiteral("sp_xslsz_frm"));
    setWindowTitle(QStringLiteral("网格列"));
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    ClientDataSet1->addField(QStringLiteral("zdbh"), qv::FieldType::String, QStringLiteral("列编号"), 100);
    ClientDataSet1->addField(QStringLiteral("zdmc"), qv::FieldType::String, QStringLiteral("列名称"), 100);
    ClientDataSet1->addField(QStringLiteral("zdkd"), qv::FieldType::Integer, QStringLiteral("列宽度"));
    ClientDataSet1->addField(QStringLiteral("checkbox"), qv::FieldType::Boolean, QStringLiteral("显示(选中则显示)"));
    // Runs on each post, so the loops in this dialog pass through it as well as typed edits.
    // Widths 0 and 999 are accepted; 1000 and -1 throw, and the caller's handler decides what the
    // operator sees.
    ClientDataSet1->beforePost = [](qv::Dataset &ds) {
        const double w = ds.num(QStringLiteral("zdkd"));
        if (w > 999)
            throw qv::DatasetError(QStringLiteral("列宽度不能大于999!"));
        if (w < 0)
            throw qv::DatasetError(QStringLiteral("必须为不能小于零的整数类型的列宽度!"));
    };
    ClientDataSet1->afterScroll = [this](qv::Dataset &) { ClientDataSet1AfterScroll(); };

    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataset(ClientDataSet1);
    qv::DataGridColumn *zdmc = DBGridEh1->addColumn(QStringLiteral("zdmc"), QStringLiteral("列名称"), 350);
    zdmc->setReadOnly(true);
    qv::DataGridColumn *zdkd = DBGridEh1->addColumn(QStringLiteral("zdkd"), QStringLiteral("列宽度"), 80);
    zdkd->setColor(qv::kEditableColor);
    zdkd->setAutoDropDown(true);
    qv::DataGridColumn *shown = DBGridEh1->addColumn(QStringLiteral("checkbox"), QStringLiteral("显示(选中则显示)"), 100);
    shown->setColor(qv::kEditableColor);
    DBGridEh1->setFooterRowCount(2);
    // Escape drops the unposted edit before closing, so a half-typed width is not put through the
    // beforePost check on the way out.
    connect(DBGridEh1, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            ClientDataSet1->cancel();
            reject();
        }
    });

    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_xslsz_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_xslsz_frm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_xslsz_frm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_xslsz_frm::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &Tsp_xslsz_frm::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_xslsz_frm::SpeedButton6Click);
    connect(SpeedButton_ok, &QToolButton::clicked, this, &Tsp_xslsz_frm::SpeedButton_okClick);
    connect(SpeedButton_cancel, &QToolButton::clicked, this, &Tsp_xslsz_frm::SpeedButton_cancelClick);

    QWidget *toolBar = qv::newToolRow(this, QStringLiteral("ToolBar1"));
    // The cast is unchecked and relies on newToolRow giving its row a horizontal box layout;
    // another layout type there would break this line.
    auto *bar = static_cast<QHBoxLayout *>(toolBar->layout());
    for (QToolButton *b : {SpeedButton3, SpeedButton1, SpeedButton2, SpeedButton_ok, SpeedButton_cancel, SpeedButton4,
                           SpeedButton5, SpeedButton6})
        bar->addWidget(b);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(DBGridEh1);
    setFixedSize(600, 460);
}

// Qt sends a show event each time the dialog becomes visible; m_shown lets only the first one fill
// the list, so a later one does not overwrite the operator's edits.
void Tsp_xslsz_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tsp_xslsz_frm::FormShow()
{
    // Set here too, so that a direct call to FormShow before the first showing is not followed by
    // a second fill from showEvent.
    m_shown = true;
    try {
        // Closing and recreating the dataset gives an empty list to append to; otherwise a
        // repeated call would add each column twice.
        ClientDataSet1->close();
        ClientDataSet1->createDataset();
        QStringList widths;
        // Offers 30, 40 and so on up to 400, 38 widths in all. The list is only a help: beforePost
        // sets the real limits.
        for (int w = 30; w <= 400; w += 10)
            widths << QString::number(w);
        DBGridEh1->columnByField(QStringLiteral("zdkd"))->setPickList(widths);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("添加列宽度时出现错误,可能是数据库连接中断引起的!")), this);
        reject();
        return;
    }
    // DBGridEh33 is a QPointer and turns null if the target grid is destroyed. The list then stays
    // empty, and SpeedButton_okClick refuses it because no column is shown.
    if (DBGridEh33) {
        ClientDataSet1->disableControls();
        // Rows are appended in the target's present column order, hidden columns included, so row
        // number equals column position until a row is moved.
        for (int i = 0; i < DBGridEh33->columnCount(); ++i) {
            const qv::DataGridColumn *c = DBGridEh33->column(i);
            ClientDataSet1->append();
            // The field name is the key by which SpeedButton_okClick finds the column again; the
            // title is there for the operator to read.
            ClientDataSet1->setValue(QStringLiteral("zdbh"), c->fieldName());
            ClientDataSet1->setValue(QStringLiteral("zdmc"), c->flatTitle());
            ClientDataSet1->setValue(QStringLiteral("zdkd"), c->width());
            ClientDataSet1->setValue(QStringLiteral("checkbox"), c->isVisible());
            ClientDataSet1->post();
        }
        ClientDataSet1->commitUpdates();
        ClientDataSet1->first();
        ClientDataSet1->enableControls();
    }
    setup_grid(DBGridEh1, QStringLiteral("zdkd,checkbox"), QStringLiteral("cli"), true);
    add_count_footer(DBGridEh1, false);
    // Called directly so that the move buttons fit the current row even if no scroll event arrived
    // after the fill.
    ClientDataSet1AfterScroll();
}

// Enables both move buttons, then switches off the one that would leave the list. With three rows,
// row 0 disables up and row 2 disables down; a single row or no current row disables both.
void Tsp_xslsz_frm::ClientDataSet1AfterScroll()
{
    SpeedButton4->setEnabled(true);
    SpeedButton5->setEnabled(true);
    const int row = ClientDataSet1->currentRow();
    if (row <= 0)
        SpeedButton4->setEnabled(false);
    if (row < 0 || row >= ClientDataSet1->loadedCount() - 1)
        SpeedButton5->setEnabled(false);
}

// Posts the edit in progress before the loop, so a width refused by beforePost ends the handler
// before any tick changes. Controls are disabled during the walk to keep the grid from following
// every row, and are enabled again after the catch so that an exception cannot leave the grid
// frozen.
void Tsp_xslsz_frm::SpeedButton1Click()
{
    try {
        ClientDataSet1->post();
        ClientDataSet1->disableControls();
        for (ClientDataSet1->first(); !ClientDataSet1->eof(); ClientDataSet1->next()) {
            ClientDataSet1->setValue(QStringLiteral("checkbox"), true);
            ClientDataSet1->post();
        }
        ClientDataSet1->first();
    } catch (const std::exception &) {
    }
    ClientDataSet1->enableControls();
}

// Walks the rows as SpeedButton1Click does but negates each flag, so running it twice restores the
// ticks. It can leave no column shown; that is only refused on confirming.
void Tsp_xslsz_frm::SpeedButton2Click()
{
    try {
        ClientDataSet1->post();
        ClientDataSet1->disableControls();
        for (ClientDataSet1->first(); !ClientDataSet1->eof(); ClientDataSet1->next()) {
            ClientDataSet1->setValue(QStringLiteral("checkbox"), !ClientDataSet1->value(QStringLiteral("checkbox")).toBool());
            ClientDataSet1->post();
        }
        ClientDataSet1->first();
    } catch (const std::exception &) {
    }
    ClientDataSet1->enableControls();
}

void Tsp_xslsz_frm::SpeedButton3Click()
{
    // a width the row refuses stops the export at the error display
    qv::runGuarded(this, [this] {
        // Commits the edit in progress first, so the exported rows carry the last typed width.
        ClientDataSet1->post();
        export_grid(QStringLiteral("N"), QStringLiteral("网格列"), nullptr, DBGridEh1);
    });
}

// Swaps the current row with the one delta away; the rows keep their places and only their
// contents change. A target outside the list returns without changes: row 0 with delta -1 gives
// -1. After the swap the cursor stands on the moved column, so repeated clicks carry it further.
void Tsp_xslsz_frm::moveRow(int delta, const QString &errorText)
{
    try {
        ClientDataSet1->post();
        const int row = ClientDataSet1->currentRow();
        const int other = row + delta;
        if (row < 0 || other < 0 || other >= ClientDataSet1->recordCount())
            return;
        const QStringList names = {QStringLiteral("zdbh"), QStringLiteral("zdmc"), QStringLiteral("zdkd"),
                                   QStringLiteral("checkbox")};
        // Both rows are copied before either is written, since the first write would destroy the
        // values the second one needs.
        QVariantList mine, theirs;
        for (const QString &n : names) {
            const int fi = ClientDataSet1->fieldIndex(n);
            mine << ClientDataSet1->valueAt(row, fi);
            theirs << ClientDataSet1->valueAt(other, fi);
        }
        ClientDataSet1->disableControls();
        for (int i = 0; i < names.size(); ++i)
            ClientDataSet1->setValue(names[i], theirs[i]);
        // The first row has to be posted before moveTo leaves it; the second set of values then
        // goes to the row at other.
        ClientDataSet1->post();
        ClientDataSet1->moveTo(other);
        for (int i = 0; i < names.size(); ++i)
            ClientDataSet1->setValue(names[i], mine[i]);
        ClientDataSet1->post();
        ClientDataSet1->enableControls();
    } catch (const std::exception &) {
        // A failure between the two posts can leave one column listed twice and the other missing.
        // Closing the dialog discards such a list before it can be confirmed, which is why the
        // message asks for a fresh start.
        ClientDataSet1->enableControls();
        qv::showInfo(errorText, this);
        reject();
    }
}

void Tsp_xslsz_frm::SpeedButton4Click() { moveRow(-1, QStringLiteral("上移列时出现错误,请重新打开网格列!")); }

void Tsp_xslsz_frm::SpeedButton5Click() { moveRow(1, QStringLiteral("下移列时出现错误,请重新打开网格列!")); }

// Neither the target grid nor the stored layout has been touched by the edits, so closing is
// enough to drop them.
void Tsp_xslsz_frm::SpeedButton_cancelClick() { reject(); }

// Works in four stages: encode the rows, require a shown column, store the layout, apply it to the
// target. An error returns with the dialog still open and skips the stages after it. Applying
// comes last, so an error there leaves the layout already stored.
void Tsp_xslsz_frm::SpeedButton_okClick()
{
    QString nr;
    int shown = 0;
    try {
        ClientDataSet1->post();
        const int rows = ClientDataSet1->recordCount();
        const int zdbh = ClientDataSet1->fieldIndex(QStringLiteral("zdbh"));
        const int zdkd = ClientDataSet1->fieldIndex(QStringLiteral("zdkd"));
        const int check = ClientDataSet1->fieldIndex(QStringLiteral("checkbox"));
        for (int r = 0; r < rows; ++r) {
            const bool on = ClientDataSet1->valueAt(r, check).toBool();
            // Each column adds a semicolon, its field name, a slash, the width padded to five
            // digits and the shown flag. A shown column abc of width 80 gives ;abc/000801, and
            // hidden with width 120 it gives ;abc/001200. Whatever reads nr depends on this fixed
            // width, as nothing separates width and flag.
            nr += QStringLiteral(";%1/%2%3")
                      .arg(ClientDataSet1->valueAt(r, zdbh).toString())
                      .arg(ClientDataSet1->valueAt(r, zdkd).toInt(), 5, 10, QLatin1Char('0'))
                      .arg(on ? QLatin1Char('1') : QLatin1Char('0'));
            if (on)
                ++shown;
        }
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("计算列时出现错误!")), this);
        return;
    }
    if (shown == 0) {
        qv::showInfo(QStringLiteral("显示的列至少要1项!"), this);
        return;
    }
    try {
        qv::exec(qv::conn(qv::kConnAccountSet), kSaveLayout, {{"jmbh", jmbh}, {"jmmc", jmmc}, {"nr", nr}});
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
        return;
    }
    try {
        if (DBGridEh33) {
            // Freezing is lifted before columns change places and set again once the order is
            // final.
            DBGridEh33->setFrozenColumns(0);
            const int rows = ClientDataSet1->recordCount();
            for (int r = 0; r < rows; ++r) {
                // Positions 0, 2 and 3 are zdbh, zdkd and checkbox in the order the constructor
                // adds them; inserting a field before them would shift these reads.
                const QString field = ClientDataSet1->valueAt(r, 0).toString();
                qv::DataGridColumn *c = DBGridEh33->columnByField(field);
                // A listed field the target no longer has stops the loop, with the field name as
                // the error text.
                if (!c)
                    throw qv::DatasetError(field);
                c->setVisible(ClientDataSet1->valueAt(r, 3).toBool());
                c->setWidth(ClientDataSet1->valueAt(r, 2).toInt());
                // Going through the rows in ascending order settles the columns from the left. For
                // a target A, B, C and a list C, A, B, the first step moves C to 0 and gives C, A,
                // B, after which A and B are already in place. The qMin keeps the position inside
                // the target.
                DBGridEh33->moveColumn(c->index(), qMin(r, DBGridEh33->columnCount() - 1));
            }
            // Two columns are frozen only when at least four are visible, so two or more remain to
            // scroll.
            if (DBGridEh33->visibleColumnCount() > 3)
                DBGridEh33->setFrozenColumns(2);
        }
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("处理显示的列时出现错误!")), this);
        return;
    }
    accept();
}

void Tsp_xslsz_frm::SpeedButton6Click()
{
    // The second argument picks the preselected answer: yes normally, no when takesScans is set.
    if (!qv::askYesNo(QStringLiteral("将会恢复到第一次使用系统时的网格列吗,真的要恢复吗?"), !takesScans, this))
        return;
    try {
        qv::exec(qv::conn(qv::kConnAccountSet), kDeleteLayout, {{"jmbh", jmbh}});
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("恢复初始网格列时出现错误!")), this);
        return;
    }
    // Only the stored row is gone; the open grid keeps its present columns, hence the request to
    // reopen the window.
    qv::showInfo(QStringLiteral("已成功恢复初始网格列,请关闭界面:%1,然后再打开即可!").arg(jmmc), this);
    reject();
}

// Declared with the other grid routines (shell/sp_grid_public.h); lives here
// so those routines need no header of this dialog.
void show_grid_columns(qv::DataGrid *grid, const QString &jmbh, const QString &jmmc, bool takesScans)
{
    try {
        if (!sp_xslsz_frm)
            sp_xslsz_frm = new Tsp_xslsz_frm(nullptr);
        // These must be set before showModal, whose first show event runs FormShow and reads the
        // target's columns.
        sp_xslsz_frm->DBGridEh33 = grid;
        sp_xslsz_frm->jmbh = jmbh;
        sp_xslsz_frm->jmmc = jmmc;
        sp_xslsz_frm->takesScans = takesScans;
        qv::showModal(sp_xslsz_frm);
    } catch (...) {
    }
    // Reached after an exception too, because the catch above takes everything. Deleting the
    // dialog means the next call starts with m_shown false and a newly filled list.
    delete sp_xslsz_frm;
    sp_xslsz_frm = nullptr;
}
