/*
 * Asks the operator whether an operation may go on although it would drive stock below zero.
 * check_negative_stock is the entry: it returns at once when the setting is off, otherwise it
 * queries the short rows and passes them to confirm_negative_stock if there are some. That
 * function builds the window, has showRows fill the grid, shows it modally and returns the answer
 * held in m_goOn. True means the caller may continue; a failed query, layout or grid setup shows a
 * message and gives false, so an error stops the operation.
 */
#include "shell/sp_spfkcstx.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/cur_sz.h"
#include "shell/row_color_delegate.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_stock_public.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Set only while confirm_negative_stock is running; its guard deletes the window and puts this
// back to null.
Tsp_spfkcstx_frm *sp_spfkcstx_frm = nullptr;

namespace {

const QString kFormName = QStringLiteral("sp_spfkcstx_frm");
const QString kCaption = QStringLiteral("商品负库存时提醒");
// Field names shared by the number formats and the footer totals in showRows; they have to match
// the grid's column fields.
const QString kQuantities = QStringLiteral("kcsl,sumsl,hkcsl");

} // namespace

// Builds the whole window without data; the rows arrive later through showRows. An exception
// thrown in here leaves sp_spfkcstx_frm null and is reported by the catch in
// confirm_negative_stock.
Tsp_spfkcstx_frm::Tsp_spfkcstx_frm(QWidget *parent)
    : QDialog(parent), ADOQuery1(new qv::Dataset(this)), Label1(new QLabel(this)),
      SpeedButton3(new QToolButton(this)), SpeedButton_wgl(new QToolButton(this)), DBGridEh1(new qv::DataGrid(this)),
      Button1(new QPushButton(this)), Button2(new QPushButton(this))
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    setObjectName(kFormName);
    setWindowTitle(kCaption);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("本次操作将会产生下面的商品负库存,真的要继续吗?"));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("导出&C"));
    SpeedButton_wgl->setObjectName(QStringLiteral("SpeedButton_wgl"));
    SpeedButton_wgl->setText(QStringLiteral("网格列&T"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("是(&Y)"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setText(QStringLiteral("否(&N)"));
    connect(Button1, &QPushButton::clicked, this, &Tsp_spfkcstx_frm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tsp_spfkcstx_frm::Button2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_spfkcstx_frm::SpeedButton3Click);
    connect(SpeedButton_wgl, &QToolButton::clicked, this, &Tsp_spfkcstx_frm::SpeedButton_wglClick);

    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataset(ADOQuery1);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setFooterRowCount(2);
    DBGridEh1->addColumn(QStringLiteral("ckmc"), QStringLiteral("仓库名称"), 80);
    DBGridEh1->addColumn(QStringLiteral("spbh"), QStringLiteral("商品编号"), 80);
    DBGridEh1->addColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 180);
    DBGridEh1->addColumn(QStringLiteral("spdwmc"), QStringLiteral("库存单位"), 60);
    DBGridEh1->addColumn(QStringLiteral("kcsl"), QStringLiteral("操作前库存数量"), 90);
    DBGridEh1->addColumn(QStringLiteral("sumsl"), QStringLiteral("商品数量"), 70);
    DBGridEh1->addColumn(QStringLiteral("hkcsl"), QStringLiteral("操作后库存数量"), 90);
    // the stock after the operation, the figure the question is about, stands out in bold
    DBGridEh1->setItemDelegate(new qv::RowColorDelegate(
        DBGridEh1, [](const qv::Dataset &, int) { return QColor(); }, QStringLiteral("hkcsl")));
    // Enter in the grid answers 是; Esc is the dialog's own reject (answer stays "Y").
    connect(DBGridEh1, &qv::DataGrid::keyDown, this, [this](QKeyEvent *e) {
        // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so
        // both are tested.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            Button1Click();
        }
    });

    auto *tools = new QHBoxLayout;
    tools->addWidget(SpeedButton3);
    tools->addWidget(SpeedButton_wgl);
    tools->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(tools);
    layout->addWidget(DBGridEh1);
    layout->addLayout(buttons);
    resize(720, 420);
    // Freezes the size just set, so the window stays at 720 by 420.
    setFixedSize(size());

    // The attribute columns are added before the layout is applied, so that the layout works on
    // the complete set of columns. A constructor cannot return a result, so a failure is kept in
    // m_layoutFailed and checked before the rows are shown.
    addAttributeColumns();
    m_layoutFailed = !applyGridLayout(this, DBGridEh1);
}

// Appends one read-only column per matching sp_sp_columnb row after the seven fixed ones: zdbh is
// the field, zdmc the title, xskd the width. Rows without a px come first, and id settles ties.
void Tsp_spfkcstx_frm::addAttributeColumns()
{
    QSqlQuery q = qv::exec(qv::conn(qv::kConnAccountSet),
                           QStringLiteral("select zdbh, zdmc, xskd from sp_sp_columnb"
                                          " where sjlrfs = '在单据中录入(仓库要区分)' order by px nulls first, id"));
    while (q.next()) {
        // A null width becomes 80, while a stored one is used as it is: 120 stays 120.
        qv::DataGridColumn *c = DBGridEh1->addColumn(q.value(0).toString(), q.value(1).toString(),
                                                     q.value(2).isNull() ? 80 : q.value(2).toInt());
        c->setReadOnly(true);
    }
}

// Returns an empty string when the grid is ready, otherwise the message for the step that failed.
// The rows are opened first, as the formats, the sorting and the footer are then applied to that
// dataset and its grid; the first failure ends the sequence.
QString Tsp_spfkcstx_frm::showRows(const QList<QSqlRecord> &rows)
{
    m_goOn = true;
    ADOQuery1->close();
    ADOQuery1->openRecords(rows);
    if (!set_field_formats(ADOQuery1, QStringLiteral("sl"), kQuantities))
        return QStringLiteral("设置小数点位数时出现错误,可能是数据库连接中断引起的!");
    // Starts as false so that an exception from setup_grid, swallowed below, ends in the same
    // message as a false result.
    bool sorted = false;
    try {
        sorted = setup_grid(DBGridEh1, QString(), QStringLiteral("cli"), true);
    } catch (const std::exception &) {
    }
    if (!sorted)
        return QStringLiteral("设置排序时出现错误,可能是数据库连接中断引起的!");
    if (!add_count_footer(DBGridEh1, false) || !set_footer_format(DBGridEh1, QStringLiteral("合计"), kQuantities, cur_sz.sl))
        return QStringLiteral("设置合计时出现错误,可能是数据库连接中断引起的!");
    return {};
}

void Tsp_spfkcstx_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Puts the focus on 是 at every showing, so the keyboard can answer without first leaving the
    // grid.
    Button1->setFocus();
}

void Tsp_spfkcstx_frm::Button1Click()
{
    // The answer is stored before the dialog closes, because confirm_negative_stock reads goOn()
    // and ignores the modal result.
    m_goOn = true;
    accept();
}

void Tsp_spfkcstx_frm::Button2Click()
{
    m_goOn = false;
    reject();
}

void Tsp_spfkcstx_frm::SpeedButton3Click()
{
    export_grid(QStringLiteral("N"), kCaption, nullptr, DBGridEh1);
}

void Tsp_spfkcstx_frm::SpeedButton_wglClick()
{
    show_grid_columns(DBGridEh1, kFormName, kCaption);
}

namespace {
const QString kCheckFailed = QStringLiteral("查询商品是否有负库存时出现错误,可能是数据库连接中断引起的!");
} // namespace

// Expects at least one row, as it does not test for an empty list itself; check_negative_stock
// does that before calling.
bool confirm_negative_stock(const QList<QSqlRecord> &rows)
{
    // The warning window lives for this one question only.
    struct WindowGuard {
        ~WindowGuard()
        {
            // Runs on every way out, including the early returns and the catch. If the constructor
            // threw, the pointer is still null and delete does nothing.
            delete sp_spfkcstx_frm;
            sp_spfkcstx_frm = nullptr;
        }
    } guard;
    try {
        if (!sp_spfkcstx_frm)
            sp_spfkcstx_frm = new Tsp_spfkcstx_frm(sp_main_frm);
        if (sp_spfkcstx_frm->layoutFailed())
            return false; // the window has said so
        // a step of the showing that fails says which and closes the window;
        // the operator saw no list, so the operation stops
        const QString failed = sp_spfkcstx_frm->showRows(rows);
        if (!failed.isEmpty()) {
            qv::showInfo(failed);
            return false;
        }
        qv::showModal(sp_spfkcstx_frm);
        // The answer is copied into the return value before the guard destroys the window.
        return sp_spfkcstx_frm->goOn();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kCheckFailed));
        return false;
    }
}

// True when the check is switched off, nothing is short or the operator agrees; false when the
// operator declines or the check cannot be completed.
bool check_negative_stock(const QString &head_table, const QString &line_table, const QString &djbh,
                          const QString &ck_code_col, const QString &ck_name_col, const QString &qty_col,
                          const QString &sign)
{
    if (cur_sz.spfkcstx == 0)
        return true;
    QList<QSqlRecord> rows;
    try {
        // The braces fill the query's description by position and all six values are strings, so
        // two swapped names would still compile.
        rows = negative_stock_rows(qv::conn(qv::kConnAccountSet),
                                   {head_table, line_table, ck_code_col, ck_name_col, qty_col, sign}, djbh);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kCheckFailed));
        return false;
    }
    // nothing short: no window is built
    return rows.isEmpty() || confirm_negative_stock(rows);
}
