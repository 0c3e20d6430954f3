// Where a failing statement ends up, place by place: the application's error
// display ("发生如下异常：", a line break and the database's own text), the
// window's own words in 信息框, or nothing at all. Each place's statement is
// made to fail by moving its table out of the way after the window was made.
#include "shell_fixture.h"
#include "support/admin_fixture.h"

#include "documents/doc_family.h"
#include "documents/doc_lines.h"
#include "documents/doc_source_picker.h"
#include "documents/doc_window_answers.h"
#include "platform/dataset/dataset.h"
#include "finance/sp_yfcyfgl.h"
#include "finance/voucher_pickers.h"
#include "goods/link_register.h"
#include "goods/link_register_edit.h"
#include "goods/sp_spadd.h"
#include "goods/sp_txm.h"
#include "login/sp_gsxxfind.h"
#include "login/sp_gsxx.h"
#include "purchase/sp_cgjhglsz.h"
#include "reports/report_pages.h"
#include "documents/doc_settings_dialog.h"
#include "sales/return_families.h"
#include "sales/sp_xsthgl.h"
#include "shell/cur_sz.h"
#include "login/sp_qxsz.h"
#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "partners/sp_wldwadd.h"
#include "pos/member_queries.h"
#include "pos/sp_posgl.h"
#include "pos/sp_posjb.h"
#include "pos/member_entry.h"
#include "pos/sp_possz.h"
#include "pos/sp_posxs_sk.h"
#include "pos/pos_sale_host_fixture.h"
#include "purchase/sp_cgjhgl.h"
#include "purchase/sp_cgthgl.h"
#include "purchase/sp_cgjhgladd.h"
#include "registers/sp_bm.h"
#include "registers/sp_ck.h"
#include "registers/tree_register.h"
#include "registers/sp_hydj.h"
#include "reports/report_registry.h"
#include "reports/report_window.h"
#include "sales/sales_families.h"
#include "sales/shipment_families.h"
#include "sales/shipment_kinds.h"
#include "stock/sp_ckandspflselect.h"
#include "stock/sp_pdkqygb.h"
#include "stock/sp_kctzgl.h"
#include "stock/sp_spdbgl.h"
#include "stock/sp_sprkgl.h"
#include "stock/stocktake_scanner.h"

#include "platform/db/db.h"
#include "platform/ui/message_recorder.h"
#include "shell/handler_guard.h"
#include "shell/login_context.h"
#include "shell/handler_guard.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_report_services.h"
#include "shell/sp_xslsz.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>
#include <vector>

void qv_register_sales_windows();

namespace {

using qv::Message;
using qv::TreeRegisterBody;

class ErrorDisplayTest : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        m_pos = std::make_unique<LocalPosDatabase>(m_home);
        cur_sz.je = QStringLiteral("0.00");
        qv::execScript(db(), QStringLiteral(
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R1', '张三', 'N');"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S01', '供应商甲', 'N'), ('S02', '供应商乙', 'N');"
            "insert into sp_wldw_lxrb (wldwbh, xm) values ('S01', '王五');"
            "insert into sp_ckb (ckbh, ckmc, sfpd) values ('01', '主仓', 'N');"
            "insert into sp_spb (spbh, spmc, spdwmc, spflbh, spflmc, spty) values ('G1', '笔', '个', '00000001', '文具', 'N');"
            "insert into sp_sp_sptxmb (spbh, sptxm, czyxm) values ('G1', '770099', '李四');"
            "insert into sp_sp_gysb (gysbh, spbh, spdj, czyxm) values ('S01', 'G1', 1, '李四');"
            "insert into sp_xschb (djbh, sfsh, sfzf) values ('XC1', 'N', 'N');"
            "insert into sp_xsddb (djbh, wldwbh, sfsh, sfzf) values ('XD1', 'S01', 'Y', 'N');"
            "insert into sp_sprkb (djbh, sfsh, sfzf) values ('KR1', 'N', 'N');"
            "insert into sp_fkdb (djbh, lx, sfsh, sfzf, sfone) values ('YF1', '预付款', 'Y', 'N', 'N');"));
        // the print items reach their preview through the report host
        m_host = std::make_unique<qv::ReportHost>(nullptr);
        qv::setReportHost(m_host.get());
    }
    void TearDown() override
    {
        qv::setReportHost(nullptr);
        m_host.reset();
        windows.clear();
        qv::goods::freeLinkPickers();
        m_pos.reset();
        AdminDbTest::TearDown();
    }

    /// What the error display shows for `sql` failing now.
    QString uncaught(const QString &sql)
    {
        try {
            qv::exec(db(), sql);
        } catch (const qv::DbError &e) {
            return qv::kUncaughtPrefix + QLatin1Char('\n') + e.message;
        }
        ADD_FAILURE() << "did not fail: " << sql.toStdString();
        return {};
    }

public:
    template <class W> W *keep(W *w)
    {
        windows.emplace_back(w);
        return w;
    }
    QSqlDatabase database() const { return db(); }

    qv::Dataset rows;
    std::vector<std::unique_ptr<QObject>> windows;

private:
    std::unique_ptr<LocalPosDatabase> m_pos;
    std::unique_ptr<qv::ReportHost> m_host;
};

QLineEdit *box(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QString::fromLatin1(name)); }

enum class Told { ErrorDisplay, Info, Nothing };

/// The error a window that a step opens fails with (a Place without a table).
const QString kWindowFailed = QStringLiteral("窗口出错");

struct Place {
    const char *where;
    /// Moved away before the step; none: the window the step opens fails
    /// (kWindowFailed) as it is shown, or the step is refused by itself.
    const char *table;
    Told told;
    /// The text in 信息框 (Told::Info); without a table, the error's own
    /// text at the error display (kWindowFailed when empty).
    const char *info;
    /// Makes the window (with its rows read) and answers the step to run.
    std::function<std::function<void()>(ErrorDisplayTest &t)> open;
};

template <class D> std::function<std::function<void()>(ErrorDisplayTest &)> queryDialog()
{
    return [](ErrorDisplayTest &t) -> std::function<void()> {
        auto *d = new D(nullptr);
        t.windows.emplace_back(d);
        d->ADOQuery_gd_temp = &t.rows;
        return [d] { d->SpeedButton1Click(); };
    };
}

/// The supplier S01's goods links, as the document windows share them.
qv::goods::LinkRegisterWindow *supplierLinks()
{
    const qv::goods::LinkRegisterConfig &c = qv::goods::LinkRegisterConfig::supplier();
    *c.shared = c.newWindow(QStringLiteral("S01"));
    return *c.shared;
}

qv::reports::ReportDecl reportDecl(const char *name)
{
    qv::reports::ReportDecl decl;
    for (const qv::reports::ReportDecl &d : qv::reports::declaredReports())
        if (d.name == QLatin1String(name))
            decl = d;
    EXPECT_EQ(decl.name, QLatin1String(name));
    return decl;
}

std::function<void()> onReport(ErrorDisplayTest &t, const char *name, bool tree)
{
    auto *w = new qv::reports::ReportWindow(reportDecl(name));
    t.windows.emplace_back(w);
    if (tree)
        return [w] { w->TreeDblClick(); };
    return [w] { w->buttonClick(QStringLiteral("SpeedButton11")); };
}

/// The report window `name` whose step is `handler`.
std::function<std::function<void()>(ErrorDisplayTest &)> onReportWindow(const char *name,
                                                                        void (qv::reports::ReportWindow::*handler)())
{
    return [name, handler](ErrorDisplayTest &t) -> std::function<void()> {
        qv::reports::ReportDecl decl;
        for (const qv::reports::ReportDecl &d : qv::reports::declaredReports())
            if (d.name == QLatin1String(name))
                decl = d;
        EXPECT_FALSE(decl.name.isEmpty()) << name;
        auto *w = t.keep(new qv::reports::ReportWindow(decl));
        return [w, handler] { (w->*handler)(); };
    };
}

template <class W> std::function<std::function<void()>(ErrorDisplayTest &)> listAll()
{
    return [](ErrorDisplayTest &t) -> std::function<void()> {
        auto *w = new W;
        t.windows.emplace_back(w);
        return [w] { w->SpeedButton1Click(); };
    };
}

/// The all-POS handover list over one open shift, and `step` on it.
std::function<void()> onShift(ErrorDisplayTest &t, void (*step)(qv::docs::DocListWindow *))
{
    qv::exec(t.database(), QStringLiteral("insert into sp_poskbb (sdbh, posjh, bcrq, bcmc) values ('001', '01', "
                                          "current_date, '早班') on conflict do nothing"));
    auto *w = t.keep(new Tsp_qbposjb_frm);
    w->SpeedButton1Click();
    EXPECT_EQ(w->headerQuery()->recordCount(), 1);
    return [w, step] { step(w); };
}

std::function<void()> picker(ErrorDisplayTest &t, const qv::docs::SourcePickerConfig &config, bool all)
{
    auto *p = new qv::docs::SourcePicker(config);
    t.windows.emplace_back(p);
    if (all)
        return [p] { p->SpeedButton1Click(); };
    return [p] { p->SpeedButton66Click(); };
}

/// The grid-columns dialog with one column row whose width is typed as 1000.
Tsp_xslsz_frm *gridColumnsWithWideRow(ErrorDisplayTest &t)
{
    auto *d = t.keep(new Tsp_xslsz_frm(nullptr));
    d->FormShow();
    d->ClientDataSet1->append();
    d->ClientDataSet1->setValue(QStringLiteral("zdbh"), QStringLiteral("spbh"));
    d->ClientDataSet1->setValue(QStringLiteral("zdmc"), QStringLiteral("商品编号"));
    d->ClientDataSet1->setValue(QStringLiteral("zdkd"), 1000);
    return d;
}

/// A new window of class W (made without arguments) whose step is `handler`.
template <class W, class H> std::function<std::function<void()>(ErrorDisplayTest &)> onNew(void (H::*handler)())
{
    return [handler](ErrorDisplayTest &t) -> std::function<void()> {
        W *w = t.keep(new W);
        return [w, handler] { (w->*handler)(); };
    };
}

/// The line source of `w` under `caption` (其它信息's menu), run as the menu runs it.
std::function<void()> lineSource(QWidget *w, const char *caption)
{
    QAction *found = nullptr;
    for (QAction *a : w->findChildren<QAction *>())
        if (a->text() == QString::fromUtf8(caption))
            found = a;
    EXPECT_NE(found, nullptr) << caption;
    return [found] {
        if (found)
            found->trigger();
    };
}

/// A new purchase receipt with 主仓 as its warehouse.
Tsp_cgjhgladd_frm *receipt(ErrorDisplayTest &t)
{
    auto *w = new Tsp_cgjhgladd_frm(QStringLiteral("add"));
    t.windows.emplace_back(w);
    w->lx = QStringLiteral("add");
    EXPECT_TRUE(w->FormShow());
    if (auto *c = w->findChild<QComboBox *>(QStringLiteral("ComboBox120")))
        c->setEditText(QStringLiteral("主仓"));
    return w;
}

/// receipt() holding one line of G1, so its save gets past the lines to the
/// header's checks.
Tsp_cgjhgladd_frm *receiptWithLine(ErrorDisplayTest &t)
{
    Tsp_cgjhgladd_frm *w = receipt(t);
    w->lines()->codeBox()->setText(QStringLiteral("G1"));
    w->lines()->SpeedButton7Click();
    EXPECT_EQ(w->lines()->lines()->recordCount(), 1);
    return w;
}

/// A new partner edit window in mode "add", as the partner list opens it.
Tsp_wldwadd_frm *partnerWindow(ErrorDisplayTest &t)
{
    auto *w = t.keep(new Tsp_wldwadd_frm);
    w->lx = QStringLiteral("add");
    w->ADOQuery_gd_temp = &t.rows;
    return w;
}

/// The department register with the department 销售部 (00000001) selected.
TreeRegisterBody *departments(ErrorDisplayTest &t)
{
    qv::exec(t.database(), QStringLiteral("insert into sp_bmb (bmbh, bmmc) values ('00000001', '销售部') on conflict do nothing"));
    auto *w = t.keep(new Tsp_bm_frm);
    EXPECT_TRUE(w->frame()->selectCode(QStringLiteral("00000001")));
    return w->frame();
}

/// The rights window with the operator 0001 current.
Tsp_qxsz_frm *rightsWindow(ErrorDisplayTest &t)
{
    qv::exec(t.database(), QStringLiteral("insert into sp_czyb (czybh, czyxm) values ('0001', '张三') on conflict do nothing"));
    auto *w = t.keep(new Tsp_qxsz_frm);
    EXPECT_TRUE(w->ClientDataSet1->locate(QStringLiteral("czybh"), {QStringLiteral("0001")}));
    return w;
}

/// The goods window on its customer-link tab, a link to S01 being typed.
Tsp_spadd_frm *goodsCustomerLink(ErrorDisplayTest &t)
{
    auto *w = t.keep(new Tsp_spadd_frm);
    w->ADOQuery_gd_temp = &t.rows;
    w->FormShow();
    w->SpeedButton20Click();
    w->Edit13->setText(QStringLiteral("S01"));
    return w;
}

/// A step that shows the settings window `d` (its rows read as it shows)
/// and then finds it closed or still open.
std::function<void()> showSettings(qv::docs::DocSettingsDialog *d, bool closes)
{
    return [d, closes] {
        d->show();
        qvtest::pump();
        EXPECT_EQ(d->isVisible(), !closes);
    };
}

/// A new goods window over the goods G1 in mode `lx`, made as its list makes it.
Tsp_spadd_frm *goodsWindow(ErrorDisplayTest &t, const QString &lx)
{
    t.rows.open(t.database(), QStringLiteral("select * from sp_spb where spbh = 'G1'"));
    auto *w = t.keep(new Tsp_spadd_frm);
    w->lx = lx;
    w->ADOQuery_gd_temp = &t.rows;
    return w;
}

/// The stock alarm window; `step` runs on it and finds it still open.
std::function<void()> onAlarms(ErrorDisplayTest &t, std::function<void(qv::reports::ReportPagesWindow *)> step)
{
    QList<qv::reports::ReportDecl> pages{reportDecl("sp_kcbj_frm"), reportDecl("sp_kcbj2_frm")};
    auto *w = t.keep(new qv::reports::ReportPagesWindow(pages));
    return [w, step] {
        step(w);
        qvtest::pump();
        EXPECT_TRUE(w->isVisible()) << "a failing tab leaves the window open";
    };
}

TEST_F(ErrorDisplayTest, EachPlaceTellsAFailureAsItsWindowDoes)
{
    using T = ErrorDisplayTest;
    const Place places[] = {
        // the registers' query dialogs
        {"staff query", "sp_ryb", Told::ErrorDisplay, "", queryDialog<Tsp_ryfind_frm>()},
        {"partner query", "sp_wldwb", Told::ErrorDisplay, "", queryDialog<Tsp_wldwfind_frm>()},
        {"member balance query", "sp_wldwb", Told::ErrorDisplay, "", queryDialog<Tsp_khyeglfind_frm>()},
        {"member recharge journal query", "sp_wldw_hyczjlb", Told::ErrorDisplay, "", queryDialog<Tsp_khczfind_frm>()},
        {"member history query", "sp_wldw_hyczyxflsb", Told::Info, "查询过程中出现错误!",
         queryDialog<Tsp_khczyxflslsbfind_frm>()},
        {"company query", "sp_gsxxb", Told::ErrorDisplay, "", queryDialog<Tsp_gsxxfind_frm>()},
        // the supplier's goods links: 全部 and the tree leave it to the error display, the search says so
        {"links 全部", "sp_sp_gysb", Told::ErrorDisplay, "",
         [](T &) -> std::function<void()> {
             auto *w = supplierLinks();
             return [w] { w->SpeedButton1Click(); };
         }},
        {"links tree", "sp_sp_gysb", Told::ErrorDisplay, "",
         [](T &) -> std::function<void()> {
             auto *w = supplierLinks();
             return [w] { w->TreeView1DblClick(); };
         }},
        {"links search", "sp_sp_gysb", Told::Info, "查询过程中出现错误!",
         [](T &) -> std::function<void()> {
             auto *w = supplierLinks();
             return [w] { w->SpeedButton20Click(); };
         }},
        {"barcode delete", "sp_sp_sptxmb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_txm_frm);
             return [w] { w->SpeedButton4Click(); };
         }},
        {"stocktake opening", "sp_ckb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_pdkqygb_frm);
             return [w] { w->SpeedButton2Click(); };
         }},
        // reports: 全部 and the trees are not caught
        {"stock alarm 全部", "sp_spb", Told::ErrorDisplay, "",
         [](T &t) { return onReport(t, "sp_kcbj_frm", false); }},
        {"stock alarm tree", "sp_spb", Told::ErrorDisplay, "", [](T &t) { return onReport(t, "sp_kcbj_frm", true); }},
        {"stock cost 全部", "sp_spb", Told::ErrorDisplay, "",
         [](T &t) { return onReport(t, "sp_spkccbfxb_frm", false); }},
        {"stock cost tree", "sp_spb", Told::ErrorDisplay, "",
         [](T &t) { return onReport(t, "sp_spkccbfxb_frm", true); }},
        // the counter's lists: 全部
        {"all-POS handovers 全部", "sp_poskbb", Told::ErrorDisplay, "", listAll<Tsp_qbposjb_frm>()},
        {"this POS's handovers 全部", "sp_poskbb", Told::Nothing, "", listAll<Tsp_posjb_frm>()},
        {"all-POS recharges 全部", "sp_pos_hyczjlb", Told::ErrorDisplay, "", listAll<Tsp_qbposhyczgl_frm>()},
        {"this POS's recharges 全部", "sp_pos_hyczjlb", Told::Nothing, "", listAll<Tsp_poshyczgl_frm>()},
        // the receipt voucher's order picker ignores 最近 and 全部; another picker says so
        {"voucher order picker 最近", "sp_xsddb", Told::Nothing, "",
         [](T &t) { return picker(t, qv::finance::salesOrderPicker(), false); }},
        {"voucher order picker 全部", "sp_xsddb", Told::Nothing, "",
         [](T &t) { return picker(t, qv::finance::salesOrderPicker(), true); }},
        {"order picker 全部", "sp_xsddb", Told::Info, "出现错误,可能是数据库连接中断引起的!",
         [](T &t) { return picker(t, qv::docs::sourcePickerOf(qv::sales::orderFamily()), true); }},
        // a document's header look-ups and the save's checks before its transaction
        {"leaving 经办人编号", "sp_ryb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receipt(t);
             box(w, "Edit1")->setText(QStringLiteral("R1"));
             return [w] { w->Edit1Exit(); };
         }},
        {"leaving 往来单位编号", "sp_wldwb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receipt(t);
             box(w, "Edit3")->setText(QStringLiteral("S01"));
             return [w] { w->Edit3Exit(); };
         }},
        {"choosing 联系人", "sp_wldw_lxrb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receipt(t);
             box(w, "Edit3")->setText(QStringLiteral("S01"));
             w->Edit3Exit();
             auto *contacts = w->findChild<QComboBox *>(QStringLiteral("ComboBox51"));
             EXPECT_GT(contacts->count(), 0);
             contacts->setEditText(contacts->itemText(contacts->count() - 1));
             return [w] { w->ComboBox51Change(); };
         }},
        {"save: the handler's check", "sp_ryb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receiptWithLine(t);
             box(w, "Edit1")->setText(QStringLiteral("R1"));
             return [w] { w->SpeedButton2Click(); };
         }},
        {"save: the contact's check", "sp_wldw_lxrb", Told::Info, "分解联系人编号时出现错误!",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receiptWithLine(t);
             box(w, "Edit3")->setText(QStringLiteral("S01"));
             w->Edit3Exit();
             auto *contacts = w->findChild<QComboBox *>(QStringLiteral("ComboBox51"));
             contacts->setEditText(contacts->itemText(contacts->count() - 1));
             w->ComboBox51Change();
             // another supplier typed: the contact list no longer speaks for it
             box(w, "Edit3")->setText(QStringLiteral("S02"));
             return [w] { w->SpeedButton2Click(); };
         }},
        // a window a step opens fails: the header pickers, the lists' 添加, 查询
        // and 设置, a source picker's 查看 and the recharge's customer picker
        // drop it; the grid-columns dialog's 导出 leaves a refused width to the
        // error display
        {"edit window's staff ▼", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receipt(t);
             return [w] { w->SpeedButton5Click(); };
         }},
        {"edit window's supplier ▼", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receipt(t);
             return [w] { w->SpeedButton6Click(); };
         }},
        {"edit window's warehouse ▼", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receipt(t);
             return [w] { w->pickerClick(QStringLiteral("SpeedButton120")); };
         }},
        {"edit window's 采购订单 lines", nullptr, Told::Nothing, "",
         [](T &t) { return lineSource(receipt(t), "采购订单"); }},
        {"edit window's supplier-goods links", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receipt(t);
             box(w, "Edit3")->setText(QStringLiteral("S01"));
             w->Edit3Exit();
             return lineSource(w, "供应商--商品关联");
         }},
        {"edit window's recent receipts", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             Tsp_cgjhgladd_frm *w = receipt(t);
             box(w, "Edit3")->setText(QStringLiteral("S01"));
             w->Edit3Exit();
             return lineSource(w, "供应商--商品最近进货记录");
         }},
        {"goods window's unit ▼", nullptr, Told::Nothing, "", onNew<Tsp_spadd_frm>(&Tsp_spadd_frm::SpeedButton3Click)},
        {"goods window's category ▼", nullptr, Told::Nothing, "", onNew<Tsp_spadd_frm>(&Tsp_spadd_frm::SpeedButton4Click)},
        {"list 添加", nullptr, Told::Nothing, "", onNew<Tsp_cgjhgl_frm>(&Tsp_cgjhgl_frm::SpeedButton2Click)},
        {"list 查询", nullptr, Told::Nothing, "", onNew<Tsp_cgjhgl_frm>(&Tsp_cgjhgl_frm::SpeedButton5Click)},
        {"list 设置", nullptr, Told::Nothing, "", onNew<Tsp_cgjhgl_frm>(&Tsp_cgjhgl_frm::SpeedButton12Click)},
        {"order picker 查看", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             auto *p = new qv::docs::SourcePicker(qv::docs::sourcePickerOf(qv::sales::orderFamily()));
             t.windows.emplace_back(p);
             p->SpeedButton1Click();
             EXPECT_GT(p->ADOQuery1.recordCount(), 0);
             return [p] { p->SpeedButton82Click(); };
         }},
        {"recharge's customer ▼", nullptr, Told::Nothing, "", onNew<Tsp_khczadd_frm>(&Tsp_khczadd_frm::SpeedButton20Click)},
        // a register list: the partners drop what escapes a dialog, the staff leave it to the error display
        {"partner list 添加", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_wldw_frm);
             return [w] { w->frame()->SpeedButton2Click(); };
         }},
        {"partner list 查询", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_wldw_frm);
             return [w] { w->frame()->SpeedButton5Click(); };
         }},
        {"staff list 添加", nullptr, Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_ry_frm);
             return [w] { w->frame()->SpeedButton2Click(); };
         }},
        {"grid columns 导出 of a refused width", nullptr, Told::ErrorDisplay, "列宽度不能大于999!",
         [](T &t) -> std::function<void()> {
             Tsp_xslsz_frm *d = gridColumnsWithWideRow(t);
             return [d] { d->SpeedButton3Click(); };
         }},
        // 审核 of a shipment whose lines cannot be read
        {"approval without lines", "sp_xschjlb", Told::Info, "查询明细信息时出现错误!",
         [](T &t) -> std::function<void()> {
             t.rows.open(t.database(), QStringLiteral("select * from sp_xschb"));
             return [&t] {
                 qv::docs::runDocStep(qv::sales::shipmentKind(), qv::docs::DocStep::Approve, &t.rows, nullptr);
             };
         }},
        // failures while a window shows: the goods window's unit lists close it,
        // its grid layouts leave it open, a failing picture-address read reaches
        // the showing's own message; a settings window closes where its warehouse
        // list must be read; a stock alarm tab tells the error's own text and the
        // window stays
        {"goods window's unit lists", "sp_dwb", Told::Info, "添加单位时出现错误!",
         [](T &t) -> std::function<void()> {
             Tsp_spadd_frm *w = goodsWindow(t, QStringLiteral("add"));
             return [w] {
                 w->FormShow();
                 EXPECT_TRUE(w->closeRequested());
             };
         }},
        {"goods window's grid layouts", "sp_jmwgxslb", Told::Info, "加载网格列时出现错误,可能是数据库连接中断引起的!",
         [](T &t) -> std::function<void()> {
             return [&t] {
                 Tsp_spadd_frm *w = goodsWindow(t, QStringLiteral("add"));
                 EXPECT_FALSE(w->closeRequested());
             };
         }},
        {"goods window's grid layouts without a connection", nullptr, Told::Info,
         "加载网格列时出现错误,可能是数据库连接中断引起的!",
         [](T &t) -> std::function<void()> {
             return [&t] {
                 // the account set's connection closed and not to be opened again
                 QSqlDatabase db = QSqlDatabase::database(qv::kConnAccountSet, false);
                 const QString name = db.databaseName();
                 db.close();
                 db.setDatabaseName(QStringLiteral("qv_no_such_account_set"));
                 auto *w = t.keep(new Tsp_spadd_frm);
                 db.setDatabaseName(name);
                 EXPECT_TRUE(db.open());
                 EXPECT_FALSE(w->closeRequested());
             };
         }},
        {"goods window's picture addresses", "sp_sp_gqtb", Told::Info, "出现错误,可能是数据库连接中断引起的!",
         [](T &t) -> std::function<void()> {
             Tsp_spadd_frm *w = goodsWindow(t, QStringLiteral("update"));
             return [w] {
                 const Tsp_sz kept = cur_sz;
                 cur_sz.sptp = 1;
                 cur_sz.wz = 1; // pictures by address
                 w->FormShow();
                 cur_sz = kept;
                 EXPECT_TRUE(w->closeRequested());
             };
         }},
        {"sales return settings' warehouse list", "sp_ckb", Told::Info, "出现错误,可能是数据库连接中断引起的!",
         [](T &t) {
             return showSettings(t.keep(new qv::docs::DocSettingsDialog(qv::sales::returnFamily())), true);
         }},
        {"shipment settings' warehouse list", "sp_ckb", Told::Info, "出现错误,可能是数据库连接中断引起的!",
         [](T &t) {
             return showSettings(t.keep(new qv::docs::DocSettingsDialog(qv::sales::shipmentFamily())), true);
         }},
        {"purchase receipt settings' warehouse list", "sp_ckb", Told::Nothing, "",
         [](T &t) { return showSettings(t.keep(new Tsp_cgjhglsz_frm), false); }},
        {"stock alarm's first tab", "sp_spb", Told::ErrorDisplay, "",
         [](T &t) { return onAlarms(t, [](qv::reports::ReportPagesWindow *w) { w->show(); }); }},
        {"stock alarm's second tab", "sp_spb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             const std::function<void()> tab = onAlarms(t, [](qv::reports::ReportPagesWindow *w) {
                 w->showPage(QStringLiteral("sp_kcbj2_frm"));
             });
             static_cast<qv::reports::ReportPagesWindow *>(t.windows.back().get())->show(); // the first tab read
             return tab;
         }},
        {"company list 删除", "sp_gsxxb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             qv::exec(t.database(), QStringLiteral("insert into sp_gsxxb (gsmc) values ('甲公司')"));
             auto *w = t.keep(new Tsp_gsxx_frm);
             EXPECT_GT(w->ADOQuery1->recordCount(), 0);
             return [w] { w->SpeedButton4Click(); };
         }},
        // the registers' edit windows and the rights window: the partner edit
        // window's lists, pickers and look-ups, the goods window's supplier, the
        // supplier-goods link dialog, the department tree, the staff list's delete
        {"partner window's lists", "sp_jzfsb", Told::Info, "出现错误,可能是数据库连接中断引起的!",
         [](T &t) -> std::function<void()> {
             Tsp_wldwadd_frm *w = partnerWindow(t);
             return [w] { w->FormShow(); };
         }},
        {"partner window's member levels", "sp_hydjb", Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             Tsp_wldwadd_frm *w = partnerWindow(t);
             return [w] { w->FormShow(); };
         }},
        {"partner window's region ▼", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             Tsp_wldwadd_frm *w = partnerWindow(t);
             w->FormShow();
             return [w] { w->SpeedButton4Click(); };
         }},
        {"partner window's salesman ▼", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             Tsp_wldwadd_frm *w = partnerWindow(t);
             w->FormShow();
             return [w] { w->salesmanPick(0); };
         }},
        {"partner window's settlement ▼, its list read again", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             Tsp_wldwadd_frm *w = partnerWindow(t);
             w->FormShow();
             return [w] { w->SpeedButton60Click(); };
         }},
        {"partner window leaving 业务员编号", "sp_ryb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_wldwadd_frm *w = partnerWindow(t);
             w->FormShow();
             box(w, "Edit61")->setText(QStringLiteral("R1"));
             return [w] { w->salesmanExit(0); };
         }},
        {"partner window's similar names (F1)", "sp_wldwb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_wldwadd_frm *w = partnerWindow(t);
             w->FormShow();
             w->Edit51->setText(QStringLiteral("供应商"));
             return [w] { QTest::keyClick(w->Edit51, Qt::Key_F1); };
         }},
        {"goods window leaving 默认供应商编号", "sp_wldwb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_spadd_frm);
             w->Edit86->setText(QStringLiteral("S01"));
             return [w] { w->Edit86Exit(); };
         }},
        {"goods window's 确定: the checks' look-ups", "sp_spb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_spadd_frm);
             w->Edit1->setText(QStringLiteral("G9"));
             w->Edit2->setText(QStringLiteral("铅笔"));
             return [w] { w->SpeedButton1Click(); };
         }},
        {"goods window's 复制", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_spadd_frm);
             w->ADOQuery_gd_temp = &t.rows;
             w->FormShow();
             return [w] { w->Button7Click(); };
         }},
        {"goods window's customer link 保存", "sp_wldwb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_spadd_frm *w = goodsCustomerLink(t);
             return [w] { w->SpeedButton23Click(); };
         }},
        {"goods window leaving 客户编号", "sp_wldwb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_spadd_frm *w = goodsCustomerLink(t);
             return [w] { w->linkPartnerExit(true); };
         }},
        {"link dialog leaving 商品编号", "sp_spb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             const qv::goods::LinkRegisterConfig &c = qv::goods::LinkRegisterConfig::supplier();
             auto *d = t.keep(c.newEditDialog(QStringLiteral("S01"), nullptr));
             d->lx = QStringLiteral("add");
             d->ADOQuery_gd_temp = &t.rows;
             d->FormShow();
             box(d, "Edit50")->setText(QStringLiteral("G1"));
             return [d] { d->Edit50Exit(); };
         }},
        {"department 添加", "sp_bmb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             TreeRegisterBody *b = departments(t);
             b->Edit1->setText(QStringLiteral("采购部"));
             return [b] { b->SpeedButton1Click(); };
         }},
        {"department rename", "sp_bmb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             TreeRegisterBody *b = departments(t);
             b->Edit1->setText(QStringLiteral("采购部"));
             return [b] { b->SpeedButton3Click(); };
         }},
        {"department 删除", "sp_bmb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             TreeRegisterBody *b = departments(t);
             return [b] { b->SpeedButton4Click(); };
         }},
        {"warehouse 删除: the stock test", "sp_spkcb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_ck_frm);
             EXPECT_FALSE(w->frame()->ADOQuery1.isEmpty());
             return [w] { w->frame()->SpeedButton4Click(); };
         }},
        {"warehouse 删除", "sp_ckb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_ck_frm);
             return [w] { w->frame()->SpeedButton4Click(); };
         }},
        {"staff list 删除", "sp_ryb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_ry_frm);
             EXPECT_FALSE(w->frame()->ADOQuery1.isEmpty());
             return [w] { w->frame()->SpeedButton4Click(); };
         }},
        {"rights window's operator 删除", "sp_czyb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_qxsz_frm *w = rightsWindow(t);
             return [w] { w->SpeedButton3Click(); };
         }},
        {"rights window's operator 保存", "sp_czyb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             Tsp_qxsz_frm *w = rightsWindow(t);
             w->SpeedButton2Click();
             return [w] { w->SpeedButton4Click(); };
         }},
        // report windows (purchase, sales, stock, POS reports): 查询 and 网格列 drop what escapes them
        {"report 查询", nullptr, Told::Nothing, "",
         onReportWindow("sp_cgjhmx_frm", &qv::reports::ReportWindow::SpeedButton1Click)},
        {"report 网格列's discount column", "sp_kdszb", Told::Nothing, "",
         onReportWindow("sp_cgjhmx_frm", &qv::reports::ReportWindow::SpeedButton_wglClick)},
        {"report 确定", "sp_cgjhb", Told::Info, "查询过程中出现错误!",
         [](T &t) -> std::function<void()> {
             const std::function<void()> query =
                 onReportWindow("sp_cgjhmx_frm", &qv::reports::ReportWindow::SpeedButton1Click)(t);
             query(); // the dialog, made and shown
             auto *report = static_cast<qv::reports::ReportWindow *>(t.windows.back().get());
             EXPECT_NE(report->queryDialog(), nullptr);
             return [report] { report->queryDialog()->SpeedButton1Click(); };
         }},
        // the rows past the first block break (a division by zero at row 600) as the export reads them
        {"report 导出 (有默认图) of rows not read yet", nullptr, Told::Info, "数据导出时发生错误!",
         [](T &t) -> std::function<void()> {
             const std::function<void()> exportPictures =
                 onReportWindow("sp_cgjhmx_frm", &qv::reports::ReportWindow::N64Click)(t);
             auto *report = static_cast<qv::reports::ReportWindow *>(t.windows.back().get());
             report->reopen(QStringLiteral("select n::text as spbh, 1 / (600 - n) as sl from generate_series(1, 2000) as n"));
             EXPECT_TRUE(report->canFetchMore());
             return exportPictures;
         }},
        {"receivables list 查看", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             qv_register_sales_windows(); // the shipment's edit window
             const std::function<void()> look =
                 onReportWindow("sp_xsdjysklb_frm", &qv::reports::ReportWindow::SpeedButton82Click)(t);
             auto *report = static_cast<qv::reports::ReportWindow *>(t.windows.back().get());
             report->reopen(report->declaration().statement(QString())); // the shipment XC1
             EXPECT_GT(report->ADOQuery1.recordCount(), 0);
             return look;
         }},
        // 打印 of the other receipts', the stock adjustments', the transfers'
        // and the advance offsets' lists drops a failing preview (the advance
        // offsets also lines that cannot be read); the purchase receipts and
        // the sales returns leave it to the error display
        {"other receipts 打印", nullptr, Told::Nothing, "", onNew<Tsp_sprkgl_frm>(&qv::docs::DocListWindow::N60Click)},
        {"stock adjustments 打印", nullptr, Told::Nothing, "", onNew<Tsp_kctzgl_frm>(&qv::docs::DocListWindow::N60Click)},
        {"transfers 打印", nullptr, Told::Nothing, "", onNew<Tsp_spdbgl_frm>(&qv::docs::DocListWindow::N60Click)},
        {"sales returns 打印", nullptr, Told::ErrorDisplay, "",
         onNew<Tsp_xsthgl_frm>(&qv::docs::DocListWindow::N60Click)},
        {"other receipts 打印 without lines", "sp_sprkjlb", Told::Info, "查询出现错误,可能是数据库连接中断引起的!",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_sprkgl_frm);
             return [w] {
                 w->last_mx_djbh.clear(); // the lines are read again
                 w->N60Click();
             };
         }},
        {"purchase receipts 打印", nullptr, Told::ErrorDisplay, "",
         onNew<Tsp_cgjhgl_frm>(&qv::docs::DocListWindow::N60Click)},
        {"advance offsets 打印", nullptr, Told::Nothing, "", onNew<Tsp_yfcyfgl_frm>(&qv::docs::DocListWindow::N60Click)},
        {"advance offsets 打印 without offsets", "sp_fkdjl02b", Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_yfcyfgl_frm);
             EXPECT_GT(w->headerQuery()->recordCount(), 0);
             return [w] {
                 w->last_mx_djbh.clear();
                 w->N60Click();
             };
         }},
        // the advance offset reports drop what escapes 查询 and 打印;
        // the voucher reports leave it to the error display
        {"advance offset report 查询", nullptr, Told::Nothing, "",
         onReportWindow("sp_yfcyfmx_frm", &qv::reports::ReportWindow::SpeedButton1Click)},
        {"advance offset report 打印", nullptr, Told::Nothing, "",
         onReportWindow("sp_yfcyfmx_frm", &qv::reports::ReportWindow::N60Click)},
        {"payment voucher report 查询", nullptr, Told::ErrorDisplay, "",
         onReportWindow("sp_fkdmx_frm", &qv::reports::ReportWindow::SpeedButton1Click)},
        {"payment voucher report 打印", nullptr, Told::ErrorDisplay, "",
         onReportWindow("sp_fkdmx_frm", &qv::reports::ReportWindow::N60Click)},
        // the vouchers' document pickers drop what escapes 查看
        {"sales document picker 查看", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             qv::docs::registerFamily(qv::sales::shipmentFamily()); // 查看 opens its window by the number
             auto *p = t.keep(new qv::docs::SettlementPicker(qv::finance::salesDocumentPicker(), {}));
             p->SpeedButton1Click();
             EXPECT_GT(p->headers(0).recordCount(), 0);
             return [p] { p->SpeedButton82Click(); };
         }},
        // 导入 of the advance offsets drops a failing import window; the
        // payment voucher's leaves it to the error display
        {"advance offsets 导入", nullptr, Told::Nothing, "",
         [](T &) -> std::function<void()> {
             return [] {
                 qv::docs::runSettlementImport(qv::finance::offsetImport(qv::finance::offsetPaymentSide()), {},
                                               nullptr);
             };
         }},
        {"payment voucher 导入", nullptr, Told::ErrorDisplay, "",
         [](T &) -> std::function<void()> {
             return [] { qv::docs::runSettlementImport(qv::finance::paymentImport(), {}, nullptr); };
         }},
        // the barcode register's 打印 drops what escapes the preview
        {"barcode 条码标签打印", nullptr, Told::Nothing, "", onNew<Tsp_txm_frm>(&Tsp_txm_frm::N602Click)},
        // the handover lists: 交班 of a shift that cannot be read again and 查看 go
        // without a word; a report's 查询 drops what escapes its dialog
        {"all-POS 交班 of a shift not read again", "sp_poskbb", Told::Nothing, "",
         [](T &t) { return onShift(t, [](qv::docs::DocListWindow *w) {
             qv::pos::handOverCurrent(w, qv::pos::ShiftScope::AllPos);
         }); }},
        {"all-POS handover 查看", nullptr, Told::Nothing, "",
         [](T &t) { return onShift(t, [](qv::docs::DocListWindow *w) {
             qv::pos::lookAtCurrent(w, qv::pos::ShiftScope::AllPos);
         }); }},
        {"gift detail 查询", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new qv::reports::ReportWindow(reportDecl("sp_zpmx_frm")));
             return [w] { w->SpeedButton1Click(); };
         }},
        // 打印 of a document list and of a report: what escapes the preview goes without a word
        {"purchase return list 打印", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             qv::exec(t.database(), QStringLiteral("insert into sp_cgjhb (djbh, sfsh, sfzf) values "
                                                   "('CT2612010001', 'N', 'N') on conflict do nothing"));
             auto *w = t.keep(new Tsp_cgthgl_frm);
             EXPECT_EQ(w->headerQuery()->recordCount(), 1);
             return [w] { w->N60Click(); };
         }},
        {"gift detail 打印", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new qv::reports::ReportWindow(reportDecl("sp_zpmx_frm")));
             return [w] { w->N60Click(); };
         }},
        // handlers that catch nothing: the member levels' 删除, this computer's
        // POS settings (the shop looked up on leaving its box and at 保存), the
        // stocktake scope picker's 确定
        {"member level 删除", "sp_hydjb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             qv::exec(t.database(), QStringLiteral("insert into sp_hydjb (hydj, zk) values ('金卡', 0.9)"));
             auto *w = t.keep(new Tsp_hydj_frm);
             EXPECT_EQ(w->frame()->ADOQuery1.recordCount(), 1);
             return [w] { w->frame()->SpeedButton4Click(); };
         }},
        {"POS settings: leaving 商店编号", "sp_sdxxb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_possz_frm);
             w->Edit65->setText(QStringLiteral("001"));
             return [w] { w->Edit65Exit(); };
         }},
        {"POS settings 保存", "sp_sdxxb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_possz_frm);
             w->Edit65->setText(QStringLiteral("001"));
             w->ComboBox1->setCurrentText(QStringLiteral("01"));
             return [w] { w->SpeedButton10Click(); };
         }},
        {"stocktake scope 确定", "sp_ckb", Told::ErrorDisplay, "",
         [](T &t) -> std::function<void()> {
             auto *w = t.keep(new Tsp_ckandspflselect_frm);
             w->ComboBox1->setCurrentText(QStringLiteral("主仓"));
             return [w] { w->SpeedButton1Click(); };
         }},
        // the counter's payment dialog: 现金 drops what escapes the entry dialog
        {"payment dialog's 现金", nullptr, Told::Nothing, "",
         [](T &t) -> std::function<void()> {
             auto host = std::make_shared<qvtest::TestSaleHost>();
             host->addLine(1, 2, 2);
             auto *pay = t.keep(new Tsp_posxs_sk_frm(*host));
             pay->FormShow();
             return [host, pay] { pay->payTypeClick(qv::pos::kPayCash); };
         }},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.where);
        rec().clear();
        const std::function<void()> step = p.open(*this);
        const QString table = QString::fromLatin1(p.table);
        QString expected = p.told == Told::Info ? QString::fromUtf8(p.info) : QString();
        if (p.table) {
            run(QStringLiteral("alter table %1 rename to qv_away").arg(table));
            if (p.told == Told::ErrorDisplay)
                expected = uncaught(QStringLiteral("select 1 from ") + table);
        } else {
            rec().onModal = [](QDialog *) -> int { throw qv::DbError(kWindowFailed, QString(), QStringLiteral("XX000")); };
            if (p.told == Told::ErrorDisplay)
                expected = qv::kUncaughtPrefix + QLatin1Char('\n') + (*p.info ? QString::fromUtf8(p.info) : kWindowFailed);
        }
        rec().clear();
        try {
            step();
        } catch (const std::exception &e) {
            // a handler's error that no one caught: the application's event
            // handling takes it to the error display
            qv::reportUncaught(e, nullptr);
        }
        rec().onModal = nullptr;
        if (!p.table && !*p.info) { // the failure came from the window the step opened
            EXPECT_FALSE(rec().modalClasses.isEmpty());
        }
        if (p.told == Told::Nothing) {
            EXPECT_EQ(rec().texts(), QStringList());
        } else { // what was told after the step's questions
            QList<Message> told = rec().messages;
            told.removeIf([](const Message &m) { return m.kind == Message::Question; });
            EXPECT_EQ(told.size(), 1) << rec().texts().join('|').toStdString();
            if (!told.isEmpty()) {
                EXPECT_EQ(told.first().kind, p.told == Told::ErrorDisplay ? Message::Error : Message::Info);
                EXPECT_EQ(told.first().text, expected);
            }
        }
        if (p.table)
            run(QStringLiteral("alter table qv_away rename to %1").arg(table));
        windows.clear();
        qv::goods::freeLinkPickers();
        rows.close();
    }
}

// The scanner's Excel file tells its outcome in the Excel export's words,
// never the writer's own.
TEST_F(ErrorDisplayTest, ScannerWorkbookSpeaksAsTheExcelExport)
{
    QTemporaryDir dir;
    qv::stock::ScannerSettings s;
    s.wjmc = QStringLiteral("goods");
    s.wjgs = qv::stock::kScannerExcel;
    s.wjlj = dir.path();
    for (qv::stock::ScannerColumn c : qv::stock::scannerDefaultColumns(qv::stock::ScannerFile::Export)) {
        c.exported = c.lbh == QLatin1String("spbh");
        s.columns << c;
    }
    EXPECT_EQ(qv::stock::pd_dc(db(), s, QStringLiteral("01"), QStringLiteral("8")).message, kExportDone);
    // the workbook cannot be written where a folder stands under its name
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("goods.xls"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("goods.xls")));
    EXPECT_EQ(qv::stock::pd_dc(db(), s, QStringLiteral("01"), QStringLiteral("8")).message, kExcelExportFailed);
}

} // namespace
