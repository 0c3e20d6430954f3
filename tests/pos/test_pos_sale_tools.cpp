// The sale window's print menu: which entries the rights show, the entries'
// names, captions and the template and designer caption each designs, the
// sale on the screen printed to the preview with the member's balance (or no
// member query without a card, nothing previewed when it fails), the empty
// recharge receipt, and restoring a designed receipt to its initial version.
#include "pos_sale_counter_fixture.h"

#include "platform/db/prepared.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_preview.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

class SalePrintMenuTest : public SaleCounterTest {
protected:
    void SetUp() override
    {
        SaleCounterTest::SetUp();
        m_previousHost = qv::reportHost();
        qv::setReportHost(&host);
        cur_company.gsmc = QStringLiteral("示例商行");
        cur_sz.common = QStringLiteral("0.##");
        run("insert into sp_spb (spbh, spmc, spdwmc, sptxm, sppfj, spsj, spbdz, spty) values"
            " ('G1', '笔', '个', '690001', 8, 10, 'Y', 'N'), ('G2', '尺', '把', '690002', 4, 2.5, 'Y', 'N');"
            "insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh, hydj) values ('C1', '甲', 'N', 'K1', '金卡');"
            "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('C1', 70.5);"
            "insert into sp_wldw_jfb (wldwbh, kyjf) values ('C1', 12.5)");
    }
    void TearDown() override
    {
        qv::setReportHost(m_previousHost);
        SaleCounterTest::TearDown();
    }
    static QAction *entry(Tsp_posxs_frm &w, const char *name)
    {
        QAction *a = nullptr;
        for (QAction *x : w.printMenu->actions())
            if (x->objectName() == QLatin1String(name))
                a = x;
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    static void scan(Tsp_posxs_frm &w, const char *code)
    {
        w.Edit202->setText(QString::fromLatin1(code));
        QTest::keyClick(w.Edit202, Qt::Key_Return);
    }
    /// The named texts of the loaded template, "name=text".
    QStringList memos(const QStringList &names)
    {
        QStringList out;
        for (const QString &n : names) {
            const qv::ReportObject *o = host.frxReport1->findObject(n);
            out << n + '=' + (o ? o->text : QStringLiteral("(none)"));
        }
        return out;
    }
    QByteArray stored(const char *key, const char *column)
    {
        return qv::scalar(db(), QStringLiteral("select %1 from sp_reportb where bbbh = :k").arg(QLatin1String(column)),
                          {{"k", QString::fromLatin1(key)}})
            .toByteArray();
    }

    qv::ReportHost host{nullptr};

private:
    qv::ReportHost *m_previousHost = nullptr;
};

// Rights of an operator other than "00000": "05b3f6l1z" the two print
// entries, "05b3f6l2z" the four design entries, the print button with either.
TEST_F(SalePrintMenuTest, RightsShowPrintAndDesignEntries)
{
    struct Case {
        const char *rights;
        bool button;
        QList<bool> entries;
    } const cases[] = {
        {"05b3f6l1z_2/", true, {true, false, false, true, false, false}},
        {"05b3f6l2z_2/", true, {false, true, true, false, true, true}},
        {"05b3f6l1z_2/05b3f6l2z_2/", true, {true, true, true, true, true, true}},
        {"05b3f6l3z_2/", false, {false, false, false, false, false, false}},
    };
    openSale(); // readies the counter
    for (const Case &c : cases) {
        cur_user = {QStringLiteral("00007"), QStringLiteral("收银乙"), QString::fromLatin1(c.rights)};
        Tsp_posxs_frm w;
        ASSERT_TRUE(w.isOpened());
        EXPECT_EQ(!w.SpeedButton6->isHidden(), c.button) << c.rights;
        QList<bool> shown;
        for (QAction *a : w.printMenu->actions())
            shown << a->isVisible();
        EXPECT_EQ(shown, c.entries) << c.rights;
    }
}

// Each entry's name and caption; a design entry opens the designer on its
// template with the designer's key and caption set, with the window's hot
// keys off, and empties both afterwards.
TEST_F(SalePrintMenuTest, DesignEntriesOpenTheirTemplateUnderTheirKeyAndCaption)
{
    struct Entry {
        const char *name, *caption, *designKey, *designCaption;
    } const entries[] = {
        {"N60", "POS销售打印", nullptr, nullptr},
        {"N61", "POS销售设计", "sp_posxs_frm", "POS销售"},
        {"N611", "POS销售设计(恢复初始报表)", nullptr, nullptr},
        {"N70", "会员充值打印", nullptr, nullptr},
        {"N71", "会员充值设计", "sp_posxs_hycz_frm", "POS销售-会员充值"},
        {"N711", "会员充值设计(恢复初始报表)", nullptr, nullptr},
    };
    auto w = openSale();
    QStringList names;
    for (QAction *a : w->printMenu->actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{"N60", "N61", "N611", "N70", "N71", "N711"}));
    for (const Entry &e : entries) {
        SCOPED_TRACE(e.name);
        QAction *a = entry(*w, e.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
        if (!e.designKey)
            continue;
        QString key, caption, title;
        int keysWhileOpen = -1;
        rec().clear();
        rec().onModal = [&](QDialog *d) {
            auto *designer = qobject_cast<qv::ReportDesigner *>(d);
            EXPECT_NE(designer, nullptr);
            key = design_report_id;
            caption = design_report_caption;
            keysWhileOpen = w->hotKeyCount();
            if (designer)
                if (const qv::ReportObject *o = designer->report()->findObject(QStringLiteral("YMemo23")))
                    title = o->text;
            return int(QDialog::Rejected);
        };
        a->trigger();
        rec().onModal = nullptr;
        EXPECT_EQ(rec().modalClasses, QStringList{"qv::ReportDesigner"});
        EXPECT_EQ(key, QString::fromLatin1(e.designKey));
        EXPECT_EQ(caption, QString::fromUtf8(e.designCaption));
        EXPECT_EQ(keysWhileOpen, 0);
        EXPECT_TRUE(design_report_id.isEmpty());
        EXPECT_TRUE(design_report_caption.isEmpty());
        EXPECT_EQ(w->hotKeyCount(), 1);
        // the designer shows the template as stored, not the sale's values
        EXPECT_NE(title, cur_user.czyxm);
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    }
}

const QStringList kSaleWindowMemos = {"YMemo100", "YMemo22", "YMemo23", "YMemo24", "YMemo25", "YMemo26",
                                      "YMemo27",  "YMemo28", "YMemo11", "YMemo16", "YMemo20"};

// "POS销售打印" previews the sale on the screen: its number, cashier and
// totals, nothing paid yet, and the member's balance and points read at
// print time; without a card the member memos keep the template's texts and
// no member query runs; a failed member query previews nothing.
TEST_F(SalePrintMenuTest, SalePrintPreviewsTheSaleOnTheScreen)
{
    auto w = openSale();
    scan(*w, "690001");
    scan(*w, "690001");
    scan(*w, "690002");
    ASSERT_EQ(w->ClientDataSet1.recordCount(), 3);
    ASSERT_EQ(w->Label255->text(), QStringLiteral("22.50"));
    w->Label201->setText(QStringLiteral("K1"));
    const QString number = w->Label300->text();
    ASSERT_FALSE(number.isEmpty());

    QStringList texts;
    int keysWhileOpen = -1;
    auto previewed = [&](QDialog *d) {
        auto *preview = qobject_cast<qv::ReportPreview *>(d);
        EXPECT_NE(preview, nullptr);
        if (preview)
            texts = preview->prepared().texts();
        keysWhileOpen = w->hotKeyCount();
        return int(QDialog::Accepted);
    };
    rec().onModal = previewed;
    entry(*w, "N60")->trigger();
    EXPECT_EQ(rec().modalClasses, QStringList{"qv::ReportPreview"});
    EXPECT_EQ(keysWhileOpen, 0);
    EXPECT_EQ(w->hotKeyCount(), 1);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(memos(kSaleWindowMemos),
              (QStringList{"YMemo100=示例商行", "YMemo22=" + number, "YMemo23=管理员", "YMemo24=3", "YMemo25=22.50",
                           "YMemo26=22.50", "YMemo27=22.50", "YMemo28=0.00", "YMemo11=K1", "YMemo16=70.5",
                           "YMemo20=12.5"}));
    for (const QString &t : {QStringLiteral("示例商行"), QStringLiteral("笔"), QStringLiteral("尺")})
        EXPECT_TRUE(texts.join('|').contains(t)) << t.toStdString() << " in " << texts.join('|').toStdString();

    // no card: the member memos stay as the template has them, no query runs
    const qv::ReportTemplate stored =
        qv::ReportTemplate::fromBytes(this->stored("sp_posxs_frm", "zdybb"));
    w->Label201->clear();
    rec().clear();
    rec().onModal = previewed;
    const quint64 before = qv::roundTrips();
    entry(*w, "N60")->trigger();
    EXPECT_EQ(qv::roundTrips() - before, 1u); // the template only
    EXPECT_EQ(rec().modalClasses, QStringList{"qv::ReportPreview"});
    for (const char *name : {"YMemo16", "YMemo20"})
        EXPECT_EQ(host.frxReport1->findObject(QString::fromLatin1(name))->text,
                  stored.findObject(QString::fromLatin1(name))->text)
            << name;

    // the member query fails: its message and nothing previewed
    w->Label201->setText(QStringLiteral("K1"));
    run("alter table sp_wldw_jfb rename to sp_wldw_jfb_away");
    rec().clear();
    rec().onModal = previewed;
    entry(*w, "N60")->trigger();
    run("alter table sp_wldw_jfb_away rename to sp_wldw_jfb");
    EXPECT_TRUE(rec().modalClasses.isEmpty());
    EXPECT_EQ(rec().texts(), QStringList{qv::pos::kMsgSalePrintQueryFailed});
    EXPECT_EQ(w->hotKeyCount(), 1);

    // a template that cannot be read: the flow's message, nothing previewed
    run("update sp_reportb set zdybb = 'x' where bbbh = 'sp_posxs_frm'");
    rec().clear();
    rec().onModal = previewed;
    entry(*w, "N60")->trigger();
    EXPECT_TRUE(rec().modalClasses.isEmpty());
    EXPECT_EQ(rec().texts().value(rec().texts().size() - 1), qv::kReportError);
    rec().onModal = nullptr;
}

// "会员充值打印": only the cashier; the recharge's own memos are empty.
TEST_F(SalePrintMenuTest, RechargePrintShowsOnlyTheCashier)
{
    auto w = openSale();
    w->Label201->setText(QStringLiteral("K1"));
    rec().onModal = [](QDialog *d) {
        EXPECT_NE(qobject_cast<qv::ReportPreview *>(d), nullptr);
        return int(QDialog::Accepted);
    };
    entry(*w, "N70")->trigger();
    rec().onModal = nullptr;
    EXPECT_EQ(rec().modalClasses, QStringList{"qv::ReportPreview"});
    EXPECT_EQ(memos({"YMemo100", "YMemo23", "YMemo22", "YMemo14", "YMemo11", "YMemo24", "YMemo25", "YMemo16",
                     "YMemo20"}),
              (QStringList{"YMemo100=示例商行", "YMemo23=管理员", "YMemo22=", "YMemo14=", "YMemo11=", "YMemo24=",
                           "YMemo25=", "YMemo16=", "YMemo20="}));
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

// The restore entries ask first; No keeps the designed receipt, Yes brings
// the initial one back.
TEST_F(SalePrintMenuTest, RestoreBringsTheInitialReceiptBack)
{
    struct Case {
        const char *entry, *key;
    } const cases[] = {{"N611", "sp_posxs_frm"}, {"N711", "sp_posxs_hycz_frm"}};
    auto w = openSale();
    const QString question = QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        const QByteArray initial = stored(c.key, "mrbb");
        ASSERT_FALSE(initial.isEmpty());
        qv::ReportTemplate designed = qv::ReportTemplate::fromBytes(initial);
        designed.findObject(QStringLiteral("YMemo23"))->text = QStringLiteral("设计过的");
        qv::exec(db(), "update sp_reportb set zdybb = :b where bbbh = :k",
                 {{"b", designed.toBytes()}, {"k", QString::fromLatin1(c.key)}});
        const QByteArray mine = stored(c.key, "zdybb");
        ASSERT_NE(mine, initial);

        rec().clear();
        rec().answers = {false, true};
        entry(*w, c.entry)->trigger();
        EXPECT_EQ(stored(c.key, "zdybb"), mine);
        entry(*w, c.entry)->trigger();
        EXPECT_EQ(stored(c.key, "zdybb"), initial);
        EXPECT_EQ(rec().texts(), (QStringList{question, question, QStringLiteral("恢复初始报表成功!")}));
        EXPECT_EQ(w->hotKeyCount(), 1);
    }
}

} // namespace
