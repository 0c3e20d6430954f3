// The quotation list: the state steps by the quotation's state with their
// messages, flags set on the locked row only (a concurrent change survives),
// two workstations approving one quotation, the settings at their defaults
// and the discount column.
#include "shell/sp_public_unit.h"
#include "support/flag_step_texts.h"
#include "quotation_fixture.h"
#include "support/ui.h"

#include "documents/doc_state.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "sales/quotation_kind.h"
#include "sales/sp_xsbjgl.h"
#include "sales/sp_xsbjglsz.h"
#include "shell/sp_report_services.h"

#include <QCheckBox>
#include <QDialog>

namespace {

using qvtest::kApprove;
using qvtest::kReverse;
using qvtest::kVoid;
using qvtest::kDelete;


} // namespace

class QuotationList : public QuotationDb {
protected:
    void TearDown() override
    {
        delete list;
        QuotationDb::TearDown();
    }
    Tsp_xsbjgl_frm *open()
    {
        delete list;
        list = new Tsp_xsbjgl_frm;
        return list;
    }
    Tsp_xsbjgl_frm *list = nullptr;
};

// Each step on a quotation in each state: the messages in order and the flags
// stored afterwards (sfsh sfzf, and whether the quotation still exists).
TEST_F(QuotationList, StepsByState)
{
    for (const qvtest::FlagStepCase &c : qvtest::flagStepCases()) {
        SCOPED_TRACE(std::string(c.flags) + " step " + std::to_string(int(c.step)));
        run(QStringLiteral("delete from sp_xsbjjlb; delete from sp_xsbjb;"));
        // sfone "N": a quotation no order took yet
        saveQuotation(QStringLiteral("XB2612010001"), {{"G1", "10", "3"}}, QString::fromLatin1(c.flags) + "N");
        Tsp_xsbjgl_frm *w = open();
        EXPECT_EQ(qvtest::runFlagStep(w, c.step, rec()), qvtest::expectedTexts(c, QStringLiteral("Tsp_xsbjgladd_frm")));
        const QString stored =
            value(QStringLiteral("select coalesce(max(sfsh || sfzf), '-') from sp_xsbjb where djbh = 'XB2612010001'"));
        EXPECT_EQ(stored, QString::fromLatin1(c.after));
        if (QString::fromLatin1(c.after) != QLatin1String("-"))
            EXPECT_EQ(w->headerQuery()->str(QStringLiteral("sfsh")) + w->headerQuery()->str(QStringLiteral("sfzf")),
                      QString::fromLatin1(c.after))
                << "the list shows the stored row";
        else
            EXPECT_EQ(value(QStringLiteral("select count(*) from sp_xsbjjlb")), QStringLiteral("0"));
    }
}

// Reversal clears the approver and the approval time; void keeps them and
// names the voider. Only the flags change: a remark written elsewhere since
// the list was read stays.
TEST_F(QuotationList, StepsWriteOnlyTheFlagsOfTheStoredRow)
{
    saveQuotation(QStringLiteral("XB2612010001"), {{"G1", "10", "3"}});
    Tsp_xsbjgl_frm *w = open();
    run(QStringLiteral("update sp_xsbjb set bz = '电话确认', ze = 99"));
    w->SpeedButton60Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrbh, shrxm, shrq is not null, bz, trim_scale(ze) from sp_xsbjb")),
              QStringList{QStringLiteral("Y=00000=管理员=true=电话确认=99")});
    EXPECT_EQ(w->headerQuery()->str(QStringLiteral("bz")), QStringLiteral("电话确认"));
    w->SpeedButton7Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, coalesce(shrbh, ''), coalesce(shrxm, ''), shrq is null, bz"
                                  " from sp_xsbjb")),
              QStringList{QStringLiteral("N===true=电话确认")});
    w->SpeedButton60Click();
    w->SpeedButton8Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, sfzf, shrxm, shrq is not null, zfrbh, zfrxm, zfrq is not null"
                                  " from sp_xsbjb")),
              QStringList{QStringLiteral("Y=Y=管理员=true=00000=管理员=true")});
    EXPECT_EQ(rec().texts(), (QStringList{kApprove, kReverse, kApprove, kVoid}));
}

// Two workstations approve one quotation: the one that waited on its question
// is refused inside its transaction and writes nothing.
TEST_F(QuotationList, ConcurrentApprovalSetsTheFlagOnce)
{
    saveQuotation(QStringLiteral("XB2612010001"), {{"G1", "10", "3"}});
    Tsp_xsbjgl_frm *w = open();
    QSqlDatabase other = openSecond(QStringLiteral("workstation2"));
    const QStringList texts = qvtest::approveWhileAsked(w, [&] {
        qv::exec(other, QStringLiteral("update sp_xsbjb set sfsh = 'Y', shrxm = '李四' where djbh = 'XB2612010001'"));
    });
    EXPECT_EQ(texts, (QStringList{kApprove, QStringLiteral("此单据已经审核过了,不能再审核了!")}));
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrxm, shrq is null from sp_xsbjb")),
              QStringList{QStringLiteral("Y=李四=true")});
}

// The settings window at its defaults stores no row; 不显示折扣 hides the
// discount in both grids of the list at once and is stored as bt "N".
TEST_F(QuotationList, SettingsDefaultsAndTheDiscountColumn)
{
    run(QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz, cs) values ('xsbjgl_dj', '单价', 'N', '3', ''),"
                       " ('xsbjgl_sl', '数量', 'N', '0', '')"));
    saveQuotation(QStringLiteral("XB2612010001"), {{"G1", "10", "3"}});
    Tsp_xsbjgl_frm *w = open();
    auto *s = new Tsp_xsbjglsz_frm(w);
    s->setListGrids(w->DBGridEh1, w->DBGridEh2);
    s->show();
    s->SpeedButton1Click();
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_kdszb where gjz like 'xsbjgl%'")), QStringLiteral("0"));
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
    delete s;

    EXPECT_TRUE(w->DBGridEh2->columnByField(QStringLiteral("zk"))->isVisible());
    s = new Tsp_xsbjglsz_frm(w);
    s->setListGrids(w->DBGridEh1, w->DBGridEh2);
    s->show();
    s->checkBox(QStringLiteral("CheckBox33"))->setChecked(true);
    s->SpeedButton1Click();
    delete s;
    EXPECT_EQ(rows(QStringLiteral("select gjz, bt, sz, cs from sp_kdszb where gjz like 'xsbjgl%'")),
              QStringList{QStringLiteral("xsbjgl_zk=N=1=1")});
    EXPECT_FALSE(w->DBGridEh1->columnByField(QStringLiteral("zk"))->isVisible());
    EXPECT_FALSE(w->DBGridEh2->columnByField(QStringLiteral("zk"))->isVisible());
}

// The salesmen and department columns of the header grid follow staff
// performance (xsyj), at opening and again after 网格列.
TEST_F(QuotationList, StaffColumnsFollowStaffPerformance)
{
    saveQuotation(QStringLiteral("XB2612010001"), {{"G1", "10", "3"}});
    const QStringList staff{"zrxm", "kfyxm", "gdyxm", "ywyxm", "bmmc"};
    const int saved = cur_sz.xsyj;
    for (const int xsyj : {0, 1}) {
        SCOPED_TRACE(xsyj);
        cur_sz.xsyj = xsyj;
        Tsp_xsbjgl_frm *w = open();
        for (const bool afterColumns : {false, true}) {
            SCOPED_TRACE(afterColumns ? "after 网格列" : "at opening");
            if (afterColumns)
                w->N7Click();
            for (const QString &field : staff) {
                const qv::DataGridColumn *c = w->DBGridEh1->columnByField(field);
                ASSERT_NE(c, nullptr) << field.toStdString();
                EXPECT_EQ(c->isVisible(), xsyj == 1) << field.toStdString();
            }
            EXPECT_TRUE(w->DBGridEh1->columnByField(QStringLiteral("wldwmc"))->isVisible());
            EXPECT_EQ(w->DBGridEh1->frozenColumns(), 2);
        }
    }
    cur_sz.xsyj = saved;
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join(QLatin1Char('|')).toStdString();
}

// 打印 fills the shipped template: the quotation, its lines, the company's
// name, telephone and fax, the total in capital figures.
TEST_F(QuotationList, PrintShowsTheQuotationWithTheCompanysNumbers)
{
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    cur_company.gsmc = QStringLiteral("示例商行");
    cur_company.lxdh = QStringLiteral("0571-1234567");
    cur_company.gscz = QStringLiteral("0571-7654321");
    saveQuotation(QStringLiteral("XB2612010001"), {{"G1", "10", "3"}, {"G2", "2", "2.25"}});
    saveQuotation(QStringLiteral("XB2612010002"), {{"G2", "1", "2"}});
    Tsp_xsbjgl_frm *w = open();
    ASSERT_TRUE(w->headerQuery()->locate(QStringLiteral("djbh"), {QStringLiteral("XB2612010001")}));
    QStringList texts;
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    w->N60Click();
    rec().onModal = nullptr;
    qv::setReportHost(nullptr);
    for (const char *t : {"示例商行", "销售报价单", "XB2612010001", "东方商贸", "G1", "G2", "月结", "17",
                          "0571-1234567", "0571-7654321", "叁拾肆元伍角", "34.50"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t << " in " << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("XB2612010002")));
}
