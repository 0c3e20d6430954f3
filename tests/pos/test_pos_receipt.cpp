// The counter's receipts printed after the commit, on a receipt printer that
// writes a PDF: the memos of the sale and recharge receipts with the member's
// balance after the posting, a reprint by number printing what the counter
// printed, the after-payment setting "2" reading and printing nothing, and a
// template that cannot be loaded.
#include "pos/pos_receipt.h"
#include "pos/pos_sale_fixture.h"

#include "platform/db/prepared.h"
#include "shell/localdb.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"

#include <QFile>
#include <QStandardItemModel>

namespace {

using qv::pos::ReceiptKind;
using qv::pos::ReceiptOutcome;
using qv::pos::ReceiptValues;

const QStringList kSaleMemos = {"YMemo100", "YMemo22", "YMemo23", "YMemo24", "YMemo25", "YMemo26",
                                "YMemo27",  "YMemo28", "YMemo11", "YMemo16", "YMemo20"};
const QStringList kRechargeMemos = {"YMemo100", "YMemo22", "YMemo23", "YMemo14", "YMemo11",
                                    "YMemo24",  "YMemo25", "YMemo16", "YMemo20"};

class PosReceipt : public qvtest::PosSaleTest {
protected:
    void SetUp() override
    {
        PosSaleTest::SetUp();
        cur_company.gsmc = QStringLiteral("示例商行");
        cur_sz.common = QStringLiteral("0.##");
        run("insert into sp_wldw_jfb (wldwbh, kyjf) values ('C1', 12.5);"
            "insert into sp_wldwb (wldwbh, wldwmc, pos_y, hykh) values ('C2', '乙', 'N', 'K2')");
        host = std::make_unique<qv::ReportHost>(nullptr);
        pdf = qvtest::tempDir() + QStringLiteral("/receipt.pdf");
        host->receiptPdfFile = pdf;
    }

    /// The memos of the loaded template, "name=text".
    QStringList memos(const QStringList &names)
    {
        QStringList out;
        for (const QString &n : names) {
            const qv::ReportObject *o = host->frxReport1->findObject(n);
            out << n + '=' + (o ? o->text : QStringLiteral("(none)"));
        }
        return out;
    }
    /// Prints with `v`; the receipt's outcome and the round trips it took.
    /// A statement's first run in a session also prepares it: `again` prints
    /// once before and counts the second print, the statements then cached.
    std::pair<ReceiptOutcome, quint64> print(ReceiptKind kind, const QString &djbh, const ReceiptValues &v = {},
                                             bool again = false)
    {
        if (again)
            qv::pos::printPosReceipt(*host, kind, djbh, v);
        QFile::remove(pdf);
        const quint64 before = qv::roundTrips();
        const ReceiptOutcome o = qv::pos::printPosReceipt(*host, kind, djbh, v);
        return {o, qv::roundTrips() - before};
    }
    QString printed() { return qvtest::pdfText(pdf); }

    std::unique_ptr<qv::ReportHost> host;
    QString pdf;
};

// A member sale paid 会员卡 30 + 现金 57.5 of 100: the memos from the sale
// window's values and the balance after the sale (100 − 30); the counter's
// print reads only the template and the balance, and a reprint by number
// prints the same memos from the stored sale.
TEST_F(PosReceipt, SaleReceiptAfterTheCommitAndReprinted)
{
    const qv::pos::PosSale s = sale(87.5, {line("箱", 1, 30, 28.5, 0.95), line("个", 5, 12, 59)},
                                    {{QStringLiteral("会员卡"), 30, 0, 30, 30, 0}, cash(57.5, 100)}, true);
    const QString djbh = qv::pos::savePosSale(db(), qv::currentLogin(), s).djbh;

    // the sale window's line dataset and grid
    QStandardItemModel model(0, 4);
    for (const QVariantMap &l : s.lines) {
        QList<QStandardItem *> row;
        for (const char *f : {"spmc", "sl", "dj", "je"})
            row << new QStandardItem(l.value(f).toString());
        model.appendRow(row);
    }
    ReceiptValues v;
    v.afterPayment = QStringLiteral("1");
    v.number = QStringLiteral("0001");
    v.cashier = QStringLiteral("管理员");
    v.memberCard = QStringLiteral("K1");
    qv::ReportSource source;
    source.model = &model;
    source.fields = QStringList{"spmc", "sl", "dj", "je"};
    v.lines = source;
    v.grid = {{"spmc", "商品名称"}, {"sl", "数量"}};
    v.payments = s.payments;

    const auto [outcome, trips] = print(ReceiptKind::Sale, djbh, v, true);
    EXPECT_EQ(outcome, ReceiptOutcome::Printed);
    EXPECT_EQ(trips, 2u); // the template and the balance: nothing of the sale is read again
    const QStringList expected = {"YMemo100=示例商行", "YMemo22=0001",  "YMemo23=管理员", "YMemo24=6",
                                  "YMemo25=87.50",     "YMemo26=87.50", "YMemo27=130.00", "YMemo28=42.50",
                                  "YMemo11=K1",        "YMemo16=70",    "YMemo20=12.5"};
    EXPECT_EQ(memos(kSaleMemos), expected);
    // roll paper 80 mm wide: the receipt is as long as what it prints
    EXPECT_TRUE(host->frxReport1->tmpl().page.roll);
    EXPECT_EQ(host->frxReport1->tmpl().page.width, 80);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    const QString text = printed();
    if (!text.isNull()) {
        for (const char *t : {"示例商行", "笔", "28.50", "59.00", "42.50", "卡内余额：70"})
            EXPECT_TRUE(text.simplified().remove(' ').contains(QString::fromUtf8(t).remove(' '))) << t << " in\n"
                                                                                                  << text.toStdString();
    }

    const auto [again, reprintTrips] = print(ReceiptKind::Sale, djbh);
    EXPECT_EQ(again, ReceiptOutcome::Printed);
    EXPECT_EQ(memos(kSaleMemos), expected);
    EXPECT_TRUE(QFile::exists(pdf));
}

// The memos that depend on the member: none without one (no balance query),
// an empty balance for a member without a stored-value row (the sale gave
// him a points row).
TEST_F(PosReceipt, SaleReceiptWithoutMemberOrBalance)
{
    struct Case {
        const char *name;
        bool member;
        const char *card;
        quint64 trips; // reprint: header, lines, payments, template (+ balance)
        QStringList memberMemos;
    };
    const Case cases[] = {
        {"no member", false, "", 4, {"YMemo11=", "YMemo16=", "YMemo20="}},
        {"no balance row", true, "K2", 5, {"YMemo11=K2", "YMemo16=", "YMemo20=0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qv::pos::PosSale s = sale(12, {line("个", 1, 12, 12)}, {cash(12, 20)}, false);
        if (c.member)
            s.header.insert({{"wldwbh", "C2"}, {"wldwmc", "乙"}, {"hykh", c.card}});
        const QString djbh = qv::pos::savePosSale(db(), qv::currentLogin(), s).djbh;
        const auto [outcome, trips] = print(ReceiptKind::Sale, djbh, {}, true);
        EXPECT_EQ(outcome, ReceiptOutcome::Printed);
        EXPECT_EQ(trips, c.trips);
        EXPECT_EQ(memos({"YMemo11", "YMemo16", "YMemo20"}), c.memberMemos);
        EXPECT_EQ(memos({"YMemo24", "YMemo25", "YMemo27", "YMemo28"}),
                  (QStringList{"YMemo24=1", "YMemo25=12.00", "YMemo27=20.00", "YMemo28=8.00"}));
    }
}

// A recharge of 100 with 20 bonus: the recharge receipt with the balance
// after the posting (100 + 120).
TEST_F(PosReceipt, RechargeReceipt)
{
    qv::pos::PosRecharge r;
    r.submitKey = qv::pos::newSubmitKey();
    r.header = {{"wldwbh", "C1"},   {"wldwmc", "甲"},    {"hykh", "K1"},         {"hydj", "金卡"},
                {"czybh", "00000"}, {"czyxm", "管理员"}, {"czje", 100},          {"zsje", 20},
                {"sdbh", "S1"},     {"posjh", "01"},     {"bcrq", "2026-12-01"}, {"bcmc", "早班"}};
    r.payments = {cash(100, 100)};
    const QString djbh = qv::pos::savePosRecharge(db(), qv::currentLogin(), r).djbh;
    EXPECT_EQ(print(ReceiptKind::Recharge, djbh).first, ReceiptOutcome::Printed);
    EXPECT_EQ(memos(kRechargeMemos),
              (QStringList{"YMemo100=示例商行", "YMemo22=" + djbh, "YMemo23=管理员", "YMemo14=甲", "YMemo11=K1",
                           "YMemo24=100.00", "YMemo25=20.00", "YMemo16=220", "YMemo20=12.5"}));
    const QString text = printed();
    if (!text.isNull()) {
        EXPECT_TRUE(text.contains(djbh)) << text.toStdString();
    }
}

// The after-payment setting "2" (无操作) prints nothing and runs no query; a
// template that cannot be read is told and prints nothing.
TEST_F(PosReceipt, SettingOffAndBrokenTemplate)
{
    const QString djbh =
        qv::pos::savePosSale(db(), qv::currentLogin(), sale(12, {line("个", 1, 12, 12)}, {cash(12, 12)}, true)).djbh;
    ReceiptValues off;
    off.afterPayment = QStringLiteral("2");
    EXPECT_EQ(print(ReceiptKind::Sale, djbh, off), std::make_pair(ReceiptOutcome::Off, quint64(0)));
    EXPECT_FALSE(QFile::exists(pdf));

    run("update sp_reportb set zdybb = 'not a template' where bbbh = 'sp_posxs_frm'");
    EXPECT_EQ(print(ReceiptKind::Sale, djbh).first, ReceiptOutcome::Failed);
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("查询报表出现错误,可能是数据库连接中断引起的!"),
                                          qv::pos::kMsgReceiptLoadFailed}));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The receipt printer's name comes from this computer's row "pos_print"; a
// name the system does not know fails the receipt with its reason.
TEST_F(PosReceipt, ReceiptPrinterFromThisComputer)
{
    qv::openSqlite(qv::kConnLocalPos, m_home + QStringLiteral("/sp_data.pdb"));
    qv::applyLocalScripts(qv::conn(qv::kConnLocalPos), QStringLiteral(QV_SOURCE_DIR "/db/local"));
    host->receiptPrinter = QStringLiteral("earlier");
    EXPECT_TRUE(host->loadReceiptPrinter(qv::conn(qv::kConnLocalPos)));
    EXPECT_EQ(host->receiptPrinter, QString());
    qv::exec(qv::conn(qv::kConnLocalPos),
             "insert into sp_pos_kdszb (gjz, mc, bt, sz) values ('pos_print', '默认打印机', 'N', 'Receipt-80')");
    EXPECT_TRUE(host->loadReceiptPrinter(qv::conn(qv::kConnLocalPos)));
    EXPECT_EQ(host->receiptPrinter, QStringLiteral("Receipt-80"));
    qv::closeConnection(qv::kConnLocalPos);

    // a printer the system does not know prints nothing and says so
    const QString djbh =
        qv::pos::savePosSale(db(), qv::currentLogin(), sale(12, {line("个", 1, 12, 12)}, {cash(12, 12)}, true)).djbh;
    host->receiptPdfFile.clear();
    rec().clear();
    EXPECT_EQ(print(ReceiptKind::Sale, djbh).first, ReceiptOutcome::Failed);
    EXPECT_EQ(rec().texts(),
              QStringList{qv::pos::kMsgReceiptPrintFailed.arg(QStringLiteral("找不到打印机“Receipt-80”"))});
}

} // namespace
