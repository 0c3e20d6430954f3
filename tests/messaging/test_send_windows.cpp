// The sending windows of the purchase-order and shipment lists: a mail run
// against the fake SMTP server (attachments printed through the list's
// template, fyj in the database and in the list), prices left out of a
// customer's copy, the placeholders, the ways a run ends, an SMS run against
// the fake gateway, the rights and registration of the buttons, and the
// interface staying live through the pause and a slow server.
#include "messaging_fixture.h"

#include "messaging/send_placeholders.h"
#include "messaging/send_run_window.h"
#include "platform/core/paths.h"
#include "platform/excel/workbook_reader.h"
#include "purchase/sp_cgddgl.h"
#include "sales/sp_xschgl.h"
#include "shell/actionregistry.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/sp_jdt.h"
#include "shell/sp_report_services.h"
#include "support/sheets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <utility>

using qv::messaging::SendRunWindow;
using qvtest::FakeHttp;
using qvtest::FakeSmtp;
using qvtest::FakeSmtpOptions;

namespace {

// Runs the sending windows from an open document list through to the fake mail server or SMS
// gateway, then checks the outcome in the messages, the database, the list's rows and the window.
// SendWindows seeds the documents and keeps the report host and the global lists alive. A test
// writes its settings row, opens a window with sendWindow, clears the recorder and calls
// SpeedButton_okClick, which returns when the run has ended. Printed copies stay in the append
// folder, where the tests open them. Clicks on the progress dialog and timer probes get in through
// the event loop that turns during a run.
const QString kSendQuestion = QStringLiteral("将会发送网格中的2封邮件,真的要继续吗?");
const QString kSmsQuestion = QStringLiteral("将会向网格中的2项发送短信,真的要继续吗?");
// Has to match the address of the second shipment seeded in SetUp; that match is what makes
// exactly one of the two mails fail.
const QString kRefused = QStringLiteral("refuse@x.test");

/// Every non-empty cell text of the first sheet of a workbook.
QStringList sendWorkbookTexts(const QString &file)
{
    // Cells are collected row by row into a flat list, so a test can look for a text without
    // knowing where the template puts it.
    QString error;
    const qv::Sheet sheet = qv::Workbook::open(file, &error).sheet(0, &error);
    QStringList texts;
    for (int r = 0; r < sheet.rowCount(); ++r)
        for (int c = 0; c < sheet.columnCount(); ++c)
            if (const QString t = sheet.cellText(r, c); !t.isEmpty())
                texts << t;
    return texts;
}

// Looks for a part of a cell, since the template may print a value inside a longer text. When a
// test expects a value to be absent, no other seeded text may contain it: 35, for instance, does
// not occur in XC2403010001.
bool sendAnyContains(const QStringList &texts, const QString &part)
{
    return std::any_of(texts.begin(), texts.end(), [&part](const QString &t) { return t.contains(part); });
}

} // namespace

// Adds what a sending run needs on top of the messaging fixture: an operator, a report host for
// printing the copies, and documents to send.
class SendWindows : public MessagingTest {
protected:
    void SetUp() override
    {
        MessagingTest::SetUp();
        // The operator and the settings are globals, so they are reset here and not inherited from
        // an earlier test.
        cur_user = {};
        cur_user.czybh = QStringLiteral("00000");
        cur_sz = Tsp_sz{};
        // Printing goes through the registered host, so it is in place before any list is opened.
        host = new qv::ReportHost(nullptr);
        qv::setReportHost(host);
        // Three shipments for three outcomes: the first is accepted, the second is refused by
        // servers that list its address, and the third has neither address nor phone and so is not
        // among the 2 to send. The totals follow from quantity and price: 10 × 3.5 = 35 and 20 ×
        // 3.5 = 70.
        qv::execScript(db(), QStringLiteral(
            "insert into sp_wldwb (wldwbh, wldwmc, bdr) values ('K1', '客户A', 'N'), ('S1', '供应商甲', 'Y');"
            "insert into sp_xschb (djbh, kdrq, wldwbh, wldwmc, ze, e_mail, shouji) values"
            " ('XC2403010001', '2024-03-01', 'K1', '客户A', 35, 'a@x.test', '13800000001'),"
            " ('XC2403010002', '2024-03-01 09:30', 'K1', '客户A', 70, 'refuse@x.test', '13800000002'),"
            " ('XC2403010003', '2024-03-02', 'K1', '客户A', 35, '', '');"
            "insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values"
            " ('XC2403010001', 'G1', '可乐', '瓶', 10, 3.5, 1, 35),"
            " ('XC2403010002', 'G1', '可乐', '瓶', 20, 3.5, 1, 70),"
            " ('XC2403010003', 'G1', '可乐', '瓶', 10, 3.5, 1, 35);"
            "insert into sp_cgddb (djbh, kdrq, wldwbh, wldwmc, ze, e_mail) values"
            " ('CD2403010001', '2024-03-01', 'S1', '供应商甲', 35, 'a@x.test');"
            "insert into sp_cgddjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values"
            " ('CD2403010001', 'G1', '可乐', '瓶', 10, 3.5, 1, 35);"));
    }
    void TearDown() override
    {
        // Taken down in reverse: the lists go first, then the host is unregistered before it is
        // deleted, and the base class closes the database last.
        dropList(sp_xschgl_frm);
        dropList(sp_cgddgl_frm);
        qv::setReportHost(nullptr);
        delete host;
        MessagingTest::TearDown();
    }

    /// The settings row `bh` with the mailbox of the fake server, or the
    /// gateway account.
    void settings(const QString &bh, quint16 port, const QString &password, const QString &excel = "Y",
                  const QString &jpg = "Y")
    {
        // Written straight to the database, without a settings window. With the first shipment the
        // subject becomes 出货单XC2403010001-客户A and the body 单据XC2403010001总额35, which the tests
        // compare literally.
        qv::messaging::SendSettings s;
        s.bh = bh;
        s.fjyxzh = QStringLiteral("sales@example.test");
        s.setPassword(password);
        s.fjyxfwq = QStringLiteral("127.0.0.1");
        s.dk = QString::number(port);
        s.ssl = QStringLiteral("N");
        s.fjzt = QStringLiteral("出货单[单据编号]-[客户名称]");
        s.fjzw = QStringLiteral("单据[单据编号]总额[总额]");
        s.excel = excel;
        s.jpg = jpg;
        // The channel is worked out from bh, so an SMS row does not get the mail columns; the port
        // of 0 that the SMS tests pass is of no interest there.
        qv::messaging::write_send_settings(db(), s, qv::messaging::channelOf(bh));
    }

    // The global is cleared before the delete, so code that runs during the destructor finds no
    // list instead of one half destroyed. A list that was never opened is null, and deleting null
    // does nothing.
    template <class T> static void dropList(T *&list)
    {
        T *gone = list;
        list = nullptr;
        delete gone;
    }
    /// The list of the family (its global instance, opened afresh).
    qv::docs::DocListWindow *openList(bool orders)
    {
        // The old list is dropped first, so that the new one reads its rows from the database as
        // the test has just left it.
        if (orders) {
            dropList(sp_cgddgl_frm);
            sp_cgddgl_frm = new Tsp_cgddgl_frm;
            return sp_cgddgl_frm;
        }
        dropList(sp_xschgl_frm);
        sp_xschgl_frm = new Tsp_xschgl_frm;
        return sp_xschgl_frm;
    }

    /// The sending window `className` on a fresh list, shown, rows in
    /// document order, no pause.
    std::unique_ptr<SendRunWindow> sendWindow(const QString &className)
    {
        // The family is read from the class name: cgdd stands in the names of the order windows,
        // and any other name gets the shipment list.
        const qv::messaging::SendRunForm *form = qv::messaging::sendRunForm(className);
        auto w = std::make_unique<SendRunWindow>(*form, openList(className.contains(QLatin1String("cgdd"))));
        w->setPauseMs(0);
        w->show();
        EXPECT_TRUE(w->created());
        EXPECT_TRUE(w->FormShow());
        // Sorted after FormShow has loaded the rows. Tests rely on this order: statuses lists the
        // rows as they stand, and the first shipment is the first one sent.
        w->ClientDataSet1.setSort(QStringLiteral("djbh"));
        return w;
    }

    /// The column `column` of the three shipments: "Y|N|-".
    QString marks(const QString &column = QStringLiteral("fyj"))
    {
        // string_agg skips nulls, so without the coalesce an unsent shipment would vanish from the
        // text. With it there are always three places: Y|N|- means sent, failed and not tried.
        return value(QStringLiteral("select string_agg(coalesce(%1, '-'), '|' order by djbh) from sp_xschb").arg(column));
    }

    /// The window's 发送状态 by document: "Y|N|".
    static QString statuses(SendRunWindow &w)
    {
        // Moves the window's current row to the last one, so call it after anything that depends
        // on the current row.
        QStringList out;
        for (int row = 0; row < w.ClientDataSet1.recordCount(); ++row) {
            w.ClientDataSet1.moveTo(row);
            out << w.ClientDataSet1.str(QStringLiteral("zt"));
        }
        return out.join(QLatin1Char('|'));
    }

    static int mailCount(const FakeSmtp &server)
    {
        // Summed over all sessions, because several runs may share one server and each may log in
        // anew.
        int n = 0;
        for (const qvtest::SmtpRecord &s : server.sessions())
            n += int(s.messages.size());
        return n;
    }

    // Created in SetUp and deleted in TearDown; the registration with qv does not take it over.
    qv::ReportHost *host = nullptr;
};

// Follows one run from the click to its traces: the summary, the mail as received, the workbook on
// disk, the marks in three places and the state of the append folder.
TEST_F(SendWindows, AMailRunSendsEachTickedShipmentWithItsPrintedCopy)
{
    FakeSmtpOptions o;
    o.refusedRecipients = {kRefused};
    FakeSmtp server(o);
    settings(QStringLiteral("xschgl_fyj"), server.port(), QStringLiteral("secret"));
    // the folder of the last run, with a link leading out of it
    const QString append = qv::dataFile(QStringLiteral("append"));
    const QString outside = qv::dataFile(QStringLiteral("outside"));
    QDir().mkpath(append);
    QDir().mkpath(outside);
    // Opening the temporary QFile creates an empty file, and the end of the statement closes it.
    QFile(append + QStringLiteral("/old.xls")).open(QIODevice::WriteOnly);
    QFile(outside + QStringLiteral("/keep.txt")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(outside, append + QStringLiteral("/out")));

    auto w = sendWindow(QStringLiteral("Tsp_xschgl_fyj_frm"));
    EXPECT_EQ(w->objectName(), QStringLiteral("sp_xschgl_fyj_frm"));
    // The shipment without an address is listed too; it is just not ticked, hence 3 rows here and
    // 2 mails in the question.
    EXPECT_EQ(w->ClientDataSet1.recordCount(), 3);
    EXPECT_EQ(w->DBGridEh1->columnByField(QStringLiteral("kdrq"))->title(), QStringLiteral("出货日期"));
    rec().clear();
    w->SpeedButton_okClick();
    // The refused recipient counts as one failure and does not stop the run, so 1 sent and 1
    // failed make up the 2.
    EXPECT_EQ(rec().texts(), (QStringList{kSendQuestion, QStringLiteral("共需发送2,已成功发送1,发送失败1")}));

    ASSERT_EQ(mailCount(server), 1);
    const qvtest::SmtpRecord session = server.sessions().constLast();
    EXPECT_EQ(session.loginUser, QStringLiteral("sales"));
    EXPECT_EQ(session.mailFrom, QStringLiteral("sales@example.test"));
    const qvtest::ParsedMail mail = qvtest::parseMail(server.sessions()[0].messages.value(0));
    EXPECT_EQ(mail.headers.value("subject"), QStringLiteral("出货单XC2403010001-客户A"));
    ASSERT_EQ(mail.parts.size(), 3);
    EXPECT_EQ(QString::fromUtf8(mail.parts[0].body), QStringLiteral("单据XC2403010001总额35"));
    EXPECT_EQ(mail.parts[1].fileName, QStringLiteral("XC2403010001.xls"));
    EXPECT_EQ(mail.parts[2].fileName, QStringLiteral("XC2403010001.jpg"));
    QFile sentXls(append + QStringLiteral("/XC2403010001.xls"));
    ASSERT_TRUE(sentXls.open(QIODevice::ReadOnly));
    // The file left in the append folder is byte for byte the one that was attached, so the checks
    // below can read it from disk.
    EXPECT_EQ(mail.parts[1].body, sentXls.readAll());
    // an Excel 97-2003 workbook: BIFF8 records (BOF of version 0x0600) in a compound file
    EXPECT_TRUE(mail.parts[1].body.startsWith("\xD0\xCF\x11\xE0"));
    const QByteArray stream = qvtest::xlsWorkbookStream(sentXls.fileName());
    ASSERT_GE(stream.size(), 6);
    // The length 6 is given because the literal contains zero bytes, at which it would otherwise
    // end. The last two bytes, 00 06, are the version 0x0600 with its low byte first.
    EXPECT_EQ(stream.left(6), QByteArray("\x09\x08\x10\x00\x00\x06", 6));
    const QStringList texts = sendWorkbookTexts(sentXls.fileName());
    // 叁拾伍 is 35 written out in formal Chinese numerals, so the total must appear both as a number
    // and in words.
    for (const char *t : {"XC2403010001", "客户A", "可乐", "35", "叁拾伍"})
        EXPECT_TRUE(sendAnyContains(texts, QString::fromUtf8(t))) << t << " in " << texts.join('|').toStdString();
    EXPECT_FALSE(QImage::fromData(mail.parts[2].body, "JPEG").isNull());

    // the outcome in the database, in the list's rows (as stored) and in the window
    EXPECT_EQ(marks(), QStringLiteral("Y|N|-"));
    qv::Dataset *header = sp_xschgl_frm->headerQuery();
    // The third shipment was never tried: its mark is null in the database, which the list gives
    // as an empty text.
    const std::pair<const char *, const char *> shown[] = {
        {"XC2403010001", "Y"}, {"XC2403010002", "N"}, {"XC2403010003", ""}};
    for (const auto &[djbh, fyj] : shown) {
        ASSERT_TRUE(header->locate(QStringLiteral("djbh"), {QString::fromLatin1(djbh)}));
        EXPECT_EQ(header->str(QStringLiteral("fyj")), QString::fromLatin1(fyj)) << djbh;
    }
    // The marks must reach the list's rows without counting as edits, or the list would be left
    // with changes waiting to be saved.
    EXPECT_FALSE(header->hasChanges());
    EXPECT_EQ(statuses(*w), QStringLiteral("Y|N|"));
    // only this run's files; nothing followed the link
    QStringList files = QDir(append).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    // old.xls and the link are gone. The files of the second shipment are there although its mail
    // was refused, because they are printed before the mail is sent.
    EXPECT_EQ(files, (QStringList{"XC2403010001.jpg", "XC2403010001.xls", "XC2403010002.jpg", "XC2403010002.xls"}));
    // Emptying the folder has to remove the link itself, not the contents of the folder it points
    // to.
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
}

// A customer who gets notes without prices gets the workbook without them;
// a purchase order keeps them whatever its supplier's flag.
TEST_F(SendWindows, PricesAreLeftOutOnlyOfTheCopyOfACustomerWithoutPrices)
{
    FakeSmtp server;
    const struct {
        const char *window;
        const char *bdr;
        const char *djbh;
        bool prices;
    } cases[] = {
        {"Tsp_xschgl_fyj_frm", "N", "XC2403010001", true},
        {"Tsp_xschgl_fyj_frm", "Y", "XC2403010001", false},
        {"Tsp_cgddgl_fyj_frm", "Y", "CD2403010001", true},
    };
    // The workbook is the copy examined here, so the picture is switched off.
    settings(QStringLiteral("xschgl_fyj"), server.port(), QStringLiteral("secret"), "Y", "N");
    settings(QStringLiteral("cgddgl_fyj"), server.port(), QStringLiteral("secret"), "Y", "N");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.window) + " bdr " + c.bdr);
        // Sets the flag on customer and supplier alike. That makes the third row meaningful: the
        // supplier is marked as going without prices, yet the order keeps them.
        qv::exec(db(), QStringLiteral("update sp_wldwb set bdr = :b"), {{"b", QString::fromLatin1(c.bdr)}});
        auto w = sendWindow(QString::fromLatin1(c.window));
        rec().clear();
        w->SpeedButton_okClick();
        // Only the beginning is compared, since the count differs: two shipments but one order.
        // Reaching the summary shows that the run went through its loop.
        EXPECT_TRUE(rec().last().startsWith(QStringLiteral("共需发送"))) << rec().texts().join('|').toStdString();
        const QStringList texts =
            sendWorkbookTexts(qv::dataFile(QStringLiteral("append/%1.xls").arg(QString::fromLatin1(c.djbh))));
        // Shows that the copy was really printed; an empty workbook would pass the check for
        // missing prices as well.
        EXPECT_TRUE(sendAnyContains(texts, QString::fromLatin1(c.djbh))) << texts.join('|').toStdString();
        for (const char *t : {"35", "叁拾伍"})
            EXPECT_EQ(sendAnyContains(texts, QString::fromUtf8(t)), c.prices) << t << " in " << texts.join('|').toStdString();
    }

    // One run over two customers: the copy without prices leaves the next
    // customer's copy whole.
    qv::execScript(db(), QStringLiteral("update sp_wldwb set bdr = 'N';"
                                        "insert into sp_wldwb (wldwbh, wldwmc, bdr) values ('K2', '客户B', 'Y');"
                                        "update sp_xschb set wldwbh = 'K2' where djbh = 'XC2403010001'"));
    // The order matters: 0001, now of the customer without prices, is printed before 0002.
    // Anything that blanking changed for good in the template would show in the second copy, where
    // 70 and 柒拾 are expected.
    auto w = sendWindow(QStringLiteral("Tsp_xschgl_fyj_frm"));
    w->SpeedButton_okClick();
    const QStringList blanked = sendWorkbookTexts(qv::dataFile(QStringLiteral("append/XC2403010001.xls")));
    const QStringList whole = sendWorkbookTexts(qv::dataFile(QStringLiteral("append/XC2403010002.xls")));
    EXPECT_FALSE(sendAnyContains(blanked, QStringLiteral("叁拾伍"))) << blanked.join('|').toStdString();
    for (const char *t : {"70", "柒拾"})
        EXPECT_TRUE(sendAnyContains(whole, QString::fromUtf8(t))) << t << " in " << whole.join('|').toStdString();
}

// Needs no database: the document, the word set and the current time are all passed in, so the
// results do not depend on when the test runs.
TEST(SendPlaceholders, EveryPlaceholderIsReplacedInEachOccurrence)
{
    using qv::messaging::fill_placeholders;
    // The time is midnight, which stands for a date without a time: [出货日期] gives 2024-03-01 here,
    // but 2024-03-01 09:30:05 for the timed copy.
    qv::messaging::SendDocument doc{QStringLiteral("XC2403010001"), QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                                    QStringLiteral("K1"), QStringLiteral("客户A"), 1234.5};
    qv::messaging::SendDocument timed = doc;
    timed.kdrq = QDateTime(QDate(2024, 3, 1), QTime(9, 30, 5));
    const QDateTime now(QDate(2024, 3, 5), QTime(8, 7, 6));
    const struct {
        const char *text;
        // A reference to one of the two documents above, which outlive the table.
        const qv::messaging::SendDocument &doc;
        // Selects the word set. Both sets read the same fields: K1 answers to [客户编号] in a shipment
        // and to [供应商编号] in an order.
        bool orders;
        const char *filled;
    } cases[] = {
        {"[单据编号]-[客户名称]", doc, false, "XC2403010001-客户A"},
        {"[总额]+[总额]", doc, false, "1234.5+1234.5"},
        {"[出货日期]|[客户编号]", doc, false, "2024-03-01|K1"},
        {"[出货日期]", timed, false, "2024-03-01 09:30:05"},
        {"[订单日期] [供应商编号] [供应商名称]", timed, true, "2024-03-01 09:30:05 K1 客户A"},
        {"[出货日期]", doc, true, "[出货日期]"}, // not an order's placeholder
        {"[当前日期]/[当前时间]", doc, false, "2024-03-05/2024-03-05 08:07:06"},
        {"谢谢惠顾!\n请查收。", doc, false, "谢谢惠顾!\n请查收。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fill_placeholders(QString::fromUtf8(c.text), c.doc,
                                    c.orders ? qv::messaging::orderWords() : qv::messaging::shipmentWords(), now),
                  QString::fromUtf8(c.filled));
    }
}

// The ways a run ends before or during its loop: the messages, what the
// server received and what fyj says afterwards.
TEST_F(SendWindows, ARunEndsAsItsCaseSays)
{
    FakeSmtpOptions o;
    o.refusedRecipients = {kRefused};
    FakeSmtp server(o);
    const QString summary = QStringLiteral("共需发送2,已成功发送1,发送失败1");
    // seed changes the database while no window is open, and before acts on the open window just
    // ahead of the final send. texts is the complete list of messages from both, and mails counts
    // what the server accepted during this case.
    struct EndCase {
        const char *name;
        const char *seed; // before the window opens
        std::function<void(SendRunWindow &)> before;
        QStringList texts;
        const char *fyj;
        int mails;
    };
    // A run that stops ahead of a document leaves its mark null, shown as a dash; N appears only
    // where the server refused the mail. The wrong password is written after the window has opened
    // and still takes effect, so the settings are read when the run starts.
    const EndCase cases[] = {
        {"nothing ticked", "", [](SendRunWindow &w) { w.SpeedButton2Click(); },
         {QStringLiteral("请至少选择1项有E_mail的数据进行发送!")}, "-|-|-", 0},
        {"answered No", "", [this](SendRunWindow &) { rec().answers = {false}; }, {kSendQuestion}, "-|-|-", 0},
        {"no settings", "delete from sp_fsb", [](SendRunWindow &) {},
         {kSendQuestion, QStringLiteral("请先到邮件设置里面进行设置!")}, "-|-|-", 0},
        {"wrong password", "",
         [this, &server](SendRunWindow &) { settings(QStringLiteral("xschgl_fyj"), server.port(), QStringLiteral("wrong")); },
         {kSendQuestion, QStringLiteral("连接发件邮箱服务器失败!")}, "-|-|-", 0},
        {"template unreadable", "update sp_reportb set zdybb = 'x'::bytea where bbbh = 'sp_xschgl_frm'",
         [](SendRunWindow &) {},
         {kSendQuestion, QStringLiteral("查询报表出现错误,可能是数据库连接中断引起的!"), qv::kReportError}, "-|-|-", 0},
        {"number no file name", "update sp_xschb set djbh = 'XC2403010001/../x' where djbh = 'XC2403010001'",
         [](SendRunWindow &) {},
         {kSendQuestion, QStringLiteral("生成单据编号XC2403010001/../xexcel格式时出错!")}, "-|-|-", 0},
        {"document left the list", "",
         [](SendRunWindow &) {
             // Takes the second shipment out of the list after the window has loaded its rows. The
             // first is still sent, then the run stops at the one it cannot find.
             sp_xschgl_frm->reopenHeader(QStringLiteral("select * from sp_xschb where djbh <> 'XC2403010002'"));
         },
         {kSendQuestion, QStringLiteral("未找到单据编号XC2403010002")}, "Y|-|-", 1},
        {"中断 during the first", "", [](SendRunWindow &) {}, {kSendQuestion}, "Y|-|-", 1},
        {"删行 before sending", "",
         [](SendRunWindow &w) {
             // The button removes the current row, so the row is located first. One ticked
             // document remains, and the question and the summary speak of 1.
             ASSERT_TRUE(w.ClientDataSet1.locate(QStringLiteral("djbh"), {QStringLiteral("XC2403010002")}));
             w.SpeedButton10Click();
         },
         {QStringLiteral("将会发送网格中的1封邮件,真的要继续吗?"), QStringLiteral("共需发送1,已成功发送1,发送失败0")},
         "Y|-|-", 1},
        {"sent twice", "", [](SendRunWindow &w) { w.SpeedButton_okClick(); },
         {kSendQuestion, summary, kSendQuestion, summary}, "Y|N|-", 2},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        // One case renames the first shipment to XC2403010001/../x. The pattern matches the number
        // with or without that tail, so the original number is restored whichever case ran before.
        qv::execScript(db(), QStringLiteral("update sp_xschb set fyj = null, djbh = 'XC2403010001'"
                                            " where djbh like 'XC2403010001%'; update sp_xschb set fyj = null;"));
        // Brings back the template that the unreadable-template case overwrote; settings on the
        // next line does the same for the row that a case deletes or gives a wrong password.
        ASSERT_TRUE(restore_report(QStringLiteral("sp_xschgl_frm")));
        settings(QStringLiteral("xschgl_fyj"), server.port(), QStringLiteral("secret"));
        // Follows the resets, which would undo it, and comes before the window opens, which is
        // when the rows are loaded.
        if (*c.seed)
            qv::execScript(db(), QString::fromUtf8(c.seed));
        auto w = sendWindow(QStringLiteral("Tsp_xschgl_fyj_frm"));
        // One server serves the whole table, so a case is measured by the difference.
        const int before = mailCount(server);
        QTimer stopper;
        // The stop button exists only while a run is going on, so a timer tries every millisecond
        // and clicks as soon as the dialog is there. The first mail still completes, and the
        // second is not begun.
        if (QByteArray(c.name).startsWith("中断")) {
            QObject::connect(&stopper, &QTimer::timeout, [] {
                if (sp_jdt_frm)
                    sp_jdt_frm->SpeedButton2->click();
            });
            stopper.start(1);
        }
        rec().clear();
        c.before(*w);
        // In the last case before has already made one run, so this is the second. It sends the
        // first shipment again, which gives two mails and each message twice.
        w->SpeedButton_okClick();
        stopper.stop();
        // An answer left over from the case that says No would otherwise be taken for the next
        // case's question.
        rec().answers.clear();
        EXPECT_EQ(rec().texts(), c.texts);
        EXPECT_EQ(marks(), QString::fromLatin1(c.fyj));
        EXPECT_EQ(mailCount(server) - before, c.mails);
        EXPECT_EQ(sp_jdt_frm, nullptr) << "the progress dialog is closed";
        // The window must be usable again however the run ended, after an early return as well.
        EXPECT_TRUE(w->isEnabled());
    }
}

TEST_F(SendWindows, AnSmsRunChecksTheBalanceAndSendsOneTextPerDocument)
{
    const QString summaryAll = QStringLiteral("共需发送2,已成功发送2,发送失败0");
    // The gateway gives the same reply to every request, so one text has to serve both steps. The
    // balance query accepts the tag spelled Sucess with an overage, and a send needs Success. That
    // is why a reply with Sucess alone passes the balance check and then fails both sends. A
    // balance of 2 is enough for 2 texts, 1 is not.
    const struct {
        const char *name;
        const char *reply;
        bool dropSecond;
        QStringList texts;
        const char *fdx;
        int sends;
    } cases[] = {
        {"balance equal to n",
         "<returnstatus>Sucess</returnstatus><overage>2</overage><returnstatus>Success</returnstatus>", false,
         {kSmsQuestion, summaryAll}, "Y|Y|-", 2},
        {"balance short", "<returnstatus>Sucess</returnstatus><overage>1</overage>", false,
         {kSmsQuestion, QStringLiteral("剩余短信条数:1,不够用于这次发送!")}, "-|-|-", 0},
        {"balance no number", "<returnstatus>Sucess</returnstatus><overage>abc</overage>", false,
         {kSmsQuestion, QStringLiteral("查询剩余短信数量时发生错误!")}, "-|-|-", 0},
        {"balance reply without tags", "<returnstatus>Sucess</returnstatus>", false,
         {kSmsQuestion, QStringLiteral("查询剩余短信数量失败!")}, "-|-|-", 0},
        {"send replies Sucess only", "<returnstatus>Sucess</returnstatus><overage>9</overage>", false,
         {kSmsQuestion, QStringLiteral("共需发送2,已成功发送0,发送失败2")}, "N|N|-", 2},
        {"connection dropped on the second send",
         "<returnstatus>Sucess</returnstatus><overage>2</overage><returnstatus>Success</returnstatus>", true,
         {kSmsQuestion, QStringLiteral("发送手机时出现错误!")}, "Y|-|-", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qv::execScript(db(), QStringLiteral("update sp_xschb set fdx = null"));
        FakeHttp gateway;
        gateway.setReply(200, c.reply);
        setGateway(gateway.url());
        // The ampersand in the password would split the form data if it were sent unencoded; the
        // check on the received password below depends on it.
        settings(QStringLiteral("xschgl_fdx"), 0, QStringLiteral("pw&1"));
        auto w = sendWindow(QStringLiteral("Tsp_xschgl_fdx_frm"));
        EXPECT_EQ(w->DBGridEh1->columnByField(QStringLiteral("shouji"))->title(), QStringLiteral("手机"));
        w->setPauseMs(0);
        // after the balance and the first send, the gateway drops connections
        if (c.dropSecond)
            gateway.dropFrom(3);
        rec().clear();
        // Created after the window is open, so it holds the warnings of the run and none from
        // loading.
        WarningLog log;
        w->SpeedButton_okClick();
        // the message exactly; the connection's own words go to the log
        EXPECT_EQ(rec().texts(), c.texts);
        EXPECT_EQ(log.lines().filter(QStringLiteral("SMS gateway: ")).size(), c.dropSecond ? 1 : 0)
            << log.lines().join('|').toStdString();
        EXPECT_EQ(marks(QStringLiteral("fdx")), QString::fromLatin1(c.fdx));
        const QList<qvtest::HttpRecord> seen = gateway.requests();
        ASSERT_GE(seen.size(), 1);
        EXPECT_EQ(seen[0].path, "/sms.aspx?&action=overage");
        // The first request is the balance query, and the rest are sends. A dropped request is
        // still recorded, so that case counts 2 sends although only the first shipment is marked.
        EXPECT_EQ(seen.size() - 1, c.sends);
        if (seen.size() > 1) {
            EXPECT_EQ(seen[1].path, "/sms.aspx?&action=send");
            const QUrlQuery form(QString::fromUtf8(seen[1].body));
            // The values are decoded before comparing, so this checks what the gateway would read
            // and not how the form was encoded.
            EXPECT_EQ(form.queryItemValue(QStringLiteral("content"), QUrl::FullyDecoded),
                      QStringLiteral("单据XC2403010001总额35"));
            EXPECT_EQ(form.queryItemValue(QStringLiteral("mobile"), QUrl::FullyDecoded), QStringLiteral("13800000001"));
            EXPECT_EQ(form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("pw&1"));
        }
    }

    // no gateway address: the reason below the message, nothing sent
    qv::execScript(db(), QStringLiteral("update sp_xschb set fdx = null"));
    setGateway(QString());
    settings(QStringLiteral("xschgl_fdx"), 0, QStringLiteral("pw&1"));
    auto w = sendWindow(QStringLiteral("Tsp_xschgl_fdx_frm"));
    rec().clear();
    // The log of the last loop round is gone by now. The class keeps a single static previous
    // handler, so one log lives at a time.
    WarningLog log;
    w->SpeedButton_okClick();
    EXPECT_EQ(rec().texts(), (QStringList{kSmsQuestion, QStringLiteral("查询剩余短信数量时发生错误!")}));
    EXPECT_TRUE(log.lines().join('|').contains(QStringLiteral("没有设置短信网关地址(registry.ini 中 [sms] 的 gateway)!")))
        << log.lines().join('|').toStdString();
    EXPECT_EQ(marks(QStringLiteral("fdx")), QStringLiteral("-|-|-"));
}

// The lists show 发邮件 and 发短信 by their rights; once the windows are
// registered, the buttons open them on the list's rows.
TEST_F(SendWindows, TheListsButtonsFollowTheRightsAndOpenTheWindows)
{
    // Each of the first four rows grants one of the two buttons on one list. Operator 00000 sees
    // both without any rights text.
    const struct {
        bool orders;
        const char *operatorNo;
        const char *rights;
        bool mail, sms;
    } grants[] = {
        {true, "00001", "04a2f1l3z_2/", true, false},  {true, "00001", "04a2f1l4z_2/", false, true},
        {false, "00001", "05a3f1l3z_2/", true, false}, {false, "00001", "05a3f1l4z_2/", false, true},
        {true, "00000", "", true, true},               {false, "00000", "", true, true},
    };
    for (const auto &g : grants) {
        SCOPED_TRACE(g.rights);
        // The operator is set before the list is opened, because a list is built with the rights
        // in force at that moment.
        cur_user.czybh = QString::fromLatin1(g.operatorNo);
        cur_user.czyqx = QString::fromLatin1(g.rights);
        qv::docs::DocListWindow *list = openList(g.orders);
        // isHidden and not isVisible: the list itself is not shown here, so isVisible would be
        // false for every button.
        EXPECT_EQ(!list->SpeedButton_fyj->isHidden(), g.mail);
        EXPECT_EQ(!list->SpeedButton_fdx->isHidden(), g.sms);
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();

    // The buttons find their windows through the registered actions, so this has to come before
    // the clicks.
    qv_register_messaging_windows();
    for (const char *name : {"Tsp_cgddgl_fyj_frm", "Tsp_cgddgl_fdx_frm", "Tsp_xschgl_fyj_frm", "Tsp_xschgl_fdx_frm"}) {
        SCOPED_TRACE(name);
        const bool orders = QByteArray(name).contains("cgdd");
        qv::docs::DocListWindow *list = openList(orders);
        QToolButton *button = QByteArray(name).contains("fyj") ? list->SpeedButton_fyj : list->SpeedButton_fdx;
        EXPECT_TRUE(button->isEnabled());
        QStringList shown;
        // Called with the dialog in place of a modal wait, so click() returns by itself. It notes
        // which window came up and how many rows it took from the list.
        rec().onModal = [&shown](QDialog *d) {
            auto *w = qobject_cast<SendRunWindow *>(d);
            if (w)
                shown << w->declaredClass() << QString::number(w->ClientDataSet1.recordCount());
            return 0;
        };
        button->click();
        // The hook refers to the local shown, so it is removed before that goes out of scope.
        rec().onModal = nullptr;
        // The seed has one purchase order and three shipments.
        EXPECT_EQ(shown, (QStringList{QString::fromLatin1(name), orders ? "1" : "3"}));
    }
    // Registrations belong to the whole program; removing them keeps later tests from finding
    // these windows.
    for (const qv::messaging::SendRunForm &f : qv::messaging::sendRunForms())
        qv::unregisterAction(f.className);
}

// The pause between documents is a timer wait: the test's timer keeps
// firing through it and through a slow server greeting.
TEST_F(SendWindows, TheWindowStaysLiveThroughThePauseAndASlowServer)
{
    FakeSmtpOptions o;
    o.greetingDelayMs = 300;
    FakeSmtp server(o);
    // Without attachments nothing is printed, so the time between the two mails is mainly the
    // pause.
    settings(QStringLiteral("xschgl_fyj"), server.port(), QStringLiteral("secret"), "N", "N");
    qv::execScript(db(), QStringLiteral("update sp_xschb set e_mail = 'b@x.test' where djbh = 'XC2403010002'"));
    auto w = sendWindow(QStringLiteral("Tsp_xschgl_fyj_frm"));
    // sendWindow has set the pause to 0, so it is switched on again here.
    w->setPauseMs(50);
    QElapsedTimer clock;
    // -1 means not seen yet; the probe fills in each time once, at the first tick that finds that
    // many mails.
    qint64 first = -1, second = -1;
    int ticks = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++ticks;
        const int n = mailCount(server);
        if (n >= 1 && first < 0)
            first = clock.elapsed();
        if (n >= 2 && second < 0)
            second = clock.elapsed();
    });
    probe.start(5);
    clock.start();
    rec().clear();
    w->SpeedButton_okClick();
    probe.stop();
    if (second < 0 && mailCount(server) == 2)
        second = clock.elapsed(); // the last mail ends the run: no pause after it
    EXPECT_EQ(rec().last(), QStringLiteral("共需发送2,已成功发送2,发送失败0"));
    // A value still at -1 would make the difference below meaningless, so the test stops here.
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // The probe looks every 5 ms, so it may notice the first mail that much late and measure a
    // pause of 50 ms as 45.
    EXPECT_GE(second - first, 45) << "the second mail waited for the pause";
    // At 5 ms a tick, the greeting of 300 ms alone has room for 60; half of that, 30, is asked for
    // to allow for a busy machine.
    EXPECT_GE(ticks, 300 / 5 / 2) << "the timer fired while the greeting was slow and during the pause";
}

TEST_F(SendWindows, EscInTheGridClosesTheWindowWhileATickIsChanging)
{
    // One mail window on shipments and one SMS window on orders, so both channels and both lists
    // are covered.
    for (const char *className : {"Tsp_xschgl_fyj_frm", "Tsp_cgddgl_fdx_frm"}) {
        SCOPED_TRACE(className);
        auto w = sendWindow(QString::fromLatin1(className));
        w->DBGridEh1->setFocus();
        QTest::keyClick(w->DBGridEh1, Qt::Key_Space); // the first row's tick, not posted yet
        // A single Esc has to close the window as rejected, not merely take back the unposted tick
        // and leave it open.
        QTest::keyClick(w->DBGridEh1, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
    }
}
