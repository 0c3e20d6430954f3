// The lists of the slips and production receipts: the frame's list run with
// each kind's row. Approval, reversal and void with their questions and the
// negative-stock warning, the state re-read and a failure after the posting,
// the rights, delete, print and restore, the receipt without a department,
// and the menu opening the frame under the declared class. The account set is
// the stock documents' (warehouse 01 主仓库, goods G1 可乐 by the bottle).
#include "stock_fixture.h"
#include "support/ui.h"

#include "documents/doc_list_window.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "shell/actionregistry.h"
#include "shell/mdichild.h"
#include "shell/sp_report_services.h"
#include "shell/sp_spfkcstx.h"
#include "stock/slips.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <memory>

void qv_register_stock_windows();

namespace {

using qv::docs::DocListWindow;

class SlipList : public StockMoveDb {
protected:
    void SetUp() override
    {
        StockMoveDb::SetUp();
        run("update sp_spb set spsj = 10.5 where spbh = 'G1';"
            "update sp_spkcb set kcsl = 5 where spbh = 'G1';"
            "insert into sp_bmb (bmbh, bmmc) values ('00000001', '车间')");
    }

    // the rows in menu order: 领料单, 领料归还单, 生产入库, 领用单, 领用归还单
    static const qv::stock::Slip &usage() { return qv::stock::slips()[3]; }
    static const qv::stock::Slip &requisition() { return qv::stock::slips()[0]; }
    static const qv::stock::Slip &production() { return qv::stock::slips()[2]; }
    static std::unique_ptr<DocListWindow> list(const qv::stock::Slip &s)
    {
        return std::make_unique<DocListWindow>(qv::stock::slipFamily(s));
    }

    /// A saved slip `djbh` of `s` from 主仓库 with one line of G1, `sl` bottles at 10.5.
    void slip(const qv::stock::Slip &s, const QString &djbh, const char *sl)
    {
        const QString code = QString::fromLatin1(s.code);
        const bool department = s.department != nullptr;
        qv::exec(db(),
                 QStringLiteral("insert into sp_%1b (djbh, kdrq, ckbh, ckmc, ze%2) values"
                                " (:d, '2026-12-14', '01', '主仓库', cast(:sl as numeric) * 10.5%3)")
                     .arg(code, department ? QStringLiteral(", bmbh, bmmc") : QString(),
                          department ? QStringLiteral(", '00000001', '车间'") : QString()),
                 {{"d", djbh}, {"sl", sl}});
        qv::exec(db(),
                 QStringLiteral("insert into sp_%1jlb (djbh, spbh, spmc, spdwmc, sl, dj, je) values"
                                " (:d, 'G1', '可乐', '瓶', cast(:sl as numeric), 10.5, cast(:sl as numeric) * 10.5)")
                     .arg(code),
                 {{"d", djbh}, {"sl", sl}});
    }
    QString stock() { return value("select trim_scale(kcsl) from sp_spkcb where spbh = 'G1'"); }
    QString flags(const qv::stock::Slip &s, const QString &djbh)
    {
        return qvtest::rowsOf(db(), QStringLiteral("select sfsh || sfzf from sp_%1b where djbh = :d").arg(s.code),
                              {{"d", djbh}})
            .value(0);
    }
    static QStringList fields(const qv::DataGrid *grid)
    {
        QStringList out;
        for (int i = 0; i < grid->columnCount(); ++i)
            out << grid->column(i)->fieldName();
        return out;
    }
};

// 审核 asks the issuing kind's question and posts; 作废 takes the stock back;
// the row turns blue, then red; a void slip is not reversed.
TEST_F(SlipList, ApproveVoidAndAVoidSlipNotReversed)
{
    slip(usage(), "KL2612140001", "2");
    auto w = list(usage());
    EXPECT_EQ(w->windowTitle(), "领用单管理");
    EXPECT_EQ(w->key(), "Tsp_lydgl_frm|sp_lydgl_frm");
    EXPECT_EQ(w->DBGridEh1->cellText(0, w->DBGridEh1->columnByField("ze")->index()), "21.00");

    rec().answers = {true};
    w->SpeedButton60Click();
    EXPECT_EQ(questions(), QStringList{"审核过后,商品的库存数量将会相应的减少,单据将不能修改与删除,真的要审核吗?"});
    EXPECT_EQ(value("select sfsh || shrbh from sp_lydb"), "Y00000");
    EXPECT_EQ(stock(), "3");
    EXPECT_EQ(w->headerRowColor(0), QColor(Qt::blue));

    rec().clear();
    rec().answers = {true};
    w->SpeedButton8Click();
    EXPECT_EQ(questions(), QStringList{"作废过后,商品的库存数量将会相应的增加,单据将不能反审与删除,真的要作废吗?"});
    EXPECT_EQ(flags(usage(), "KL2612140001"), "YY");
    EXPECT_EQ(stock(), "5");
    EXPECT_EQ(w->headerRowColor(0), QColor(Qt::red));

    rec().clear();
    w->SpeedButton7Click();
    EXPECT_EQ(rec().texts(), QStringList{"此单据已经作废,不能进行反审操作!"});
    EXPECT_EQ(stock(), "5");
}

// The negative-stock warning follows the kind's direction and the step: the
// rows it lists, and 否 changing nothing.
TEST_F(SlipList, NegativeStockWarningByDirection)
{
    struct Case {
        const char *name;
        bool receipt;       ///< 生产入库, else 领用单
        const char *stock;  ///< kcsl before the step
        bool approvedFirst; ///< the step is 反审 of a slip approved before the stock was set
        int warnSwitch;     ///< cur_sz.spfkcstx
        const char *listed; ///< kcsl=sumsl=hkcsl of the warning; "" none
    };
    const Case cases[] = {
        {"IssueBeyondTheStock", false, "5", false, 1, "5=8=-3"},
        {"WarningSwitchedOff", false, "5", false, 0, ""},
        {"ReceiptOntoDeepNegative", true, "-10", false, 1, "-10=8=-2"},
        {"ReceiptOntoShallowNegative", true, "-5", false, 1, ""},
        {"ReversingAReceiptWhoseGoodsLeft", true, "3", true, 1, "3=8=-5"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qv::stock::Slip &kind = c.receipt ? production() : usage();
        const QString djbh = QString::fromLatin1(kind.prefix) + QStringLiteral("261214000%1").arg(++n);
        slip(kind, djbh, "8");
        if (c.approvedFirst) {
            qv::Transaction t(db());
            qv::callPosting(db(), QString::fromLatin1(kind.code) + QStringLiteral("_sh"), {djbh});
            qv::exec(db(), QStringLiteral("update sp_%1b set sfsh = 'Y' where djbh = :d").arg(kind.code),
                     {{"d", djbh}});
            t.commit();
        }
        qv::exec(db(), "update sp_spkcb set kcsl = cast(:k as numeric) where spbh = 'G1'", {{"k", c.stock}});
        cur_sz.spfkcstx = c.warnSwitch;
        auto w = list(kind);
        ASSERT_TRUE(w->headerQuery()->locate("djbh", {djbh}));
        const QString before = flags(kind, djbh);
        rec().clear();
        rec().answers = {false}; // No to the confirmation when it comes
        QStringList listed;
        rec().onModal = [&](QDialog *d) {
            auto *warning = qobject_cast<Tsp_spfkcstx_frm *>(d);
            EXPECT_NE(warning, nullptr);
            if (!warning)
                return 0;
            qv::Dataset *rows = warning->ADOQuery1;
            for (rows->first(); !rows->eof(); rows->next())
                listed << rows->str("kcsl") + "=" + rows->str("sumsl") + "=" + rows->str("hkcsl");
            warning->Button2->click(); // 否
            return int(d->result());
        };
        if (c.approvedFirst)
            w->SpeedButton7Click();
        else
            w->SpeedButton60Click();
        rec().onModal = nullptr;
        EXPECT_EQ(listed.join('|'), QString::fromLatin1(c.listed));
        // 否 in the warning ends silently; without one the confirmation is asked (and declined)
        EXPECT_EQ(questions().size(), *c.listed ? 0 : 1) << questions().join('|').toStdString();
        EXPECT_EQ(flags(kind, djbh), before);
        EXPECT_EQ(stock(), QString::fromLatin1(c.stock));
    }
}

// The stored row decides: a slip approved elsewhere is refused after the
// re-read; a failure after the posting rolls it back and the row shows the
// stored state, not the unposted flags.
TEST_F(SlipList, StoredStateAndAFailureAfterThePosting)
{
    slip(usage(), "KL2612140001", "2");
    auto w = list(usage());
    run("update sp_lydb set sfsh = 'Y'");
    rec().answers = {true};
    w->SpeedButton60Click();
    EXPECT_EQ(rec().texts(), QStringList{"此单据已经审核过了,不能再审核了!"});
    EXPECT_EQ(stock(), "5");

    run("update sp_lydb set sfsh = 'N';"
        "create function slip_fail_at_commit() returns trigger language plpgsql as"
        " $$ begin raise exception 'commit refused'; end $$;"
        "create constraint trigger slip_fail_at_commit after update on sp_lydb deferrable initially deferred"
        " for each row execute function slip_fail_at_commit();");
    w->SpeedButton66Click();
    rec().clear();
    rec().answers = {true};
    w->SpeedButton60Click();
    EXPECT_FALSE(rec().texts().filter("审核过后").isEmpty());
    EXPECT_GT(rec().texts().size(), 1) << "the failure is reported";
    EXPECT_EQ(flags(usage(), "KL2612140001"), "NN");
    EXPECT_EQ(stock(), "5");
    EXPECT_EQ(w->headerQuery()->str("sfsh") + w->headerQuery()->str("shrbh"), "N");
    EXPECT_FALSE(w->headerQuery()->hasChanges());
}

// Rights hide what they do not grant; "00000" keeps everything.
TEST_F(SlipList, RightsHideCommands)
{
    slip(usage(), "KL2612140001", "2");
    struct Case {
        const char *operatorNo;
        const char *rights;
        QStringList shown, hidden;
    };
    const Case cases[] = {
        {"00001", "06a4f1k5z_2/06a4f1k6z_1/", {"SpeedButton60", "SpeedButton_help", "SpeedButton13"},
         {"SpeedButton7", "SpeedButton66", "SpeedButton1", "SpeedButton5", "SpeedButton82", "SpeedButton9",
          "SpeedButton2", "SpeedButton4", "SpeedButton78", "SpeedButton12", "SpeedButton_wgl"}},
        {"00001", "06a4f1k4z_2/06a4f1k9z_2/06a4f1l1z_2/", {"SpeedButton66", "SpeedButton1", "SpeedButton5",
                                                           "SpeedButton82", "SpeedButton9", "SpeedButton78"},
         {"SpeedButton60", "SpeedButton7", "SpeedButton8"}},
        {"00000", "", {"SpeedButton66", "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                       "SpeedButton5", "SpeedButton82", "SpeedButton60", "SpeedButton7", "SpeedButton8",
                       "SpeedButton9", "SpeedButton78", "SpeedButton12", "SpeedButton_wgl"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights);
        cur_user.czybh = QString::fromLatin1(c.operatorNo);
        cur_user.czyqx = QString::fromLatin1(c.rights);
        auto w = list(usage());
        for (const QString &b : c.shown)
            EXPECT_FALSE(qvtest::child<QToolButton>(w.get(), b)->isHidden()) << b.toStdString();
        for (const QString &b : c.hidden)
            EXPECT_TRUE(qvtest::child<QToolButton>(w.get(), b)->isHidden()) << b.toStdString();
        if (w->SpeedButton82->isHidden()) { // without the browsing right a double click views nothing
            rec().clear();
            w->DBGridEh1DblClick();
            EXPECT_TRUE(rec().texts().isEmpty());
            EXPECT_TRUE(rec().modalClasses.isEmpty());
        }
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
}

// 删除 removes a saved slip with its lines and stands on the next row; a slip
// approved elsewhere stays. With pictures off the lines export has no picture
// variant.
TEST_F(SlipList, DeleteAndTheExportsWithoutPictures)
{
    cur_sz.sptp = 0;
    slip(requisition(), "KS2612140001", "1");
    slip(requisition(), "KS2612140002", "2");
    auto w = list(requisition());
    EXPECT_EQ(w->N63->text(), "领料单商品信息");
    EXPECT_FALSE(w->N64->isVisible());
    EXPECT_EQ(w->headerQuery()->str("djbh"), "KS2612140002");

    run("update sp_lldb set sfsh = 'Y' where djbh = 'KS2612140002'");
    rec().answers = {true};
    w->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), (QStringList{"真的要删除这条数据吗?", "审核过的单据不能删除!"}));
    EXPECT_EQ(value("select count(*) from sp_lldjlb"), "2");

    run("update sp_lldb set sfsh = 'N'");
    w->SpeedButton66Click();
    rec().clear();
    rec().answers = {true};
    w->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), QStringList{"真的要删除这条数据吗?"});
    EXPECT_EQ(rows("select djbh from sp_lldb union all select djbh from sp_lldjlb"),
              (QStringList{"KS2612140001", "KS2612140001"}));
    EXPECT_EQ(w->headerQuery()->str("djbh"), "KS2612140001");
    EXPECT_EQ(w->lineQuery()->recordCount(), 1);
}

// The production receipt has no department: not in its grid, titled by its
// own labels; the slips show theirs after the warehouse.
TEST_F(SlipList, GridsTitledByTheKindsLabels)
{
    auto receipts = list(production());
    EXPECT_EQ(fields(receipts->DBGridEh1),
              (QStringList{"djbh", "kdrq", "ckmc", "ze", "sfsh", "shrxm", "sfzf", "zfrxm", "jbrxm", "czyxm", "czrq",
                           "shrq", "zfrq", "bz"}));
    EXPECT_EQ(receipts->DBGridEh1->columnByField("kdrq")->title(), "入库日期");
    EXPECT_EQ(receipts->DBGridEh1->columnByField("ckmc")->title(), "入库仓库");
    EXPECT_EQ(receipts->key(), "Tsp_scrkgl_frm|sp_scrkgl_frm");

    auto usages = list(qv::stock::slips()[4]);
    EXPECT_EQ(fields(usages->DBGridEh1).mid(0, 5), (QStringList{"djbh", "kdrq", "ckmc", "bmmc", "ze"}));
    EXPECT_EQ(usages->DBGridEh1->columnByField("bmmc")->title(), "归还部门");
    EXPECT_EQ(fields(usages->DBGridEh2),
              (QStringList{"spbh", "spmc", "spgg", "spflmc", "spdwmc", "sl", "dj", "je", "sptxm", "bz"}));
}

// 打印 binds the slip and its lines and writes the total in capital figures;
// restoring one kind's template leaves another kind's design alone.
TEST_F(SlipList, PrintAndRestoreOneKindsTemplate)
{
    slip(usage(), "KL2612140001", "2");
    auto w = list(usage());
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    const QStringList texts = qvtest::printedTexts(rec(), host, [&] { w->N60Click(); });
    for (const char *t : {"领用单", "KL2612140001", "领用日期", "出库仓库", "主仓库", "领用部门", "车间", "可乐",
                          "21.00", "贰拾壹元"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [t](const QString &x) { return x.contains(QString::fromUtf8(t)); }))
            << t << " in " << texts.join('|').toStdString();
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const QString &x) { return x.contains("调整"); }));

    run("update sp_reportb set zdybb = convert_to('designed', 'UTF8') where bbbh in ('sp_lydgl_frm', 'sp_lldgl_frm')");
    rec().clear();
    rec().answers = {true};
    w->N611Click();
    EXPECT_EQ(rec().texts(), (QStringList{"将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?",
                                          "恢复初始报表成功!"}));
    qv::setReportHost(nullptr);
    EXPECT_EQ(rows("select bbbh || '=' || (zdybb = mrbb)::text from sp_reportb"
                   " where bbbh in ('sp_lydgl_frm', 'sp_lldgl_frm') order by bbbh"),
              (QStringList{"sp_lldgl_frm=false", "sp_lydgl_frm=true"}));
}

// The menu actions open the frame's list under each kind's declared class;
// 添加, 修改, 查看, 查询 and 设置 are there and enabled.
TEST_F(SlipList, MenuOpensTheFrameUnderTheDeclaredClass)
{
    qv_register_stock_windows();
    for (const qv::stock::Slip &s : qv::stock::slips()) {
        const QString code = QString::fromLatin1(s.code);
        SCOPED_TRACE(code.toStdString());
        qv::actionOpener(QString::fromLatin1(s.menuAction))();
        const QString name = QStringLiteral("sp_%1gl_frm").arg(code);
        DocListWindow *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *l = qobject_cast<DocListWindow *>(top); l && l->objectName() == name)
                w = l;
        if (!w)
            w = qobject_cast<DocListWindow *>(MdiChild::findByKey(QStringLiteral("T") + name + "|" + name));
        ASSERT_NE(w, nullptr);
        std::unique_ptr<DocListWindow> owner(w);
        EXPECT_STREQ(w->metaObject()->className(), "qv::docs::DocListWindow");
        EXPECT_EQ(w->key(), QStringLiteral("T") + name + "|" + name);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(s.name) + "管理");
        for (QToolButton *b : {w->SpeedButton2, w->SpeedButton3, w->SpeedButton82, w->SpeedButton5, w->SpeedButton12})
            EXPECT_TRUE(b->isEnabled() && !b->isHidden()) << b->objectName().toStdString();
    }
}

} // namespace
