#include "login/login_state.h"
#include "platform/db/db.h"
#include "platform/db/scripts.h"
#include "shell/sp_main_menu.h"
#include "support/harness.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <vector>

namespace {

struct Node {
    int px;
    QString pxbh;
    QString code;
    QString caption;
};

class RightsTree : public qvtest::DbTest {
protected:
    std::vector<Node> load(const QString &sql)
    {
        std::vector<Node> nodes;
        QSqlQuery q = qv::exec(db(), sql);
        while (q.next())
            nodes.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
        return nodes;
    }
    std::vector<Node> all() { return load(QStringLiteral("select px, pxbh, qxbh, qxmc from sp_xtqxb order by px")); }
    QHash<QString, QString> captions()
    {
        QHash<QString, QString> byCode;
        for (const Node &n : all())
            byCode.insert(n.code, n.caption);
        return byCode;
    }
};

// The code of the node one level up: the group's own code for a sub-menu,
// otherwise the code without its last letter-digit pair.
QString parentCode(const QString &code)
{
    const QString body = code.chopped(1);
    return body.size() <= 2 ? QString() : body.chopped(2) + QLatin1Char('z');
}

TEST_F(RightsTree, EveryGuardedActionHasItsNodeCaptionedAsInTheMenu)
{
    QHash<QString, QString> menu;
#define QV_A(path, act, cap, kind) menu.insert(QStringLiteral(#act), QStringLiteral(cap));
#define QV_B(path, act)
#define QV_S(path)
#define QV_W(path)
    QV_MAIN_MENU(QV_A, QV_B, QV_S, QV_W)
#undef QV_A
#undef QV_B
#undef QV_S
#undef QV_W

    const QHash<QString, QString> tree = captions();
    QSet<QString> seen;
    for (const qv::login::GuardedAction &a : qv::login::guarded_actions()) {
        const QString code = QString::fromLatin1(a.code);
        const QString action = QString::fromLatin1(a.action);
        EXPECT_FALSE(seen.contains(code)) << a.code << " guards two actions";
        seen.insert(code);
        ASSERT_TRUE(menu.contains(action)) << a.action << " is not in the main menu";
        ASSERT_TRUE(tree.contains(code)) << a.code << " (" << a.action << ") has no row";
        EXPECT_EQ(tree.value(code), menu.value(action)) << a.code;
    }
    EXPECT_EQ(seen.size(), 230);
}

TEST_F(RightsTree, CodesNestAndEveryRowFollowsItsParent)
{
    static const QRegularExpression pattern(QStringLiteral("^(03|04|05|06|07|09)([a-z][1-9])*z$"));
    const std::vector<Node> nodes = all();
    ASSERT_GT(nodes.size(), 1000u);

    QHash<QString, const Node *> byCode;
    QHash<QString, const Node *> byPxbh;
    int expectedPx = 1;
    // the approval codes of edit windows and pickers follow no scheme: each
    // stands under its list window's node
    const QHash<QString, QString> windowCodes = {{QStringLiteral("68l2b3g6h"), QStringLiteral("04a1f1z")},
                                                 {QStringLiteral("73i7l0b8p"), QStringLiteral("04a2f1z")},
                                                 {QStringLiteral("69y3k9i2r"), QStringLiteral("05a2f1z")},
                                                 {QStringLiteral("29w1s6s4i"), QStringLiteral("05a3f1z")}};
    int windowCodesSeen = 0;
    for (const Node &n : nodes) {
        EXPECT_EQ(n.px, expectedPx++) << n.code.toStdString();
        const bool windowCode = windowCodes.contains(n.code);
        windowCodesSeen += windowCode;
        EXPECT_TRUE(windowCode || pattern.match(n.code).hasMatch()) << n.code.toStdString();
        EXPECT_FALSE(n.caption.trimmed().isEmpty()) << n.code.toStdString();
        EXPECT_FALSE(byCode.contains(n.code)) << n.code.toStdString() << " twice";
        EXPECT_FALSE(byPxbh.contains(n.pxbh)) << n.pxbh.toStdString() << " twice";
        // one level per letter-digit pair, two pxbh characters per level
        const int level = windowCode ? 4 : 1 + (n.code.size() - 3) / 2;
        EXPECT_EQ(n.pxbh.size(), 2 * level) << n.code.toStdString();

        if (level > 1) {
            const Node *parent = byPxbh.value(n.pxbh.chopped(2));
            ASSERT_NE(parent, nullptr) << n.code.toStdString() << ": no earlier row with pxbh " << n.pxbh.chopped(2).toStdString();
            EXPECT_EQ(parent->code, windowCode ? windowCodes.value(n.code) : parentCode(n.code)) << n.code.toStdString();
        }
        byCode.insert(n.code, &n);
        byPxbh.insert(n.pxbh, &n);
    }
    EXPECT_EQ(windowCodesSeen, windowCodes.size());
}

struct Caption {
    const char *code;
    const char *caption;
};

TEST_F(RightsTree, NodesCarryTheirCaptions)
{
    static const Caption kCases[] = {
        {"04z", "采购管理"}, {"04a3z", "采购进货"}, {"05b4f1z", "赠品"},
        {"04a3f1k5z", "审核"}, // purchase receipt approve, also tested by its edit window and picker
        {"04a3f1k8z", "打印"},
        {"04a2f1k5z", "审核"}, {"04a1f1k5z", "审核"},
        // the sales-order and shipment lists approve by their windows' codes: one row each
        {"69y3k9i2r", "审核"}, {"29w1s6s4i", "审核"}, {"05a2f1k5z", ""}, {"05a3f1k5z", ""},
        {"05a3f1l3z", "发邮件"}, {"05a3f1l6z", "网格列"},
        {"03a3f8k8z", "导出(有默认图)"}, {"03a3f8k7z", "导出(无默认图)"},
        {"06c5f6z", "批量删除"}, {"07a4f1k1z", "冲款"}, {"05b3f6k1z", "商品销售"},
        {"05b4f1k1p5z", "审核"}, {"05b4f4k1q4z", "网格列"}, {"09a6f2z", "导出"},
        {"73i7l0b8p", "审核(编辑窗口、选单)"}, {"68l2b3g6h", "审核(编辑窗口、选单)"},
    };
    const QHash<QString, QString> tree = captions();
    for (const Caption &c : kCases)
        EXPECT_EQ(tree.value(QString::fromLatin1(c.code)), QString::fromUtf8(c.caption)) << c.code;
    // the lists' approvals stand where every list's 审核 stands: fifth under the list's node
    EXPECT_EQ(qvtest::rowsOf(db(), QStringLiteral("select r.qxbh || ' ' || (r.pxbh = n.pxbh || '05') from sp_xtqxb as r"
                                  " join sp_xtqxb as n on n.qxbh = case r.qxbh when '69y3k9i2r' then '05a2f1z'"
                                  " else '05a3f1z' end where r.qxbh in ('69y3k9i2r', '29w1s6s4i') order by r.px")),
              (QStringList{"69y3k9i2r true", "29w1s6s4i true"}));
}

// An account set from before one right per approval: the sales-order and
// shipment lists' 审核 had codes of their own beside the windows' rows. The
// upgrade leaves the tree a new account set has, and every operator and role
// keeps the approvals they held by either code.
TEST_F(RightsTree, UpgradeFoldsTheListApprovalIntoTheWindowCode)
{
    const std::vector<Node> fresh = all();
    // the tree as it was: the lists' own rows, then the windows' rows added after them
    qv::execScript(db(), QStringLiteral("update sp_xtqxb set qxbh = '05a2f1k5z' where qxbh = '69y3k9i2r';"
                                        "update sp_xtqxb set qxbh = '05a3f1k5z' where qxbh = '29w1s6s4i';"
                                        "delete from qv_schema_scripts where script in"
                                        " ('0950_window_approval_rights.sql', '0960_one_approval_right.sql')"));
    struct Case {
        const char *before;
        const char *after;
    };
    static const Case kOperators[] = {
        {"05a2f1k5z_2/", "69y3k9i2r_2/"},                                       // the list's right alone
        {"05a2f1k5z_1/69y3k9i2r_2/", "69y3k9i2r_2/"},                           // the window's alone
        {"05a2f1k5z_1/69y3k9i2r_1/", "69y3k9i2r_1/"},                           // neither
        {"05a2f1k4z_2/05a2f1k5z_2/05a2f1k6z_1/69y3k9i2r_1/", "05a2f1k4z_2/69y3k9i2r_2/05a2f1k6z_1/"},
        {"69y3k9i2r_2/05a2f1k8z_2/", "69y3k9i2r_2/05a2f1k8z_2/"},               // new already: untouched
        {"05a3f1k5z_2/05a3f1l1z_1/29w1s6s4i_1/05a2f1k5z_1/", "29w1s6s4i_2/05a3f1l1z_1/69y3k9i2r_1/"},
        {"05a3f1k5z_1/", "29w1s6s4i_1/"},
        {"", ""},
    };
    int n = 0;
    for (const Case &c : kOperators) {
        const QString czybh = QStringLiteral("9%1").arg(++n, 4, 10, QLatin1Char('0'));
        qv::exec(db(), QStringLiteral("insert into sp_czyb (czybh, czyxm, czyqx) values (:b, :b, :q)"),
                 {{"b", czybh}, {"q", QString::fromLatin1(c.before)}});
        qv::exec(db(), QStringLiteral("insert into sp_jsqxb (jsmc, jsqx) values (:b, :q)"),
                 {{"b", czybh}, {"q", QString::fromLatin1(c.before)}});
    }
    const QStringList applied = qv::applyScripts(db(), QStringLiteral(QV_SOURCE_DIR "/db"));
    EXPECT_TRUE(applied.contains(QStringLiteral("0960_one_approval_right.sql"))) << applied.join(' ').toStdString();

    const std::vector<Node> upgraded = all();
    ASSERT_EQ(upgraded.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(upgraded[i].px, fresh[i].px) << i;
        EXPECT_EQ(upgraded[i].pxbh, fresh[i].pxbh) << fresh[i].code.toStdString();
        EXPECT_EQ(upgraded[i].code, fresh[i].code) << fresh[i].pxbh.toStdString();
        EXPECT_EQ(upgraded[i].caption, fresh[i].caption) << fresh[i].code.toStdString();
    }
    n = 0;
    for (const Case &c : kOperators) {
        const QString czybh = QStringLiteral("9%1").arg(++n, 4, 10, QLatin1Char('0'));
        SCOPED_TRACE(c.before);
        EXPECT_EQ(qvtest::rowsOf(db(), QStringLiteral("select czyqx from sp_czyb where czybh = '%1'").arg(czybh)),
                  QStringList{QString::fromLatin1(c.after)});
        EXPECT_EQ(qvtest::rowsOf(db(), QStringLiteral("select jsqx from sp_jsqxb where jsmc = '%1'").arg(czybh)),
                  QStringList{QString::fromLatin1(c.after)});
    }
}

// With goods pictures switched off the rights window reads the tree through
// this filter: no picture export may remain, and no row may lose its parent.
TEST_F(RightsTree, PicturesOffTreeStaysWhole)
{
    const std::vector<Node> nodes = load(QStringLiteral(
        " select px, pxbh, qxbh, (case when qxmc like '%导出(无默认图)%' then '导出' else qxmc end) as qxmc"
        " from sp_xtqxb where qxmc not like '%(有默认图)%' order by px "));
    const std::vector<Node> full = all();
    ASSERT_LT(nodes.size(), full.size());
    QSet<QString> pxbhs;
    for (const Node &n : nodes) {
        EXPECT_FALSE(n.caption.contains(QStringLiteral("默认图"))) << n.code.toStdString();
        if (n.pxbh.size() > 2) {
            EXPECT_TRUE(pxbhs.contains(n.pxbh.chopped(2))) << n.code.toStdString() << " lost its parent";
        }
        pxbhs.insert(n.pxbh);
    }
    const QHash<QString, QString> off = [&] {
        QHash<QString, QString> h;
        for (const Node &n : nodes)
            h.insert(n.code, n.caption);
        return h;
    }();
    EXPECT_EQ(off.value(QStringLiteral("03a3f8k7z")), QStringLiteral("导出"));
    EXPECT_FALSE(off.contains(QStringLiteral("03a3f8k8z")));
}

} // namespace
