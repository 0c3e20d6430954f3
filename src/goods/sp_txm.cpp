/*
 * Runs the register window of extra goods barcodes on one dataset, ADOQuery1, which feeds the list
 * grid, the goods view beside it, the edit and query dialogs, the exports and the reports. The
 * constructor builds the widgets and connects them, then FormCreate applies the operator's rights,
 * completes the columns and loads the first rows. The list statements come from barcodeListSql and
 * are opened through reload. The edit dialog gets a pointer to the dataset and answers through
 * str_save, after which the list is refreshed.
 */
#include "goods/sp_txm.h"

#include "goods/sp_sp01.h"
#include "goods/sp_txmadd.h"
#include "goods/sp_txmfind.h"
#include "goods/sp_txmsz.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/window_placement.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/handler_guard.h"
#include "shell/sql_where.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"
#include "shell/sp_register_browser.h"
#include "shell/sp_report_services.h"
#include "shell/sp_rights.h"
#include "shell/sp_tssx_public.h"

#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Nothing in this class assigns the pointer; the destructor clears it when it still points to the
// window being destroyed.
Tsp_txm_frm *sp_txm_frm = nullptr;

namespace {

const QString kWindowName = QStringLiteral("sp_txm_frm");
// Built from kWindowName, which therefore has to stay defined above it. The value is the report
// key of the label template, while kWindowName itself is the key of the list template.
const QString kLabelKey = kWindowName + QStringLiteral("_bq");
// Also the last part of the help topic and the caption of the report jobs, so changing the text
// changes the topic that is opened.
const QString kCaption = QStringLiteral("条码信息");
const QString kLoadError = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

// The register's statements (the list's is in goods/barcode_sql.cpp); every
// typed value is bound.
const QString kSqlDelete = QStringLiteral("delete from sp_sp_sptxmb where id = :id");

// Field names are read as Latin-1 and titles as UTF-8, hence the two different conversions where
// the table is used.
struct Column {
    const char *field, *title;
    int width;
};
// The order here is the order of the grid columns. The same table makes the dataset fields, so an
// entry added here gets both.
const Column kColumns[] = {
    {"spbh", "商品编号", 60},  {"spmc", "商品名称", 150}, {"spgg", "商品规格", 80},
    {"spflmc", "分类名称", 80}, {"spdwmc", "库存单位", 80}, {"sptxm", "条码", 110},
    {"dj", "单价", 70},        {"czyxm", "操作员", 50},   {"czrq", "操作日期", 110},
};

} // namespace


// FormCreate comes last because it uses the buttons, menus, grid and goods view made here, and its
// first load already fires the dataset signals connected below.
Tsp_txm_frm::Tsp_txm_frm() : MdiChild(kWindowName, kCaption)
{
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    // Fills the button pointers inherited from RegisterButtons and the search edits, so it has to
    // run before the connects further down.
    qv::goods::BrowserToolBar bar(body());
    bar.addRegisterButtons(*this);
    bar.addSearchPanel(Edit1, Edit2, Edit3, SpeedButton20);
    lay->addWidget(bar.bar);

    auto menu = [this](const char *name) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromUtf8(name));
        return m;
    };
    // Items start without text; FormCreate gives them their captions.
    auto item = [](QMenu *m, const char *name) {
        QAction *a = m->addAction(QString());
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    PopupMenu1 = menu("PopupMenu1");
    N601 = item(PopupMenu1, "N601");
    N602 = item(PopupMenu1, "N602");
    PopupMenu1->addSeparator();
    N604 = item(PopupMenu1, "N604");
    N605 = item(PopupMenu1, "N605");
    N6041 = item(PopupMenu1, "N6041");
    N6051 = item(PopupMenu1, "N6051");
    PopupMenu20 = menu("PopupMenu20");
    N63 = item(PopupMenu20, "N63");
    N64 = item(PopupMenu20, "N64");

    // the goods view beside the list, as in the other goods windows: below
    // it, the view's height left the list one row
    auto *split = new QSplitter(Qt::Horizontal, body());
    DBGridEh1 = new qv::DataGrid(split);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setFooterRowCount(1);
    // id has a field but no grid column: the delete and the edit dialog identify the stored row by
    // it.
    ADOQuery1.addField(QStringLiteral("id"), qv::FieldType::Integer);
    // The names are compared as QByteArrayView, by content; comparing the char pointers directly
    // would depend on how the literals are stored. All but dj and czrq are text.
    for (const Column &c : kColumns)
        ADOQuery1.addField(QString::fromLatin1(c.field),
                           c.field == QByteArrayView("dj")     ? qv::FieldType::Float
                           : c.field == QByteArrayView("czrq") ? qv::FieldType::DateTime
                                                               : qv::FieldType::String,
                           QString::fromUtf8(c.title));
    ADOQuery1.addField(QStringLiteral("czybh"), qv::FieldType::String, QStringLiteral("操作员编号"));
    DBGridEh1->setDataset(&ADOQuery1);
    for (const Column &c : kColumns)
        DBGridEh1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    sp_sp01_frm1 = qv::goods::addGoodsView(split, Panel99);
    qv::setPaneWidths(split, {0, 315});
    lay->addWidget(split, 1);

    connect(SpeedButton66, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton66Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton5Click);
    connect(SpeedButton82, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton82Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton6Click);
    connect(SpeedButton78, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton78Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton12Click);
    connect(SpeedButton_wgl, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton_wglClick);
    connect(SpeedButton_help, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton_helpClick);
    connect(SpeedButton7, &QToolButton::clicked, this, &QWidget::close);
    connect(SpeedButton20, &QToolButton::clicked, this, &Tsp_txm_frm::SpeedButton20Click);
    connect(N601, &QAction::triggered, this, &Tsp_txm_frm::N601Click);
    connect(N602, &QAction::triggered, this, &Tsp_txm_frm::N602Click);
    connect(N604, &QAction::triggered, this, &Tsp_txm_frm::N604Click);
    connect(N605, &QAction::triggered, this, &Tsp_txm_frm::N605Click);
    connect(N6041, &QAction::triggered, this, &Tsp_txm_frm::N6041Click);
    connect(N6051, &QAction::triggered, this, &Tsp_txm_frm::N6051Click);
    // The title is read from the action at click time, since the caption is not set yet when this
    // is connected.
    connect(N63, &QAction::triggered, this, [this] { export_grid(QStringLiteral("N"), N63->text(), nullptr, DBGridEh1); });
    connect(N64, &QAction::triggered, this, [this] { export_grid(QStringLiteral("Y"), N64->text(), nullptr, DBGridEh1); });
    connect(DBGridEh1, &qv::DataGrid::doubleClickedRow, this, [this](int) {
        // isHidden tells whether the button itself was hidden for a missing right; isVisible would
        // also be false while only a parent is not shown. Without the right a double click does
        // nothing.
        if (!SpeedButton82->isHidden())
            SpeedButton82Click();
    });
    for (QLineEdit *e : {Edit1, Edit2, Edit3}) {
        connect(e, &QLineEdit::returnPressed, this, &Tsp_txm_frm::SpeedButton20Click);
        closeOnEscape(e);
    }
    closeOnEscape(DBGridEh1);
    connect(&ADOQuery1, &qv::Dataset::currentChanged, this, [this](int) { currentGoodsChanged(); });
    // A newly opened list must update the goods view too, not only a move of the current row.
    connect(&ADOQuery1, &qv::Dataset::reset, this, [this] { currentGoodsChanged(); });

    // The window cannot usefully close while its constructor is running, so the close is queued
    // for the event loop.
    if (!FormCreate())
        QTimer::singleShot(0, this, &QWidget::close);
}

Tsp_txm_frm::~Tsp_txm_frm()
{
    // The query dialog holds a pointer to ADOQuery1, a member. Left to the QWidget base it would
    // be destroyed after the members, so it goes first. A null m_find is harmless to delete.
    delete m_find;
    if (sp_txm_frm == this)
        sp_txm_frm = nullptr;
}

// The administrator skips the rights block and keeps every button and item as created. An
// exception from the set-up or the first load is shown and gives false, on which the constructor
// closes the window.
bool Tsp_txm_frm::FormCreate()
{
    if (cur_user.czybh != kAdminOperator) {
        const QString &r = cur_user.czyqx;
        // Rights are looked up as the window's prefix plus a short key: right("k4z") asks for
        // "03a3f8k4z".
        auto right = [&r](const char *k) { return has_right(r, QStringLiteral("03a3f8") + QString::fromUtf8(k)); };
        const bool browse = right("k4z");
        // SpeedButton82 among these also governs the double click on the list.
        for (QToolButton *b : {SpeedButton66, SpeedButton1, SpeedButton5, SpeedButton82})
            b->setVisible(browse);
        SpeedButton2->setVisible(right("k1z"));
        SpeedButton3->setVisible(right("k2z"));
        SpeedButton4->setVisible(right("k3z"));
        const bool print = right("k5z"), design = right("k6z");
        // The button opens a menu shared by both rights, so either one shows it; the items are
        // then hidden one by one.
        SpeedButton6->setVisible(print || design);
        for (QAction *a : {N601, N602})
            a->setVisible(print);
        for (QAction *a : {N604, N605, N6041, N6051})
            a->setVisible(design);
        N63->setVisible(right("k7z"));
        N64->setVisible(right("k8z"));
        SpeedButton78->setVisible(right("k7z") || right("k8z"));
        SpeedButton12->setVisible(right("k9z"));
        SpeedButton_wgl->setVisible(right("l1z"));
    }
    N601->setText(QStringLiteral("条码信息打印"));
    N602->setText(QStringLiteral("条码标签打印"));
    N604->setText(QStringLiteral("条码信息设计"));
    N605->setText(QStringLiteral("条码标签设计"));
    N6041->setText(QStringLiteral("条码信息设计(恢复初始报表)"));
    N6051->setText(QStringLiteral("条码标签设计(恢复初始报表)"));
    N63->setText(QStringLiteral("条码信息(无默认图)"));
    N64->setText(QStringLiteral("条码信息(有默认图)"));
    try {
        // Has to precede the first load, because currentGoodsChanged leaves the goods view alone
        // while this panel is hidden.
        Panel99->setVisible(cur_sz.spxjl != 0);
        add_tssx_columns(QStringLiteral("ck"), &ADOQuery1, DBGridEh1, QStringLiteral("N"), QStringLiteral("Z"));
        add_tssx_columns(QStringLiteral("sp"), &ADOQuery1, DBGridEh1, QStringLiteral("N"), QStringLiteral("Z"));
        set_field_formats(&ADOQuery1, QStringLiteral("dj"), QStringLiteral("dj"));
        // The attribute columns are added before this, so the layout is applied to the complete
        // set of columns. A failure here ends the window, whereas the edit dialog only reports it.
        if (!load_grid_layout(kWindowName, DBGridEh1, false)) {
            qv::showInfo(kGridLayoutLoadError, this);
            return false;
        }
        // Sets goods_pick.sp_dj, by which the edit dialog later prices its lines.
        qv::goods::loadLabelPriceSource();
        SpeedButton66Click();
        setup_grid(DBGridEh1, QString(), QStringLiteral("ado"), true);
        add_count_footer(DBGridEh1, false);
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, kLoadError), this);
        return false;
    }
    return true;
}

// Null until SpeedButton5Click has made the dialog.
Tsp_txmfind_frm *Tsp_txm_frm::queryDialog() const { return m_find; }

void Tsp_txm_frm::activated() { Edit1->setFocus(); }

// Lets a failing statement throw: FormCreate and the quick search catch it, the two list buttons
// do not.
void Tsp_txm_frm::reload(const QString &sql, const QVariantMap &params) { ADOQuery1.open(qv::conn(), sql, params); }

// A closed or empty list gives an empty goods number, which clears what the view showed for the
// former row.
void Tsp_txm_frm::currentGoodsChanged()
{
    if (Panel99->isHidden())
        return;
    const QString spbh = ADOQuery1.isOpen() && !ADOQuery1.isEmpty() ? ADOQuery1.str(QStringLiteral("spbh")) : QString();
    // The view's own edit tells which goods it shows, so moving between two barcodes of the same
    // goods does not load it again.
    if (sp_sp01_frm1->Edit1->text() != spbh)
        sp_sp01_frm1->setGoods(spbh);
}

// The flag true asks for the newest rows only; the other callers pass false and get the whole
// list.
void Tsp_txm_frm::SpeedButton66Click() { reload(qv::goods::barcodeListSql(QString(), true)); }

void Tsp_txm_frm::SpeedButton1Click() { reload(qv::goods::barcodeListSql(QString(), false)); }

// The typed texts travel as parameters beside the statement, and the conditions name the aliases a
// and hh of the list statement, so they must match it.
void Tsp_txm_frm::SpeedButton20Click()
{
    qv::SqlWhere where;
    where.contains(QStringLiteral("a.spbh"), Edit1->text());
    where.contains(QStringLiteral("hh.spmc"), Edit2->text());
    where.contains(QStringLiteral("a.sptxm"), Edit3->text());
    try {
        reload(qv::goods::barcodeListSql(where.text(), false), where.params());
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询过程中出现错误!")), this);
    }
}

// lx is "add", "update" or "look"; only "add" works without a current row. The dialog is made anew
// for each call and deleted here.
void Tsp_txm_frm::openEdit(const QString &lx)
{
    if (lx != QLatin1String("add") && (!ADOQuery1.isOpen() || ADOQuery1.isEmpty())) {
        qv::showInfo(QStringLiteral("没有数据!"), this);
        return;
    }
    auto *w = new Tsp_txmadd_frm(this);
    w->lx = lx;
    w->ADOQuery_gd_temp = &ADOQuery1;
    // When its set-up failed, the dialog has already shown the message; it is then neither filled
    // nor shown, just deleted.
    if (w->created()) {
        w->FormShow();
        qv::showModal(w);
    }
    // Has to be read before the dialog is deleted.
    const bool saved = w->str_save == QLatin1String("Y");
    delete w;
    if (saved) {
        try {
            ADOQuery1.refresh();
        } catch (const std::exception &e) {
            qv::showInfo(qv::failureText(e, kLoadError), this);
        }
    }
}

void Tsp_txm_frm::SpeedButton2Click() { openEdit(QStringLiteral("add")); }

void Tsp_txm_frm::SpeedButton3Click() { openEdit(QStringLiteral("update")); }

void Tsp_txm_frm::SpeedButton82Click() { openEdit(QStringLiteral("look")); }

void Tsp_txm_frm::SpeedButton4Click()
{
    if (!ADOQuery1.isOpen() || ADOQuery1.isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), this);
        return;
    }
    if (!qv::askYesNo(QStringLiteral("真的要删除这条数据吗?"), this))
        return;
    // not caught: a failing delete reaches the error display, the list keeps its rows
    qv::runGuarded(this, [this] {
        // A failing delete throws, so the refresh is reached only after the row is gone.
        qv::exec(qv::conn(), kSqlDelete, {{"id", ADOQuery1.value(QStringLiteral("id"))}});
        ADOQuery1.refresh();
    });
}

void Tsp_txm_frm::SpeedButton5Click()
{
    // Made at the first use and then kept, so the dialog keeps its state between queries.
    if (!m_find) {
        // The attribute rows read tssx_bs when the dialog is made.
        if (sp_main_frm)
            sp_main_frm->tssx_bs = QStringLiteral("djhz");
        m_find = new Tsp_txmfind_frm(this);
    }
    m_find->ADOQuery_gd_temp = &ADOQuery1;
    qv::showModal(m_find);
}

void Tsp_txm_frm::SpeedButton6Click()
{
    PopupMenu1->popup(SpeedButton6->mapToGlobal(QPoint(0, SpeedButton6->height())));
}

void Tsp_txm_frm::SpeedButton78Click()
{
    // Without goods pictures there is nothing to choose, so the export starts at once in its "N"
    // form instead of opening the menu.
    if (cur_sz.sptp == 0) {
        export_grid(QStringLiteral("N"), kCaption, nullptr, DBGridEh1);
        return;
    }
    PopupMenu20->popup(SpeedButton78->mapToGlobal(QPoint(0, SpeedButton78->height())));
}

void Tsp_txm_frm::SpeedButton12Click()
{
    auto *d = new Tsp_txmsz_frm(this);
    // False from FormShow means the dialog is not shown; it is deleted in both cases.
    if (d->FormShow())
        qv::showModal(d);
    delete d;
}

void Tsp_txm_frm::SpeedButton_wglClick() { show_grid_columns(DBGridEh1, kWindowName, kCaption); }

void Tsp_txm_frm::SpeedButton_helpClick() { qv::openHelpTopic(QStringLiteral("基础信息\\商品\\") + kCaption); }

// The list and label templates share this job and differ only in the key. The lines are bound to
// the live grid and dataset, so the report follows the current list.
qv::ReportJob Tsp_txm_frm::printJob(const QString &key)
{
    qv::ReportJob job;
    job.key = key;
    job.caption = kCaption;
    job.window = this;
    job.lines = qv::gridReportBinding(DBGridEh1, ADOQuery1);
    // The operator's name is read when the host calls this, not when the job is made.
    job.setMemos = [](qv::ReportHost &h) { h.report_savetext(h.frxReport1, QStringLiteral("YMemo18"), cur_user.czyxm); };
    return job;
}

// 打印 and 设计 say only that a template could not be loaded; what else
// escapes them (the preview, the designer) ends the item without a word.
void Tsp_txm_frm::printOrDesign(const QString &key, bool design)
{
    // The lambda holds key by reference, which relies on runReporting calling it before it
    // returns.
    qv::runReporting(this, qv::OnFailure::ignored(), [this, &key, design] {
        qv::ReportHost *h = qv::reportHostFor(this);
        if (!h)
            return;
        if (design)
            h->design(printJob(key));
        else
            h->print(printJob(key));
    });
}

void Tsp_txm_frm::N601Click() { printOrDesign(kWindowName, false); }

void Tsp_txm_frm::N602Click() { printOrDesign(kLabelKey, false); }

void Tsp_txm_frm::N604Click() { printOrDesign(kWindowName, true); }

void Tsp_txm_frm::N605Click() { printOrDesign(kLabelKey, true); }

void Tsp_txm_frm::N6041Click()
{
    // Goes to the host directly, without the dropping of failures in printOrDesign; without a host
    // nothing happens.
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->restoreInitial(printJob(kWindowName));
}

void Tsp_txm_frm::N6051Click()
{
    if (qv::ReportHost *h = qv::reportHostFor(this))
        h->restoreInitial(printJob(kLabelKey));
}
