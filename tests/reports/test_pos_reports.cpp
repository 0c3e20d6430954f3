// The counter's reports on a small set of sales: S01/01 is this computer's
// shop and POS. XP001 (S01, cashier R1 张三, member 会员甲) sells 2 箱 of G1
// (1 箱 = 12 个, cost price 5), 3 个 of G1 without a unit row, a gift of
// 1 个 G1 (amount 0) and 1 个 G2 without a cost price, paid 现金 (je 100,
// sje 120, change 20) and 减免 5; XP002 is a sale at S02/02 (R2 李四);
// XP003 is void; XP004 takes back 1 个 G2 paid out in cash; XP005 has no
// lines and no payments (R3 王五); XP006 at S02 is R1's under another name
// (张三丰), its warehouse name empty; XP007 at S02 is not approved. Member
// recharges XY001 at S01/01 (100 and 20 bonus) and XY002 at S02. G1 was
// renamed 新螺丝 after the sales.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "shell/checked_date_edit.h"

#include <QComboBox>

namespace {

// Every test starts from the same seven sales and two recharges, written straight into the tables,
// so each expected figure can be worked out from the rows in SetUp. A changed amount there moves
// the expectations of several tests. Header amounts are set apart from the lines: XP001 has je 105
// while its lines add up to 158, so a report's figure shows which table it was read from.
class PosReports : public ReportFixture {
protected:
    // The order matters: the goods must exist before the sale lines, which copy name and category
    // from sp_spb, and the rename of G1 must follow them so that the lines keep the old name.
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        login();
        // The sales are dated today because the dialogs open on the current month. Noon keeps them
        // well away from both ends of the day.
        const QDateTime noon = today.startOfDay().addSecs(12 * 3600);
        qv::exec(db(),
                 "insert into sp_posb (djbh, kdrq, bcrq, bcmc, sdbh, sdmc, ckmc, posjh, posdh, wldwbh, wldwmc,"
                 " syybh, syyxm, czyxm, sfsh, sfzf, je, jm_je, ys_je) values"
                 " ('XP001', :k, :k, '早班', 'S01', '一店', '门店', '01', 'A001', 'K1', '会员甲', 'R1', '张三', '张三',"
                 "  'Y', 'N', 105, 5, 100),"
                 " ('XP002', :k, :k, '晚班', 'S02', '二店', '分仓', '02', 'B001', '', '', 'R2', '李四', '李四', 'Y', 'N',"
                 "  16, 0, 16),"
                 " ('XP003', :k, :k, '早班', 'S01', '一店', '门店', '01', 'A002', '', '', 'R1', '张三', '张三', 'Y', 'Y',"
                 "  10, 0, 10),"
                 " ('XP004', :k, :k, '早班', 'S01', '一店', '门店', '01', 'A003', '', '', 'R1', '张三', '张三', 'Y', 'N',"
                 "  -8, 0, -8),"
                 " ('XP005', :k, :k, '早班', 'S01', '一店', '门店', '01', 'A004', '', '', 'R3', '王五', '王五', 'Y', 'N',"
                 "  0, 0, 0),"
                 " ('XP006', :k, :k, '晚班', 'S02', '二店', '', '02', 'B002', '', '', 'R1', '张三丰', '张三丰', 'Y', 'N',"
                 "  4, 0, 4),"
                 " ('XP007', :k, :k, '晚班', 'S02', '二店', '分仓', '02', 'B003', '', '', 'R2', '李四', '李四', 'N', 'N',"
                 "  4, 0, 4)",
                 {{"k", noon}});
        // Each entry is document/goods/unit/quantity/amount/cost price/sale kind, with kind 1 for
        // a gift. The cost price is per unit sold, so 2 箱 at 5 cost 10, not 120.
        for (const char *line : {"XP001/G1/箱/2/120/5/0", "XP001/G1/个/3/30/5/0", "XP001/G1/个/1/0/5/1",
                                 "XP001/G2/个/1/8//0", "XP002/G2/个/2/16/4/0", "XP003/G1/个/1/10/5/0",
                                 "XP004/G2/个/-1/-8/4/0", "XP006/G3/个/1/4/2/0", "XP007/G3/个/1/4/2/0"}) {
            // The split keeps empty parts. In "8//0" the cost price becomes an empty string and
            // the kind stays at p[6].
            const QStringList p = QString::fromUtf8(line).split(QLatin1Char('/'));
            // An empty cost price is stored as null rather than 0, which the detail and summary
            // reports treat differently. The unit price dj is 0 on every line, so the averages
            // expected below can only come from amount and quantity. A goods code missing from
            // sp_spb would insert no line and raise no error.
            qv::exec(db(),
                     "insert into sp_posjlb (djbh, spbh, spmc, spflbh, spdwmc, sl, dj, je, cbj, xslb)"
                     " select :d, spbh, spmc, spflbh, :u, cast(:sl as numeric), 0, cast(:je as numeric),"
                     " cast(nullif(:c, '') as numeric), cast(:x as integer) from sp_spb where spbh = :s",
                     {{"d", p[0]}, {"s", p[1]}, {"u", p[2]}, {"sl", p[3]}, {"je", p[4]}, {"c", p[5]}, {"x", p[6]}});
        }
        run("insert into sp_posskb (djbh, sklb, je, jm, ys, sje, zlje) values"
            " ('XP001', '现金', 100, 0, 100, 120, 20), ('XP001', '减免', 0, 5, 0, 0, 0),"
            " ('XP002', '现金', 16, 0, 16, 20, 4), ('XP003', '现金', 10, 0, 10, 10, 0),"
            " ('XP004', '现金', -8, 0, -8, -8, 0), ('XP006', '现金', 4, 0, 4, 4, 0);"
            "update sp_spb set spmc = '新螺丝' where spbh = 'G1'");
        qv::exec(db(),
                 "insert into sp_pos_hyczjlb (djbh, kdrq, bcrq, sdbh, sdmc, ckmc, posjh, sfsh, sfzf, czje, zsje, hjje)"
                 " values ('XY001', :k, :k, 'S01', '一店', '门店', '01', 'Y', 'N', 100, 20, 120),"
                 " ('XY002', :k, :k, 'S02', '二店', '分仓', '02', 'Y', 'N', 50, 0, 50)",
                 {{"k", noon}});
        // Only the 100 handed over is a payment; the bonus of 20 stands in the recharge's own row,
        // in zsje and hjje.
        run("insert into sp_pos_hyczjlskb (djbh, sklb, je, ys, sje) values ('XY001', '现金', 100, 100, 100),"
            " ('XY002', '现金', 50, 50, 50)");
    }

    /// The documents of the rows, each once, in order.
    static QStringList documents(ReportWindow *w)
    {
        // A document appears in the rows once for each of its lines. Testing the list before
        // appending keeps the order of first appearance, which a set would lose.
        QStringList out;
        for (const QString &d : rows(w, {"djbh"}))
            if (!out.contains(d))
                out << d;
        return out;
    }
};

// The figures of each report with the dialog's first values (this POS:
// S01/01), and again with one box filled.
TEST_F(PosReports, FiguresOfEachReport)
{
    // This has to precede the first open, since the windows for this POS take their shop and POS
    // number from the local database.
    localPos(true);
    struct Case {
        const char *report;
        QStringList fields;
        // An empty function leaves the dialog at its first values.
        std::function<void(ReportQueryDialog &)> fill;
        // One string per row, the fields joined by | in the order of `fields` and a null shown as
        // nothing. An empty list means that the query must find no rows.
        QStringList expected;
        const char *what;
    };
    const QStringList goodsLine{"djbh", "spbh", "spdwmc", "sl", "sumsl", "xslb"};
    const QStringList goodsSums{"spbh", "spmc", "spdwmc", "sumsl", "sumwqsje", "avgwqsdj"};
    const QStringList performance{"syybh", "syyxm", "sumwqsje", "sumcbje", "xsmlwqs"};
    const QStringList payments{"sklb", "je", "jm", "ys", "sje", "zlje"};
    // The lambda keeps bare pointers, which is sound because the callers pass string literals that
    // outlive the table of cases.
    const auto box = [](const char *name, const char *text) {
        return [name, text](ReportQueryDialog &q) { type(q, name, QString::fromUtf8(text)); };
    };
    // Cash at S01 is 100 - 8 = 92 and cash received 120 - 8 = 112; all shops add 16 + 4 and 20 +
    // 4, giving 112 and 136. R1's sales as 张三 are 120 + 30 + 0 + 8 - 8 = 150, the cost 10 + 15 + 5
    // - 4 = 26 and the profit 124. The average of G1 is 150 / 27 without the gift and 150 / 28
    // with it.
    const Case cases[] = {
        {"sp_posxsskhzb_frm", payments, {},
         {"|||||", "减免|0|5|0|0|0", "现金|92|0|92|112|20"},
         "S01's money: the return lowers 现金, the sale without payments an empty first row"},
        {"sp_posczskhzb_frm", payments, {}, {"现金|100|0|100|100|0"}, "S01's recharge alone"},
        {"sp_posczskmxb_frm", {"djbh", "sklb", "je", "dj_czje", "dj_zsje", "dj_hjje"}, {},
         {"XY001|现金|100|100|20|120"}, "the recharge's amounts on its payment line"},
        {"sp_posxsskmxb_frm", {"djbh", "sklb", "je", "dj_je"}, box("ComboBox2", "减免"), {"XP001|减免|0|105"},
         "one payment type keeps its lines and drops documents without one"},
        {"sp_qbposxsskhzb_frm", payments, {}, {"|||||", "减免|0|5|0|0|0", "现金|112|0|112|136|24"},
         "every shop"},
        {"sp_posxsspmxb_frm", goodsLine, {},
         {"XP001|G1|箱|2|24|0", "XP001|G1|个|3|3|0", "XP001|G1|个|1|1|1", "XP001|G2|个|1|1|0", "XP004|G2|个|-1|-1|0",
          "XP005|||||"},
         "lines in stock units (a unit without a row counts 1), the header without lines once, no void sale"},
        {"sp_posxsspmxb_frm", goodsLine, box("ComboBox2", "赠品"), {"XP001|G1|个|1|1|1"}, "the gift alone"},
        {"sp_posxsspmxb_frm", goodsLine, box("ComboBox2", "其它"), {}, "a kind not in the list: no rows"},
        {"sp_posxsspmxb_frm", goodsLine, box("ComboBox50", "箱"), {"XP001|G1|箱|2|24|0"}, "the line's unit"},
        {"sp_posxssphzb_frm", goodsSums, box("ComboBox2", "正常商品"),
         {"G1|新螺丝|个|27|150|5.55555555556", "G2|垫片|个|0|0|0"},
         "2 箱 + 3 个 under the current name; a goods netting 0 has the average 0"},
        {"sp_posxssphzb_frm", goodsSums, box("Edit50", "G1"), {"G1|新螺丝|个|28|150|5.35714285714"},
         "the gift adds quantity and no amount"},
        {"sp_posxssphzb_frm", goodsSums, box("ComboBox50", "箱"), {}, "the goods' stock unit"},
        {"sp_syyyjhzb_frm", performance, {},
         {"R1|张三|150|26|124", "R1|张三丰|4|2|2", "R2|李四|16|8|8", "R3|王五||0|0"},
         "a line without cost counts 0; two names, two rows; no void or unapproved sale"},
        {"sp_sdyjhzb_frm", {"sdbh", "sdmc", "sumwqsje", "sumcbje", "xsmlwqs"}, {},
         {"S01|一店|150|26|124", "S02|二店|20|10|10"}, "per shop"},
        {"sp_syyyjmxb_frm", {"syyxm", "djbh", "spbh", "je", "sumcbje", "xsmlwqs"}, {},
         {"张三|XP001|G1|120|10|110", "张三|XP001|G1|30|15|15", "张三|XP001|G1|0|5|-5", "张三|XP001|G2|8||8",
          "张三|XP004|G2|-8|-4|-4", "张三丰|XP006|G3|4|2|2", "李四|XP002|G2|16|8|8", "王五|XP005||||0"},
         "by cashier; no cost price: empty cost, profit = sales"},
        {"sp_sdyjmxb_frm", {"sdbh", "syyxm", "djbh"}, box("Edit7", "S02"),
         {"S02|张三丰|XP006", "S02|李四|XP002"}, "the shop detail ordered by cashier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.report) + ": " + c.what);
        // A window is opened for each case, so a box filled for one case does not narrow the next,
        // even where the same report follows itself.
        ReportWindow *w = open(c.report);
        // Cleared after the opening, so the check below concerns messages of the query alone.
        rec().clear();
        query(w, c.fill);
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        EXPECT_EQ(rows(w, c.fields), c.expected);
    }

    // the sale kind by name; every performance detail row blue
    ReportWindow *w = open("sp_posxsspmxb_frm");
    query(w, box("ComboBox2", "赠品"));
    // The field's text is the displayed name, whereas rows() in the table above gives the stored 1
    // for the same gift line.
    EXPECT_EQ(w->ADOQuery1.field("xslb")->text(), QStringLiteral("赠品"));
    w = open("sp_syyyjmxb_frm");
    query(w);
    // The rows include the return XP004 and XP005 without lines, so neither has a colour of its
    // own here.
    for (int i = 0; i < w->ADOQuery1.recordCount(); ++i)
        EXPECT_EQ(w->rowColour(w->ADOQuery1, i), QColor(Qt::blue)) << i;
}

// This computer's POS: without an identity the windows open silently and
// list nothing; an unreadable local database closes them; another shop's
// sales never show.
TEST_F(PosReports, ThisPosScope)
{
    // The six reports tied to this computer's POS; those for all shops or for performance are left
    // out.
    const char *thisPos[] = {"sp_posxsspmxb_frm", "sp_posxssphzb_frm", "sp_posxsskmxb_frm",
                             "sp_posxsskhzb_frm", "sp_posczskmxb_frm", "sp_posczskhzb_frm"};
    rec().clear();
    // Opened before any localPos call, so the identity cannot be read and exactly one message is
    // expected.
    open("sp_posxsspmxb_frm");
    EXPECT_EQ(rec().texts(), QStringList{"获取本机POS信息时出现错误!"}) << "no local database";

    // Now the local database can be read but holds no identity, which is a silent case, unlike the
    // one above.
    localPos(false);
    for (const char *name : thisPos) {
        SCOPED_TRACE(name);
        rec().clear();
        ReportWindow *w = open(name);
        // Emptying these two boxes lifts the conditions on approval and voiding. If there are
        // still no rows, the missing identity alone keeps the sales out.
        query(w, [](ReportQueryDialog &q) {
            type(q, "ComboBox51", "");
            type(q, "ComboBox52", "");
        });
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        EXPECT_EQ(w->ADOQuery1.recordCount(), 0);
    }

    // The identity is set before the window is opened again, because the opening is where it is
    // read.
    qvtest::setLocalPosIdentity(QStringLiteral("S01"), QStringLiteral("一店"), QStringLiteral("门店"),
                                QStringLiteral("01"));
    ReportWindow *w = open("sp_posxsspmxb_frm");
    // XP002 is approved, not void and dated today, so only the shop and POS condition can hide it.
    query(w, [](ReportQueryDialog &q) { type(q, "Edit61", "XP002"); });
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0);
    // The dialog keeps its boxes between queries on one window, so the document number must be
    // emptied or it would still restrict the result. With the approval and void conditions lifted,
    // R2 has two sales, XP002 and XP007, both at S02.
    query(w, [](ReportQueryDialog &q) {
        type(q, "Edit61", "");
        type(q, "ComboBox51", "");
        type(q, "ComboBox52", "");
        type(q, "Edit57", "R2");
    });
    EXPECT_EQ(w->ADOQuery1.recordCount(), 0) << "R2's sales are S02's";
    EXPECT_EQ(w->queryDialog()->lineEdit("Edit7"), nullptr) << "no shop box";
}

// The dialog's conditions on the all-POS goods detail and the collections.
TEST_F(PosReports, DialogConditions)
{
    // XP002's shift on 3 May, sold after midnight; XP006 on the 4th
    run("update sp_posb set bcrq = '2024-05-03 18:00', kdrq = '2024-05-04 01:00' where djbh = 'XP002';"
        "update sp_posb set bcrq = '2024-05-04 08:00', kdrq = '2024-05-04 08:00' where djbh = 'XP006';"
        "update sp_pos_sklbb set ty = 'Y' where sklb = '积分'");
    // This report covers all shops, and the test runs without a localPos call. XP002 and XP006
    // have just been moved to May 2024 and so fall outside the dialog's first dates.
    ReportWindow *w = open("sp_qbposxsspmxb_frm");
    query(w);
    EXPECT_EQ(documents(w), (QStringList{"XP001", "XP004", "XP005"})) << "this month's approved, not void";

    // The first pair of date boxes tests the shift date bcrq, the pair 5 and 6 the time of sale
    // kdrq. Each box is ticked as well as set, since an unticked one sets no condition.
    const auto dates = [](const QDate &from, const QDate &to, const char *first = "DateTimePicker1",
                          const char *second = "DateTimePicker2") {
        return [=](ReportQueryDialog &q) {
            q.dateBox(QString::fromLatin1(first))->setChecked(true);
            q.dateBox(QString::fromLatin1(first))->setDate(from);
            q.dateBox(QString::fromLatin1(second))->setChecked(true);
            q.dateBox(QString::fromLatin1(second))->setDate(to);
        };
    };
    const QDate may1(2024, 5, 1), may3(2024, 5, 3), may4(2024, 5, 4);
    // The cases share one window and each fill changes only the boxes it names, so conditions
    // carry over from case to case. Their order is part of the test: moving or removing one
    // changes what the later ones start from.
    struct Case {
        std::function<void(ReportQueryDialog &)> fill;
        QStringList expected;
        // Null when the query must stay silent. With a message the query is refused and `expected`
        // is what the case before had left in the grid.
        const char *message;
    };
    const Case cases[] = {
        {dates(may1, may3), {"XP002"}, nullptr},
        {[&](ReportQueryDialog &q) {
             // XP002's shift on 3 May at 18:00 is within the range, so the last day counts in
             // full.
             dates(may1, may3)(q);
             // XP002 was sold on 4 May at 01:00, one hour past this range, and both pairs must
             // hold, so nothing is left.
             dates(may1, may3, "DateTimePicker5", "DateTimePicker6")(q);
         },
         {}, nullptr},
        {[&](ReportQueryDialog &q) {
             dates(may1, may4)(q);
             // Both documents were sold on 4 May, though their shifts began on the 3rd and the
             // 4th.
             dates(may4, may4, "DateTimePicker5", "DateTimePicker6")(q);
         },
         {"XP002", "XP006"}, nullptr},
        {[](ReportQueryDialog &q) {
             // Without dates, today's sales and those of May are found together, and this holds
             // for all the cases that follow.
             for (const char *d : {"DateTimePicker1", "DateTimePicker2", "DateTimePicker5", "DateTimePicker6"})
                 q.dateBox(QString::fromLatin1(d))->setChecked(false);
             // Names between slashes are a list to include, names between backslashes a list to
             // exclude; XP006 with its empty warehouse passes the exclusion of 门店. An empty list,
             // //, finds the empty name, and a bare name stands for itself. A separator at one end
             // only, or only in the middle, is refused.
             type(q, "ComboBox120", "/分仓/门店/");
         },
         {"XP001", "XP002", "XP004", "XP005"}, nullptr},
        {[](ReportQueryDialog &q) { type(q, "ComboBox120", "\\门店\\"); }, {"XP002", "XP006"}, nullptr},
        {[](ReportQueryDialog &q) { type(q, "ComboBox120", "//"); }, {"XP006"}, nullptr},
        {[](ReportQueryDialog &q) { type(q, "ComboBox120", "分仓"); }, {"XP002"}, nullptr},
        {[](ReportQueryDialog &q) { type(q, "ComboBox120", "门店/"); }, {"XP002"}, "出库仓库不规范!"},
        {[](ReportQueryDialog &q) { type(q, "ComboBox120", "/门店"); }, {"XP002"}, "出库仓库不规范!"},
        {[](ReportQueryDialog &q) { type(q, "ComboBox120", "门店\\分仓"); }, {"XP002"}, "出库仓库不规范!"},
        {[](ReportQueryDialog &q) {
             // The warehouse box still holds the last refused text and would stop this query too.
             type(q, "ComboBox120", "");
             // The percent sign works as a wildcard, so this finds 会员甲, the only member on a sale.
             type(q, "Edit56", "会%甲");
         },
         {"XP001"}, nullptr},
        {[](ReportQueryDialog &q) {
             // With the approval and void conditions gone as well, the void XP003 and the
             // unapproved XP007 join the rest. The colour check after the loop needs exactly these
             // seven documents.
             type(q, "Edit56", "");
             type(q, "ComboBox51", "");
             type(q, "ComboBox52", "");
         },
         {"XP001", "XP002", "XP003", "XP004", "XP005", "XP006", "XP007"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(rec().texts().join('|').toStdString());
        rec().clear();
        query(w, c.fill);
        // The whole list is compared, so a second message would fail the case as well.
        EXPECT_EQ(rec().texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(documents(w), c.expected);
    }
    // unapproved in the grid's own colour, void in red
    qv::Dataset &ds = w->ADOQuery1;
    for (int i = 0; i < ds.recordCount(); ++i) {
        const QString djbh = ds.valueAt(i, ds.fieldIndex("djbh")).toString();
        // A default QColor is invalid and means that the row has no colour of its own.
        const QColor expected = djbh == "XP003" ? QColor(Qt::red) : djbh == "XP007" ? QColor() : QColor(Qt::blue);
        EXPECT_EQ(w->rowColour(ds, i), expected) << djbh.toStdString();
    }

    // the payment types on offer: neither disabled ones nor 更多收款
    ReportWindow *c = open("sp_qbposxsskmxb_frm");
    query(c);
    QStringList types;
    for (int i = 0; i < c->queryDialog()->comboBox("ComboBox2")->count(); ++i)
        types << c->queryDialog()->comboBox("ComboBox2")->itemText(i);
    // Both lists are sorted the same way because the order of the types is not under test.
    types.sort();
    QStringList expected{"会员卡", "减免", "现金", "购物卷"};
    expected.sort();
    EXPECT_EQ(types, expected);
}

// Six-code windows split the export by pictures; five-code windows export at once.
TEST_F(PosReports, Rights)
{
    cur_user.czybh = QStringLiteral("00009");
    // `shown` has one letter for each of four commands, Y for visible. The digit before z is the
    // right granted: in the six-code window 4 and 5 both show the third command and 6 the fourth,
    // while in the five-code window 4 shows the third and 5 the fourth.
    for (const auto &[name, rights, shown, pictures] :
         {std::tuple{"sp_qbposxsspmxb_frm", "05b5f7k5z_0", "NNYN", true},
          std::tuple{"sp_qbposxsspmxb_frm", "05b5f7k4z_0", "NNYN", false},
          std::tuple{"sp_qbposxsspmxb_frm", "05b5f7k6z_0", "NNNY", false},
          std::tuple{"sp_syyyjhzb_frm", "05b6f2k4z_0", "NNYN", false},
          std::tuple{"sp_syyyjhzb_frm", "05b6f2k5z_0", "NNNY", false},
          std::tuple{"sp_syyyjhzb_frm", "05b6f2k1z_0", "YNNN", false}}) {
        // The rights are set before the window is opened, and each row opens its own.
        cur_user.czyqx = QString::fromLatin1(rights);
        ReportWindow *w = open(name);
        EXPECT_EQ(commandsShown(w), QString::fromLatin1(shown)) << rights;
        // Only right 5 of the six-code window brings the entry for pictures; the same digit in the
        // five-code window must not.
        EXPECT_EQ(w->N64->isVisible(), pictures) << rights;
    }
}

} // namespace
