/*
 * Takes a promotion from the chooser into the running sale, directly through the base class or,
 * for a free combination, through a second modal dialog of single-unit picks. That dialog reads
 * the chooser's current row in ADOQuery1, gathers picks in its own ClientDataSet3 and adds them to
 * the sale's ClientDataSet1. Its outcome travels back through str_inter, which the chooser reads
 * after the modal loop ends to decide whether to close too. The chooser has to fill Edit1 and call
 * FormShow() before each showing, since the goods dialog loads nothing by itself.
 */
#include "pos/sp_posxs_spcx.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/window_placement.h"
#include "pos/sp_posxs.h"
#include "shell/cur_sz.h"
#include "shell/sp_amount_words.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_tssx_public.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

Tsp_posxs_spcxselect_frm::Tsp_posxs_spcxselect_frm(Tsp_posxs_frm *sale)
    : Tsp_posxs_activityselect(sale, qv::pos::activityKind(qv::pos::SaleKind::Promotion)), m_saleWindow(sale)
{
}

bool Tsp_posxs_spcxselect_frm::addgdposxs()
{
    // With no promotion or no goods lines there is nothing to add, and the answer is true without
    // touching the sale.
    if (!ADOQuery1.isOpen() || ADOQuery1.recordCount() == 0 || !ClientDataSet1.isOpen()
        || ClientDataSet1.recordCount() == 0)
        return true;
    if (ADOQuery1.str(QStringLiteral("cxlx")) != qv::pos::kFreeCombination)
        return Tsp_posxs_activityselect::addgdposxs();
    try {
        // Reset before each showing: a "Y" left from an earlier round would close this dialog even
        // when the cashier cancels the goods chooser.
        str_inter = QStringLiteral("N");
        // Built on first use and reused while this dialog stays open; done() deletes it, after
        // which the QPointer is null and the next free combination builds a new one.
        if (!m_goods)
            m_goods = new Tsp_posxs_spcxmxselect_frm(this, m_saleWindow);
        // The total goes over as formatted text, and the goods chooser parses it back from Edit1,
        // so the number it checks against is the one the cashier sees.
        m_goods->Edit1->setText(qv::formatFloat(cur_sz.sl, ADOQuery1.num(QStringLiteral("zsl"))));
        m_goods->FormShow();
        qv::fitToScreen(m_goods); // before it shows: its size is fixed then
        qv::showModal(m_goods);
        // The goods chooser has left its modal loop by now, so the done() behind accept() can
        // delete it. The result stays false because this dialog has already closed itself.
        if (str_inter == QStringLiteral("Y"))
            accept();
    } catch (...) {
    }
    return false;
}

// accept() and reject() both end here, so the goods chooser goes whichever way the dialog is
// closed. Deleting a null pointer does nothing when none was opened.
void Tsp_posxs_spcxselect_frm::done(int result)
{
    // The goods chooser belongs to one showing of this dialog.
    delete m_goods.data();
    Tsp_posxs_activityselect::done(result);
}

namespace {

// The picks carry the goods line's columns, one unit each.
struct PickField {
    const char *name;
    qv::FieldType type;
};
// Has to hold each name in pickCurrent()'s copied list plus sl, which is set there separately; a
// column added to one list belongs in the other too.
const PickField kPickFields[] = {
    {"id", qv::FieldType::Integer},  {"spbh", qv::FieldType::String}, {"spmc", qv::FieldType::String},
    {"sptxm", qv::FieldType::String}, {"spdwmc", qv::FieldType::String}, {"spflbh", qv::FieldType::String},
    {"spflmc", qv::FieldType::String}, {"sl", qv::FieldType::Float},    {"bz", qv::FieldType::String},
    {"spgg", qv::FieldType::String}, {"ydj", qv::FieldType::Float},   {"dj", qv::FieldType::Float},
    {"yh", qv::FieldType::Float},    {"yje", qv::FieldType::Float},   {"je", qv::FieldType::Float},
    {"yhe", qv::FieldType::Float},
};

qv::DataGrid *pickGrid(QWidget *parent, const char *name, qv::Dataset *ds)
{
    auto *grid = new qv::DataGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setReadOnly(true);
    grid->setDataset(ds);
    qv::pos::addPromotionLineColumns(grid);
    return grid;
}

// Adding the content to the box's layout also makes the box its parent, so the grids end up owned
// by their group and not directly by the dialog.
QGroupBox *group(QWidget *parent, const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(content);
    return box;
}

} // namespace

// The promotions chooser is the parent and is read again at each FormShow(), so this dialog must
// not outlive it.
Tsp_posxs_spcxmxselect_frm::Tsp_posxs_spcxmxselect_frm(Tsp_posxs_spcxselect_frm *promotions, Tsp_posxs_frm *sale)
    : QDialog(promotions), m_promotions(promotions), m_sale(sale)
{
    setObjectName(QStringLiteral("sp_posxs_spcxmxselect_frm"));
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setWindowTitle(QStringLiteral("选择商品"));
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("总数量"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setMaximumWidth(100);
    top->addWidget(Edit1);
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setMaximumHeight(72);
    memo->setPlainText(QStringLiteral("在上面网格中,键盘的[Enter]键或鼠标双击可选中一条商品信息到下面网格\n"
                                      "在下面网格中,键盘的[Enter]键或鼠标双击完成选择,键盘的[Delete]键删除一条商品信息\n"
                                      "键盘的[F5]键定位在上面网格里,[F6]键定位在下面网格里\n"
                                      "键盘[↑]键与[↓]键可以在网格里上下移动"));
    top->addWidget(memo, 1);
    root->addLayout(top);

    // The picks come from no query, so their columns are declared by hand; ClientDataSet1 gets its
    // own from the select in FormShow().
    for (const PickField &f : kPickFields)
        ClientDataSet3.addField(QString::fromLatin1(f.name), f.type);
    DBGridEh2 = pickGrid(this, "DBGridEh2", &ClientDataSet1);
    DBGridEh3 = pickGrid(this, "DBGridEh3", &ClientDataSet3);
    root->addWidget(group(this, QStringLiteral("促销明细"), DBGridEh2), 1);
    root->addWidget(group(this, QStringLiteral("已选商品"), DBGridEh3), 1);
    add_tssx_columns(QStringLiteral("djmx"), &ClientDataSet1, DBGridEh2, QStringLiteral("N"), QStringLiteral("Z"));
    add_tssx_columns(QStringLiteral("djmx"), &ClientDataSet3, DBGridEh3, QStringLiteral("N"), QStringLiteral("Z"));
    // Stays after the addField() loop and after add_tssx_columns() has been handed this dataset,
    // so that it is created with its column set settled.
    ClientDataSet3.createDataset();
    qv::pos::setPromotionLineFormats(&ClientDataSet1, DBGridEh2);
    qv::pos::setPromotionLineFormats(&ClientDataSet3, DBGridEh3);
    const QString layout = QStringLiteral("sp_posxs_spcxselect_frmmx");
    load_grid_layout(layout, DBGridEh2, false);
    load_grid_layout(layout, DBGridEh3, false);
    setup_grid(DBGridEh2, QString(), QStringLiteral("ado"), true);
    setup_grid(DBGridEh3, QString(), QStringLiteral("cli"), true);

    DBGridEh2->installEventFilter(this);
    DBGridEh3->installEventFilter(this);
    connect(DBGridEh2, &qv::DataGrid::doubleClickedRow, this, [this](int) { pickCurrent(); });
    connect(DBGridEh3, &qv::DataGrid::doubleClickedRow, this, [this](int) { addAndClose(); });
}

// Runs before each showing because the dialog is reused: picks left from a cancelled round, or
// lines of another promotion, would otherwise still be there.
void Tsp_posxs_spcxmxselect_frm::FormShow()
{
    try {
        ClientDataSet3.removeAll();
        ClientDataSet3.commitUpdates();
        const qv::Dataset &documents = m_promotions->ADOQuery1;
        const bool has = documents.isOpen() && documents.currentRow() >= 0;
        // Without a current promotion no number matches: an empty list.
        ClientDataSet1.open(qv::conn(), QStringLiteral("select a.* from sp_spcxjlb as a where a.djbh = :djbh order by a.id"),
                            {{"djbh", has ? documents.value(QStringLiteral("djbh")) : QVariant()}});
    } catch (...) {
        qv::showInfo(QStringLiteral("启动时出现错误!"), this);
    }
}

// Duplicates are not merged: choosing the same goods line three times gives three rows of sl 1,
// which addgdposxs() sums to 3.
void Tsp_posxs_spcxmxselect_frm::pickCurrent()
{
    if (!ClientDataSet1.isOpen() || ClientDataSet1.currentRow() < 0)
        return;
    // sl is left out on purpose, since a pick counts one unit whatever quantity the promotion line
    // carries.
    static const char *const copied[] = {"id",  "spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc",
                                         "bz",  "dj",   "ydj",  "yh",   "je",    "yje",    "yhe"};
    try {
        ClientDataSet3.append();
        for (const char *name : copied) {
            const QString field = QString::fromLatin1(name);
            ClientDataSet3.setValue(field, ClientDataSet1.value(field));
        }
        ClientDataSet3.setValue(QStringLiteral("sl"), 1);
        copy_tssx_values(QStringLiteral("djmx"), &ClientDataSet1, &ClientDataSet3);
        ClientDataSet3.post();
    } catch (const qv::DatasetError &e) {
        // Drops the half-filled row, so a failed pick does not stay in the lower grid or count in
        // the sum.
        ClientDataSet3.cancel();
        qv::showInfo(e.message, this);
    }
}

bool Tsp_posxs_spcxmxselect_frm::addgdposxs()
{
    if (ClientDataSet3.recordCount() == 0) {
        qv::showInfo(QStringLiteral("请选择商品到下面网格中!"), this);
        return false;
    }
    // Both sides are rounded with the same quantity mask, so floating-point residue in the sum
    // cannot spoil the test. With a total of 3, six picks pass as two sets, while four are refused
    // and the dialog stays open.
    const double picked = qv::roundByMask(ClientDataSet3.sum(QStringLiteral("sl")), cur_sz.sl);
    const double total = qv::roundByMask(qv::parseNumber(Edit1->text()), cur_sz.sl);
    if (!is_multiple(picked, total)) {
        qv::showInfo(QStringLiteral("已选商品的数量不是总数量的整数倍!"), this);
        return false;
    }
    if (!qv::pos::addKeepingRow(this, ClientDataSet3, [&] {
            qv::pos::addPromotionPicks(m_sale->ClientDataSet1, m_promotions->ADOQuery1, ClientDataSet3);
        }))
        return false;
    // Set only once the picks have gone in; on each earlier return the flag keeps its "N" and the
    // promotions chooser stays open.
    m_promotions->str_inter = QStringLiteral("Y");
    m_sale->focusEntry();
    return true;
}

void Tsp_posxs_spcxmxselect_frm::addAndClose()
{
    if (addgdposxs())
        accept();
}

// Enter means "pick" in the upper grid and "finish" in the lower one. Keys not handled here,
// Delete in the upper grid among them, go on to moveBetweenGrids().
bool Tsp_posxs_spcxmxselect_frm::make_focus(QObject *grid, int key)
{
    const bool upper = grid == DBGridEh2;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (upper)
            pickCurrent();
        else
            addAndClose();
        return true;
    }
    if (key == Qt::Key_Delete && !upper) {
        // Delete counts as taken even when the lower grid has no current row, so the grid itself
        // does not get to see it.
        if (ClientDataSet3.currentRow() >= 0)
            ClientDataSet3.remove();
        return true;
    }
    return qv::pos::moveBetweenGrids(grid, key, DBGridEh2, ClientDataSet1, DBGridEh3, ClientDataSet3);
}

bool Tsp_posxs_spcxmxselect_frm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees a key before the grid does, and returning true keeps the grid from also
    // acting on it, for example by moving the row on Enter.
    if ((watched == DBGridEh2 || watched == DBGridEh3) && event->type() == QEvent::KeyPress
        && make_focus(watched, static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Tsp_posxs_spcxmxselect_frm::showEvent(QShowEvent *event)
{
    // Focus is set at each showing, not once in the constructor, because a reused dialog would
    // otherwise reopen with the focus where the last round left it.
    QDialog::showEvent(event);
    DBGridEh2->setFocus();
}
