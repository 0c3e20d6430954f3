// The document pickers of the settling vouchers, driven through their
// handlers against a voucher's settlement lines: the sign rule per side and
// tab, the refusals of 选中, 选中全部 all or nothing, 完成 against another
// workstation, the query dialog's statement for the visible tab, and the
// receipt voucher window opening the sales picker from its button and from
// its grid's ellipsis; the order pickers of advances and the save and approval
// keeping an advance to its partner's orders.
//
// The account set: sales documents of customer K01 — shipment XC1 (100, 20
// received), return XT1 (500, 100 refunded), exchange XH1 (300), the
// unapproved XC2, the void XC3, XC4 of K02, XC5 of "k01" and the settled
// XC6; purchase documents of supplier G01 — receipt CJ1 (800, 200 paid),
// return CT1 (500, 100) and exchange CH1 (300), and CJ2 of G02.
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "finance/registered_pickers.h"
#include "finance/settlement_rows.h"

#include "documents/doc_list_window.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settlement_part.h"
#include "documents/doc_settlement_picker.h"
#include "documents/doc_lines.h"
#include "finance/payment_kind.h"
#include "finance/receipt_family.h"
#include "finance/receipt_kind.h"
#include "finance/sp_fkdgl.h"
#include "finance/sp_fkdgladd.h"
#include "finance/sp_skdgl.h"
#include "finance/sp_skdgladd.h"
#include "finance/voucher_pickers.h"
#include "goods/sp_sp01.h"
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xls_writer.h"
#include "shell/checked_date_edit.h"
#include "platform/grid/datagrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

#include <functional>
#include <memory>
#include <utility>

namespace {

using qv::docs::ListedDocument;
using qv::docs::SettlementLines;
using qv::docs::SettlementPicker;
using qv::docs::SettlementPickTarget;

QStringList linesOf(SettlementLines &s) { return qvtest::settlementRows(s); }

/// Document `djbh` of 1 December as a list shows it.
ListedDocument listed(const char *djbh, double ze, double yje)
{
    ListedDocument d;
    d.djbh = QString::fromLatin1(djbh);
    d.kdrq = QDate(2026, 12, 1);
    d.ze = ze;
    d.yje = yje;
    return d;
}

class VoucherPickers : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        cur_sz.je = QStringLiteral("0.00");
        run("insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, cxyje, sfsh, sfzf, sfcw) values"
            " ('XC1', '2026-12-01', 'K01', 100, 20, 20, 'Y', 'N', 'N'),"
            " ('XT1', '2026-12-02', 'K01', 500, 100, 100, 'Y', 'N', 'N'),"
            " ('XH1', '2026-12-03', 'K01', 300, 0, 0, 'Y', 'N', 'N'),"
            " ('XC2', '2026-12-04', 'K01', 10, 0, 0, 'N', 'N', 'N'),"
            " ('XC3', '2026-12-05', 'K01', 10, 0, 0, 'Y', 'Y', 'N'),"
            " ('XC4', '2026-12-06', 'K02', 10, 0, 0, 'Y', 'N', 'N'),"
            " ('XC5', '2026-12-07', 'k01', 10, 0, 0, 'Y', 'N', 'N'),"
            " ('XC6', '2026-12-08', 'K01', 40, 40, 40, 'Y', 'N', 'Y');"
            "insert into sp_xschjlb (djbh, spbh, sl, je) values ('XT1', 'S1', 5, 500), ('XC1', 'S1', 1, 100);"
            "insert into sp_cgjhb (djbh, kdrq, wldwbh, ze, yje, cxyje, sfsh, sfzf, sfcw) values"
            " ('CJ1', '2026-12-01', 'G01', 800, 200, 200, 'Y', 'N', 'N'),"
            " ('CT1', '2026-12-02', 'G01', 500, 100, 100, 'Y', 'N', 'N'),"
            " ('CH1', '2026-12-03', 'G01', 300, 0, 0, 'Y', 'N', 'N'),"
            " ('CJ2', '2026-12-04', 'G02', 50, 0, 0, 'Y', 'N', 'N');");
    }

    struct Side {
        qv::docs::SettlementPickerConfig picker;
        qv::docs::SettlementConfig lines;
        QString partner;
        QString lineTable;
    };
    static Side side(bool sales)
    {
        if (sales)
            return {qv::finance::salesDocumentPicker(), qv::finance::receiptSettlement(), QStringLiteral("K01"),
                    QStringLiteral("sp_skdjlb")};
        return {qv::finance::purchaseDocumentPicker(), qv::finance::paymentSettlement(), QStringLiteral("G01"),
                QStringLiteral("sp_fkdjlb")};
    }

    /// A picker over `lines` as a voucher of `partner` opens it in `mode`.
    std::unique_ptr<SettlementPicker> picker(const Side &s, SettlementLines &lines, int mode = 1,
                                             const QString &partner = QStringLiteral("?"))
    {
        SettlementPickTarget t;
        t.lines = &lines;
        t.partner = partner == QLatin1String("?") ? s.partner : partner;
        t.mode = mode;
        t.closeAfterChoice = mode == 100;
        auto p = std::make_unique<SettlementPicker>(s.picker, t);
        p->openLists();
        EXPECT_EQ(rec().texts(), QStringList{});
        return p;
    }

    /// Lists `tab` with `condition` (any partner, any state) and makes `djbh` current.
    static void listAndFind(SettlementPicker &p, int tab, const QString &djbh)
    {
        p.setCurrentTab(tab);
        p.reopenHeaders(tab, p.headerStatement(tab, QString(), false));
        qv::Dataset &h = p.headers(tab);
        for (int r = 0; r < h.recordCount(); ++r) {
            h.moveTo(r);
            if (h.str(QStringLiteral("djbh")) == djbh)
                return;
        }
        ADD_FAILURE() << "not listed: " << djbh.toStdString();
    }

    static std::unique_ptr<SettlementLines> linesFor(const Side &s, const QString &partner)
    {
        auto lines = std::make_unique<SettlementLines>(s.lines);
        // the voucher's line table, as the voucher window's lines part sets it
        lines->dataset()->setTextTable(s.lineTable);
        lines->partner = [partner] { return partner; };
        lines->isAdvance = [] { return false; };
        return lines;
    }
};

// --- the sign rule ------------------------------------------------------------------

struct SignCase {
    bool sales;
    int tab;
    const char *djbh;
    double listedZe; ///< ze as the tab lists it
    const char *line; ///< dh|ze|yje|wje|bckje|hsje
};

class SignRule : public VoucherPickers, public ::testing::WithParamInterface<SignCase> {};

TEST_P(SignRule, LineWrittenFromTheTab)
{
    const SignCase &c = GetParam();
    const Side s = side(c.sales);
    auto lines = linesFor(s, s.partner);
    auto p = picker(s, *lines);
    listAndFind(*p, c.tab, QString::fromLatin1(c.djbh));
    EXPECT_EQ(p->headers(c.tab).num(QStringLiteral("ze")), c.listedZe);
    p->SpeedButton55Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(linesOf(*lines), QStringList{QString::fromLatin1(c.line)});
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SignRule,
    ::testing::Values(SignCase{true, 0, "XC1", 100, "XC1|100|20|80|80|0"},
                      SignCase{true, 1, "XC1", 100, "XC1|100|20|80|80|0"},
                      SignCase{true, 0, "XT1", -500, "XT1|-500|-100|-400|-400|0"},
                      SignCase{true, 2, "XT1", 500, "XT1|-500|-100|-400|-400|0"},
                      SignCase{true, 0, "XH1", 300, "XH1|300|0|300|300|0"},
                      SignCase{true, 3, "XH1", 300, "XH1|300|0|300|300|0"},
                      SignCase{false, 0, "CJ1", 800, "CJ1|800|200|600|600|0"},
                      SignCase{false, 1, "CJ1", 800, "CJ1|800|200|600|600|0"},
                      SignCase{false, 0, "CT1", -500, "CT1|-500|-100|-400|-400|0"},
                      SignCase{false, 2, "CT1", 500, "CT1|-500|-100|-400|-400|0"},
                      SignCase{false, 0, "CH1", -300, "CH1|-300|0|-300|-300|0"},
                      SignCase{false, 3, "CH1", 300, "CH1|-300|0|-300|-300|0"}));

// The all-documents tab signs the lines of a negated kind too; a kind tab lists them as stored.
TEST_F(VoucherPickers, AllDocumentsTabSignsTheLinesOfReturns)
{
    const Side s = side(true);
    auto lines = linesFor(s, s.partner);
    auto p = picker(s, *lines);
    listAndFind(*p, 0, QStringLiteral("XT1"));
    EXPECT_EQ(p->lines(0).num(QStringLiteral("je")), -500);
    EXPECT_EQ(p->lines(0).num(QStringLiteral("sl")), -5);
    listAndFind(*p, 2, QStringLiteral("XT1"));
    EXPECT_EQ(p->lines(2).num(QStringLiteral("je")), 500);
}

// The goods view beside the tabs follows a click on a line; a tab without
// lines empties it; switched off (spxjl 0) it is hidden and left alone.
TEST_F(VoucherPickers, LineClickShowsItsGoods)
{
    const Side s = side(true);
    auto lines = linesFor(s, s.partner);
    for (const int spxjl : {1, 0}) {
        cur_sz.spxjl = spxjl;
        auto p = picker(s, *lines);
        ASSERT_TRUE(p->Panel99);
        EXPECT_EQ(p->Panel99->isVisibleTo(p.get()), spxjl == 1);
        listAndFind(*p, 0, QStringLiteral("XT1"));
        p->lineGridCellClick(0);
        EXPECT_EQ(p->sp_sp01_frm1->Edit1->text(), spxjl == 1 ? "S1" : "");
        listAndFind(*p, 0, QStringLiteral("XH1"));
        p->lineGridCellClick(0);
        EXPECT_EQ(p->sp_sp01_frm1->Edit1->text(), "");
    }
    cur_sz.spxjl = 1;
}

// The opening list: the partner's approved, not void, unsettled documents only.
TEST_F(VoucherPickers, OpeningListHoldsThePartnersOpenDocuments)
{
    const Side s = side(true);
    auto lines = linesFor(s, s.partner);
    auto p = picker(s, *lines);
    QStringList listed;
    for (int r = 0; r < p->headers(0).recordCount(); ++r) {
        p->headers(0).moveTo(r);
        listed << p->headers(0).str(QStringLiteral("djbh"));
    }
    // partner numbers compare ignoring case in the database, as typed; 选中 compares exactly
    EXPECT_EQ(listed, (QStringList{"XC5", "XH1", "XT1", "XC1"}));
    EXPECT_EQ(p->windowTitle(), "销售单据");
    EXPECT_EQ(p->PageControl1->tabText(2), "销售退货");
}

// --- 选中 and its refusals ----------------------------------------------------------

struct TakeCase {
    const char *name;
    int mode;
    bool skipSettled;             ///< 省略已完成
    std::vector<const char *> seeded; ///< lines there before (written as listed, in this case)
    const char *pick;
    const char *message;
    QStringList lines;
};

class Take : public VoucherPickers, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(Take, Case)
{
    const TakeCase &c = GetParam();
    const Side s = side(true);
    auto lines = linesFor(s, s.partner);
    for (const char *n : c.seeded)
        ASSERT_EQ(lines->writeListed(listed(n, 10, 0)), "");
    lines->dataset()->first();
    auto p = picker(s, *lines, c.mode);
    p->CheckBox2->setChecked(c.skipSettled);
    listAndFind(*p, 0, QString::fromLatin1(c.pick));
    p->SpeedButton55Click();
    EXPECT_EQ(rec().last(), QString::fromUtf8(c.message));
    EXPECT_EQ(linesOf(*lines), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, Take,
    ::testing::Values(
        TakeCase{"DuplicateInAnotherCase", 1, true, {"xc1"}, "XC1", "已经添加了这个销售单据:XC1,不能重复添加!",
                 {"xc1|10|0|10|10|0"}},
        TakeCase{"AnotherCustomer", 1, true, {}, "XC4", "这个销售单据:XC4不是属于此往来单位的!", {}},
        TakeCase{"CustomerComparedExactly", 1, true, {}, "XC5", "这个销售单据:XC5不是属于此往来单位的!", {}},
        TakeCase{"Unapproved", 1, true, {}, "XC2", "此单据还没有审核!", {}},
        TakeCase{"Void", 1, true, {}, "XC3", "此单据已经被作废!", {}},
        TakeCase{"SettledWhileSkipped", 1, true, {}, "XC6",
                 "选中的单据编号为XC6已经完成了,如要选择这条数据,请去掉省略已完成选择框!", {}},
        TakeCase{"SettledTakenWhenNotSkipped", 1, false, {}, "XC6", "", {"XC6|40|40|0|0|0"}},
        TakeCase{"ReplaceSkipsTheDuplicateTest", 100, true, {"XC1", "XH1"}, "XH1", "",
                 {"XH1|300|0|300|300|0", "XH1|10|0|10|10|0"}},
        TakeCase{"ReplaceIntoNoLinesAppends", 100, true, {}, "XC1", "", {"XC1|100|20|80|80|0"}},
        TakeCase{"OtherModeWritesNothing", 0, true, {}, "XC1", "", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Mode 100 closes after a choice (连续选择 and 选中全部 hidden); mode 1 closes
// only when 连续选择 is unticked.
TEST_F(VoucherPickers, ClosingAfterAChoiceFollowsTheMode)
{
    const Side s = side(true);
    for (const int mode : {1, 100}) {
        for (const bool continuous : {true, false}) {
            auto lines = linesFor(s, s.partner);
            auto p = picker(s, *lines, mode);
            p->CheckBox1->setChecked(continuous);
            listAndFind(*p, 0, QStringLiteral("XC1"));
            p->SpeedButton55Click();
            EXPECT_EQ(p->CheckBox1->isVisibleTo(p.get()), mode == 1);
            EXPECT_EQ(p->SpeedButton2->isVisibleTo(p.get()), mode == 1);
            EXPECT_EQ(p->result() == QDialog::Accepted, mode == 100 || !continuous) << mode << continuous;
        }
    }
}

// 选中全部: a void third row names itself and takes back the two rows appended
// before it; settled rows are passed over silently while 省略已完成 is ticked.
TEST_F(VoucherPickers, TakeAllIsAllOrNothing)
{
    run("insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf, sfcw) values"
        " ('XC15', '2026-12-01', 'K05', 5, 0, 'Y', 'N', 'N'), ('XC14', '2026-12-01', 'K05', 4, 0, 'Y', 'N', 'N'),"
        " ('XC13', '2026-12-01', 'K05', 3, 0, 'Y', 'Y', 'N'), ('XC12', '2026-12-01', 'K05', 2, 0, 'Y', 'N', 'N'),"
        " ('XC11', '2026-12-01', 'K05', 1, 0, 'Y', 'N', 'N'), ('XC16', '2026-12-01', 'K06', 6, 0, 'Y', 'N', 'Y'),"
        " ('XC17', '2026-12-01', 'K06', 7, 0, 'Y', 'N', 'N')");
    const Side s = side(true);
    auto lines = linesFor(s, QStringLiteral("K05"));
    ASSERT_EQ(lines->writeListed(listed("XC1", 100, 20)), "");
    auto p = picker(s, *lines, 1, QStringLiteral("K05"));
    p->SpeedButton1Click(); // 全部: the void one too
    ASSERT_EQ(p->headers(0).recordCount(), 5);
    p->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{"单据编号:XC13已经作废!"});
    EXPECT_EQ(linesOf(*lines), QStringList{"XC1|100|20|80|80|0"});

    rec().clear();
    auto k06 = linesFor(s, QStringLiteral("K06"));
    auto q = picker(s, *k06, 1, QStringLiteral("K06"));
    q->SpeedButton1Click();
    q->SpeedButton2Click();
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(linesOf(*k06), QStringList{"XC17|7|0|7|7|0"});
}

// 选中全部: an error raised while a line is posted ends the run at that row,
// and the rows appended before it stay.
TEST_F(VoucherPickers, TakeAllKeepsTheRowsBeforeALinePostError)
{
    run("insert into sp_xschb (djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf, sfcw) values"
        " ('XC21', '2026-12-01', 'K07', 1, 0, 'Y', 'N', 'N'), ('XC22', '2026-12-01', 'K07', 2, 0, 'Y', 'N', 'N'),"
        " ('XC23', '2026-12-01', 'K07', 3, 0, 'Y', 'N', 'N')");
    const Side s = side(true);
    auto lines = linesFor(s, QStringLiteral("K07"));
    auto p = picker(s, *lines, 1, QStringLiteral("K07"));
    p->SpeedButton1Click();
    ASSERT_EQ(p->headers(0).recordCount(), 3);
    // the line rule refuses the third line posted
    SettlementLines *l = lines.get();
    lines->isAdvance = [l] { return l->dataset()->recordCount() > 2; };
    rec().clear();
    p->SpeedButton2Click();
    ASSERT_EQ(rec().texts().size(), 1);
    EXPECT_EQ(linesOf(*lines).size(), 2) << linesOf(*lines).join('/').toStdString();
}

// --- 完成 ----------------------------------------------------------------------------

TEST_F(VoucherPickers, SettleByHandLocksAndTestsTheStoredRow)
{
    const Side s = side(false);
    auto lines = linesFor(s, s.partner);
    auto p = picker(s, *lines);
    listAndFind(*p, 1, QStringLiteral("CJ1"));
    p->SpeedButton12Click();
    EXPECT_EQ(rec().texts(), QStringList{"真的要标识此单据为完成状态吗?"});
    EXPECT_EQ(rows("select sfcw, yje from sp_cgjhb where djbh = 'CJ1'"), QStringList{"Y=200"});
    EXPECT_EQ(p->headers(1).str(QStringLiteral("sfcw")), "Y"); // the row stays, now settled
    rec().clear();
    p->SpeedButton12Click();
    EXPECT_EQ(rec().texts(), QStringList{"此单据已经处于完成状态了!"});

    // another workstation voids the listed document: refused, nothing written
    listAndFind(*p, 0, QStringLiteral("CT1"));
    QSqlDatabase other = openSecond(QStringLiteral("other"));
    qv::exec(other, QStringLiteral("update sp_cgjhb set sfzf = 'Y' where djbh = 'CT1'"));
    rec().clear();
    p->SpeedButton12Click();
    EXPECT_EQ(rec().texts(), QStringList{"此单据已经被作废!"});
    EXPECT_EQ(rows("select sfcw from sp_cgjhb where djbh = 'CT1'"), QStringList{"N"});

    // the stored row cannot be read: the picker's own failure text, nothing asked
    listAndFind(*p, 0, QStringLiteral("CH1"));
    run("alter table sp_cgjhb rename column sfcw to sfcw_gone");
    rec().clear();
    p->SpeedButton12Click();
    EXPECT_EQ(rec().texts(), QStringList{"处理数据时出现错误!"});
}

// --- the query dialog -----------------------------------------------------------------

TEST_F(VoucherPickers, QueryReplacesTheVisibleTabWithItsStatement)
{
    struct QueryCase {
        bool sales;
        int tab;
        int status; ///< RadioButton1 全部, 2 settled, 3 unsettled
        bool clearPartner;
        const char *group;
        QStringList found; ///< djbh=ze
    };
    const QueryCase cases[] = {
        {true, 2, 1, false, "收款状态", {"XT1=500"}},
        {true, 0, 3, true, "收款状态", {"XC5=10", "XC4=10", "XC3=10", "XC2=10", "XH1=300", "XT1=-500", "XC1=100"}},
        {true, 0, 2, false, "收款状态", {"XC6=40"}},
        {false, 3, 1, false, "付款状态", {"CH1=300"}},
        {false, 0, 1, true, "付款状态", {"CJ2=50", "CH1=-300", "CT1=-500", "CJ1=800"}},
    };
    for (const QueryCase &c : cases) {
        const Side s = side(c.sales);
        auto lines = linesFor(s, s.partner);
        auto p = picker(s, *lines);
        p->setCurrentTab(c.tab);
        rec().onModal = [&](QDialog *d) {
            auto *find = dynamic_cast<qv::docs::DocQueryDialog *>(d);
            EXPECT_TRUE(find);
            if (!find)
                return 0;
            EXPECT_EQ(find->findChild<QGroupBox *>(QStringLiteral("GroupBox1"))->title(), c.group);
            EXPECT_EQ(find->lineEdit(QStringLiteral("Edit3"))->text(), s.partner);
            if (c.clearPartner)
                find->lineEdit(QStringLiteral("Edit3"))->clear();
            find->executionButton(c.status - 1)->setChecked(true);
            EXPECT_TRUE(find->SpeedButton1Click());
            return 0;
        };
        p->SpeedButton5Click();
        rec().onModal = nullptr;
        QStringList found;
        qv::Dataset &h = p->headers(c.tab);
        for (int r = 0; r < h.recordCount(); ++r) {
            h.moveTo(r);
            found << h.str(QStringLiteral("djbh")) + QLatin1Char('=') + qv::Field::plainNumber(h.num(QStringLiteral("ze")));
        }
        EXPECT_EQ(found, c.found) << c.sales << c.tab;
        EXPECT_EQ(rec().texts(), QStringList{});
    }
}

// --- the receipt voucher window ---------------------------------------------------------

TEST_F(VoucherPickers, ReceiptVoucherOpensThePickerFromItsButtonAndItsEllipsis)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '往来甲', 'N')");
    // the program registers the picker with the finance windows; the other
    // tests of this binary see the window as it is without it
    const qvtest::RegisteredVoucherPickers registered;
    auto w = std::make_unique<Tsp_skdgladd_frm>(QStringLiteral("add"));
    w->lx = QStringLiteral("add");
    ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
    w->setHeaderValue(QStringLiteral("wldwbh"), QStringLiteral("K01"));
    w->setHeaderValue(QStringLiteral("lx"), QStringLiteral("应收款"));
    auto *part = qobject_cast<qv::docs::SettlementLinesPart *>(w->linesPart());
    ASSERT_TRUE(part);
    auto *button = qvtest::child<QToolButton>(w.get(), "SpeedButton8");
    ASSERT_TRUE(button->isEnabled());

    QList<SettlementPickTarget> seen;
    QString take = QStringLiteral("XT1");
    rec().onModal = [&](QDialog *d) {
        auto *p = dynamic_cast<SettlementPicker *>(d);
        EXPECT_TRUE(p);
        if (!p)
            return 0;
        seen << p->target();
        listAndFind(*p, 0, take);
        p->SpeedButton55Click();
        return 1;
    };
    button->click();
    take = QStringLiteral("XC1");
    part->DBGridEh1Columns0EditButtonClick(); // overwrites the current line
    rec().onModal = nullptr;
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].mode, 1);
    EXPECT_FALSE(seen[0].closeAfterChoice);
    EXPECT_EQ(seen[1].mode, 100);
    EXPECT_TRUE(seen[1].closeAfterChoice);
    EXPECT_EQ(seen[0].partner, "K01");
    EXPECT_EQ(rec().texts(), QStringList{});
    EXPECT_EQ(linesOf(part->settlement()), QStringList{"XC1|100|20|80|80|0"});

    // an advance takes no documents
    w->setHeaderValue(QStringLiteral("lx"), QStringLiteral("预收款"));
    button->click();
    EXPECT_EQ(rec().last(), "收款类型为预收款的,不用选择销售单据!");
    EXPECT_EQ(seen.size(), 2);
}

// --- the order pickers ----------------------------------------------------------------

// 选中 in the receipt voucher's ▼ of 销售订单号 takes the number of the
// customer's approved order; unapproved and void orders are refused.
TEST_F(VoucherPickers, OrderPickerWritesTheChosenNumber)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '往来甲', 'N');"
        "insert into sp_xsddb (djbh, wldwbh, sfsh, sfzf, cwyje) values ('D1', 'K01', 'Y', 'N', 0),"
        " ('D2', 'K01', 'N', 'N', 0), ('D3', 'K01', 'Y', 'Y', 0), ('D4', 'K02', 'Y', 'N', 0)");
    auto w = std::make_unique<Tsp_skdgladd_frm>(QStringLiteral("add"));
    w->lx = QStringLiteral("add");
    ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
    w->setHeaderValue(QStringLiteral("wldwbh"), QStringLiteral("K01"));
    w->setHeaderValue(QStringLiteral("lx"), QStringLiteral("预收款"));
    QStringList listed;
    rec().onModal = [&](QDialog *d) {
        auto *p = dynamic_cast<qv::docs::SourcePicker *>(d);
        EXPECT_TRUE(p);
        if (!p)
            return 0;
        EXPECT_EQ(p->objectName(), "sp_xsddglselect02_frm");
        EXPECT_EQ(p->windowTitle(), "销售订单管理");
        EXPECT_FALSE(p->SpeedButton2->isVisibleTo(p));
        EXPECT_FALSE(p->SpeedButton10);
        EXPECT_FALSE(p->SpeedButton12);
        for (int r = 0; r < p->ADOQuery1.recordCount(); ++r) {
            p->ADOQuery1.moveTo(r);
            listed << p->ADOQuery1.str(QStringLiteral("djbh"));
        }
        p->SpeedButton1Click(); // 全部: the unapproved and void ones too
        for (const char *n : {"D2", "D3", "D1"}) {
            EXPECT_TRUE(p->ADOQuery1.locate(QStringLiteral("djbh"), {QString::fromLatin1(n)}));
            p->SpeedButton55Click();
        }
        return p->result();
    };
    qvtest::child<QToolButton>(w.get(), "SpeedButton76")->click();
    rec().onModal = nullptr;
    EXPECT_EQ(listed, QStringList{"D1"});
    EXPECT_EQ(rec().texts(), (QStringList{"此单据还没有审核!", "此单据已经被作废!"}));
    EXPECT_EQ(w->headerValue(QStringLiteral("dddh")), "D1");
}

// The order picker of an advance is made on the voucher window's first ▼
// and kept until the window closes: its grid keeps the sorting and the
// column widths the operator set, each ▼ lists the partner's newest orders
// again, and each close frees its query dialog.
TEST_F(VoucherPickers, OrderPickersKeepTheirGridBetweenShowings)
{
    run("insert into sp_xsddb (djbh, wldwbh, sfsh, sfzf, cwyje) values ('D1', 'K01', 'Y', 'N', 0),"
        " ('D2', 'K01', 'Y', 'N', 0);"
        "insert into sp_cgddb (djbh, wldwbh, sfsh, sfzf, cwyje) values ('C1', 'G01', 'Y', 'N', 0),"
        " ('C2', 'G01', 'Y', 'N', 0)");
    struct OrderCase {
        const char *partner, *advance, *picker, *added;
        std::function<std::unique_ptr<qv::docs::DocEditWindow>()> edit;
    };
    const OrderCase cases[] = {
        {"K01", "预收款", "sp_xsddglselect02_frm",
         "insert into sp_xsddb (djbh, wldwbh, sfsh, sfzf, cwyje) values ('D3', 'K01', 'Y', 'N', 0)",
         [] { return std::make_unique<Tsp_skdgladd_frm>(QStringLiteral("add")); }},
        {"G01", "预付款", "sp_cgddglselect02_frm",
         "insert into sp_cgddb (djbh, wldwbh, sfsh, sfzf, cwyje) values ('C3', 'G01', 'Y', 'N', 0)",
         [] { return std::make_unique<Tsp_fkdgladd_frm>(QStringLiteral("add")); }},
    };
    auto columnOf = [](qv::DataGrid *g, const char *field) {
        for (int i = 0; i < g->columnCount(); ++i)
            if (g->column(i)->fieldName() == QLatin1String(field))
                return i;
        return -1;
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.picker);
        auto w = c.edit();
        w->lx = QStringLiteral("add");
        ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        w->setHeaderValue(QStringLiteral("wldwbh"), QString::fromLatin1(c.partner));
        w->setHeaderValue(QStringLiteral("lx"), QString::fromUtf8(c.advance));
        QPointer<qv::docs::SourcePicker> picker;
        QStringList state; // at each showing: sorting, width of djbh, query dialog, rows
        std::function<void(qv::docs::SourcePicker *)> operate;
        rec().onModal = [&](QDialog *d) {
            auto *p = dynamic_cast<qv::docs::SourcePicker *>(d);
            if (!p)
                return 0; // the query dialog
            EXPECT_EQ(p->objectName(), c.picker);
            picker = p;
            qv::DataGrid *g = p->DBGridEh1;
            const int djbh = columnOf(g, "djbh");
            EXPECT_GE(djbh, 0);
            if (djbh < 0)
                return 0;
            QStringList listed;
            for (int r = 0; r < p->ADOQuery1.recordCount(); ++r) {
                p->ADOQuery1.moveTo(r);
                listed << p->ADOQuery1.str(QStringLiteral("djbh"));
            }
            state << g->sortText() + "|" + QString::number(g->column(djbh)->width()) + "|"
                         + (p->queryDialog() ? "find" : "") + "|" + listed.join(',');
            operate(p);
            p->reject(); // 退出
            return 0;
        };
        // first ▼: sort by the number, descending, widen its column, use 查询
        operate = [&](qv::docs::SourcePicker *p) {
            const int djbh = columnOf(p->DBGridEh1, "djbh");
            p->DBGridEh1->toggleSortMarker(djbh);
            p->DBGridEh1->toggleSortMarker(djbh);
            p->DBGridEh1->column(djbh)->setWidth(137);
            p->SpeedButton5Click();
        };
        auto *order = qvtest::child<QToolButton>(w.get(), "SpeedButton76");
        order->click();
        run(c.added);
        operate = [](qv::docs::SourcePicker *) {};
        order->click();
        rec().onModal = nullptr;
        ASSERT_EQ(state.size(), 2);
        EXPECT_TRUE(state[1].startsWith("djbh DESC|137||")) << state[1].toStdString();
        EXPECT_TRUE(state[1].contains(QString::fromLatin1(c.added).section('\'', 1, 1)))
            << "the orders are read again: " << state[1].toStdString();
        ASSERT_TRUE(picker);
        w->reject(); // the window's close frees its picker
        EXPECT_FALSE(picker);
    }
}

// 审核 shows by the order windows' own approval codes (69y3k9i2r sales,
// 73i7l0b8p purchase), not by the lists' 审核; the purchase picker shows the
// order list's columns but its mail and message columns; its query dialog
// offers 计划到货日期.
TEST_F(VoucherPickers, OrderPickersApproveByTheOrderWindowsRights)
{
    struct RightCase {
        bool sales;
        const char *rights;
        bool shown;
    };
    const RightCase cases[] = {{true, "05a2f1k5z_2/", false}, {true, "69y3k9i2r_2/", true},
                               {false, "04a2f1k5z_2/", false}, {false, "73i7l0b8p_2/", true}};
    cur_user.czybh = QStringLiteral("00001");
    for (const RightCase &c : cases) {
        cur_user.czyqx = QString::fromLatin1(c.rights);
        qv::docs::SourcePicker p(c.sales ? qv::finance::salesOrderPicker() : qv::finance::purchaseOrderPicker());
        EXPECT_EQ(p.SpeedButton60->isVisibleTo(&p), c.shown) << c.rights;
    }
    cur_user.czybh = QStringLiteral("00000");
    cur_user.czyqx.clear();

    run("insert into sp_cgddb (djbh, wldwbh, sfsh, sfzf, jhdhrq) values"
        " ('CD1', 'G01', 'Y', 'N', '2026-03-31 18:00'), ('CD2', 'G01', 'Y', 'N', '2026-04-01')");
    qv::docs::SourcePicker p(qv::finance::purchaseOrderPicker());
    // the order list's columns without its mail and message columns
    for (const char *f : {"E_mail", "fyj", "fdx"})
        EXPECT_FALSE(p.DBGridEh1->columnByField(QString::fromLatin1(f))) << f;
    EXPECT_TRUE(p.DBGridEh1->columnByField(QStringLiteral("jhdhrq")));
    p.SpeedButton5Click();
    auto *find = dynamic_cast<qv::docs::DocQueryDialog *>(p.queryDialog());
    ASSERT_TRUE(find);
    EXPECT_EQ(find->objectName(), "sp_cgddglselect02find_frm");
    qv::CheckedDateEdit *from = find->dateBox(QStringLiteral("DateTimePicker5"));
    qv::CheckedDateEdit *to = find->dateBox(QStringLiteral("DateTimePicker6"));
    ASSERT_TRUE(from && to);
    from->setDate(QDate(2026, 3, 1));
    from->setChecked(true);
    to->setDate(QDate(2026, 3, 31));
    to->setChecked(true);
    ASSERT_TRUE(find->SpeedButton1Click());
    ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
    EXPECT_EQ(p.ADOQuery1.str(QStringLiteral("djbh")), "CD1");
}

// 审核 in an order picker is the order list's approval: the money taken with
// the order becomes its advance voucher (YS 预收款 for a sales order, YF 预付款
// for a purchase order) and the order names it.
TEST_F(VoucherPickers, OrderPickersApproveWithTheAdvanceVoucher)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '往来甲', 'N'), ('G01', '供应甲', 'N');"
        "insert into sp_zffsb (zffs) values ('现金'); insert into sp_zhxxb (zhmc) values ('工行');"
        "insert into sp_xsddb (djbh, kdrq, wldwbh, wldwmc, sfsh, sfzf, ze, cxyje, cwyje, zffs, zhmc) values"
        " ('XD1', '2026-12-01', 'K01', '往来甲', 'N', 'N', 20, 5, 0, '现金', '工行');"
        "insert into sp_cgddb (djbh, kdrq, wldwbh, wldwmc, sfsh, sfzf, ze, cxyje, cwyje, zffs, zhmc) values"
        " ('CD1', '2026-12-01', 'G01', '供应甲', 'N', 'N', 30, 7, 0, '现金', '工行')");
    struct ApproveCase {
        bool sales;
        const char *partner;
        const char *voucher; ///< lx=ze=the order's sfsh=cwyje=names the voucher
    };
    const ApproveCase cases[] = {
        {true, "K01", "select v.lx || '=' || trim_scale(v.ze) || '=' || h.sfsh || '=' || trim_scale(h.cwyje) || '='"
                      " || (h.cwdh = v.djbh)::text from sp_skdb as v cross join sp_xsddb as h"},
        {false, "G01", "select v.lx || '=' || trim_scale(v.ze) || '=' || h.sfsh || '=' || trim_scale(h.cwyje) || '='"
                       " || (h.cwdh = v.djbh)::text from sp_fkdb as v cross join sp_cgddb as h"},
    };
    const QStringList expected[] = {{"预收款=5=Y=5=true"}, {"预付款=7=Y=7=true"}};
    for (int i = 0; i < 2; ++i) {
        const ApproveCase &c = cases[i];
        qv::docs::SourcePicker p(c.sales ? qv::finance::salesOrderPicker() : qv::finance::purchaseOrderPicker());
        p.SpeedButton1Click(); // 全部: the saved order
        ASSERT_EQ(p.ADOQuery1.recordCount(), 1);
        rec().clear();
        p.SpeedButton60Click();
        EXPECT_EQ(rec().texts(), QStringList{"审核过后,单据将不能修改与删除,真的要审核吗?"}) << c.partner;
        EXPECT_EQ(rows(QString::fromLatin1(c.voucher)), expected[i]) << c.partner;
        p.SpeedButton55Click(); // now approved: its number is taken
        EXPECT_EQ(p.chosenNumber(), c.sales ? "XD1" : "CD1");
    }
}

// An advance keeps to its partner's orders on both sides: the order picker
// lists only them when it opens, after 最近 and 全部, and its query dialog
// starts on the partner; an order of another partner typed into the box is
// refused by the save, and by the approval of a voucher that names it
// anyway, naming the order; a voucher without a partner may name no
// partner's order, not even this one, at save or at approval; those orders'
// cwyje stay as they were, the partner's own order takes the one advance that
// names it with its partner.
TEST_F(VoucherPickers, AdvanceOrdersKeepToTheVouchersPartner)
{
    run("insert into sp_wldwb (wldwbh, wldwmc, ty) values ('K01', '往来甲', 'N'), ('K02', '往来乙', 'N'),"
        " ('G01', '供应甲', 'N'), ('G02', '供应乙', 'N');"
        "insert into sp_xsddb (djbh, kdrq, wldwbh, sfsh, sfzf, cwyje) values"
        " ('XD1', current_date, 'K01', 'Y', 'N', 0), ('XD2', current_date, 'K01', 'N', 'N', 0),"
        " ('XD3', current_date, 'K02', 'Y', 'N', 0), ('XD4', current_date, 'K02', 'N', 'N', 0);"
        "insert into sp_cgddb (djbh, kdrq, wldwbh, sfsh, sfzf, cwyje) values"
        " ('CD1', current_date, 'G01', 'Y', 'N', 0), ('CD2', current_date, 'G01', 'N', 'N', 0),"
        " ('CD3', current_date, 'G02', 'Y', 'N', 0), ('CD4', current_date, 'G02', 'N', 'N', 0);");
    struct PartnerCase {
        const char *partner, *own, *foreign;
        const char *voucherTable, *orderTable, *prefix, *advance;
        std::function<std::unique_ptr<qv::docs::DocEditWindow>()> edit;
        std::function<std::unique_ptr<qv::docs::DocListWindow>()> list;
        const char *refusal;
        QStringList opening, recent, all; ///< the picker's rows, newest first
    };
    const PartnerCase cases[] = {
        {"K01",
         "XD1",
         "XD3",
         "sp_skdb",
         "sp_xsddb",
         "YS",
         "预收款",
         [] { return std::make_unique<Tsp_skdgladd_frm>(QStringLiteral("add")); },
         [] { return std::make_unique<Tsp_skdgl_frm>(); },
         "销售订单:XD3不是属于此往来单位的!",
         {"XD1"},
         {"XD2", "XD1"},
         {"XD2", "XD1"}},
        {"G01",
         "CD1",
         "CD3",
         "sp_fkdb",
         "sp_cgddb",
         "YF",
         "预付款",
         [] { return std::make_unique<Tsp_fkdgladd_frm>(QStringLiteral("add")); },
         [] { return std::make_unique<Tsp_fkdgl_frm>(); },
         "采购订单:CD3不是属于此往来单位的!",
         {"CD1"},
         {"CD2", "CD1"},
         {"CD2", "CD1"}},
    };
    auto listed = [](qv::Dataset &d) {
        QStringList out;
        for (int r = 0; r < d.recordCount(); ++r) {
            d.moveTo(r);
            out << d.str(QStringLiteral("djbh"));
        }
        return out;
    };
    for (const PartnerCase &c : cases) {
        SCOPED_TRACE(c.partner);
        const QString cwyje = QStringLiteral("select djbh || '=' || trim_scale(cwyje) from %1 order by djbh")
                                  .arg(QString::fromLatin1(c.orderTable));
        const QStringList untouched = rows(cwyje);
        auto w = c.edit();
        w->lx = QStringLiteral("add");
        ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        w->setHeaderValue(QStringLiteral("wldwbh"), QString::fromLatin1(c.partner));
        w->Edit3Exit();
        w->setHeaderValue(QStringLiteral("lx"), QString::fromUtf8(c.advance));
        w->setHeaderValue(QStringLiteral("ze"), QStringLiteral("5"));

        // the picker: opening, 最近, 全部, and 查询 starting on the partner
        QStringList opening, recent, all, queried;
        QString queryPartner;
        rec().onModal = [&](QDialog *d) {
            if (auto *find = dynamic_cast<qv::docs::DocQueryDialog *>(d)) {
                for (const qv::docs::DocQueryRow &row : find->config().rows)
                    if (row.column == QLatin1String("wldwbh"))
                        queryPartner = find->lineEdit(row.name)->text();
                EXPECT_TRUE(find->SpeedButton1Click());
                return 0;
            }
            auto *p = dynamic_cast<qv::docs::SourcePicker *>(d);
            if (!p)
                return 0;
            opening = listed(p->ADOQuery1);
            p->SpeedButton66Click();
            recent = listed(p->ADOQuery1);
            p->SpeedButton1Click();
            all = listed(p->ADOQuery1);
            p->SpeedButton5Click();
            queried = listed(p->ADOQuery1);
            return 0;
        };
        qvtest::child<QToolButton>(w.get(), "SpeedButton76")->click();
        rec().onModal = nullptr;
        EXPECT_EQ(opening, c.opening);
        EXPECT_EQ(recent, c.recent);
        EXPECT_EQ(all, c.all);
        EXPECT_EQ(queryPartner, QString::fromLatin1(c.partner));
        EXPECT_EQ(queried, c.all);

        // the save: another partner's order typed in is refused, nothing written
        rec().clear();
        w->setHeaderValue(QStringLiteral("dddh"), QString::fromLatin1(c.foreign));
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(rows(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(c.voucherTable))),
                  QStringList{"0"});

        // the save: no partner, the partner's own order: refused, nothing written
        rec().clear();
        w->setHeaderValue(QStringLiteral("wldwbh"), QString());
        w->Edit3Exit();
        w->setHeaderValue(QStringLiteral("dddh"), QString::fromLatin1(c.own));
        w->SpeedButton2Click();
        EXPECT_EQ(rec().texts(), QStringList{"往来单位编号不能为空!"});
        EXPECT_EQ(rows(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(c.voucherTable))),
                  QStringList{"0"});

        // the approval of vouchers saved with another partner's order, with the
        // own order but no partner, and with the own order and the partner
        run(QStringLiteral("insert into %1 (djbh, kdrq, wldwbh, lx, ze, dddh, sfsh, sfzf) values"
                           " ('%2F', current_date, '%3', '%4', 5, '%5', 'N', 'N'),"
                           " ('%2N', current_date, '', '%4', 5, '%6', 'N', 'N'),"
                           " ('%2O', current_date, '%3', '%4', 5, '%6', 'N', 'N')")
                .arg(QString::fromLatin1(c.voucherTable), QString::fromLatin1(c.prefix), QString::fromLatin1(c.partner),
                     QString::fromUtf8(c.advance), QString::fromLatin1(c.foreign), QString::fromLatin1(c.own)));
        auto list = c.list();
        list->SpeedButton66Click();
        const QString question = QStringLiteral("审核过后,单据将不能修改与删除,真的要审核吗?"); // an advance's
        const std::pair<const char *, QStringList> approvals[] = {
            {"F", {question, QString::fromUtf8(c.refusal)}},
            {"N", {question, QStringLiteral("往来单位编号不能为空!")}},
            {"O", {question}}};
        for (const auto &[suffix, texts] : approvals) {
            ASSERT_TRUE(list->headerQuery()->locate(QStringLiteral("djbh"),
                                                    {QString::fromLatin1(c.prefix) + QLatin1String(suffix)}));
            rec().clear();
            rec().answers = {true};
            list->SpeedButton60Click();
            EXPECT_EQ(rec().texts(), texts) << suffix;
        }
        QStringList booked = untouched;
        booked.replaceInStrings(QString::fromLatin1(c.own) + QStringLiteral("=0"),
                                QString::fromLatin1(c.own) + QStringLiteral("=5"));
        EXPECT_EQ(rows(cwyje), booked);
        EXPECT_EQ(
            rows(QStringLiteral("select djbh || sfsh from %1 order by djbh").arg(QString::fromLatin1(c.voucherTable))),
            (QStringList{QString::fromLatin1(c.prefix) + "FN", QString::fromLatin1(c.prefix) + "NN",
                         QString::fromLatin1(c.prefix) + "OY"}));
    }
}

// --- the voucher import ------------------------------------------------------------------

struct ImportCase {
    const char *name;
    bool sales;
    QList<QStringList> rows;   ///< number, amount, remark (titles in the order 备注, amount, number)
    const char *message;
    QStringList lines;         ///< the lines after the run (one line XC1 / CJ1 was there before)
};

class VoucherImport : public VoucherPickers, public ::testing::WithParamInterface<ImportCase> {
protected:
    /// Runs the import of `config` over the rows of `c` into lines holding XC1 / CJ1.
    void importCase(const ImportCase &c, const qv::docs::SettlementImportConfig &config);
};

void VoucherImport::importCase(const ImportCase &c, const qv::docs::SettlementImportConfig &config)
{
    const Side s = side(c.sales);
    auto lines = linesFor(s, s.partner);
    const QString before = c.sales ? QStringLiteral("XC1") : QStringLiteral("CJ1");
    ASSERT_EQ(lines->addByNumber(before), "");
    const QStringList kept = linesOf(*lines);
    // the titles in another order than the dialog names them, with the count row of a grid export below
    const QString path = m_home + QStringLiteral("/vouchers.xls");
    {
        qv::XlsWriter w(path);
        const QStringList titles{QStringLiteral("备注"), config.amountTitle, config.numberTitle};
        for (int col = 0; col < 3; ++col)
            w.writeString(0, col, titles[col]);
        for (int r = 0; r < c.rows.size(); ++r)
            for (int col = 0; col < c.rows[r].size(); ++col)
                if (!c.rows[r][col].isEmpty())
                    w.writeString(r + 1, 2 - col, c.rows[r][col]);
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    SettlementPickTarget target;
    target.lines = lines.get();
    target.partner = s.partner;
    qv::docs::SettlementImportDialog dialog(config, target);
    dialog.Edit20->setText(path);
    dialog.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(linesOf(*lines), c.lines.isEmpty() ? kept : kept + c.lines);
}

TEST_P(VoucherImport, Case)
{
    const ImportCase &c = GetParam();
    importCase(c, c.sales ? qv::finance::receiptImport() : qv::finance::paymentImport());
}

// The voucher import ends at a "记录数" row (the case above); the offsets'
// import skips it and reads the rows below.
TEST_F(VoucherImport, OffsetsReadPastTheCountRow)
{
    importCase({"Offsets", false, {{"CT1", "-400", ""}, {"", "", "记录数"}, {"CH1", "-300", "换"}}, "数据导入成功!",
                {"CT1|-500|-100|-400|-400|0", "CH1|-300|0|-300|-300|0"}},
               qv::finance::offsetImport(qv::finance::offsetPaymentSide()));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VoucherImport,
    ::testing::Values(
        ImportCase{"AllRowsWithAReturnAsWritten", true,
                   {{"XT1", "-150", "退"}, {"XH1", "", ""}, {"", "", "记录数"}, {"XC4", "1", ""}}, "数据导入成功!",
                   {"XT1|-500|-100|-400|-150|-250", "XH1|300|0|300|0|300"}},
        ImportCase{"DuplicateInTheSheet", true, {{"XH1", "1", ""}, {"xh1", "1", ""}},
                   "Excel表的第3行:销售单据:xh1已经在收款单中存在了!", {}},
        ImportCase{"AlreadyAmongTheLines", true, {{"xc1", "1", ""}}, "Excel表的第2行:销售单据:xc1已经在收款单中存在了!", {}},
        ImportCase{"Unknown", true, {{"XH1", "1", ""}, {"XC99", "1", ""}}, "Excel表的第3行:销售单据:XC99不存在!", {}},
        ImportCase{"AnotherCustomer", true, {{"XC5", "1", ""}}, "Excel表的第2行:销售单据:XC5不是属于此往来单位的!", {}},
        ImportCase{"Unapproved", true, {{"XC2", "1", ""}}, "Excel表的第2行:销售单据:XC2还没有审核!", {}},
        ImportCase{"Void", true, {{"XC3", "1", ""}}, "Excel表的第2行:销售单据:XC3已经被作废!", {}},
        ImportCase{"AmountNoNumber", true, {{"XH1", "1", ""}, {"XT1", "abc", ""}},
                   "Excel表的第3行:本次收款金额不是小数类型!", {}},
        ImportCase{"PurchaseReturnsAndExchangesNegated", false, {{"CT1", "-400", ""}, {"CH1", "-300", "换"}},
                   "数据导入成功!", {"CT1|-500|-100|-400|-400|0", "CH1|-300|0|-300|-300|0"}},
        ImportCase{"PurchaseAnotherSupplier", false, {{"CJ2", "1", ""}},
                   "Excel表的第2行:采购单据:CJ2不是属于此往来单位的!", {}},
        ImportCase{"NumberLongerThanItsColumn", true, {{"XH1", "1", ""}, {QString(101, QLatin1Char('X')), "1", ""}},
                   "Excel表的第3行:销售单据的长度不能超过100个字符!", {}},
        ImportCase{"RemarkLongerThanItsColumn", false, {{"CT1", "-400", QString(251, QLatin1Char('r'))}},
                   "Excel表的第2行:备注的长度不能超过250个字符!", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The workbooks the import's instructions name carry the titles it reads.
TEST(VoucherImportTemplates, CarryTheTitlesTheImportReads)
{
    for (const qv::docs::SettlementImportConfig &c :
         {qv::finance::receiptImport(), qv::finance::paymentImport(),
          qv::finance::offsetImport(qv::finance::offsetPaymentSide()),
          qv::finance::offsetImport(qv::finance::offsetReceiptSide())}) {
        QString error;
        const qv::Sheet sheet =
            qv::Workbook::open(QStringLiteral(QV_SOURCE_DIR) + "/program/files/excel/" + c.templateFile, &error)
                .sheet(0, &error);
        ASSERT_FALSE(sheet.isNull()) << c.templateFile.toStdString() << error.toStdString();
        QStringList titles;
        for (int col = 0; col < sheet.columnCount(); ++col)
            titles << sheet.cellText(0, col);
        EXPECT_EQ(titles, (QStringList{c.numberTitle, c.amountTitle, QStringLiteral("备注")})) << c.templateFile.toStdString();
    }
}

} // namespace
