// Printing the barcode register: the shipped label template lays one label
// per listed barcode whose bars decode back to that barcode (checked with
// zbarimg on the rendered page), prints the list's price as loaded, and the
// two templates are restored independently.
#include "barcode_fixture.h"

#include "platform/report/report_render.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"

#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

// Exercises the barcode register's print and template actions without a preview on screen. The
// fixture installs a report host for each test, and printed() uses the moment the modal dialog
// would open to take the prepared pages from that host. The tests then read those pages as data:
// by text, by item name or as a rendered image. Settings a test makes for the user are in place
// before openRegister(), and the register's actions are triggered after it.
class BarcodeLabels : public BarcodeFixture {
protected:
    void SetUp() override
    {
        BarcodeFixture::SetUp();
        host = new qv::ReportHost(nullptr);
        qv::setReportHost(host);
        cur_company.gsmc = QStringLiteral("示例商行");
    }
    void TearDown() override
    {
        // The global pointer is cleared before the host is deleted, so the base teardown cannot
        // reach a dangling host through it.
        qv::setReportHost(nullptr);
        delete host;
        BarcodeFixture::TearDown();
    }
    /// Runs a print item and returns the pages its preview would show.
    qv::PreparedReport printed(QAction *item)
    {
        qv::PreparedReport out;
        // The hook runs inside trigger(), in place of the dialog, and fills out by reference. If
        // the action opens no dialog, the default report is returned.
        rec().onModal = [this, &out](QDialog *) {
            out = host->frxReport1->prepare();
            return 0;
        };
        item->trigger();
        // The hook refers to the local out, so it must be gone before this method returns; a later
        // dialog would write to a dead variable.
        rec().onModal = nullptr;
        return out;
    }
    qv::ReportHost *host = nullptr;
};

TEST_F(BarcodeLabels, EachListedBarcodePrintsOneLabelThatDecodesToIt)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    openRegister();
    const qv::PreparedReport labels = printed(reg->N602);
    // Must be an ASSERT: the loop below indexes pages 0 and 1.
    ASSERT_EQ(labels.pageCount(), 2) << labels.texts().join(QLatin1Char('|')).toStdString();
    // The three lists run parallel to the pages: page 0 must carry AbC9, 果汁 and 8.00, page 1
    // 770099, 雪碧 and 4.25.
    const QStringList codes = {QStringLiteral("AbC9"), QStringLiteral("770099")};
    const QStringList names = {QStringLiteral("果汁"), QStringLiteral("雪碧")};
    const QStringList prices = {QStringLiteral("单价:8.00"), QStringLiteral("单价:4.25")};
    QTemporaryDir dir;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const qv::PreparedPage &page = labels.pages.at(i);
        EXPECT_NEAR(page.size.width(), 60, 0.01);
        EXPECT_NEAR(page.size.height(), 40, 0.01);
        const QStringList texts = page.texts();
        EXPECT_TRUE(texts.contains(QStringLiteral("示例商行")));
        EXPECT_TRUE(texts.contains(names.at(i)));
        EXPECT_TRUE(texts.contains(prices.at(i))) << texts.join(QLatin1Char('|')).toStdString();
        const QString png = dir.filePath(QStringLiteral("label%1.png").arg(i));
        ASSERT_TRUE(qv::pageImage(page, 300).save(png));
        QProcess p;
        // With --raw zbarimg prints the data without the symbology prefix, and trimmed() drops the
        // line end. The comparison is case-sensitive, so the mixed case of AbC9 has to survive in
        // the bars.
        p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), codes.at(i));
    }
    QString error;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    ASSERT_TRUE(qv::exportPdf(labels, pdf, &error)) << error.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(BarcodeLabels, LabelsCarryThePricesOfTheListAsLoaded)
{
    openRegister();
    // Set after the rows were loaded, so a label printing 7.00 would mean the price was taken from
    // here and not from the list.
    goods_pick.sp_dj = QStringLiteral("7"); // as the setting window leaves it
    // A page without a Memo3 item adds nothing, so a missing price shows up as a shorter list.
    auto priceTexts = [](const qv::PreparedReport &r) {
        QStringList out;
        for (const qv::PreparedPage &p : r.pages)
            if (const qv::PreparedItem *it = p.find(QStringLiteral("Memo3")))
                out << it->text;
        return out;
    };
    EXPECT_EQ(priceTexts(printed(reg->N602)), (QStringList{QStringLiteral("单价:8.00"), QStringLiteral("单价:4.25")}));
    reg->SpeedButton66Click();
    EXPECT_EQ(priceTexts(printed(reg->N602)), (QStringList{QStringLiteral("单价:0.00"), QStringLiteral("单价:0.00")}));
    // the list report prints the same rows with the operator's name
    const qv::PreparedReport list = printed(reg->N601);
    ASSERT_EQ(list.pageCount(), 1);
    const QStringList texts = list.texts();
    for (const char *t : {"条码信息", "AbC9", "770099", "张三"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}

TEST_F(BarcodeLabels, RestoringOneTemplateLeavesTheOtherAlone)
{
    openRegister();
    // Both working templates now differ from their defaults in mrbb, so current() starts out false
    // for each.
    qv::execScript(db(), QStringLiteral("update sp_reportb set zdybb = convert_to('designed', 'UTF8')"
                                        " where bbbh in ('sp_txm_frm', 'sp_txm_frm_bq')"));
    auto current = [this](const char *key) {
        return qv::scalar(db(), QStringLiteral("select zdybb = mrbb from sp_reportb where bbbh = :k"), {{"k", key}})
            .toBool();
    };
    // The answers are used in turn: the first trigger is refused and must change nothing, the
    // second is confirmed. That is why the log holds the question twice but the success message
    // once.
    rec().answers = {false, true};
    reg->N6051->trigger();
    EXPECT_FALSE(current("sp_txm_frm_bq"));
    reg->N6051->trigger();
    EXPECT_TRUE(current("sp_txm_frm_bq"));
    EXPECT_FALSE(current("sp_txm_frm"));
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?"),
                                          QStringLiteral("将会恢复到第一次使用系统时的报表,您设计的报表将会删除掉,真的要恢复吗?"),
                                          QStringLiteral("恢复初始报表成功!")}));
    rec().answers = {true};
    reg->N6041->trigger();
    EXPECT_TRUE(current("sp_txm_frm"));
}

TEST_F(BarcodeLabels, PrintItemsFollowTheRights)
{
    cur_user.czybh = QStringLiteral("00009");
    cur_user.czyqx = QStringLiteral("03a3f8k5z_0,03a3f8k6z_1,");
    openRegister();
    // isHidden() tells whether the button itself was hidden, whatever the state of its parents.
    EXPECT_FALSE(reg->SpeedButton6->isHidden());
    EXPECT_TRUE(reg->N601->isVisible() && reg->N602->isVisible());
    // One visible action among the four makes the condition true and fails the check.
    EXPECT_FALSE(reg->N604->isVisible() || reg->N605->isVisible() || reg->N6041->isVisible() || reg->N6051->isVisible());
    EXPECT_TRUE(reg->SpeedButton12->isHidden());
    EXPECT_TRUE(reg->SpeedButton2->isHidden());
    EXPECT_EQ(reg->N602->text(), QStringLiteral("条码标签打印"));
    EXPECT_EQ(reg->N6051->text(), QStringLiteral("条码标签设计(恢复初始报表)"));
}
