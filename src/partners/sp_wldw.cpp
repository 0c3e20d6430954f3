/*
 * Lists, picks, queries and deletes partners, with the contacts of the current partner under the
 * grid. One shared browser configuration serves the list window and the picker; each adds a
 * PartnerContacts, which hooks the browser's row dataset and rereads the contacts as the current
 * row changes. The list window further adds printing of all contacts and a column menu for both
 * grids. The query dialog is created by the configuration and turns its boxes into conditions on
 * an SqlWhere, after checking the number boxes.
 */
#include "partners/sp_wldw.h"
#include "platform/ui/aqua_box.h"

#include "partners/sp_rydr.h"
#include "partners/sp_ry.h"
#include "partners/sp_rysz.h"
#include "partners/sp_wldwadd.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "registers/register_common.h"
#include "registers/sp_bm.h"
#include "registers/sp_dq.h"
#include "registers/sp_hy.h"
#include "registers/sp_wldwfl.h"
#include "shell/cur_sz.h"
#include "shell/pickers.h"
#include "shell/sql_where.h"
#include "shell/checked_date_edit.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_report_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_wldw_frm *sp_wldw_frm = nullptr;
Tsp_wldwselect_frm *sp_wldwselect_frm = nullptr;

namespace qv {

namespace {

// One entry feeds both the grid column and the dataset field made from it in partnerBrowserConfig.
// The texts are UTF-8 literals and have to go through QString::fromUtf8.
struct Col {
    const char *field, *title;
    int width;
};
// the partner grid's columns in their default order
const Col kColumns[] = {
    {"wldwbh", "往来单位编号", 85}, {"wldwmc", "往来单位名称", 135}, {"flmc", "分类名称", 80}, {"dz", "地址", 150},
    {"dh", "座机", 105}, {"shouji", "手机", 100}, {"cz", "传真", 80}, {"wangwang", "旺旺", 80}, {"e_mail", "E_mail", 100},
    {"yb", "邮编", 60}, {"hykh", "会员卡号", 80}, {"hydj", "会员等级", 60}, {"zk", "折扣(0到1)", 60}, {"csrq", "出生日期", 80},
    {"czkh", "销售出货从客户余额扣除", 40}, {"xsch_y", "销售出货允许透支交易", 40}, {"pos_y", "POS销售允许透支交易", 40},
    {"qyxz", "企业性质", 60}, {"qygm", "企业规模", 60}, {"dgrs", "大概人数", 60}, {"zczj", "注册资金", 60},
    {"dqmc", "所在地区", 60}, {"hymc", "所属行业", 60}, {"wldwly", "往来单位来源", 80}, {"jyzt", "交易状态", 60},
    {"jzfs", "结帐方式", 60}, {"hsl", "税率(%)", 50}, {"bbmc", "交易币别", 60}, {"zcrq", "注册日期", 80},
    {"kfrq", "开发日期", 80}, {"cjrq", "成交日期", 80}, {"zzrq", "终止日期", 80}, {"zrbh", "业务员1编号", 60},
    {"zrxm", "业务员1姓名", 60}, {"kfybh", "业务员2编号", 60}, {"kfyxm", "业务员2姓名", 60}, {"gdybh", "业务员3编号", 60},
    {"gdyxm", "业务员3姓名", 60}, {"ywybh", "业务员4编号", 60}, {"ywyxm", "业务员4姓名", 60}, {"bmmc", "所属部门", 60},
    {"jycp", "经营产品", 150}, {"bdr", "出货单不打印单价与金额", 40}, {"ty", "停用", 40}, {"bz", "备注", 150},
    {"cj_rxm", "创建人", 60}, {"cj_rq", "创建日期", 120}, {"xg_rxm", "修改人", 60}, {"xg_rq", "修改日期", 120}};

// The tests run from weakest to strongest and a later one overwrites the colour: a partner with
// state 成交 and ty "Y" ends up red, not blue. A row that matches none gets an invalid QColor,
// meaning no colour of its own. A column absent from the dataset counts as no match.
QColor partnerColor(const Dataset &ds, int row)
{
    QColor c;
    const int jyzt = ds.fieldIndex(QStringLiteral("jyzt"));
    const int ty = ds.fieldIndex(QStringLiteral("ty"));
    const QString state = jyzt >= 0 ? ds.valueAt(row, jyzt).toString() : QString();
    if (state == QStringLiteral("成交"))
        c = Qt::blue;
    if (state == QStringLiteral("终止"))
        c = Qt::darkGreen;
    if (ty >= 0 && ds.valueAt(row, ty).toString() == QLatin1String("Y"))
        c = Qt::red;
    return c;
}

// Tells only whether the query yields a row. The SQL must name its parameter :v, since that is the
// one name bound here.
bool found(QSqlDatabase db, const QString &sql, const QVariant &value)
{
    QSqlQuery q = exec(db, sql, {{"v", value}});
    return q.next();
}

} // namespace

// Deletes the current partner and its contacts. The refusals come before the question, so the user
// is asked to confirm only a deletion that the checks allow. The code is read once at the start
// and used for the checks and the contacts, while the partner row itself is deleted by id.
void deletePartner(QWidget *parent, Dataset &rows)
{
    QSqlDatabase db = conn();
    const QString code = rows.str(QStringLiteral("wldwbh"));
    // goods links name the partner; the goods tables come with the goods register
    const QString inUse = QStringLiteral("此往来单位信息已经在商品信息中使用了,不能删除!");
    // tableExists stands first in each pair because && then skips the select when the table is
    // absent; without it the query would fail on a database that has no goods tables.
    if ((reg::tableExists(db, QStringLiteral("sp_sp_khb"))
         && found(db, QStringLiteral("select 1 from sp_sp_khb where khbh = :v limit 1"), code))
        || (reg::tableExists(db, QStringLiteral("sp_sp_gysb"))
            && found(db, QStringLiteral("select 1 from sp_sp_gysb where gysbh = :v limit 1"), code))) {
        showInfo(inUse, parent);
        return;
    }
    // a member's stored value (also an overdrawn one) and points would be lost with the partner
    if (found(db, QStringLiteral("select 1 from sp_wldw_hysyjeb where wldwbh = :v and hysyje <> 0"
                                 " union all select 1 from sp_wldw_jfb where wldwbh = :v and kyjf <> 0 limit 1"),
              code)) {
        showInfo(QStringLiteral("此往来单位还有储值余额或积分,不能删除!"), parent);
        return;
    }
    if (!askYesNo(QStringLiteral("真的要删除这条数据吗?"), parent))
        return;
    try {
        // Both deletes share one transaction, and commit() is reached only when neither has
        // thrown. Contacts are tied to the partner by its code, so deleting the partner alone
        // would leave rows that belong to nobody.
        Transaction tx(db);
        exec(db, QStringLiteral("delete from sp_wldw_lxrb where wldwbh = :b"), {{"b", code}});
        exec(db, QStringLiteral("delete from sp_wldwb where id = :id"), {{"id", rows.value(QStringLiteral("id"))}});
        tx.commit();
    } catch (const std::exception &e) {
        showInfo(qv::failureText(e, QStringLiteral("删除数据时出现错误!")), parent);
        return;
    }
    // The row leaves the grid only after the commit, so a failed delete returns above with the
    // list unchanged.
    rows.remove();
    rows.commitUpdates();
}

// Builds the configuration on the first call and returns the same object from then on, so the list
// and the picker share it. Anything read directly in the builder is fixed at that first call;
// settings that may change belong inside the hooks, as with cur_sz.common in declareFields, which
// is read when the hook runs.
const RegisterBrowserConfig &partnerBrowserConfig()
{
    static const RegisterBrowserConfig c = [] {
        RegisterBrowserConfig c;
        c.windowName = QStringLiteral("sp_wldw_frm");
        c.caption = QStringLiteral("往来单位信息");
        c.table = QStringLiteral("sp_wldwb");
        c.rightsNode = QStringLiteral("03a2f1");
        c.rights = RegisterBrowserConfig::editableRegisterRights();
        c.treeSql = QStringLiteral("select flbh, flmc from sp_wldwflb order by flbh");
        c.treeRoot = QStringLiteral("往来单位分类");
        c.treeColumn = QStringLiteral("flbh");
        c.treeEnterChooses = true;
        c.rowHighlight = true; // the partner grid, in the list and the picker alike
        // what escapes the dialogs the list opens is dropped
        c.dialogFailure = qv::OnFailure::ignored();
        // 交易币别 while currencies are on, the salesmen and the department
        // while staff performance is on: in the list and the picker alike
        c.currencyColumn = QStringLiteral("bbmc");
        c.staffColumns = true;
        c.codeColumn = QStringLiteral("wldwbh");
        c.codeLabel = QStringLiteral("往来单位编号%");
        c.nameColumn = QStringLiteral("wldwmc");
        c.nameLabel = QStringLiteral("往来单位名称%");
        c.printName = QStringLiteral("往来单位");
        c.helpTopic = QStringLiteral("基础信息\\往来单位\\往来单位信息");
        for (const Col &col : kColumns)
            c.columns.append({QString::fromUtf8(col.field), QString::fromUtf8(col.title), col.width});
        c.declareFields = [](Dataset &ds) {
            // id is not in kColumns and so gets no grid column, but it must be declared because
            // deletePartner uses it as the key of the row.
            ds.addField(QStringLiteral("id"), FieldType::Integer)->setReadOnly(true);
            for (const Col &col : kColumns) {
                const QString f = QString::fromUtf8(col.field);
                // These four are declared as numbers and shown in the common number format. The
                // other columns are declared as strings, the dates among them. A new numeric
                // column has to be added to this test as well as to kColumns.
                const bool number = f == QLatin1String("dgrs") || f == QLatin1String("zczj") || f == QLatin1String("hsl")
                                    || f == QLatin1String("zk");
                Field *field = ds.addField(f, number ? FieldType::Float : FieldType::String, QString::fromUtf8(col.title));
                if (number)
                    field->setDisplayFormat(cur_sz.common);
            }
        };
        c.rowColor = partnerColor;
        c.makeEdit = [](QWidget *p) -> RecordEditDialog * { return new Tsp_wldwadd_frm(p); };
        c.makeFind = [](QWidget *p) -> RegisterQueryDialog * { return new Tsp_wldwfind_frm(p); };
        c.makeImport = [](QWidget *p) -> ExcelImportDialog * { return new Tsp_wldwdr_frm(p); };
        c.makeSettings = [](QWidget *p) -> QDialog * {
            auto *d = new Tsp_wldwsz_frm(p);
            // The settings dialog's constructor leaves its boxes unloaded, so the stored values
            // are read here before the dialog is returned.
            d->FormShow();
            return d;
        };
        c.deleteCurrent = deletePartner;
        // 查看 hands the window the contacts the list shows
        c.prepareLook = [](RecordEditDialog *w) {
            // Only the address of the list's contact dataset is handed over, so the window works
            // on the same rows as the panel. Without an open list nothing is set. The static_cast
            // holds because makeEdit above creates a Tsp_wldwadd_frm.
            if (sp_wldw_frm)
                static_cast<Tsp_wldwadd_frm *>(w)->ADOQuery_mx_temp = &sp_wldw_frm->contacts->ADOQuery3;
        };
        return c;
    }();
    return c;
}

} // namespace qv

// --- contacts under the grid ----------------------------------------------------------

PartnerContacts::PartnerContacts(qv::RegisterBrowser *browser) : QObject(browser), m_browser(browser)
{
    // The grid lives in the browser's area below the partner rows and shows ADOQuery3, the dataset
    // that wldw_show fills. This object is a child of the browser, whose dataset hooks below
    // capture it.
    DBGridEh2 = new qv::DataGrid(browser->belowGrid());
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setReadOnly(true);
    DBGridEh2->setRowSelect(true);
    DBGridEh2->setDataset(&ADOQuery3);
    const char *cols[][2] = {{"xm", "姓名"}, {"bm", "部门"}, {"zw", "职位"}, {"xb", "性别"}, {"lxdh", "座机"},
                             {"shouji", "手机"}, {"wangwang", "旺旺"}, {"e_mail", "E_mail"}, {"bz", "备注"}};
    for (const auto &c : cols)
        DBGridEh2->addColumn(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), 80);
    // the list's contact layout, in the list and the picker alike
    browser->addDetailGrid(DBGridEh2, QStringLiteral("sp_wldw_frmlxr"), QStringLiteral("联系人"));
    browser->belowGrid()->setMaximumHeight(145);
    // a reload or a change of the partner rows reads the contacts again
    browser->ADOQuery1.afterOpen = [this](qv::Dataset &) {
        // Forgetting the remembered code forces a read even when the same partner is current
        // again, because its contacts may have changed while its code did not.
        str_lxr.clear();
        wldw_show();
    };
    // Scrolling keeps the remembered code, so an event that stays on the same partner costs no
    // query.
    browser->ADOQuery1.afterScroll = [this](qv::Dataset &) { wldw_show(); };
    browser->ADOQuery1.afterPost = [this](qv::Dataset &) {
        // An edited partner normally keeps its code, so without this the comparison in wldw_show
        // would skip the read and leave the old contacts on screen.
        str_lxr.clear();
        wldw_show();
    };
}

// Brings the contact grid in line with the current partner. str_lxr remembers whose contacts are
// loaded, which lets the method be called from several hooks without repeating the query. A failed
// read is swallowed, as it may happen during any row change.
void PartnerContacts::wldw_show()
{
    try {
        qv::Dataset &rows = m_browser->ADOQuery1;
        // The code is empty when the dataset is closed, when there is no current row, or when the
        // row itself has no number; the three cases are treated alike.
        const QString code = rows.isOpen() && rows.currentRow() >= 0 ? rows.str(QStringLiteral("wldwbh")) : QString();
        if (code.isEmpty()) {
            // An open, empty contact dataset is already the wanted result, so repeated calls
            // without a partner don't go to the database.
            if (ADOQuery3.isOpen() && ADOQuery3.isEmpty())
                return;
            // "where false" returns no rows but still delivers the table's columns, so the grid
            // stays attached to an open dataset that is merely empty.
            ADOQuery3.open(qv::conn(), QStringLiteral("select * from sp_wldw_lxrb where false"));
            str_lxr.clear();
            return;
        }
        if (ADOQuery3.isOpen() && str_lxr == code)
            return;
        ++reads;
        ADOQuery3.open(qv::conn(), QStringLiteral("select * from sp_wldw_lxrb where wldwbh = :b order by xm"), {{"b", code}});
        // Set only after the open has succeeded. If reading partner B fails while A is remembered,
        // str_lxr still says A, and the next call for B tries again instead of taking the contacts
        // as loaded.
        str_lxr = code;
    } catch (const std::exception &) {
        // the contacts panel stays as it was
    }
}

Tsp_wldw_frm::Tsp_wldw_frm() : RegisterListWindow(qv::partnerBrowserConfig())
{
    // The hooks set by PartnerContacts react only to later events, so one explicit call fills the
    // panel for whatever row is current by now.
    contacts = new PartnerContacts(m_browser);
    contacts->wldw_show();

    // The partner list prints two templates: the partners, and the partners
    // with their contacts. The frame's print items become the first set.
    qv::RegisterBrowser &b = *m_browser;
    // The order matters: N60 gives up its name first, then N61 takes it over. That leaves N59, N61
    // and N611 free for the contact items created below, and no two actions share an object name.
    // The C++ members keep their old names, so b.N60 is still the partner print item although it
    // is now called "N58".
    b.N60->setObjectName(QStringLiteral("N58"));
    b.N61->setObjectName(QStringLiteral("N60"));
    b.N611->setObjectName(QStringLiteral("N601"));
    // Creates a menu item in front of the given action; with a null action insertAction appends it
    // at the end. The visibility is passed in so that each contact item can copy that of its
    // partner counterpart at this moment.
    auto item = [&b](const char *name, const QString &text, QAction *before, bool visible) {
        auto *a = new QAction(text, b.PopupMenu1);
        a->setObjectName(QString::fromUtf8(name));
        a->setVisible(visible);
        b.PopupMenu1->insertAction(before, a);
        return a;
    };
    // The position is taken from the list before anything is inserted. If the print item stands at
    // index 3, afterPrint is 4 and N59 goes in front of the action now at 4, directly below the
    // print item. If the print item is the last one, value(4) yields null and N59 is appended.
    const QList<QAction *> items = b.PopupMenu1->actions();
    const int afterPrint = int(items.indexOf(b.N60)) + 1;
    N59 = item("N59", QStringLiteral("往来单位-联系人打印"), items.value(afterPrint), b.N60->isVisible());
    N61 = item("N61", QStringLiteral("往来单位-联系人设计"), nullptr, b.N61->isVisible());
    N611 = item("N611", QStringLiteral("往来单位-联系人设计(恢复初始报表)"), nullptr, b.N611->isVisible());
    connect(N59, &QAction::triggered, this, &Tsp_wldw_frm::N59Click);
    connect(N61, &QAction::triggered, this, &Tsp_wldw_frm::N61Click);
    connect(N611, &QAction::triggered, this, &Tsp_wldw_frm::N611Click);

    // 网格列 offers both grids
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    N7 = PopupMenu3->addAction(QStringLiteral("往来单位信息"));
    N7->setObjectName(QStringLiteral("N7"));
    N9 = PopupMenu3->addAction(QStringLiteral("联系人"));
    N9->setObjectName(QStringLiteral("N9"));
    connect(N7, &QAction::triggered, this, &Tsp_wldw_frm::N7Click);
    connect(N9, &QAction::triggered, this, &Tsp_wldw_frm::N9Click);
    // Removes the button's connections to the browser, which would otherwise react to the same
    // click as the menu. The browser's own column handler is still reached, through N7Click.
    disconnect(b.SpeedButton_wgl, nullptr, &b, nullptr);
    connect(b.SpeedButton_wgl, &QToolButton::clicked, this, [this] {
        // The menu opens at the button's lower left corner: x 0 and y equal to the height,
        // converted to screen coordinates for popup.
        QToolButton *button = m_browser->SpeedButton_wgl;
        PopupMenu3->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
}

// Starts from the partner print job and replaces its key and header, so the remaining parts of the
// job stay those of the partner list. The key is the same text as the contact grid's layout name.
qv::ReportJob Tsp_wldw_frm::contactPrintJob()
{
    qv::ReportJob job = m_browser->printJob();
    job.key = QStringLiteral("sp_wldw_frmlxr");
    if (!m_allContacts)
        m_allContacts = new qv::Dataset(this);
    // The panel's dataset holds the contacts of the current partner only, so the report reads all
    // of them into a dataset of its own. Sorting by wldwbh first keeps each partner's contacts
    // together. The dataset is a child of the window and is reused, so it still exists when the
    // report host works on the job, and each print reads fresh rows.
    m_allContacts->open(qv::conn(), QStringLiteral("select * from sp_wldw_lxrb order by wldwbh, xm"));
    // The columns come from the visible contact grid, the rows from the complete dataset.
    job.header = qv::gridReportBinding(contacts->DBGridEh2, *m_allContacts);
    return job;
}

// Carries the common part of print, design and restore; the caller picks the host's method through
// the member pointer. Without a report host nothing happens, and no query is run. Only a DbError
// raised while building the job is turned into a message here; the host's own step runs outside
// the try.
void Tsp_wldw_frm::withContactJob(void (qv::ReportHost::*how)(const qv::ReportJob &))
{
    qv::ReportHost *h = qv::reportHostFor(this);
    if (!h)
        return;
    qv::ReportJob job;
    try {
        job = contactPrintJob();
    } catch (const qv::DbError &e) {
        qv::ensureConnected();
        qv::showInfo(qv::failureText(e, qv::kReportError), this);
        return;
    }
    (h->*how)(job);
}

void Tsp_wldw_frm::N59Click() { withContactJob(&qv::ReportHost::print); }

void Tsp_wldw_frm::N61Click() { withContactJob(&qv::ReportHost::design); }

void Tsp_wldw_frm::N611Click() { withContactJob(&qv::ReportHost::restoreInitial); }

void Tsp_wldw_frm::N7Click()
{
    // the currency and staff columns follow the settings again
    m_browser->SpeedButton_wglClick();
}

void Tsp_wldw_frm::N9Click()
{
    // The name must stay the one PartnerContacts passes to addDetailGrid, because both calls refer
    // to the same contact layout.
    show_grid_columns(contacts->DBGridEh2, QStringLiteral("sp_wldw_frmlxr"), m_browser->config().caption);
}

Tsp_wldwselect_frm::Tsp_wldwselect_frm(QWidget *parent) : RegisterPicker(qv::partnerBrowserConfig(), parent)
{
    // The picker gets its own panel and its own contact dataset, so moving through its rows does
    // not disturb the list window.
    contacts = new PartnerContacts(m_browser);
    contacts->wldw_show();
}

// Copies the chosen row into a Twldw, and the caller has to take exactly that type out of the
// std::any. The values are copies, so the choice stays valid when the picker moves on or reloads.
// The two number fields hsl and zk travel as text like the rest.
std::any Tsp_wldwselect_frm::takeChoice(const qv::Dataset &ds)
{
    Twldw pick;
    auto s = [&ds](const char *f) { return ds.str(QString::fromUtf8(f)); };
    auto n = [&ds](const char *f) {
        const QVariant v = ds.value(QString::fromUtf8(f));
        return v.isNull() ? QString() : qv::Field::plainNumber(v.toDouble());
    };
    pick.wldwbh = s("wldwbh");
    pick.wldwmc = s("wldwmc");
    pick.dz = s("dz");
    pick.dh = s("dh");
    pick.cz = s("cz");
    pick.shouji = s("shouji");
    pick.wangwang = s("wangwang");
    pick.E_mail = s("e_mail");
    pick.hsl = n("hsl");
    pick.jzfs = s("jzfs");
    pick.bbmc = s("bbmc");
    pick.zrbh = s("zrbh");
    pick.zrxm = s("zrxm");
    pick.kfybh = s("kfybh");
    pick.kfyxm = s("kfyxm");
    pick.gdybh = s("gdybh");
    pick.gdyxm = s("gdyxm");
    pick.ywybh = s("ywybh");
    pick.ywyxm = s("ywyxm");
    pick.bmbh = s("bmbh");
    pick.bmmc = s("bmmc");
    pick.yb = s("yb");
    pick.hykh = s("hykh");
    pick.hydj = s("hydj");
    pick.zk = n("zk");
    pick.czkh = s("czkh");
    pick.xsch_y = s("xsch_y");
    return pick;
}

// --- query dialog ------------------------------------------------------------------------

Tsp_wldwfind_frm::Tsp_wldwfind_frm(QWidget *parent) : RegisterQueryDialog(QStringLiteral("sp_wldwb"), parent)
{
    setWindowTitle(QStringLiteral("查询往来单位信息"));
    queryFailure = qv::OnFailure::errorDisplay();
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4); // the ranges' "到" and units still fit a 1366-pixel screen
    // caption and boxes of each cell, laid out by the frame (below)
    QList<std::pair<QLabel *, QLayout *>> cells;
    // Creates a caption with one or two boxes and records them as a cell. Only the boxes enter the
    // grid here, at a provisional row; placeCells positions caption and boxes together later. A
    // second widget that is a tool button gets stretch 0, so the edit box beside it takes the
    // spare width.
    auto place = [&](const QString &label, QWidget *a, QWidget *b = nullptr) {
        auto *caption = new QLabel(label, this);
        auto *h = new QHBoxLayout;
        h->addWidget(a, 1);
        if (b)
            h->addWidget(b, b->inherits("QToolButton") ? 0 : 1);
        grid->addLayout(h, int(cells.size()), 1);
        cells << std::pair<QLabel *, QLayout *>{caption, h};
        return caption;
    };
    // a range: its two boxes with "到" between them and the unit, if any, after them
    auto range = [&](const QString &label, QWidget *from, QWidget *to, const QString &unit = QString(),
                     QWidget *lead = nullptr) {
        auto *caption = new QLabel(label, this);
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        if (lead)
            h->addWidget(lead);
        h->addWidget(from, 1);
        h->addWidget(new QLabel(QStringLiteral("到"), this));
        h->addWidget(to, 1);
        if (!unit.isEmpty())
            h->addWidget(new QLabel(unit, this));
        grid->addLayout(h, int(cells.size()), 1);
        cells << std::pair<QLabel *, QLayout *>{caption, h};
        return caption;
    };
    // The boxes made with readOnly show a name chosen in a picker; the matching code is kept in a
    // member and is what the query uses.
    auto edit = [this](const char *name, bool readOnly = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        if (readOnly)
            qv::aquaBox(e);
        return e;
    };
    // Adding items to an empty combo box makes the first one current, so the text is cleared to
    // let the box start blank. Being editable, it also takes a value that is not in the list.
    auto combo = [this](const char *name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(name));
        c->setEditable(true);
        c->addItems(items);
        c->setCurrentText(QString());
        return c;
    };
    // A failed read costs only the suggestions: the box is still created and a value can be typed,
    // so the dialog opens even when one of these tables can't be read.
    auto fromSql = [this, &combo](const char *name, const QString &sql) {
        QStringList items;
        try {
            QSqlQuery q = qv::exec(qv::conn(), sql);
            while (q.next())
                items << q.value(0).toString();
        } catch (const std::exception &) {
            // the list stays empty
        }
        return combo(name, items);
    };
    auto date = [this](const char *name) { return new qv::CheckedDateEdit(QString::fromUtf8(name), this); };
    auto pick = [this](const char *name) {
        QToolButton *b = qv::toolButton(this, QString::fromUtf8(name), QStringLiteral("▼"));
        b->setToolTip(QStringLiteral("选择"));
        return b;
    };
    // The empty first entry lets the user take a Y or N back from the list.
    const QStringList yn{QString(), QStringLiteral("Y"), QStringLiteral("N")};
    Edit50 = edit("Edit50");
    Edit51 = edit("Edit51");
    Edit3 = edit("Edit3", true);
    Edit52 = edit("Edit52");
    Edit53 = edit("Edit53");
    Edit54 = edit("Edit54");
    Edit55 = edit("Edit55");
    ComboBox51 = combo("ComboBox51", {QStringLiteral("私营企业"), QStringLiteral("国营企业"), QStringLiteral("合资企业"), QStringLiteral("外资企业")});
    ComboBox50 = combo("ComboBox50", {QStringLiteral("小型企业"), QStringLiteral("中型企业"), QStringLiteral("大型企业")});
    Edit56 = edit("Edit56");
    Edit57 = edit("Edit57");
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit60 = edit("Edit60", true);
    Edit61 = edit("Edit61", true);
    ComboBox53 = fromSql("ComboBox53", QStringLiteral("select wldwly from sp_wldwlyb order by wldwly"));
    ComboBox55 = combo("ComboBox55", {QStringLiteral("未成交"), QStringLiteral("成交"), QStringLiteral("终止")});
    ComboBox52 = fromSql("ComboBox52", QStringLiteral("select jzfs from sp_jzfsb order by jzfs"));
    ComboBox87 = fromSql("ComboBox87", QStringLiteral("select bbmc from sp_bbyhlb order by bbmc"));
    Edit7 = edit("Edit7");
    Edit8 = edit("Edit8");
    Edit80 = edit("Edit80");
    Edit81 = edit("Edit81");
    ComboBox56 = combo("ComboBox56", yn);
    ComboBox1 = combo("ComboBox1", yn);
    ComboBox2 = combo("ComboBox2", yn);
    ComboBox3 = combo("ComboBox3", yn);
    ComboBox4 = combo("ComboBox4", yn);
    Edit88 = edit("Edit88");
    Edit89 = edit("Edit89");
    Edit90 = edit("Edit90");
    Edit66 = edit("Edit66");
    Edit67 = edit("Edit67");
    Edit25 = edit("Edit25", true);
    Edit94 = edit("Edit94");
    ComboBox94 = fromSql("ComboBox94", QStringLiteral("select hydj from sp_hydjb order by hydj"));
    Edit95 = edit("Edit95");
    Edit96 = edit("Edit96");
    Edit40 = edit("Edit40");
    Edit41 = edit("Edit41");
    Edit42 = edit("Edit42");
    Edit43 = edit("Edit43");
    DateTimePicker17 = date("DateTimePicker17");
    DateTimePicker18 = date("DateTimePicker18");
    DateTimePicker19 = date("DateTimePicker19");
    DateTimePicker20 = date("DateTimePicker20");
    DateTimePicker7 = date("DateTimePicker7");
    DateTimePicker8 = date("DateTimePicker8");
    DateTimePicker9 = date("DateTimePicker9");
    DateTimePicker10 = date("DateTimePicker10");
    DateTimePicker11 = date("DateTimePicker11");
    DateTimePicker12 = date("DateTimePicker12");
    DateTimePicker13 = date("DateTimePicker13");
    DateTimePicker14 = date("DateTimePicker14");
    CheckBox1 = new QCheckBox(QStringLiteral("生日"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DateTimePicker1 = date("DateTimePicker1");
    DateTimePicker2 = date("DateTimePicker2");
    // The birthday range has a single switch, CheckBox1, for both ends. The check box inside each
    // of these two date boxes is therefore hidden, and the boxes stay disabled until CheckBox1 is
    // ticked.
    for (qv::CheckedDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->findChild<QCheckBox *>()->hide();
        d->setEnabled(false);
    }
    QToolButton *SpeedButton15 = pick("SpeedButton15");
    QToolButton *SpeedButton4 = pick("SpeedButton4");
    QToolButton *SpeedButton3 = pick("SpeedButton3");
    QToolButton *SpeedButton17 = pick("SpeedButton17");
    QToolButton *SpeedButton14 = pick("SpeedButton14");
    QToolButton *SpeedButton5 = pick("SpeedButton5");
    QToolButton *SpeedButton6 = pick("SpeedButton6");

    // The order of these calls is the order of the cells on screen. A caption ending in % marks a
    // box that matches anywhere in the text; the other boxes compare exactly, by range or by the
    // beginning of a code.
    place(QStringLiteral("往来单位编号%"), Edit50);
    place(QStringLiteral("往来单位名称%"), Edit51);
    place(QStringLiteral("分类名称"), Edit3, SpeedButton15);
    place(QStringLiteral("地址%"), Edit52);
    place(QStringLiteral("座机%"), Edit53);
    place(QStringLiteral("传真%"), Edit54);
    place(QStringLiteral("邮编%"), Edit55);
    place(QStringLiteral("企业性质"), ComboBox51);
    place(QStringLiteral("企业规模"), ComboBox50);
    range(QStringLiteral("大概人数"), Edit56, Edit57, QStringLiteral("人"));
    range(QStringLiteral("注册资金"), Edit1, Edit2, QStringLiteral("万"));
    place(QStringLiteral("所在地区"), Edit60, SpeedButton4);
    place(QStringLiteral("所属行业"), Edit61, SpeedButton3);
    place(QStringLiteral("往来单位来源"), ComboBox53);
    place(QStringLiteral("交易状态"), ComboBox55);
    place(QStringLiteral("结帐方式"), ComboBox52);
    QLabel *Label87 = place(QStringLiteral("交易币别"), ComboBox87);
    range(QStringLiteral("税率(%)"), Edit7, Edit8);
    place(QStringLiteral("经营产品%"), Edit80);
    place(QStringLiteral("备注%"), Edit81);
    place(QStringLiteral("停用"), ComboBox56);
    place(QStringLiteral("出货单不打印单价与金额"), ComboBox1);
    place(QStringLiteral("销售出货从客户余额扣除"), ComboBox2);
    place(QStringLiteral("销售出货允许透支交易"), ComboBox3);
    place(QStringLiteral("POS销售允许透支交易"), ComboBox4);
    place(QStringLiteral("手机%"), Edit88);
    place(QStringLiteral("旺旺%"), Edit89);
    place(QStringLiteral("E_mail%"), Edit90);
    QLabel *Label40 = place(QStringLiteral("业务员编号"), Edit66, SpeedButton14);
    QLabel *Label41 = place(QStringLiteral("业务员姓名%"), Edit67);
    QLabel *Label49 = place(QStringLiteral("所属部门"), Edit25, SpeedButton17);
    place(QStringLiteral("会员卡号%"), Edit94);
    place(QStringLiteral("会员等级"), ComboBox94);
    range(QStringLiteral("折扣(0到1)"), Edit95, Edit96);
    place(QStringLiteral("创建人编号"), Edit40, SpeedButton5);
    place(QStringLiteral("创建人姓名%"), Edit41);
    place(QStringLiteral("修改人编号"), Edit42, SpeedButton6);
    place(QStringLiteral("修改人姓名%"), Edit43);
    range(QStringLiteral("创建日期"), DateTimePicker17, DateTimePicker18);
    range(QStringLiteral("修改日期"), DateTimePicker19, DateTimePicker20);
    range(QStringLiteral("注册日期"), DateTimePicker7, DateTimePicker8);
    range(QStringLiteral("开发日期"), DateTimePicker9, DateTimePicker10);
    range(QStringLiteral("成交日期"), DateTimePicker11, DateTimePicker12);
    range(QStringLiteral("终止日期"), DateTimePicker13, DateTimePicker14);
    // The caption is empty because the leading check box already carries the text 生日.
    range(QString(), DateTimePicker1, DateTimePicker2, QString(), CheckBox1);

    Label87->setObjectName(QStringLiteral("Label87"));
    Label40->setObjectName(QStringLiteral("Label40"));
    Label41->setObjectName(QStringLiteral("Label41"));
    Label49->setObjectName(QStringLiteral("Label49"));
    // Hiding is more than cosmetic: buildConditions asks isHidden and leaves the currency out when
    // its box is hidden.
    if (cur_sz.bbmc != 1)
        for (QWidget *w : std::initializer_list<QWidget *>{Label87, ComboBox87})
            w->hide();
    // Salesman and department go together under one setting. Captions and buttons have to be
    // hidden along with the boxes, or they would stay behind without a field.
    if (cur_sz.xsyj != 1)
        for (QWidget *w : std::initializer_list<QWidget *>{Label40, Edit66, Label41, Edit67, SpeedButton14, Label49,
                                                           Edit25, SpeedButton17})
            w->hide();

    // three cells a row on a 1366-pixel screen, fewer on a narrower one
    const auto placeCells = [grid, cells](int perRow) {
        // All cells are taken out before any is put back, so old and new positions can't overlap.
        // removeItem does not delete the box layout, which allows the same object to be added
        // again. Grid and cells are captured by value because the function is kept by setRowPlacer
        // and must work after the constructor's locals are gone.
        for (const auto &[caption, boxes] : cells) {
            grid->removeWidget(caption);
            grid->removeItem(boxes);
        }
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // Each cell needs two columns, one for the caption and one for the boxes. With three
            // cells a row, cell 4 gets row 4 / 3 = 1 and column (4 % 3) * 2 = 2, so its boxes go
            // to column 3.
            const int row = int(i / perRow), col = int(i % perRow) * 2;
            grid->addWidget(cells.at(i).first, row, col);
            grid->addItem(cells.at(i).second, row, col + 1);
        }
    };
    placeCells(3);
    setRowPlacer(3, placeCells);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addLayout(grid);
    lay->addWidget(buttonBar());
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DateTimePicker1->setEnabled(on);
        DateTimePicker2->setEnabled(on);
    });
    // The class, region, trade and department buttons work alike: the code goes into a member and
    // the name into the read-only box. If nothing is picked both keep their values, so code and
    // name always change as a pair.
    connect(SpeedButton15, &QToolButton::clicked, this, [this] {
        if (const auto picked = qv::pick(sp_wldwflselect_frm, pickers())) {
            flbh = picked->flbh;
            Edit3->setText(picked->flmc);
        }
    });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] {
        if (const auto picked = qv::pick(sp_dqselect_frm, pickers())) {
            dqbh = picked->dqbh;
            Edit60->setText(picked->dqmc);
        }
    });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        if (const auto picked = qv::pick(sp_hyselect_frm, pickers())) {
            hybh = picked->hybh;
            Edit61->setText(picked->hymc);
        }
    });
    connect(SpeedButton17, &QToolButton::clicked, this, [this] {
        if (const auto picked = qv::pick(sp_bmselect_frm, pickers())) {
            bmbh = picked->bmbh;
            Edit25->setText(picked->bmmc);
        }
    });
    // These three buttons differ only in the box they fill. The staff number itself goes into the
    // box, which is editable, so no separate member is needed and a number can also be typed.
    for (auto [button, box] : {std::pair{SpeedButton14, Edit66}, std::pair{SpeedButton5, Edit40}, std::pair{SpeedButton6, Edit42}})
        connect(button, &QToolButton::clicked, this, [this, box] {
            if (const auto picked = qv::pick(sp_ryselect_frm, pickers()))
                box->setText(picked->rybh);
        });
    watchInputs();
}

// Puts the picked codes and the date boxes into their starting state. The dates are preset to the
// current month but left unticked, so they offer a convenient range without limiting the query.
void Tsp_wldwfind_frm::firstShow()
{
    flbh.clear();
    dqbh.clear();
    hybh.clear();
    bmbh.clear();
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // Going to the first of the next month and one day back gives the last day whatever the
    // month's length: in a leap year's February, 1 February becomes 1 March and then 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    for (qv::CheckedDateEdit *d : {DateTimePicker17, DateTimePicker19, DateTimePicker7, DateTimePicker9, DateTimePicker11,
                                   DateTimePicker13, DateTimePicker1}) {
        d->setDate(first);
        d->setChecked(false);
    }
    for (qv::CheckedDateEdit *d : {DateTimePicker18, DateTimePicker20, DateTimePicker8, DateTimePicker10, DateTimePicker12,
                                   DateTimePicker14, DateTimePicker2}) {
        d->setDate(last);
        d->setChecked(false);
    }
}

// Translates the boxes into conditions. The number boxes are checked before the first condition is
// added, so on bad input the method returns false with the SqlWhere still as it was passed in, the
// message shown and the focus in the box at fault.
bool Tsp_wldwfind_frm::buildConditions(qv::SqlWhere &where)
{
    // number boxes: checked first, in order; the values become bound bounds
    struct Range {
        QLineEdit *from, *to;
        QString column, what;
        // A negative max means that there is no upper limit; only the discount has one.
        double max;
        // Filled by the check loop. A bound whose box is empty stays a null QVariant.
        QVariant lo, hi;
    };
    Range ranges[] = {{Edit56, Edit57, QStringLiteral("dgrs"), QStringLiteral("大概人数"), -1, {}, {}},
                      {Edit1, Edit2, QStringLiteral("zczj"), QStringLiteral("注册资金"), -1, {}, {}},
                      {Edit7, Edit8, QStringLiteral("hsl"), QStringLiteral("税率(%)"), -1, {}, {}},
                      {Edit95, Edit96, QStringLiteral("zk"), QStringLiteral("折扣(0到1)"), 1, {}, {}}};
    // Checks each pair's lower box, then its upper one, and stops at the first error, so the user
    // sees one message at a time. For the discount 0.85 passes, 1.2 is refused as above 1 and -1
    // as below zero. The text for the upper limit names 1 literally, so a different max would need
    // its own wording.
    for (Range &r : ranges) {
        for (QLineEdit *box : {r.from, r.to}) {
            if (box->text().isEmpty())
                continue;
            bool ok = false;
            const double v = qv::parseNumber(box->text(), &ok);
            QString message;
            if (!ok)
                message = QStringLiteral("您输入的不是小数类型的") + r.what + QLatin1Char('!');
            else if (v < 0)
                message = r.what + QStringLiteral("不能小于零!");
            else if (r.max >= 0 && v > r.max)
                message = r.what + QStringLiteral("不能大于1!");
            if (!message.isEmpty()) {
                qv::showInfo(message, this);
                box->setFocus();
                return false;
            }
            (box == r.from ? r.lo : r.hi) = qv::decimalText(v);
        }
    }
    // The names rely on the order of the table above; moving an entry there means changing the
    // index here.
    const Range &dgrs = ranges[0], &zczj = ranges[1], &hsl = ranges[2], &zk = ranges[3];
    where.contains(QStringLiteral("wldwbh"), Edit50->text());
    where.contains(QStringLiteral("wldwmc"), Edit51->text());
    // The box decides whether there is a condition, the member supplies its value. Matching the
    // beginning of the code includes codes that extend it: a picked "01" also finds partners filed
    // under "0102".
    if (!Edit3->text().isEmpty())
        where.startsWith(QStringLiteral("flbh"), flbh);
    where.contains(QStringLiteral("dz"), Edit52->text());
    where.contains(QStringLiteral("dh"), Edit53->text());
    where.contains(QStringLiteral("cz"), Edit54->text());
    where.contains(QStringLiteral("yb"), Edit55->text());
    where.equals(QStringLiteral("qyxz"), ComboBox51->currentText());
    where.equals(QStringLiteral("qygm"), ComboBox50->currentText());
    where.range(QStringLiteral("dgrs"), dgrs.lo, dgrs.hi);
    where.range(QStringLiteral("zczj"), zczj.lo, zczj.hi);
    if (!Edit60->text().isEmpty())
        where.startsWith(QStringLiteral("dqbh"), dqbh);
    if (!Edit61->text().isEmpty())
        where.startsWith(QStringLiteral("hybh"), hybh);
    where.equals(QStringLiteral("wldwly"), ComboBox53->currentText());
    where.equals(QStringLiteral("jyzt"), ComboBox55->currentText());
    where.equals(QStringLiteral("jzfs"), ComboBox52->currentText());
    // isHidden reports only an explicit hide, whereas isVisible would also be false while the
    // dialog as a whole is not on screen.
    if (!ComboBox87->isHidden())
        where.equals(QStringLiteral("bbmc"), ComboBox87->currentText());
    where.range(QStringLiteral("hsl"), hsl.lo, hsl.hi);
    where.contains(QStringLiteral("jycp"), Edit80->text());
    where.contains(QStringLiteral("bz"), Edit81->text());
    where.equals(QStringLiteral("ty"), ComboBox56->currentText());
    where.equals(QStringLiteral("bdr"), ComboBox1->currentText());
    where.equals(QStringLiteral("czkh"), ComboBox2->currentText());
    where.equals(QStringLiteral("xsch_y"), ComboBox3->currentText());
    where.equals(QStringLiteral("pos_y"), ComboBox4->currentText());
    where.contains(QStringLiteral("shouji"), Edit88->text());
    where.contains(QStringLiteral("wangwang"), Edit89->text());
    where.contains(QStringLiteral("e_mail"), Edit90->text());
    // a partner matches when any of its four salesmen matches
    const QString code = Edit66->isHidden() ? QString() : Edit66->text();
    const QString name = Edit67->isHidden() ? QString() : Edit67->text();
    // A hidden box was read as empty above, so with staff performance off the whole salesman
    // condition is left out.
    if (!code.isEmpty() || !name.isEmpty()) {
        // a contains-match: a typed % or _ keeps its LIKE meaning, as in the other boxes
        const QString pattern = QLatin1Char('%') + name + QLatin1Char('%');
        QStringList any;
        const char *pairs[4][2] = {{"zrbh", "zrxm"}, {"kfybh", "kfyxm"}, {"gdybh", "gdyxm"}, {"ywybh", "ywyxm"}};
        // Number and name must match in the same salesman slot, while any of the four slots will
        // do. With number "007" and name "Li" the first group is "(zrbh = :%1 and zrxm like :%2)",
        // and the other three follow with "or" between them.
        for (const auto &p : pairs) {
            QStringList both;
            if (!code.isEmpty())
                both << QString::fromUtf8(p[0]) + QStringLiteral(" = :%1");
            // The placeholder numbers are positions in the values list. A name without a number is
            // the first value and therefore uses :%1; only when both are given does it become :%2.
            if (!name.isEmpty())
                both << QString::fromUtf8(p[1]) + (code.isEmpty() ? QStringLiteral(" like :%1") : QStringLiteral(" like :%2"));
            any << QLatin1Char('(') + both.join(QStringLiteral(" and ")) + QLatin1Char(')');
        }
        // The order must be number, then name, to agree with the placeholders. Each value is
        // listed once although four groups refer to it.
        QVariantList values;
        if (!code.isEmpty())
            values << code;
        if (!name.isEmpty())
            values << pattern;
        where.raw(QLatin1Char('(') + any.join(QStringLiteral(" or ")) + QLatin1Char(')'), values);
    }
    // A hidden department box is skipped, and so is an empty one; otherwise the picked code is
    // used, which also covers departments whose codes begin with it.
    if (!Edit25->isHidden() && !Edit25->text().isEmpty())
        where.startsWith(QStringLiteral("bmbh"), bmbh);
    where.contains(QStringLiteral("hykh"), Edit94->text());
    where.equals(QStringLiteral("hydj"), ComboBox94->currentText());
    where.range(QStringLiteral("zk"), zk.lo, zk.hi);
    where.equals(QStringLiteral("cj_rbh"), Edit40->text());
    where.contains(QStringLiteral("cj_rxm"), Edit41->text());
    where.equals(QStringLiteral("xg_rbh"), Edit42->text());
    where.contains(QStringLiteral("xg_rxm"), Edit43->text());
    // This table and dateColumns run in parallel: entry i of one belongs to entry i of the other,
    // and the loop below counts to 6. A new date range has to be added in all three places.
    const std::pair<qv::CheckedDateEdit *, qv::CheckedDateEdit *> dates[] = {
        {DateTimePicker17, DateTimePicker18}, {DateTimePicker19, DateTimePicker20}, {DateTimePicker7, DateTimePicker8},
        {DateTimePicker9, DateTimePicker10},  {DateTimePicker11, DateTimePicker12}, {DateTimePicker13, DateTimePicker14}};
    const char *dateColumns[] = {"cj_rq", "xg_rq", "zcrq", "kfrq", "cjrq", "zzrq"};
    for (int i = 0; i < 6; ++i) {
        // The ends are independent. Ticking only the first leaves the period open towards later
        // days, ticking only the second leaves it open towards earlier ones.
        if (dates[i].first->isChecked())
            where.fromDay(QString::fromUtf8(dateColumns[i]), dates[i].first->date());
        if (dates[i].second->isChecked())
            where.throughDay(QString::fromUtf8(dateColumns[i]), dates[i].second->date());
    }
    // Birthdays are not in the date table because one check box governs both ends; they are
    // therefore passed together as a window.
    if (CheckBox1->isChecked())
        where.dayOfYearWindow(QStringLiteral("csrq"), DateTimePicker1->date(), DateTimePicker2->date());
    return true;
}
