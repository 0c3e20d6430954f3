// The four promotion lists: approval, reversal and void as flag updates of
// the locked header (no posting function, the lines untouched), their
// refusals by state and against other workstations, the rights pairs of the
// tool bar, the footers per kind and printing without the capital memo.
#include "promotions/promotions_fixture.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/flag_step_texts.h"
#include "support/ui.h"

#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "platform/ui/message_recorder.h"
#include "promotions/sp_gwjgl.h"
#include "promotions/sp_spcxgl.h"
#include "promotions/sp_tjspgl.h"
#include "promotions/sp_zpgl.h"
#include "shell/sp_report_services.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

using qvtest::kApprove;
using qvtest::kDelete;
using qvtest::kReverse;
using qvtest::kVoid;

const PromotionKindCase &giftCase()
{
    static const PromotionKindCase c{"zp", "sp_zpb", "sp_zpjlb", "sl", "Tsp_zpgladd_frm", "05b4f1k1",
                                     [] { return new Tsp_zpgl_frm; }};
    return c;
}

const QList<PromotionKindCase> &allKinds()
{
    static const QList<PromotionKindCase> kinds = {
        giftCase(),
        {"gwj", "sp_gwjb", "sp_gwjjlb", "mz", "Tsp_gwjgladd_frm", "05b4f2k1", [] { return new Tsp_gwjgl_frm; }},
        {"tjsp", "sp_tjspb", "sp_tjspjlb", "sl", "Tsp_tjspgladd_frm", "05b4f3k1", [] { return new Tsp_tjspgl_frm; }},
        {"spcx", "sp_spcxb", "sp_spcxjlb", "sl", "Tsp_spcxgladd_frm", "05b4f4k1", [] { return new Tsp_spcxgl_frm; }},
    };
    return kinds;
}

class PromotionLists : public PromotionsDb {
protected:
    void TearDown() override
    {
        list.reset();
        PromotionsDb::TearDown();
    }
    qv::docs::DocListWindow *open(const PromotionKindCase &c)
    {
        list.reset(c.open());
        return list.get();
    }
    QString flags(const PromotionKindCase &c)
    {
        return value(QStringLiteral("select coalesce(max(sfsh || sfzf), '-') from %1").arg(QLatin1String(c.header)));
    }
    QStringList linesOf(const PromotionKindCase &c)
    {
        return rows(QStringLiteral("select id, djbh, spbh, %2 from %1 order by id")
                        .arg(QLatin1String(c.lines), QLatin1String(c.value)));
    }
    std::unique_ptr<qv::docs::DocListWindow> list;
};

// Every step on a document in every state, over the four kinds: the
// message or question, the flags stored, and the lines left as they were
// (deleted with their header).
TEST_F(PromotionLists, StepsByStateOverTheFourKinds)
{
    for (const PromotionKindCase &k : allKinds()) {
        for (const qvtest::FlagStepCase &c : qvtest::flagStepCases()) {
            SCOPED_TRACE(std::string(k.code) + " " + c.flags + " step " + std::to_string(int(c.step)));
            run(QStringLiteral("delete from %1; delete from %2;").arg(QLatin1String(k.lines), QLatin1String(k.header)));
            document(k, QStringLiteral("P2612010001"), QString::fromLatin1(c.flags));
            const QStringList before = linesOf(k);
            EXPECT_EQ(qvtest::runFlagStep(open(k), c.step, rec()),
                      qvtest::expectedTexts(c, QString::fromLatin1(k.editWindow)));
            EXPECT_EQ(flags(k), QString::fromLatin1(c.after));
            EXPECT_EQ(linesOf(k), QString::fromLatin1(c.after) == QLatin1String("-") ? QStringList() : before);
        }
    }
}

// Approval writes approver and server time, reversal clears them, void keeps
// them beside the voider; the list's row follows the stored one.
TEST_F(PromotionLists, ApproverAndVoiderWrittenByTheStep)
{
    const PromotionKindCase &k = giftCase();
    document(k, QStringLiteral("PZ2612010001"), QStringLiteral("NN"));
    qv::docs::DocListWindow *w = open(k);
    w->SpeedButton60Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrbh, shrxm, shrq is not null from sp_zpb")),
              QStringList{QStringLiteral("Y=00000=管理员=true")});
    EXPECT_EQ(w->headerQuery()->str(QStringLiteral("sfsh")), QStringLiteral("Y"));
    w->SpeedButton7Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrbh is null, shrxm is null, shrq is null from sp_zpb")),
              QStringList{QStringLiteral("N=true=true=true")});
    w->SpeedButton60Click();
    w->SpeedButton8Click();
    EXPECT_EQ(rows(QStringLiteral("select sfsh, sfzf, shrxm, shrq is not null, zfrbh, zfrxm, zfrq is not null"
                                  " from sp_zpb")),
              QStringList{QStringLiteral("Y=Y=管理员=true=00000=管理员=true")});
    EXPECT_EQ(rec().texts(), (QStringList{kApprove, kReverse, kApprove, kVoid}));
}

// A gift approved at another workstation after the list was read refuses
// 修改 and 删除; two workstations approving one gift set its flag once.
TEST_F(PromotionLists, OtherWorkstationsApprovals)
{
    const PromotionKindCase &k = giftCase();
    document(k, QStringLiteral("PZ2612010001"), QStringLiteral("NN"));
    qv::docs::DocListWindow *w = open(k);
    QSqlDatabase other = openSecond(QStringLiteral("workstation2"));
    qv::exec(other, QStringLiteral("update sp_zpb set sfsh = 'Y', shrxm = '李四'"));
    rec().clear();
    w->SpeedButton3Click();
    w->SpeedButton4Click();
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("审核过的单据不能修改!"), kDelete,
                                          QStringLiteral("审核过的单据不能删除!")}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_zpjlb")), QStringLiteral("1"));

    qv::exec(other, QStringLiteral("update sp_zpb set sfsh = 'N', shrxm = null"));
    open(k);
    const QStringList texts = qvtest::approveWhileAsked(list.get(), [&] {
        qv::exec(other, QStringLiteral("update sp_zpb set sfsh = 'Y', shrxm = '李四' where djbh = 'PZ2612010001'"));
    });
    EXPECT_EQ(texts, (QStringList{kApprove, QStringLiteral("此单据已经审核过了,不能再审核了!")}));
    EXPECT_EQ(rows(QStringLiteral("select sfsh, shrxm, shrq is null from sp_zpb")),
              QStringList{QStringLiteral("Y=李四=true")});
}

// The tool bar by the promotions' pairs under each kind's node: browsing
// (p4) shows 最近, 全部, 查询 and 查看 together; q1 and q2 split the exports;
// the administrator sees everything.
TEST_F(PromotionLists, RightsPairsOfTheToolBar)
{
    struct Case {
        const char *operatorNo;
        const char *pairs; // granted pairs, "," separated
        QStringList shown;
    };
    const QStringList browse = {"SpeedButton66", "SpeedButton1", "SpeedButton5", "SpeedButton82"};
    const Case cases[] = {
        {"00001", "p5", {"SpeedButton60"}},
        {"00001", "p4", browse},
        {"00001", "q1", {"SpeedButton78", "N62", "N63"}},
        {"00001", "q2", {"SpeedButton78", "N64"}},
        {"00001", "p8,q3", {"SpeedButton9", "SpeedButton12", "N60"}},
        {"00000", "", QStringList{"SpeedButton66", "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                                  "SpeedButton5", "SpeedButton82", "SpeedButton60", "SpeedButton7", "SpeedButton8",
                                  "SpeedButton9", "SpeedButton78", "SpeedButton12", "SpeedButton_wgl", "N60", "N61",
                                  "N611", "N62", "N63", "N64", "N7", "N9"}},
    };
    const QStringList watched = {"SpeedButton66", "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                                 "SpeedButton5", "SpeedButton82", "SpeedButton60", "SpeedButton7", "SpeedButton8",
                                 "SpeedButton9", "SpeedButton78", "SpeedButton12", "SpeedButton_wgl", "N60", "N61",
                                 "N611", "N62", "N63", "N64", "N7", "N9"};
    cur_sz.sptp = 1; // pictures on: both exports of the lines
    for (const PromotionKindCase &k : allKinds()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(k.code) + " " + c.operatorNo + " " + c.pairs);
            cur_user.czybh = QString::fromLatin1(c.operatorNo);
            cur_user.czyqx.clear();
            for (const QString &pair : QString::fromLatin1(c.pairs).split(QLatin1Char(','), Qt::SkipEmptyParts))
                cur_user.czyqx += QString::fromLatin1(k.node) + pair + QStringLiteral("z_2/");
            qv::docs::DocListWindow *w = open(k);
            QStringList shown;
            for (const QString &name : watched) {
                if (auto *b = w->findChild<QToolButton *>(name); b && b->isVisibleTo(w))
                    shown << name;
                if (auto *a = w->findChild<QAction *>(name); a && a->isVisible())
                    shown << name;
            }
            EXPECT_EQ(shown, c.shown);
        }
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();
}

// The footers per kind: the gift list sums je in the headers and sl in the
// lines, the voucher list only counts, the goods promotions sum ze and show
// their total quantity zsl with thousands; every kind has 添加, 修改 and 查看.
TEST_F(PromotionLists, FootersAndEditButtons)
{
    struct Case {
        int kind;
        QString headerSum, lineSum; // the summed field, empty: none
        bool editable;
    };
    const Case cases[] = {{0, "je", "sl", true}, {1, "", "", true}, {2, "", "sl", true}, {3, "ze", "sl", true}};
    for (const Case &c : cases) {
        const PromotionKindCase &k = allKinds()[c.kind];
        SCOPED_TRACE(k.code);
        qv::docs::DocListWindow *w = open(k);
        const qv::docs::DocListConfig &config = w->config();
        EXPECT_EQ(config.headerSumFields, c.headerSum);
        EXPECT_EQ(config.lineQuantityFields.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(c.lineSum),
                  !c.lineSum.isEmpty());
        EXPECT_TRUE(config.doneColumn.isEmpty());
        for (QToolButton *b : {w->SpeedButton2, w->SpeedButton3, w->SpeedButton82})
            EXPECT_EQ(b->isEnabled(), c.editable) << b->objectName().toStdString();
    }
    const PromotionKindCase &promotions = allKinds()[3];
    document(promotions, QStringLiteral("PC2612010001"), QStringLiteral("NN"));
    run(QStringLiteral("update sp_spcxb set zsl = 1234.5, ze = 2000"));
    qv::docs::DocListWindow *w = open(promotions);
    qv::DataGrid *headers = w->DBGridEh1;
    const int zsl = headers->columnByField(QStringLiteral("zsl"))->index();
    EXPECT_EQ(headers->cellText(0, zsl), QStringLiteral("1,234.5"));
    EXPECT_EQ(headers->footerText(zsl, 0), QString()); // 千分位, not summed
}

// The lines' prices: the vouchers' 面值 in the price format alone, the
// special prices' (and the goods promotions') prices with 千分位.
TEST_F(PromotionLists, VoucherFaceValueWithoutThousandsSeparators)
{
    struct Case {
        int kind;
        const char *field;
        const char *shown;
    };
    static const Case kCases[] = {{1, "mz", "1234.50"}, {2, "dj", "1,234.50"}, {3, "ydj", "1,234.50"}};
    for (const Case &c : kCases) {
        const PromotionKindCase &k = allKinds()[c.kind];
        SCOPED_TRACE(k.code);
        document(k, QStringLiteral("P%12612010001").arg(c.kind), QStringLiteral("NN"), QStringLiteral("1234.5"));
        run(QStringLiteral("update %1 set %2 = 1234.5").arg(QLatin1String(k.lines), QLatin1String(c.field)));
        qv::docs::DocListWindow *w = open(k);
        ASSERT_GT(w->lineQuery()->recordCount(), 0);
        qv::DataGrid *lines = w->DBGridEh2;
        const int col = lines->columnByField(QString::fromLatin1(c.field))->index();
        EXPECT_EQ(lines->cellText(0, col), QString::fromUtf8(c.shown));
        EXPECT_EQ(lines->footerText(col, 1), QString()) << "a price is not summed";
    }
}

// Printing leaves the capital memo YMemo88 as the template has it: a
// template whose remark caption is named YMemo88 still prints "备注：".
TEST_F(PromotionLists, PrintLeavesTheCapitalMemo)
{
    const PromotionKindCase &k = giftCase();
    document(k, QStringLiteral("PZ2612010001"), QStringLiteral("YN"), QStringLiteral("3"));
    run(QStringLiteral("update sp_reportb set zdybb = convert_to(replace(convert_from(zdybb, 'UTF8'),"
                       " '\"name\": \"Memo93\"', '\"name\": \"YMemo88\"'), 'UTF8') where bbbh = 'sp_zpgl_frm';"
                       "update sp_reportb set mrbb = zdybb where bbbh = 'sp_zpgl_frm'"));
    qv::docs::DocListWindow *w = open(k);
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    QStringList texts;
    rec().onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    w->N60Click();
    rec().onModal = nullptr;
    qv::setReportHost(nullptr);
    for (const char *t : {"赠品", "PZ2612010001", "可乐", "备注："})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [t](const QString &x) { return x.contains(QString::fromUtf8(t)); }))
            << t << " in " << texts.join('|').toStdString();
}

} // namespace
