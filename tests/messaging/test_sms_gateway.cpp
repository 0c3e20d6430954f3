// The SMS gateway's two requests against the fake gateway, through the
// balance query of the SMS settings window and sms_send: the replies judged,
// the form as posted, the addresses refused.
#include "messaging_fixture.h"

using qv::messaging::SmsReply;
using qvtest::FakeHttp;

namespace {

// Used below for the run without a gateway address. The table spells the same words as plain
// literals, because its rows hold const char pointers.
const QString kRequestError = QStringLiteral("出现错误,请检查发送设置是否正确!");
const QString kQueryFailed = QStringLiteral("查询失败,请检查发送设置是否正确!");

// One scripted gateway reply and the one message the window must show for it. status, reply, drop
// and endless set up the fake; name only labels a failure.
struct BalanceCase {
    const char *name;
    int status;
    const char *reply;
    bool drop;
    const char *message;
    bool endless = false; ///< the reply never ends
};

} // namespace

// Two kinds of failure are kept apart. A request that fails (status 500, dropped, endless) shows
// the request error and leaves one log line. A reply that arrives but cannot be used shows the
// query error and logs nothing.
TEST_F(MessagingTest, TheBalanceQueryJudgesTheGatewaysReply)
{
    // The balance query accepts only the spelling "Sucess" and also needs the overage tag. So
    // "Success" with an overage of 5 is refused, while "Sucess" with 120 shows 120 and leaves the
    // reply's own "ok" out.
    const BalanceCase cases[] = {
        {"good", 200, "<returnstatus>Sucess</returnstatus><message>ok</message><overage>120</overage>", false,
         "剩余短信条数:120"},
        {"no tags", 200, "<returnstatus>Sucess</returnstatus>", false, "查询失败,请检查发送设置是否正确!"},
        {"send spelling", 200, "<returnstatus>Success</returnstatus><overage>5</overage>", false,
         "查询失败,请检查发送设置是否正确!"},
        // the message exactly; the connection's own words go to the log
        {"server error", 500, "<returnstatus>Sucess</returnstatus><overage>1</overage>", false,
         "出现错误,请检查发送设置是否正确!"},
        {"dropped", 200, "", true, "出现错误,请检查发送设置是否正确!"},
        // cut off at the network layer's bound, not read for ever
        {"endless", 200, "", false, "出现错误,请检查发送设置是否正确!", true},
    };
    WarningLog log;
    auto w = open(QStringLiteral("xschgl_fdx"));
    w->Edit1->setText(QStringLiteral("门店一"));
    // The characters &, =, space and + all carry meaning in a form body. Unescaped, the & would
    // cut the password short; the body expected below has p%26ss%3D1%20%2B, with the space as %20
    // and not as +.
    w->Edit2->setText(QStringLiteral("p&ss=1 +"));
    w->Edit3->setText(QStringLiteral("77"));
    for (const BalanceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case, so its request list starts empty and seen[0] belongs to this
        // case.
        FakeHttp gateway;
        gateway.setReply(c.status, c.reply);
        gateway.setDropConnection(c.drop);
        // Each chunk is 65,536 bytes, so 320 of them reach 20 × 1,048,576 bytes. Without a bound
        // in the client this case would not finish.
        if (c.endless)
            gateway.setStream(QStringLiteral("*"), QByteArray(1 << 16, '<'));
        setGateway(gateway.url());
        // The window, the recorder and the log outlive the case. Without clearing, the exact list
        // comparison below would also see earlier messages.
        rec().clear();
        log.clear();
        w->SpeedButton11Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        const bool failedRequest = c.status != 200 || c.drop || c.endless;
        EXPECT_EQ(log.lines().filter(QStringLiteral("SMS gateway: ")).size(), failedRequest ? 1 : 0)
            << log.lines().join('|').toStdString();
        if (c.status == 500)
            EXPECT_TRUE(log.lines().join('|').contains(QStringLiteral("HTTP 500")));
        if (c.endless) {
            EXPECT_TRUE(log.lines().join('|').contains(QStringLiteral("超过了20 MB的上限")))
                << log.lines().join('|').toStdString();
        }
        const QList<qvtest::HttpRecord> seen = gateway.requests();
        // Exactly one request, so a dropped or failed one is not repeated. The assertion also
        // stops the test before seen[0] would read an empty list.
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].method, "POST");
        EXPECT_EQ(seen[0].path, "/sms.aspx?&action=overage");
        EXPECT_EQ(seen[0].headers.value("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(seen[0].headers.value("accept-charset"), "utf-8");
        EXPECT_EQ(seen[0].headers.value("accept"), "text/html, */*");
        EXPECT_EQ(seen[0].headers.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
        // The password as typed: nothing was saved.
        EXPECT_EQ(seen[0].body, "account=%E9%97%A8%E5%BA%97%E4%B8%80&password=p%26ss%3D1%20%2B&userid=77");
    }
    // no gateway address: nothing is asked, the usual message, the reason in the log
    setGateway(QString());
    rec().clear();
    log.clear();
    w->SpeedButton11Click();
    EXPECT_EQ(rec().texts(), QStringList{kRequestError});
    EXPECT_TRUE(log.lines().join('|').contains(QStringLiteral("没有设置短信网关地址(registry.ini 中 [sms] 的 gateway)!")))
        << log.lines().join('|').toStdString();
    // The six cases and the run without an address must leave no row in sp_fsb.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sp_fsb")), QStringLiteral("0"));
}

TEST_F(MessagingTest, SendingAMessageKeepsItsLineBreaksAndTakesOnlySuccess)
{
    FakeHttp gateway;
    // The added slash must not double: the path expected below still starts with a single one.
    setGateway(gateway.url() + QStringLiteral("/"));
    gateway.setReply(200, "<returnstatus>Success</returnstatus>");
    const SmsReply sent = qv::messaging::sms_send(QStringLiteral("acc"), QStringLiteral("pw"), QStringLiteral("9"),
                                                  QStringLiteral("第一行\n第二行"), QStringLiteral("13800000000"));
    EXPECT_EQ(sent.status, SmsReply::Good);
    ASSERT_EQ(gateway.requests().size(), 1);
    EXPECT_EQ(gateway.requests()[0].path, "/sms.aspx?&action=send");
    // The single \n of the text is posted as %0D%0A, a carriage return and a line feed.
    EXPECT_EQ(gateway.requests()[0].body,
              "account=acc&password=pw&userid=9&content=%E7%AC%AC%E4%B8%80%E8%A1%8C%0D%0A%E7%AC%AC%E4%BA%8C%E8%A1%8C"
              "&mobile=13800000000");

    // The reverse of the balance query: here "Sucess" is the refused spelling. The result is
    // FailedReply and not FailedRequest, because the gateway did answer.
    gateway.setReply(200, "<returnstatus>Sucess</returnstatus>");
    EXPECT_EQ(qv::messaging::sms_send(QStringLiteral("acc"), QStringLiteral("pw"), QStringLiteral("9"),
                                      QStringLiteral("x"), QStringLiteral("1"))
                  .status,
              SmsReply::FailedReply);
}

TEST_F(MessagingTest, OnlyHttpsOrALoopbackAddressIsAsked)
{
    FakeHttp gateway;
    gateway.setReply(200, "<returnstatus>Sucess</returnstatus><overage>1</overage>");
    const QString port = QString::number(gateway.port());
    // The loopback addresses carry the fake's real port, so a refused one, such as ftp or the one
    // with a user and password, would otherwise point at a listening server.
    const std::pair<QString, bool> cases[] = {
        {QString(), false},
        {QStringLiteral("not an address"), false},
        {QStringLiteral("http://example.test:") + port, false},
        {QStringLiteral("ftp://127.0.0.1:") + port, false},
        {QStringLiteral("http://user:pw@127.0.0.1:") + port, false},
        {QStringLiteral("http://127.0.0.1:") + port, true},
        {QStringLiteral("http://localhost:") + port, true},
    };
    for (const auto &[address, asked] : cases) {
        SCOPED_TRACE(address.toStdString());
        // One fake serves the whole table and its list keeps growing, so each row is judged by the
        // difference: the first five add nothing, the last two one each.
        const qsizetype before = gateway.requests().size();
        setGateway(address);
        const SmsReply r = qv::messaging::sms_query_balance(QStringLiteral("a"), QStringLiteral("secret-pw"),
                                                            QStringLiteral("1"));
        EXPECT_EQ(r.status, asked ? SmsReply::Good : SmsReply::FailedRequest);
        EXPECT_EQ(gateway.requests().size(), before + (asked ? 1 : 0));
        // The error text must not carry the password, whether the address was refused or asked.
        EXPECT_FALSE(r.error.contains(QLatin1String("secret-pw")));
    }
    // The https form is checked through the address builder alone, so nothing is sent to that
    // host.
    EXPECT_FALSE(qv::messaging::sms_gateway_url(QStringLiteral("https://gateway.example.test"),
                                                QStringLiteral("/sms.aspx?&action=send"), nullptr)
                     .isEmpty());
}
