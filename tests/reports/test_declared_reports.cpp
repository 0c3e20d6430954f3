// Every declared report window, one table test over the registry: on a
// fixture with documents of every family (one approved, one saved, one void,
// dated today, a line of G1 in 箱 and one of G2) and one attribute of each
// entry mode, each report opens from its menu action under its name, key and
// caption without a message, has its rights codes and its print template,
// starts with its declared and attribute columns only, finds the fixture's
// documents with the dialog's first values and again with every box that
// names a column of its rows filled from the first row, and prints the
// operator's name. Its query dialog opens with the cursor in a box, where
// Enter runs 确定, and Tab never stops on a button.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "platform/report/report.h"
#include "reports/report_registry.h"
#include "shell/actionregistry.h"
#include "shell/sp_tssx_public.h"

#include <QSet>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <algorithm>

void qv_register_reports_windows();

namespace {

/// What the cursor does wrong in a query dialog shown for the first time: it
/// must open in a box, not on a button, so Enter runs 确定 there at once
/// (unless the box ignores the keys), and Tab must go from box to box,
/// never onto 确定, 退出 or a picker button. Empty when all is right.
QString cursorFaults(qv::reports::ReportQueryDialog *q)
{
    QString faults;
    q->show();
    q->activateWindow();
    qvtest::pump();
    QWidget *first = QApplication::focusWidget();
    if (!first || first->window() != q || qobject_cast<QToolButton *>(first)) {
        q->hide();
        return QStringLiteral("opens on ") + (first ? first->objectName() : QStringLiteral("nothing"));
    }
    QWidget *at = first;
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (!at || at == first)
            break;
        if (qobject_cast<QToolButton *>(at))
            faults += QStringLiteral("Tab reaches ") + at->objectName() + QLatin1Char(' ');
    }
    bool ignored = false;
    for (QObject *o = first; o && o != q; o = o->parent())
        ignored = ignored || o->property(qv::kKeysIgnored).toBool();
    const int runs = q->runs();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    qvtest::pump();
    if (!ignored && q->runs() != runs + 1)
        faults += QStringLiteral("Enter in ") + first->objectName() + QStringLiteral(" ran nothing");
    q->hide();
    return faults;
}

/// A document family as the fixture writes it: the header insert (bound :d
/// number, :s approved, :z void, :k today at noon) and its lines' inserts
/// (bound :d).
struct SeedFamily {
    QString prefix, header;
    QStringList lines;
};

/// The lines of goods G1 in 箱 and G2 in 个 of `table`, with `columns` set to
/// `values`.
QString goodsLines(const QString &table, const char *columns, const char *values)
{
    return QStringLiteral("insert into %1 (djbh, spbh, spmc, spflbh, spdwmc, %2)"
                          " select :d, g.spbh, g.spmc, g.spflbh, u.dw, %3 from sp_spb as g"
                          " join (values ('G1', '箱'), ('G2', '个')) as u(spbh, dw) on u.spbh = g.spbh")
        .arg(table, QLatin1String(columns), QLatin1String(values));
}

QList<SeedFamily> seedFamilies()
{
    const QString receipt = QStringLiteral(
        "insert into sp_cgjhb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, ckmc, jbrbh, jbrxm, sfsh, sfzf, ze, cxyje)"
        " values (:d, :k, 'S1', '一号供应商', '美元', 13, '总仓', 'R1', '张三', :s, :z, 20, 5)");
    QList<SeedFamily> f;
    for (const char *prefix : {"CJ", "CT", "CH"})
        f << SeedFamily{QLatin1String(prefix), receipt,
                        {goodsLines(QStringLiteral("sp_cgjhjlb"), "sl, dj, je, yddh", "2, 5, 10, 'CD01'")}};
    f << SeedFamily{QStringLiteral("XB"),
                    QStringLiteral("insert into sp_xsbjb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, jbrbh, jbrxm, sfsh,"
                                   " sfzf, ze) values (:d, :k, 'K1', '一号客户', '美元', 13, 'R1', '张三', :s, :z, 20)"),
                    {goodsLines(QStringLiteral("sp_xsbjjlb"), "sl, dj, je", "2, 5, 10")}};
    for (const auto &[side, partner, name, advance] :
         {std::tuple{"sk", "K1", "一号客户", "预收款"}, std::tuple{"fk", "S1", "一号供应商", "预付款"}}) {
        const QString s = QString::fromLatin1(side);
        f << SeedFamily{s.toUpper(),
                        QStringLiteral("insert into sp_%1db (djbh, kdrq, wldwbh, wldwmc, bbmc, lx, sfsh, sfzf, ze,"
                                       " ycje, sfone, ckrxm, ckrq) values (:d, :k, '%2', '%3', '美元', '%4', :s, :z,"
                                       " 100, 10, 'N', '张三', :k)")
                            .arg(s, QLatin1String(partner), QString::fromUtf8(name), QString::fromUtf8(advance)),
                        {QStringLiteral("insert into sp_%1djlb (djbh, dh, ze, bckje) values (:d, 'D01', 100, 10)").arg(s),
                         QStringLiteral("insert into sp_%1djl02b (djbh, dh, ze, yje, wje, bckje, hsje)"
                                        " values (:d, 'D01', 100, 0, 100, 10, 90)")
                             .arg(s)}};
    }
    for (const auto &[code, second, money] : {std::tuple{"sprk", "rklb", true}, std::tuple{"spck", "cklb", true},
                                              std::tuple{"kctz", "kctzyy", false}, std::tuple{"spdb", "rkckmc", false}}) {
        const QString c = QString::fromLatin1(code);
        f << SeedFamily{c.left(2).toUpper(),
                        QStringLiteral("insert into sp_%1b (djbh, kdrq, ckmc, %2, jbrbh, jbrxm, sfsh, sfzf, ze%3)"
                                       " values (:d, :k, '总仓', '分仓', 'R1', '张三', :s, :z, 20%4)")
                            .arg(c, QLatin1String(second), money ? QStringLiteral(", bbmc, hsl") : QString(),
                                 money ? QStringLiteral(", '美元', 13") : QString()),
                        {goodsLines(QStringLiteral("sp_%1jlb").arg(c), "sl, dj, je", "2, 5, 10")}};
    }
    for (const auto &[code, quantity] : {std::pair{"zp", "sl"}, std::pair{"gwj", "mz"}, std::pair{"tjsp", "sl"},
                                         std::pair{"spcx", "sl"}, std::pair{"jfdhsp", "sl"}}) {
        const QString c = QString::fromLatin1(code);
        f << SeedFamily{c.left(2).toUpper(),
                        QStringLiteral("insert into sp_%1b (djbh, sm, ksrq, jsrq, sfsh, sfzf) values"
                                       " (:d, '促销', cast(:k as timestamp) - interval '1 day', cast(:k as timestamp) + interval '1 day', :s, :z)")
                            .arg(c),
                        {goodsLines(QStringLiteral("sp_%1jlb").arg(c), quantity, "2")}};
    }
    f << SeedFamily{QStringLiteral("PD"),
                    QStringLiteral("insert into sp_sppdb (djbh, kdrq, ckmc, pdlx, sfsh, sfzf, ze)"
                                   " values (:d, :k, '总仓', '按整个仓库盘点', :s, :z, 0)"),
                    {goodsLines(QStringLiteral("sp_sppdjlb"), "kcsl, pdsl, sysl, pdje", "1, 2, 1, 10")}};
    f << SeedFamily{QStringLiteral("ZZ"),
                    QStringLiteral("insert into sp_zzycxb (djbh, kdrq, ckmc, rkckmc, jbrbh, jbrxm, sfsh, sfzf)"
                                   " values (:d, :k, '总仓', '分仓', 'R1', '张三', :s, :z)"),
                    {goodsLines(QStringLiteral("sp_zzycxjlb"), "sl, dj, je", "2, 5, 10"),
                     goodsLines(QStringLiteral("sp_zzycxjl02b"), "sl, dj, je", "2, 5, 10")}};
    for (const auto &[code, department] : {std::pair{"lld", true}, std::pair{"llghd", true}, std::pair{"scrk", false},
                                           std::pair{"lyd", true}, std::pair{"lyghd", true}}) {
        const QString c = QString::fromLatin1(code);
        f << SeedFamily{c.left(2).toUpper(),
                        QStringLiteral("insert into sp_%1b (djbh, kdrq, ckmc, %2jbrbh, jbrxm, sfsh, sfzf, ze)"
                                       " values (:d, :k, '总仓', %3'R1', '张三', :s, :z, 20)")
                            .arg(c, department ? QStringLiteral("bmbh, bmmc, ") : QString(),
                                 department ? QStringLiteral("'00000001', '一车间', ") : QString()),
                        {goodsLines(QStringLiteral("sp_%1jlb").arg(c), "sl, dj, je", "2, 5, 10")}};
    }
    for (const char *code : {"jrd", "jrghd", "jcd", "jcghd", "zsd", "hzd", "wfjgrk", "wfjgck"}) {
        const QString c = QString::fromLatin1(code);
        f << SeedFamily{c.left(2).toUpper(),
                        QStringLiteral("insert into sp_%1b (djbh, kdrq, ckmc, wldwbh, wldwmc, bbmc, hsl, jzfs, jbrbh,"
                                       " jbrxm, sfsh, sfzf, ze) values (:d, :k, '总仓', 'K1', '一号客户', '美元', 13,"
                                       " '现金', 'R1', '张三', :s, :z, 20)")
                            .arg(c),
                        {goodsLines(QStringLiteral("sp_%1jlb").arg(c), "sl, dj, je", "2, 5, 10")}};
    }
    // sales orders with a line partly shipped; shipments, returns and
    // exchanges with lines partly returned and exchanged, paid in part with
    // points by a customer with a stored value
    f << SeedFamily{QStringLiteral("XD"),
                    QStringLiteral("insert into sp_xsddb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, jbrbh, jbrxm, sfsh,"
                                   " sfzf, ze, sxdj, cxyje, wldwdh, fkqx) values (:d, :k, 'K1', '一号客户', '美元', 13,"
                                   " 'R1', '张三', :s, :z, 20, 5, 5, 'KD01', :k)"),
                    {goodsLines(QStringLiteral("sp_xsddjlb"), "sl, dj, je, chsl, yddh", "2, 5, 10, 1, 'XB01'")}};
    // shipments, returns and exchanges: salesmen in slots 1 and 2, a
    // sub-department, lines partly returned and exchanged, with and without
    // cost, paid in part with points by a customer with a stored value; the
    // return's customer is no longer in the register
    for (const auto &[prefix, customer] : {std::pair{"XC", "K1"}, std::pair{"XT", "K8"}, std::pair{"XH", "K1"}})
        f << SeedFamily{QLatin1String(prefix),
                        QStringLiteral("insert into sp_xschb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, ckmc, jbrbh, jbrxm,"
                                       " zrbh, zrxm, kfybh, kfyxm, bmbh, bmmc, sfsh, sfzf, ze, cxyje, fkqx, jfzfje, hysyje,"
                                       " czkh, xsch_y, wldwdh) values (:d, :k, '%1', '一号客户', '美元', 13, '总仓', 'R1',"
                                       " '张三', 'R1', '张三', 'R2', '李四', '0101', '一组', :s, :z, 24, 5, :k, 2, 100, 'Y',"
                                       " 'N', 'KD01')")
                            .arg(QLatin1String(customer)),
                        {goodsLines(QStringLiteral("sp_xschjlb"), "sl, dj, je, thsl, hhsl, yddh, cbj",
                                    "2, 5, 10, 1, 1, 'XD01', 3"),
                         QStringLiteral("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, je)"
                                        " values (:d, 'G3', '螺母', '个', 1, 4, 4)")}};
    f << SeedFamily{QStringLiteral("CS"),
                    QStringLiteral("insert into sp_cgsqb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, bmbh, bmmc, jhdhrq, jbrbh,"
                                   " jbrxm, sfsh, sfzf, ze) values (:d, :k, 'S1', '一号供应商', '美元', 13, '000000010001',"
                                   " '采购一组', :k, 'R1', '张三', :s, :z, 20)"),
                    {goodsLines(QStringLiteral("sp_cgsqjlb"), "sl, dj, je, ddsl", "2, 5, 10, 1")}};
    f << SeedFamily{QStringLiteral("CD"),
                    QStringLiteral("insert into sp_cgddb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, jhdhrq, fkqx, sxdj, cxyje,"
                                   " jbrbh, jbrxm, sfsh, sfzf, ze) values (:d, :k, 'S1', '一号供应商', '美元', 13, :k, :k,"
                                   " 5, 5, 'R1', '张三', :s, :z, 20)"),
                    {goodsLines(QStringLiteral("sp_cgddjlb"), "sl, dj, je, yddh, jhsl", "2, 5, 10, 'CS01', 1")}};
    // the stock reports: a history row per document, G1 stocked in two
    // warehouses above its upper limit, G2 below its lower limit without stock
    f << SeedFamily{QStringLiteral("KL"),
                    QStringLiteral("insert into sp_spkclslsb (ckbh, ckmc, czrq, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl,"
                                   " hkcsl, ykcdj, hkcdj) values ('01', '总仓', :k, '采购进货', :d, :k, case when :z = 'Y'"
                                   " then '作废' when :s = 'Y' then '审核' else '反审' end, 'G1', 0, 2, 2, 5, 5)"),
                    {QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl) select c.ckbh, 'G1',"
                                    " 6, 5, 1, 4, 5 from sp_ckb as c where c.ckbh in ('01', '02') and not exists"
                                    " (select 1 from sp_spkcb as k where k.ckbh = c.ckbh and k.spbh = 'G1')"
                                    " and cast(:d as text) is not null"),
                     QStringLiteral("update sp_spb set spkcsx = case when spbh = 'G1' then 3 else 0 end,"
                                    " spkcxx = case when spbh = 'G2' then 5 else 0 end where cast(:d as text) is not null")}};
    // counter sales and member recharges at this computer's shop S01 and POS
    // 01 (the fixture's local POS identity), paid in cash
    const char *counter = "sdbh, sdmc, ckmc, posjh, bcrq, bcmc, wldwbh, wldwmc, hykh, hydj, syybh, syyxm, czyxm";
    const char *counterValues = "'S01', '一店', '门店', '01', :k, '早班', 'K1', '一号客户', 'C001', '金卡', 'R1',"
                                " '张三', '张三'";
    f << SeedFamily{QStringLiteral("XP"),
                    QStringLiteral("insert into sp_posb (djbh, kdrq, posdh, sfsh, sfzf, je, ys_je, %1)"
                                   " values (:d, :k, 'P0001', :s, :z, 20, 20, %2)")
                        .arg(QLatin1String(counter), QString::fromUtf8(counterValues)),
                    {goodsLines(QStringLiteral("sp_posjlb"), "sl, dj, je, cbj, xslb, yd_djbh", "2, 5, 10, 3, 0, 'ZP01'"),
                     QStringLiteral("insert into sp_posskb (djbh, sklb, je, ys, sje) values (:d, '现金', 20, 20, 20)")}};
    f << SeedFamily{QStringLiteral("XY"),
                    QStringLiteral("insert into sp_pos_hyczjlb (djbh, kdrq, sfsh, sfzf, czje, zsje, hjje, %1)"
                                   " values (:d, :k, :s, :z, 100, 20, 120, %2)")
                        .arg(QLatin1String(counter), QString::fromUtf8(counterValues)),
                    {QStringLiteral("insert into sp_pos_hyczjlskb (djbh, sklb, je, ys, sje)"
                                    " values (:d, '现金', 100, 100, 100)")}};
    return f;
}

class DeclaredReports : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_wldwb (wldwbh, wldwmc, ty) values ('S1', '一号供应商', 'N'), ('K1', '一号客户', 'N');");
        run("insert into sp_bmb (bmbh, bmmc) values ('00000001', '采购部'), ('000000010001', '采购一组')");
        for (const auto &[zdbh, zdmc, code, sjlrfs] : {std::tuple{"zd0001", "批号", "ck", kTssxWarehouse},
                                                       std::tuple{"zd0002", "颜色", "", kTssxLine},
                                                       std::tuple{"zd0003", "产地", "sp", kTssxGoods}}) {
            qv::exec(db(), QStringLiteral("select spsx_cj(:a, '文字(100以内)', :c)"),
                     {{"a", zdbh}, {"c", QString::fromUtf8(code)}});
            define(QString::fromUtf8(zdbh), QString::fromUtf8(zdmc), QStringLiteral("文字(100以内)"), sjlrfs);
        }
        // the purchase plan lists G1, short of its level, with its default supplier
        run("update sp_spb set sphlkcl = 100, mrgysbh = 'S1', mrgysmc = '一号供应商' where spbh = 'G1'");
        login();
        localPos(true); // the this-POS reports' shop S01 and POS 01
        const QDateTime noon = today.startOfDay().addSecs(12 * 3600);
        for (const SeedFamily &f : seedFamilies())
            for (const auto &[n, flags] : {std::pair{1, "YN"}, std::pair{2, "NN"}, std::pair{3, "YY"}}) {
                const QString djbh = QStringLiteral("%1%2%3").arg(f.prefix).arg(++m_serial).arg(n);
                qv::exec(db(), f.header,
                         {{"d", djbh},
                          {"k", noon},
                          {"s", QString::fromLatin1(flags).left(1)},
                          {"z", QString::fromLatin1(flags).mid(1)}});
                for (const QString &line : f.lines)
                    qv::exec(db(), line, {{"d", djbh}});
            }
    }

    /// The grid's column fields.
    static QSet<QString> gridFields(ReportWindow *w)
    {
        QSet<QString> out;
        for (int i = 0; i < w->DBGridEh1->columnCount(); ++i)
            out << w->DBGridEh1->column(i)->fieldName();
        return out;
    }

    int m_serial = 0;
};

TEST_F(DeclaredReports, EveryReportOpensQueriesAndPrints)
{
    qv_register_reports_windows();
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    const QList<qv::reports::ReportDecl> reports = qv::reports::declaredReports();
    EXPECT_GE(reports.size(), 38);
    for (const qv::reports::ReportDecl &d : reports) {
        SCOPED_TRACE(d.name.toStdString());
        ReportWindow *w = openFromMenu(d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->key(), QStringLiteral("T%1|%1").arg(d.name));
        EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from sp_reportb where bbbh = :k"), {{"k", d.name}})
                      .toInt(),
                  1)
            << "no print template";

        // the declared columns and the attribute columns of the mode, no other
        QSet<QString> expected;
        for (const qv::reports::ReportColumn &c : d.columns)
            expected << c.field;
        if (d.attributeMode == QLatin1String("djmx"))
            expected << QStringLiteral("zd0001") << QStringLiteral("zd0002") << QStringLiteral("zd0003");
        else if (d.attributeMode == QLatin1String("djhz"))
            expected << QStringLiteral("zd0001") << QStringLiteral("zd0003");
        else if (d.attributeMode == QLatin1String("sp"))
            expected << QStringLiteral("zd0003"); // the goods-entered attribute alone
        EXPECT_EQ(gridFields(w), expected);
        if (d.firstRows.isEmpty()) {
            EXPECT_EQ(w->ADOQuery1.recordCount(), 0) << "starts empty";
        }

        rec().clear();
        query(w);
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        ASSERT_GE(w->ADOQuery1.recordCount(), 1) << "the fixture's approved document with the first values";
        // the goods boxes stand in their rows of four: 商品编号, 商品名称%, 分类名称, 单位, 商品规格%, 条码%
        if (w->queryDialog() && w->queryDialog()->lineEdit(QStringLiteral("Edit50")))
            EXPECT_EQ(tabOrder(w->queryDialog(), {"Edit50", "Edit51", "Edit54", "ComboBox50", "Edit1", "Edit52"}),
                      QStringLiteral("Edit50,Edit51,Edit54,ComboBox50,Edit1,Edit52"));
        // a report that declares its boxes' order has them in it
        if (w->queryDialog() && !d.tabOrder.isEmpty())
            EXPECT_EQ(tabOrder(w->queryDialog(), d.tabOrder), d.tabOrder.join(QLatin1Char(',')));
        if (w->queryDialog() && !d.focusOrder.isEmpty())
            EXPECT_EQ(tabOrder(w->queryDialog(), d.focusOrder), d.focusOrder.join(QLatin1Char(',')));
        if (w->queryDialog())
            EXPECT_EQ(cursorFaults(w->queryDialog()), QString());

        // every plain box naming a column of the rows, filled from the first row
        qv::Dataset &ds = w->ADOQuery1;
        ds.first();
        QStringList filled;
        query(w, [&](ReportQueryDialog &q) {
            for (const qv::docs::DocQueryRow &row : d.queryRows) {
                using qv::docs::QueryMatch;
                if (row.readOnly || (row.match != QueryMatch::Equals && row.match != QueryMatch::Contains
                                     && row.match != QueryMatch::NameList))
                    continue;
                const QString field = row.column.section(QLatin1Char('.'), -1);
                if (ds.fieldIndex(field) < 0 || (!q.lineEdit(row.name) && !q.comboBox(row.name)))
                    continue;
                // rows without kcdwmc show the goods' stock unit as spdwmc, not the line's unit
                if (row.column == QLatin1String("b.spdwmc") && ds.fieldIndex(QStringLiteral("kcdwmc")) < 0)
                    continue;
                const QString value = ds.value(field).toString();
                if (value.isEmpty() || (row.match == QueryMatch::Equals && !row.items.isEmpty()))
                    continue;
                type(q, row.name, value);
                filled << row.name;
            }
        });
        EXPECT_TRUE(rec().texts().isEmpty()) << rec().texts().join('|').toStdString();
        EXPECT_GE(w->ADOQuery1.recordCount(), 1) << "boxes " << filled.join(',').toStdString();

        const QStringList texts = printedTexts(w, host);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [](const QString &t) { return t.contains(QStringLiteral("管理员")); }))
            << texts.join('|').toStdString();
        w->close();
        qvtest::pump();
    }
}

} // namespace

namespace {

/// Whether `combo` drops its list down as the operator types.
bool dropsOnTyping(const QComboBox *combo)
{
    const QCompleter *c = combo->completer();
    return c && c->completionMode() == QCompleter::UnfilteredPopupCompletion;
}

} // namespace

// The query dialogs drop their lists while the operator types only where the
// report says so: the sales reports and analyses, the finance, stock-value
// and POS reports, the loans' detail dialogs and both dialogs of gifts and
// outside processing, and 审核 alone in the daily and monthly reports. The
// others have plain drop-downs: typing "Y" into 审核 opens nothing and the
// first Enter runs 确定.
TEST_F(DeclaredReports, QueryListsDropWhileTypingWhereTheReportSaysSo)
{
    qv_register_reports_windows();
    qv::ReportHost host(nullptr);
    qv::setReportHost(&host);
    struct Case {
        const char *report;
        bool every;            ///< every editable list drops
        QStringList dropping;  ///< else these alone
    };
    const Case cases[] = {
        {"sp_cgjhmx_frm", false, {}},             // purchase receipt detail
        {"sp_spcgjgfxb_frm", false, {}},          // purchase price analysis
        {"sp_cgjhrbb_frm", false, {"ComboBox51"}}, // purchase daily report: 审核
        {"sp_xsddrbb_frm", true, {}},             // sales order daily report
        {"sp_xsbjzxmx_frm", true, {}},            // quotation execution (a sales report)
        {"sp_spxsjgfxb_frm", true, {}},           // sales price analysis
        {"sp_zpmx_frm", false, {}},               // promotion detail
        {"sp_zzycxmx_frm", false, {}},            // assembly detail
        {"sp_lydmx_frm", false, {}},              // slip detail
        {"sp_sprkmx_frm", false, {}},             // other receipts detail
        {"sp_jrdmx_frm", true, {}},               // loan detail
        {"sp_jrdhz_frm", false, {}},              // loan summary
        {"sp_zsdmx_frm", true, {}},               // gift detail
        {"sp_zsdhz_frm", true, {}},               // gift summary
        {"sp_posxsspmxb_frm", true, {}},          // POS sales goods detail
        {"sp_spkclsls_frm", true, {}},            // stock history ledger
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.report);
        const qv::reports::ReportDecl *d = qv::reports::findReport(QString::fromLatin1(c.report));
        ASSERT_NE(d, nullptr);
        ReportWindow *w = openFromMenu(*d);
        ASSERT_NE(w, nullptr);
        query(w);
        ReportQueryDialog *q = w->queryDialog();
        ASSERT_NE(q, nullptr);
        int lists = 0;
        for (QComboBox *combo : q->findChildren<QComboBox *>(Qt::FindDirectChildrenOnly)) {
            if (!combo->isEditable())
                continue;
            ++lists;
            const bool declared = c.every || c.dropping.contains(combo->objectName());
            EXPECT_EQ(dropsOnTyping(combo), declared) << combo->objectName().toStdString();
            if (declared)
                EXPECT_EQ(combo->completer()->maxVisibleItems(), 20);
        }
        EXPECT_GT(lists, 0);
        // 审核: typing "Y" opens its list only where it drops; Enter runs 确定
        // at once where it does not
        QComboBox *approved = q->comboBox(QStringLiteral("ComboBox51"));
        if (!approved)
            continue;
        q->show();
        qvtest::pump();
        approved->setEditText(QString());
        approved->lineEdit()->setFocus();
        QTest::keyClick(approved->lineEdit(), Qt::Key_Y);
        qvtest::pump();
        QAbstractItemView *popup = dropsOnTyping(approved) ? approved->completer()->popup() : approved->view();
        const bool open = popup->isVisible();
        EXPECT_EQ(open, dropsOnTyping(approved));
        const int runs = q->runs();
        QTest::keyClick(open ? static_cast<QWidget *>(popup) : approved->lineEdit(),
                        Qt::Key_Return);
        qvtest::pump();
        EXPECT_EQ(q->runs(), open ? runs : runs + 1) << "the first Enter";
        EXPECT_EQ(approved->currentText(), QStringLiteral("Y"));
        q->hide();
    }
}
