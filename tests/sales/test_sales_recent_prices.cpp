// The partner's recent-prices pickers, one table over the supplier's receipts
// and the customer's shipments: the highest line id wins over the latest
// date, only positive lines of approved, not void documents of the kind
// count, the picked line takes the recent line's unit with its price, a
// hidden discount gives 1, another partner refills while the same one keeps
// its filter, disabled goods stay listed but cannot be picked. Then the
// shipment window's 客户--商品最近出货记录.
#include "sales_fixture.h"
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "support/ui.h"

#include "documents/doc_lines.h"
#include "goods/sp_gysspzjjhjlselect.h"
#include "goods/sp_khspzjjhjlselect.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "sales/sp_xschgladd.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>

#include <memory>

using qv::goods::RecentLinesConfig;
using qv::goods::RecentLinesPicker;

namespace {

struct Role {
    const char *name;
    const RecentLinesConfig &(*config)();
    const char *kind;    ///< the documents that count
    const char *returns; ///< returns in the same tables
    const char *exchanges;
};

const Role kRoles[] = {
    {"supplier", &RecentLinesConfig::supplier, "CJ", "CT", "CH"},
    {"customer", &RecentLinesConfig::customer, "XC", "XT", "XH"},
};

void PrintTo(const Role &r, std::ostream *os)
{
    *os << r.name;
}

class RecentPrices : public SalesDb, public ::testing::WithParamInterface<Role> {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        cur_sz.spxjl = 0;
        cur_sz.je = QStringLiteral("0.00");
        m_filter = partner_filter;
        m_pricing.priceSource = QStringLiteral("2");
        m_pricing.quantity = QStringLiteral("2");
        m_pricing.discountRule = QStringLiteral("1");
        partner_filter = {};
        for (const char *f :
             {"spbh", "spmc", "spgg", "sptxm", "spdwmc", "spflbh", "spflmc", "sl", "dj", "zk", "je", "bz", "wldwlh"})
            lines.addField(QString::fromLatin1(f), qv::FieldType::String);
        lines.createDataset();

        // Line ids follow the order of insertion: D2's G1 line (in cases of
        // 12, at 60) is saved after D1's though dated earlier, so it is the
        // recent one. G2 has only lines that never count, but one of K03.
        const QString k = kind(), r = QString::fromLatin1(GetParam().returns),
                      x = QString::fromLatin1(GetParam().exchanges);
        doc(k + "1", "2026-12-05", "K01", "Y", "N");
        doc(k + "2", "2026-12-01", "K01", "Y", "N");
        doc(k + "3", "2026-12-06", "K01", "Y", "Y"); // void
        doc(k + "4", "2026-12-06", "K01", "N", "N"); // not approved
        doc(r + "1", "2026-12-06", "K01", "Y", "N");
        doc(x + "1", "2026-12-06", "K01", "Y", "N");
        doc(k + "5", "2026-12-06", "K03", "Y", "N");
        line(k + "1", "G1", "瓶", "10", "5", "0.9", "L1");
        line(k + "2", "G1", "箱", "1", "60", "0.95", "L2");
        line(k + "1", "G2", "瓶", "0", "9", "1", "");
        line(k + "1", "G2", "瓶", "-1", "4", "1", "");
        line(k + "3", "G2", "瓶", "1", "6", "1", "");
        line(k + "4", "G2", "瓶", "1", "7", "1", "");
        line(r + "1", "G2", "瓶", "1", "8", "1", "");
        line(x + "1", "G2", "瓶", "1", "8.5", "1", "");
        line(k + "5", "G2", "瓶", "1", "9", "1", "K3");
    }
    void TearDown() override
    {
        qv::goods::freeRecentLines(config());
        partner_filter = m_filter;
        SalesDb::TearDown();
    }

    const RecentLinesConfig &config() const { return GetParam().config(); }
    QString kind() const { return QString::fromLatin1(GetParam().kind); }

    void doc(const QString &djbh, const char *kdrq, const char *partner, const char *sfsh, const char *sfzf)
    {
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, kdrq, wldwbh, sfsh, sfzf) values (:d, :k, :w, :s, :z)")
                     .arg(config().headerTable),
                 {{"d", djbh}, {"k", kdrq}, {"w", partner}, {"s", sfsh}, {"z", sfzf}});
    }
    void line(const QString &djbh, const char *spbh, const char *unit, const char *sl, const char *dj, const char *zk,
              const char *wldwlh)
    {
        qv::exec(db(),
                 QStringLiteral("insert into %1 (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, wldwlh) values"
                                " (:d, :s, (select spmc from sp_spb where spbh = :s), :u, cast(:sl as numeric),"
                                " cast(:dj as numeric), cast(:zk as numeric), 0, :l)")
                     .arg(config().lineTable),
                 {{"d", djbh},
                  {"s", QString::fromUtf8(spbh)},
                  {"u", QString::fromUtf8(unit)},
                  {"sl", sl},
                  {"dj", dj},
                  {"zk", zk},
                  {"l", QString::fromUtf8(wldwlh)}});
    }

    /// Opens the role's picker for `partner` as a document window would; the
    /// modal showing runs `whileShown` (if any) and closes.
    RecentLinesPicker *open(const QString &partner, bool discountShown = true,
                            std::function<void(RecentLinesPicker *)> whileShown = {})
    {
        qv::goods::RecentLinesCall call;
        call.target.lines = &lines;
        call.target.partner = partner;
        call.target.headerDiscount = header.text().trimmed();
        call.target.pricing = m_pricing;
        call.discountShown = discountShown;
        rec().onModal = [this, whileShown](QDialog *d) {
            m_flagWhileShown = partner_filter.wldwlh;
            auto *p = qobject_cast<RecentLinesPicker *>(d);
            if (p)
                m_partnerWhileShown = p->target().partner;
            if (p && whileShown)
                whileShown(p);
            return int(QDialog::Rejected);
        };
        qv::goods::runRecentLines(config(), call);
        rec().onModal = nullptr;
        return config().shared->data();
    }

    QString at(int row, const char *f) { return lines.textAt(row, lines.fieldIndex(QString::fromLatin1(f))); }
    /// The lines as "spbh/unit sl×dj×zk=je wldwlh".
    QStringList listing()
    {
        QStringList out;
        for (int i = 0; i < lines.recordCount(); ++i)
            out << QStringLiteral("%1/%2 %3×%4×%5=%6 %7")
                       .arg(at(i, "spbh"), at(i, "spdwmc"), at(i, "sl"), at(i, "dj"), at(i, "zk"), at(i, "je"),
                            at(i, "wldwlh"));
        return out;
    }
    /// The list as "spbh price unit date".
    static QStringList rowsOf(RecentLinesPicker *p)
    {
        QStringList out;
        qv::Dataset &rows = p->ADOQuery1;
        for (int i = 0; i < rows.recordCount(); ++i) {
            rows.moveTo(i);
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rows.str("spbh"), rows.text("avgwqszjdj"), rows.str("zjdwmc"),
                            rows.value("zjkdrq").toDate().toString(Qt::ISODate));
        }
        return out;
    }

    qv::Dataset lines;
    QLineEdit header;
    QString m_flagWhileShown;
    QString m_partnerWhileShown; ///< the partner of the target the picker was shown for

private:
    qv::docs::LinePricing m_pricing;
    Tgl_bs m_filter;
};

TEST_P(RecentPrices, TheHighestLineIdOfApprovedPositiveKindLinesWins)
{
    RecentLinesPicker *p = open("K01");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->objectName(), config().windowName);
    EXPECT_EQ(p->windowTitle(), config().caption);
    EXPECT_EQ(p->DBGridEh1->columnByField("wldwlh")->title(), QString::fromUtf8(config().itemNoTitle));
    EXPECT_EQ(p->DBGridEh1->columnByField("zjkdrq")->title(), QString::fromUtf8(config().dateTitle));
    // the recent price is shown beside the unit it belongs to
    ASSERT_NE(p->DBGridEh1->columnByField("zjdwmc"), nullptr);
    EXPECT_TRUE(p->DBGridEh1->columnByField("zjdwmc")->isVisible());
    EXPECT_EQ(m_flagWhileShown, "N");
    EXPECT_EQ(partner_filter.wldwlh, "Y");
    EXPECT_EQ(m_partnerWhileShown, "K01");
    // G2's lines are void, unapproved, returns, exchanges, non-positive or another partner's
    EXPECT_EQ(rowsOf(p), QStringList{"G1 60 箱 2026-12-01"});
    // Once the recent document is voided the earlier line is back on reload.
    run(QStringLiteral("update %1 set sfzf = 'Y' where djbh = '%2'").arg(config().headerTable, kind() + "2"));
    p->SpeedButton1Click();
    EXPECT_EQ(rowsOf(p), QStringList{"G1 5 瓶 2026-12-05"});
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

TEST_P(RecentPrices, PickedLineTakesTheRecentUnitWithItsPriceAndFollowsTheCallersDiscount)
{
    // the recent line in cases: the price is that of a case
    open("K01", true, [](RecentLinesPicker *p) { p->SpeedButton55Click(); });
    // in the stock unit nothing differs
    run(QStringLiteral("update %1 set sfzf = 'Y' where djbh = '%2'").arg(config().headerTable, kind() + "2"));
    open("K01", true, [](RecentLinesPicker *p) {
        p->SpeedButton1Click();
        p->SpeedButton55Click();
    });
    // a caller without discounts hides the column: discount 1
    RecentLinesPicker *p = open("K01", false, [](RecentLinesPicker *p) { p->SpeedButton55Click(); });
    EXPECT_FALSE(p->DBGridEh1->columnByField("zk")->isVisible());
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    EXPECT_EQ(listing(), QStringList({"G1/箱 2×60×0.95=114.00 L2", "G1/瓶 2×5×0.9=9.00 L1", "G1/瓶 2×5×1=10.00 L1"}));
    // the next caller with discounts shows it again
    p = open("K01", true);
    EXPECT_TRUE(p->DBGridEh1->columnByField("zk")->isVisible());
}

TEST_P(RecentPrices, AnotherPartnerRefillsTheSamePartnerKeepsTheFilter)
{
    line(kind() + "1", "G2", "瓶", "3", "2.5", "1", "");
    RecentLinesPicker *p = open("K01", true, [](RecentLinesPicker *p) {
        p->SpeedButton2Click();
        auto *find = qobject_cast<qv::goods::RecentLinesQueryDialog *>(p->queryDialog());
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->objectName(), p->recentConfig().queryName);
        // typed _ keeps its LIKE meaning: any one character
        find->Edit22->setText(QStringLiteral("_"));
        find->SpeedButton1Click();
        EXPECT_EQ(p->ADOQuery1.recordCount(), 2);
        find->Edit22->setText(QString());
        find->Edit21->setText(QStringLiteral("G2"));
        find->SpeedButton1Click();
    });
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rowsOf(p), QStringList{"G2 2.5 瓶 2026-12-05"});
    // the same partner: the filtered list stays
    open("K01");
    EXPECT_EQ(rowsOf(p), QStringList{"G2 2.5 瓶 2026-12-05"});
    // another partner: its own first hundred
    open("K03");
    EXPECT_EQ(p->partner(), "K03");
    EXPECT_EQ(m_partnerWhileShown, "K03");
    EXPECT_EQ(rowsOf(p), QStringList{"G2 9 瓶 2026-12-06"});
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
}

TEST_P(RecentPrices, DisabledGoodsAreListedButNotPicked)
{
    run("update sp_spb set spty = 'Y' where spbh = 'G1'");
    RecentLinesPicker *p = open("K01", true, [](RecentLinesPicker *p) { p->SpeedButton55Click(); });
    EXPECT_EQ(rowsOf(p), QStringList{"G1 60 箱 2026-12-01"});
    EXPECT_EQ(rec().texts(), QStringList{"此商品信息已停用!"});
    EXPECT_EQ(lines.recordCount(), 0);
}

// A failing list: 全部, the tree and a refill for another partner leave the
// list closed and say so (the customer's picker that the query failed, the
// supplier's that the connection failed); a picker made while the list
// cannot be read says that the connection failed.
TEST_P(RecentPrices, FailingListsSayWhatFailed)
{
    RecentLinesPicker *p = open("K01");
    ASSERT_NE(p, nullptr);
    run(QStringLiteral("alter table %1 rename to qv_lines_away").arg(config().lineTable));
    const QString failed = config().lineTable == QLatin1String("sp_xschjlb")
                               ? QStringLiteral("查询过程中出现错误!")
                               : QStringLiteral("出现错误,可能是数据库连接中断引起的!");
    const std::function<void()> reloads[] = {
        [p] { p->SpeedButton1Click(); },
        [p] {
            p->TreeView1->setCurrentIndex(p->treeModel.index(0, 0));
            p->TreeView1DblClick();
        },
        [this] { open("K03"); },
    };
    for (const auto &reload : reloads) {
        rec().clear();
        reload();
        EXPECT_EQ(rec().texts(), QStringList{failed});
        EXPECT_FALSE(p->ADOQuery1.isOpen());
    }

    qv::goods::freeRecentLines(config());
    rec().clear();
    p = open("K01");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("出现错误,可能是数据库连接中断引起的!")});
    EXPECT_FALSE(p->ADOQuery1.isOpen());
}

TEST_P(RecentPrices, NeedsTheDocumentsPartner)
{
    EXPECT_EQ(open(QString()), nullptr);
    EXPECT_EQ(rec().texts(), QStringList{config().emptyPartner});
    EXPECT_TRUE(rec().modalClasses.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roles, RecentPrices, ::testing::ValuesIn(kRoles),
                         [](const ::testing::TestParamInfo<Role> &i) { return std::string(i.param.name); });

// --- the shipment window ------------------------------------------------------------------

class ShipmentRecentPrices : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        cur_sz.spxjl = 0;
        partner_filter = Tgl_bs{};
        run("insert into sp_dwb (dwmc) values ('瓶'), ('箱');"
            "insert into sp_xschb (djbh, kdrq, wldwbh, sfsh, sfzf) values ('XC1', '2026-12-01', 'K01', 'Y', 'N');"
            "insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, wldwlh) values"
            " ('XC1', 'G1', '可乐', '箱', 2, 36, 0.9, 64.8, 'KL-1')");
    }
};

TEST_F(ShipmentRecentPrices, N2OpensTheCustomersPickerAndTheWindowFreesIt)
{
    auto w = std::make_unique<Tsp_xschgladd_frm>("add");
    w->lx = "add";
    ASSERT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
    QAction *n2 = w->lines()->sourceMenu()->findChild<QAction *>("N2");
    ASSERT_TRUE(n2);
    EXPECT_TRUE(n2->isEnabled());
    EXPECT_EQ(n2->text(), "客户--商品最近出货记录");

    // no customer yet
    n2->trigger();
    EXPECT_EQ(rec().texts(), QStringList{"客户编号不能为空!"});
    EXPECT_TRUE(rec().modalClasses.isEmpty());
    rec().clear();

    qvtest::child<QComboBox>(w.get(), "ComboBox120")->setEditText("主仓库");
    qvtest::child<QLineEdit>(w.get(), "Edit3")->setText("K01");
    w->Edit3Exit();
    int shown = 0;
    rec().onModal = [&](QDialog *d) {
        auto *p = qobject_cast<Tsp_khspzjjhjlselect_frm *>(d);
        if (!p)
            return 0;
        ++shown;
        EXPECT_EQ(partner_filter.wldwlh, "N");
        EXPECT_EQ(p->target().partner, "K01");
        EXPECT_EQ(p->target().warehouse, "主仓库");
        EXPECT_EQ(p->target().lines, w->lines()->lines());
        p->SpeedButton55Click();
        return 0;
    };
    n2->trigger();
    rec().onModal = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
    qv::Dataset *lines = w->lines()->lines();
    ASSERT_EQ(lines->recordCount(), 1);
    EXPECT_EQ(lines->str("spbh"), "G1");
    EXPECT_EQ(lines->str("spdwmc"), "箱");
    EXPECT_EQ(lines->num("dj"), 36);
    EXPECT_EQ(lines->num("zk"), 0.9);
    EXPECT_EQ(lines->str("wldwlh"), "KL-1");
    ASSERT_TRUE(sp_khspzjjhjlselect_frm);

    // closing the window frees the picker
    lines->close();
    w->lines()->openEmpty();
    w->reject();
    EXPECT_FALSE(sp_khspzjjhjlselect_frm);
}

} // namespace
