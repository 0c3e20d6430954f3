// The report windows over a year of documents: (a) 确定 through the
// program's own report window and its query dialog until the first rows are
// in the grid and the footers are final; (b) the floor in the same run,
// written by hand on a session set up as the windows' own: for a line report
// the same statement's first block through a cursor and its footer figures
// by one aggregate, for a grouped report (read whole) the statement once.
// Each case reports (a), (b), (a)/(b), the statements (a) sent and when the
// first rows reached the grid (first_rows_s; the footers may come later).
// The account set is made once by set-based SQL: 10 000 goods with two
// units each, 2 000 partners with regions and industries, 5 currencies, 5 warehouses with 30 000 stock rows, 20 000
// supplier links, three attributes (one of each entry mode) on every line
// table, over the last twelve months 100 000 purchase receipts (80 % CJ,
// 10 % CT, 10 % CH) with 1 000 000 lines, shipments likewise (XC/XT/XH), and
// 20 000 requisitions, purchase orders, quotations and sales orders with
// 200 000 lines each, and as many documents and lines of each of the five
// slip and production-receipt kinds and of the eight loan, gift and
// outside-processing kinds; at the counter 60 000 sales with 300 000 lines
// and their payments in 50 shops, and 20 000 member recharges (genPos).
//
// The cases walk the declared reports by speed class with each class's bar:
// a line report over one month, the same with every box empty (first rows),
// a grouped report over the year. Reports declared later join the table.
#include "bench_support.h"

#include "login/login_state.h"
#include "reports/finance_document_reports.h"
#include "reports/business_analysis.h"
#include "reports/performance_reports.h"
#include "reports/price_reports.h"
#include "reports/purchase_order_reports.h"
#include "reports/purchase_reports.h"
#include "reports/quotation_reports.h"
#include "reports/ranking_reports.h"
#include "reports/report_registry.h"
#include "reports/report_window.h"
#include "reports/sales_reports.h"
#include "reports/stock_value_reports.h"
#include "shell/history_batch_delete.h"
#include "shell/checked_date_edit.h"
#include "shell/localdb.h"
#include "shell/sp_main.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using qv::reports::ReportDecl;
using qv::reports::ReportQueryDialog;
using qv::reports::ReportWindow;
using qvbench::db;

const QString kDatabase = QStringLiteral("qv_bench_reports");

/// The registers, goods, partners and stock (documents come after the
/// attributes, which add their columns).
const QString kRegisters = QStringLiteral(
    "insert into sp_dqb (dqbh, dqmc) select '0000' || lpad(g::text, 4, '0'), '地区' || g from generate_series(1, 10) g;"
    "insert into sp_dqb (dqbh, dqmc) select '0000' || lpad((g % 10 + 1)::text, 4, '0') || lpad(g::text, 4, '0'),"
    " '地区' || g || '区' from generate_series(11, 60) g;"
    "insert into sp_hyb (hybh, hymc) select '0000' || lpad(g::text, 4, '0'), '行业' || g from generate_series(1, 10) g;"
    "insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7), ('欧元', 'N', 7.8),"
    " ('港币', 'N', 0.9), ('日元', 'N', 0.05);"
    "insert into sp_ckb (ckbh, ckmc) select '0' || g, '仓库' || g from generate_series(1, 5) g;"
    "insert into sp_dwb (dwmc) values ('个'), ('箱');"
    "insert into sp_spb (spbh, spmc, spdwmc, spflbh, spty, spjj, spsj)"
    " select 'SP' || lpad(g::text, 5, '0'), '商品' || g, '个', lpad((g % 50)::text, 4, '0'), 'N', g % 90 + 1,"
    "  g % 90 + 3 from generate_series(1, 10000) g;"
    "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo)"
    " select 'SP' || lpad(g::text, 5, '0'), '箱', 1, 12 from generate_series(1, 10000) g;"
    "insert into sp_wldwb (wldwbh, wldwmc, ty, dqbh, hybh)"
    " select 'W' || lpad(g::text, 4, '0'), '单位' || g, 'N',"
    "  '0000' || lpad((g % 10 + 1)::text, 4, '0') || lpad((g % 50 + 11)::text, 4, '0'),"
    "  '0000' || lpad((g % 10 + 1)::text, 4, '0') from generate_series(1, 2000) g;"
    "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj)"
    " select '0' || (g / 10000 + 1), 'SP' || lpad((g % 10000 + 1)::text, 5, '0'), 100, g % 90 + 1"
    " from generate_series(0, 29999) g;"
    "insert into sp_sp_gysb (spbh, gysbh, spdj)"
    " select 'SP' || lpad((g % 10000 + 1)::text, 5, '0'), 'W' || lpad((g % 2000 + 1)::text, 4, '0'), g % 90 + 1"
    " from generate_series(0, 19999) g;"
    // a reasonable stock level above the stock for about a quarter of the goods,
    // the default supplier one of the goods' links
    "update sp_spb set sphlkcl = 200 + substr(spbh, 3)::int % 400,"
    " mrgysbh = 'W' || lpad(((substr(spbh, 3)::int - 1) % 2000 + 1)::text, 4, '0')");

/// One document family of the generator: its header and line tables, the
/// kinds' number prefixes (in tenths of the documents: "CJ" 8, "CT" 1, "CH" 1),
/// the documents and lines per document, and whether the header names a
/// warehouse.
struct Family {
    const char *header, *lines;
    QList<std::pair<QString, int>> kinds;
    int documents, linesPer;
    bool warehouse;
    /// The header names a partner and keeps a currency and a tax rate (the
    /// slips and production receipts do not).
    bool partner = true;
    /// Further header and line columns with their values over g (", zrbh",
    /// ", 'R0' || (g % 7)"), for the families whose reports read them.
    const char *headerColumns = "", *headerValues = "", *lineColumns = "", *lineValues = "";
};

const Family kFamilies[] = {
    {"sp_cgjhb", "sp_cgjhjlb", {{"CJ", 8}, {"CT", 1}, {"CH", 1}}, 100000, 10, true},
    // salesmen in two slots, a department and the customer's number; the
    // approval's cost price on every line
    {"sp_xschb", "sp_xschjlb", {{"XC", 8}, {"XT", 1}, {"XH", 1}}, 100000, 10, true, true,
     ", zrbh, zrxm, kfybh, kfyxm, bmbh, bmmc",
     ", 'R0' || (g % 7), '业务员' || (g % 7), 'R1' || (g % 3), '业务员' || (g % 3 + 10), '0' || (g % 4 + 1),"
     " '部门' || (g % 4 + 1)",
     ", cbj", ", g % 90 + 0.5"},
    {"sp_cgsqb", "sp_cgsqjlb", {{"CS", 10}}, 20000, 10, false},
    {"sp_cgddb", "sp_cgddjlb", {{"CD", 10}}, 20000, 10, false},
    {"sp_xsbjb", "sp_xsbjjlb", {{"XB", 10}}, 20000, 10, false},
    {"sp_xsddb", "sp_xsddjlb", {{"XD", 10}}, 20000, 10, false},
    // the slips and production receipts, the loans, gifts and outside processing
    {"sp_lldb", "sp_lldjlb", {{"KS", 10}}, 20000, 10, true, false},
    {"sp_llghdb", "sp_llghdjlb", {{"KY", 10}}, 20000, 10, true, false},
    {"sp_scrkb", "sp_scrkjlb", {{"KA", 10}}, 20000, 10, true, false},
    {"sp_lydb", "sp_lydjlb", {{"KL", 10}}, 20000, 10, true, false},
    {"sp_lyghdb", "sp_lyghdjlb", {{"KT", 10}}, 20000, 10, true, false},
    {"sp_jrdb", "sp_jrdjlb", {{"KJ", 10}}, 20000, 10, true},
    {"sp_jrghdb", "sp_jrghdjlb", {{"KK", 10}}, 20000, 10, true},
    {"sp_jcdb", "sp_jcdjlb", {{"KD", 10}}, 20000, 10, true},
    {"sp_jcghdb", "sp_jcghdjlb", {{"KE", 10}}, 20000, 10, true},
    {"sp_zsdb", "sp_zsdjlb", {{"KZ", 10}}, 20000, 10, true},
    {"sp_hzdb", "sp_hzdjlb", {{"KH", 10}}, 20000, 10, true},
    {"sp_wfjgrkb", "sp_wfjgrkjlb", {{"KW", 10}}, 20000, 10, true},
    {"sp_wfjgckb", "sp_wfjgckjlb", {{"KQ", 10}}, 20000, 10, true},
    // the other stock documents the business analysis reads
    {"sp_sprkb", "sp_sprkjlb", {{"QR", 10}}, 20000, 5, true},
    {"sp_spckb", "sp_spckjlb", {{"QC", 10}}, 20000, 5, true},
    {"sp_kctzb", "sp_kctzjlb", {{"TZ", 10}}, 20000, 5, true, false},
    {"sp_spdbb", "sp_spdbjlb", {{"DB", 10}}, 20000, 5, true, false},
    // (assemblies keep no header total: the generator's header writes one, so
    // the assembly figure reads no generated documents)
};

/// What the business analysis reads beyond the families: stocktakes with
/// their counted lines, receipt and payment vouchers, member and customer
/// recharges, the partners' and goods' creation dates, over the same year.
void generateBusinessRows(QSqlDatabase c)
{
    const QString date = QStringLiteral("current_date - (g % 365) + (g % 86400) * interval '1 second'");
    const QString approved = QStringLiteral("case when g % 20 = 0 then 'N' else 'Y' end,"
                                            " case when g % 50 = 0 then 'Y' else 'N' end");
    qv::execScript(c, QStringLiteral(
        "insert into sp_sppdb (djbh, kdrq, ckbh, ckmc, sfsh, sfzf)"
        " select 'PD' || lpad(g::text, 8, '0'), %1, '0' || (g % 5 + 1), '仓库' || (g % 5 + 1), %2"
        " from generate_series(1, 20000) g;"
        "insert into sp_sppdjlb (djbh, spbh, spmc, spdwmc, kcsl, pdsl, pdje)"
        " select 'PD' || lpad(((g - 1) / 5 + 1)::text, 8, '0'), 'SP' || lpad((g * 7 % 10000 + 1)::text, 5, '0'),"
        "  '商品' || (g * 7 % 10000 + 1), '个', g % 9 + 1, g % 9 + 2, (g % 9 + 2) * (g % 90 + 1)"
        " from generate_series(1, 100000) g;"
        "insert into sp_skdb (djbh, kdrq, wldwbh, wldwmc, sfsh, sfzf, ze, yddh)"
        " select 'YS' || lpad(g::text, 8, '0'), %1, 'W' || lpad((g % 2000 + 1)::text, 4, '0'), '单位', %2, g % 900 + 1,"
        "  case when g % 3 = 0 then 'XC' || lpad((g % 100000 + 1)::text, 8, '0') end"
        " from generate_series(1, 20000) g;"
        "insert into sp_fkdb (djbh, kdrq, wldwbh, wldwmc, sfsh, sfzf, ze)"
        " select 'YF' || lpad(g::text, 8, '0'), %1, 'W' || lpad((g % 2000 + 1)::text, 4, '0'), '单位', %2, g % 900 + 1"
        " from generate_series(1, 20000) g;"
        "insert into sp_pos_hyczjlb (djbh, kdrq, sfsh, sfzf, czje, hjje)"
        " select 'XY' || lpad(g::text, 8, '0'), %1, %2, g % 500 + 1, g % 500 + 1 from generate_series(1, 20000) g;"
        "insert into sp_wldw_hyczjlb (wldwbh, wldwmc, bbmc, kdrq, cz, hj)"
        " select 'W' || lpad((g % 2000 + 1)::text, 4, '0'), '单位', (array['人民币', '美元'])[g % 2 + 1], %1,"
        "  g % 500 + 1, g % 500 + 1 from generate_series(1, 20000) g;"
        "update sp_xschb set czkh = case when id % 10 = 0 then 'Y' else 'N' end;"
        "update sp_wldwb set cj_rq = current_date - (substr(wldwbh, 2)::int % 365);"
        "update sp_spb set cj_rq = current_date - (substr(spbh, 3)::int % 365);"
        "analyze").arg(date, approved));
}

/// The number of document g of a family: its kind by g's tenth, then the number.
QString numberOf(const Family &f, const QString &g)
{
    if (f.kinds.size() == 1)
        return QStringLiteral("'%1' || lpad((%2)::text, 8, '0')").arg(f.kinds.first().first, g);
    QString cases = QStringLiteral("case");
    int upTo = 0;
    for (const auto &[prefix, tenths] : f.kinds) {
        upTo += tenths;
        cases += QStringLiteral(" when (%1) % 10 < %2 then '%3'").arg(g).arg(upTo).arg(prefix);
    }
    return cases + QStringLiteral(" end || lpad((%1)::text, 8, '0')").arg(g);
}

/// The stock history rows: QV_BENCH_HISTORY_ROWS (2 000 000) movements of
/// the stock rows' goods in three warehouses, evenly over the last 24 months
/// in the order of their time (about 83 000 a month), most of them approvals.
int historyRows()
{
    const int n = qEnvironmentVariableIntValue("QV_BENCH_HISTORY_ROWS");
    return n > 0 ? n : 2000000;
}

void generateHistory(QSqlDatabase c)
{
    qv::execScript(
        c, QStringLiteral(
               "insert into sp_spkclslsb (ckbh, ckmc, czrq, djlx, djbh, kdrq, cz, spbh, ykcsl, rksl, cksl, hkcsl, ykcdj,"
               " hkcdj)"
               " select '0' || (g % 3 + 1), '仓库' || (g % 3 + 1), t,"
               "  (array['采购进货', '销售出货', '销售退货', '其它入库', '库存调整', '商品调拨'])[g % 6 + 1],"
               "  'H' || lpad((g / 10)::text, 9, '0'), t, case when g % 40 = 0 then '反审' else '审核' end,"
               "  'SP' || lpad((g % 10000 + 1)::text, 5, '0'), g % 100, g % 7, g % 5, g % 100 + g % 7 - g % 5,"
               "  g % 90 + 1, g % 90 + 1"
               " from (select g, localtimestamp(3) - (%1 - g) * (interval '730 days' / %1) as t"
               "       from generate_series(1, %1) as g) as s")
               .arg(historyRows()));
}

/// The documents and lines of every family, dated over the last twelve
/// months, with the attribute columns the line tables carry.
bool generateDocuments(QSqlDatabase c)
{
    for (const Family &f : kFamilies) {
        const QString date = QStringLiteral("current_date - (g % 365) + (g % 86400) * interval '1 second'");
        const QString partner = f.partner ? QStringLiteral(
                                                "'W' || lpad((g % 2000 + 1)::text, 4, '0'), '单位' || (g % 2000 + 1),"
                                                "  13, (array['人民币', '美元', '欧元', '港币', '日元'])[g % 5 + 1], ")
                                          : QString();
        QString header = QStringLiteral(
                             "insert into %1 (djbh, kdrq, %7jbrbh, jbrxm, sfsh, sfzf, ze%2)"
                             " select %3, %4, %8'R01', '张三',"
                             "  case when g % 20 = 0 then 'N' else 'Y' end, case when g % 50 = 0 then 'Y' else 'N' end,"
                             "  g % 900 + 1%5 from generate_series(1, %6) g")
                             .arg(QLatin1String(f.header),
                                  (f.warehouse ? QStringLiteral(", ckbh, ckmc") : QString())
                                      + QLatin1String(f.headerColumns),
                                  numberOf(f, QStringLiteral("g")), date,
                                  (f.warehouse ? QStringLiteral(", '0' || (g % 5 + 1), '仓库' || (g % 5 + 1)")
                                               : QString())
                                      + QString::fromUtf8(f.headerValues))
                             .arg(f.documents)
                             .arg(f.partner ? QStringLiteral("wldwbh, wldwmc, hsl, bbmc, ") : QString(), partner);
        // the attribute columns this line table carries
        QStringList attributes;
        QSqlQuery q = qv::exec(c, QStringLiteral("select column_name from information_schema.columns"
                                                 " where table_name = :t and column_name like 'zd%' order by 1"),
                               {{"t", QString::fromLatin1(f.lines)}});
        while (q.next())
            attributes << q.value(0).toString();
        QStringList values;
        for (const QString &a : attributes)
            values << (a == QLatin1String("zd0001") ? QStringLiteral("g % 7") : QStringLiteral("'值' || (g % 5)"));
        const QString doc = QStringLiteral("(g - 1) / %1 + 1").arg(f.linesPer);
        const QString lines =
            QStringLiteral("insert into %1 (djbh, spbh, spmc, spdwmc, spflbh, sl, dj, je%2)"
                           " select %3, 'SP' || lpad((g * 7 % 10000 + 1)::text, 5, '0'), '商品' || (g * 7 % 10000 + 1),"
                           "  case when g % 2 = 0 then '个' else '箱' end, lpad((g * 7 % 10000 % 50)::text, 4, '0'),"
                           "  g % 9 + 1, g % 90 + 1, (g % 9 + 1) * (g % 90 + 1)%4"
                           " from generate_series(1, %5) g")
                .arg(QLatin1String(f.lines),
                     (attributes.isEmpty() ? QString() : QStringLiteral(", ") + attributes.join(QStringLiteral(", ")))
                         + QLatin1String(f.lineColumns),
                     numberOf(f, doc),
                     (values.isEmpty() ? QString() : QStringLiteral(", ") + values.join(QStringLiteral(", ")))
                         + QLatin1String(f.lineValues))
                .arg(f.documents * f.linesPer);
        qv::execScript(c, header);
        qv::execScript(c, lines);
    }
    // orders planned to arrive a week and due a month after their date, a third
    // of them done; lines partly received
    qv::execScript(c, QStringLiteral("update sp_cgddb set jhdhrq = kdrq + interval '7 days',"
                                     " fkqx = kdrq + interval '30 days', sfone = case when id % 3 = 0 then 'Y' else 'N' end;"
                                     "update sp_cgddjlb set jhsl = sl * (id % 3) / 2"));
    generateHistory(c);
    // a third of the goods documents settled, a third paid in part; every other
    // order asks a fifth of its total as deposit, taken in full, in part or not
    for (const char *table : {"sp_xschb", "sp_cgjhb"})
        qv::execScript(c, QStringLiteral("update %1 set yje = case id % 3 when 0 then ze when 1 then ze / 2 else 0 end,"
                                         " sfcw = case when id % 3 = 0 then 'Y' else 'N' end,"
                                         " fkqx = kdrq + interval '30 days'")
                              .arg(QLatin1String(table)));
    for (const char *table : {"sp_xsddb", "sp_cgddb"})
        qv::execScript(c, QStringLiteral("update %1 set sxdj = case when id % 2 = 0 then ze / 5 else 0 end,"
                                         " cwyje = case id % 4 when 0 then ze / 5 when 2 then ze / 10 else 0 end")
                              .arg(QLatin1String(table)));
    qv::execScript(c, QStringLiteral("analyze"));
    return true;
}

/// The counter's documents over the last twelve months: 60 000 sales in 50
/// shops (S01 … S50, three POS each, 20 cashiers) with 300 000 lines (every
/// 50th a gift, every 37th at a special price; the cost price about 70 % of
/// the price) paid in cash with change, every tenth with a reduction; 1 %
/// void; 20 000 member recharges paid in cash. This computer is S01's POS 01.
void genPos(QSqlDatabase c)
{
    const QString date = QStringLiteral("current_date - (g % 365) + (g % 86400) * interval '1 second'");
    qv::execScript(
        c, QStringLiteral(
               "insert into sp_posb (djbh, kdrq, bcrq, bcmc, sdbh, sdmc, ckbh, ckmc, posjh, posdh, wldwbh, wldwmc,"
               " hykh, hydj, syybh, syyxm, czybh, czyxm, czrq, sfsh, sfzf)"
               " select 'XP' || lpad(g::text, 10, '0'), %1, date_trunc('day', %1),"
               "  case when g % 2 = 0 then '早班' else '晚班' end, 'S' || lpad((g % 50 + 1)::text, 2, '0'),"
               "  '商店' || (g % 50 + 1), '0' || (g % 5 + 1), '仓库' || (g % 5 + 1), '0' || (g / 50 % 3 + 1),"
               "  'P' || g, case when g % 4 = 0 then 'W' || lpad((g % 2000 + 1)::text, 4, '0') else '' end,"
               "  case when g % 4 = 0 then '单位' || (g % 2000 + 1) else '' end,"
               "  case when g % 4 = 0 then 'C' || g else '' end, case when g % 4 = 0 then '金卡' else '' end,"
               "  'Y' || lpad((g % 20)::text, 2, '0'), '收银员' || (g % 20), 'Y' || lpad((g % 20)::text, 2, '0'),"
               "  '收银员' || (g % 20), %1, 'Y', case when g % 100 = 0 then 'Y' else 'N' end"
               " from generate_series(1, 60000) g")
               .arg(date));
    QStringList attributes, values;
    QSqlQuery q = qv::exec(c, QStringLiteral("select column_name from information_schema.columns"
                                             " where table_name = 'sp_posjlb' and column_name like 'zd%' order by 1"));
    while (q.next()) {
        attributes << QStringLiteral(", ") + q.value(0).toString();
        values << (q.value(0).toString() == QLatin1String("zd0001") ? QStringLiteral(", g % 7")
                                                                    : QStringLiteral(", '值' || (g % 5)"));
    }
    qv::execScript(
        c, QStringLiteral(
               "insert into sp_posjlb (djbh, spbh, spmc, spdwmc, spflbh, spflmc, sl, dj, zk, je, xslb, cbj%1)"
               " select 'XP' || lpad(((g - 1) / 5 + 1)::text, 10, '0'), 'SP' || lpad((g * 7 % 10000 + 1)::text, 5, '0'),"
               "  '商品' || (g * 7 % 10000 + 1), case when g % 4 = 0 then '箱' else '个' end,"
               "  lpad((g * 7 % 10000 % 50)::text, 4, '0'), '分类' || (g * 7 % 10000 % 50), g % 5 + 1,"
               "  case when g % 50 = 0 then 0 else g % 90 + 1 end, 1,"
               "  case when g % 50 = 0 then 0 else (g % 5 + 1) * (g % 90 + 1) end,"
               "  case when g % 50 = 0 then 1 when g % 37 = 0 then 4 else 0 end, round((g % 90 + 1) * 0.7, 2)%2"
               " from generate_series(1, 300000) g;"
               "update sp_posb as a set je = s.je, ys_je = s.je - s.jm, jm_je = s.jm"
               " from (select l.djbh, sum(l.je) as je, case when min(h.id) % 10 = 0 then 1 else 0 end as jm"
               "  from sp_posjlb as l join sp_posb as h on h.djbh = l.djbh group by l.djbh) as s"
               " where s.djbh = a.djbh;"
               "insert into sp_posskb (djbh, sklb, je, jm, ys, sje, zlje)"
               " select djbh, '现金', ys_je, 0, ys_je, ceil(ys_je / 10) * 10, ceil(ys_je / 10) * 10 - ys_je from sp_posb;"
               "insert into sp_posskb (djbh, sklb, je, jm, ys, sje, zlje)"
               " select djbh, '减免', 0, jm_je, 0, 0, 0 from sp_posb where jm_je <> 0;"
               "insert into sp_pos_hyczjlb (djbh, kdrq, bcrq, bcmc, sdbh, sdmc, ckbh, ckmc, posjh, wldwbh, wldwmc, hykh,"
               " hydj, syybh, syyxm, czyxm, czrq, sfsh, sfzf, czje, zsje, hjje)"
               " select 'XY' || lpad(g::text, 10, '0'), %3, date_trunc('day', %3), '早班',"
               "  'S' || lpad((g % 50 + 1)::text, 2, '0'), '商店' || (g % 50 + 1), '0' || (g % 5 + 1),"
               "  '仓库' || (g % 5 + 1), '0' || (g / 50 % 3 + 1), 'W' || lpad((g % 2000 + 1)::text, 4, '0'),"
               "  '单位' || (g % 2000 + 1), 'C' || g, '金卡', 'Y' || lpad((g % 20)::text, 2, '0'), '收银员' || (g % 20),"
               "  '收银员' || (g % 20), %3, 'Y', 'N', 100 * (g % 5 + 1), 10 * (g % 5), 110 * (g % 5 + 1) - 10"
               " from generate_series(1, 20000) g;"
               "insert into sp_pos_hyczjlskb (djbh, sklb, je, ys, sje)"
               " select djbh, '现金', czje, czje, czje from sp_pos_hyczjlb")
               .arg(attributes.join(QString()), values.join(QString()), date));
}

/// This computer's local POS database in the run's folder: shop S01, POS 01.
void localPos(const QString &folder)
{
    qv::openSqlite(qv::kConnLocalPos, folder + QStringLiteral("/sp_data.pdb"));
    qv::applyLocalScripts(qv::conn(qv::kConnLocalPos), QStringLiteral(QV_SOURCE_DIR "/db/local"));
    qv::execScript(qv::conn(qv::kConnLocalPos),
                   QStringLiteral("insert into sp_pos_szb (bs, nr01, nr02, nr03, nr04, nr05, nr06, nr07, nr08, nr09, nr10)"
                                  " values ('sdxx', 'S01', '商店1', '02', '仓库2', '早班', '08:00:00', '20:00:00', '',"
                                  " '', ''), ('posjh', '01', '', '', '', '', '', '', '', '', '')"));
}

/// Three attributes on every line table, one of each entry mode, as the
/// attribute window defines them.
void defineAttributes(QSqlDatabase c)
{
    const struct {
        const char *zdbh, *zdmc, *nx, *code, *sjlrfs;
    } attributes[] = {
        {"zd0001", "批号", "数字", "", "在单据中录入(仓库不区分)"},
        {"zd0002", "颜色", "文字(100以内)", "ck", "在单据中录入(仓库要区分)"},
        {"zd0003", "产地", "文字(100以内)", "sp", "在商品信息中录入"},
    };
    for (const auto &a : attributes) {
        qv::callPosting(c, QStringLiteral("spsx_cj"),
                        {QString::fromLatin1(a.zdbh), QString::fromUtf8(a.nx), QString::fromLatin1(a.code)});
        qv::exec(c,
                 QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx, zdnx, zdcd, xskd, bt, sjlrfs)"
                                " values (:a, :m, :n, case when :n = '数字' then 'float' else 'nvarchar' end,"
                                " 100, 90, 'N', :s)"),
                 {{"a", QString::fromLatin1(a.zdbh)},
                  {"m", QString::fromUtf8(a.zdmc)},
                  {"n", QString::fromUtf8(a.nx)},
                  {"s", QString::fromUtf8(a.sjlrfs)}});
    }
}

// --- the cases -----------------------------------------------------------------------------

/// The declared report named `name` ("sp_lldmx_frm").
ReportDecl declared(const char *name)
{
    for (const ReportDecl &d : qv::reports::declaredReports())
        if (d.name == QLatin1String(name))
            return d;
    return {};
}

/// How a case fills the query dialog before 确定.
enum class Dates { ThisMonth, Empty, ThisYear };

struct Case {
    const char *name;
    const char *speedClass;
    double barSeconds;
    std::function<ReportDecl()> decl;
    Dates dates;
    /// What the case sets beyond the dates.
    std::function<void(ReportQueryDialog &)> more{};
};

/// Every date pair of an order dialog ticked: the order dates as given, the
/// arrival and due dates from this month's first day to next month's end.
void allOrderDates(ReportQueryDialog &d)
{
    const QDate first = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    for (const char *box : {"DateTimePicker3", "DateTimePicker4", "DateTimePicker5", "DateTimePicker6"}) {
        auto *e = d.dateBox(QString::fromLatin1(box));
        e->setDate(QString::fromLatin1(box).back().digitValue() % 2 ? first : first.addMonths(2).addDays(-1));
        e->setChecked(true);
    }
}

/// The period box of a monthly report on last month.
void lastMonth(ReportQueryDialog &d)
{
    if (QDateEdit *box = d.periodBox(QStringLiteral("DateTimePicker1")))
        box->setDate(QDate::currentDate().addMonths(-1));
}

const Case kCases[] = {
    {"quotation_detail_month", "line report, one month", 1.0, qv::reports::quotationDetailReport, Dates::ThisMonth},
    {"quotation_detail_every_box_empty", "line report, first rows", 3.0, qv::reports::quotationDetailReport,
     Dates::Empty},
    {"quotation_summary_year", "grouped report, the year", 2.0, qv::reports::quotationSummaryReport, Dates::ThisYear},
    {"purchase_receipt_detail_month", "line report, one month", 1.0, qv::reports::purchaseReceiptDetailReport,
     Dates::ThisMonth},
    {"purchase_receipt_detail_every_box_empty", "line report, first rows", 3.0,
     qv::reports::purchaseReceiptDetailReport, Dates::Empty},
    {"purchase_receipt_summary_year", "grouped report, the year", 2.0, qv::reports::purchaseReceiptSummaryReport,
     Dates::ThisYear},
    {"purchase_return_detail_month", "line report, one month", 1.0, qv::reports::purchaseReturnDetailReport,
     Dates::ThisMonth},
    {"material_requisition_detail_month", "line report, one month", 1.0, [] { return declared("sp_lldmx_frm"); },
     Dates::ThisMonth},
    {"usage_slip_summary_year", "grouped report, the year", 2.0, [] { return declared("sp_lydhz_frm"); },
     Dates::ThisYear},
    {"loan_out_detail_month", "line report, one month", 1.0, [] { return declared("sp_jcdmx_frm"); },
     Dates::ThisMonth},
    {"gift_summary_year", "grouped report, the year", 2.0, [] { return declared("sp_zsdhz_frm"); },
     Dates::ThisYear},
    {"shipment_detail_month", "line report, one month", 1.0, qv::reports::shipmentDetailReport, Dates::ThisMonth},
    {"shipment_summary_year", "grouped report, the year", 2.0, qv::reports::shipmentSummaryReport, Dates::ThisYear},
    {"sales_order_execution_month", "line report, one month", 1.0, qv::reports::salesOrderExecutionReport,
     Dates::ThisMonth},
    {"quotation_execution_month", "line report, one month", 1.0, qv::reports::quotationExecutionReport,
     Dates::ThisMonth},
    {"purchase_requisition_summary_year", "grouped report, the year", 1.0,
     qv::reports::purchaseRequisitionSummaryReport, Dates::ThisYear},
    {"purchase_order_detail_month_three_date_pairs", "line report, one month", 1.0,
     qv::reports::purchaseOrderDetailReport, Dates::ThisMonth, allOrderDates},
    {"purchase_order_execution_month_open", "line report, one month", 1.0, qv::reports::purchaseOrderExecutionReport,
     Dates::ThisMonth, [](ReportQueryDialog &d) { d.executionButton(2)->setChecked(true); }},
    {"purchase_receipt_execution_month", "line report, one month", 1.0, qv::reports::purchaseReceiptExecutionReport,
     Dates::ThisMonth},
    {"purchase_price_analysis_year", "grouped report, the year", 2.0, qv::reports::purchasePriceAnalysisReport,
     Dates::ThisYear},
    {"sales_price_analysis_year", "grouped report, the year", 2.0, qv::reports::salesPriceAnalysisReport,
     Dates::ThisYear},
    {"purchase_price_history_month", "line report, one month", 1.0, qv::reports::purchasePriceHistoryReport,
     Dates::ThisMonth},
    {"purchase_plan_all", "goods below their level, all", 0.5, qv::reports::purchasePlanReport, Dates::Empty},
    {"salesman_detail_month", "line report, one month", 1.0, qv::reports::salesmanDetailReport, Dates::ThisMonth},
    {"salesman_summary_year", "grouped report, the year", 2.0, qv::reports::salesmanSummaryReport, Dates::ThisYear},
    {"goods_sales_summary_year", "grouped report, the year", 2.0, qv::reports::goodsSalesSummaryReport,
     Dates::ThisYear},
    {"customer_sales_summary_year", "grouped report, the year", 2.0, qv::reports::customerSalesSummaryReport,
     Dates::ThisYear},
    {"goods_profit_ranking_year", "grouped report, the year", 2.0, qv::reports::goodsProfitRankingReport,
     Dates::ThisYear},
    {"customer_amount_ranking_year", "grouped report, the year", 2.0, qv::reports::customerAmountRankingReport,
     Dates::ThisYear},
    {"customer_trade_year", "trade analysis, the year", 0.5, qv::reports::customerTradeReport, Dates::ThisYear},
    {"supplier_trade_year", "trade analysis, the year", 0.5, qv::reports::supplierTradeReport, Dates::ThisYear},
    // the stock history ledger and the stock cost analysis
    {"stock_history_month", "stock history, this month", 0.3, qv::reports::stockHistoryReport, Dates::ThisMonth},
    {"stock_history_one_goods", "stock history, one goods", 1.0, qv::reports::stockHistoryReport, Dates::Empty,
     [](ReportQueryDialog &d) { d.lineEdit(QStringLiteral("Edit50"))->setText(QStringLiteral("SP00077")); }},
    {"stock_history_two_kinds_quarter", "stock history, a quarter", 1.0, qv::reports::stockHistoryReport,
     Dates::ThisMonth,
     [](ReportQueryDialog &d) {
         d.dateBox(QStringLiteral("DateTimePicker1"))->setDate(QDate::currentDate().addMonths(-3));
         d.comboBox(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("/销售出货/销售退货/"));
     }},
    {"stock_cost_all", "stock cost, all", 0.3, qv::reports::stockCostReport, Dates::Empty},
    {"customer_statement_month", "regrouped statement, one month", 2.0,
     [] { return qv::reports::partnerStatementReport(qv::reports::FinanceSide::Sales); }, Dates::ThisMonth},
    {"customer_statement_one_customer_year", "regrouped statement, one partner's year", 1.0,
     [] { return qv::reports::partnerStatementReport(qv::reports::FinanceSide::Sales); }, Dates::ThisYear,
     [](ReportQueryDialog &d) { d.lineEdit(QStringLiteral("Edit55"))->setText(QStringLiteral("W0001")); }},
    {"receivables_list_month", "document list, one month", 0.5,
     [] { return qv::reports::openDocumentsReport(qv::reports::FinanceSide::Sales); }, Dates::ThisMonth},
    // the daily and monthly reports on today (≈ 270 documents) and on last
    // month (a whole month), the statistics over the year and one month
    {"purchase_receipt_daily", "daily report, one day", 0.3, [] { return declared("sp_cgjhrbb_frm"); },
     Dates::ThisMonth},
    {"purchase_statistics_daily", "daily report, one day", 0.3, [] { return declared("sp_cgjthhrbb_frm"); },
     Dates::ThisMonth},
    {"shipment_monthly_last_month", "monthly report, one month", 1.0, [] { return declared("sp_xschybb_frm"); },
     Dates::ThisMonth, lastMonth},
    {"sales_statistics_monthly_last_month", "monthly report, one month", 1.0,
     [] { return declared("sp_xscthhybb_frm"); }, Dates::ThisMonth, lastMonth},
    {"purchase_statistics_summary_year", "grouped report, the year", 2.0, [] { return declared("sp_cgjthhhz_frm"); },
     Dates::ThisYear},
    {"sales_statistics_detail_month", "line report, one month", 1.0, [] { return declared("sp_xscthhmx_frm"); },
     Dates::ThisMonth},
    {"pos_goods_detail_all_month", "line report, one month", 1.0, [] { return declared("sp_qbposxsspmxb_frm"); },
     Dates::ThisMonth},
    {"pos_goods_summary_all_year", "grouped report, the year", 2.0, [] { return declared("sp_qbposxssphzb_frm"); },
     Dates::ThisYear},
    {"pos_sales_collection_summary_this_pos_month", "grouped report, one month", 1.0,
     [] { return declared("sp_posxsskhzb_frm"); }, Dates::ThisMonth},
    {"pos_recharge_collection_detail_all_month", "line report, one month", 1.0,
     [] { return declared("sp_qbposczskmxb_frm"); }, Dates::ThisMonth},
    {"cashier_performance_summary_year", "grouped report, the year", 2.0, [] { return declared("sp_syyyjhzb_frm"); },
     Dates::ThisYear},
};

/// The operator of this benchmark: every message read, 确定 pressed in a
/// report's query dialog after `fill`.
class ReportOperator : public qvbench::Operator {
public:
    int exec(QDialog *d) override
    {
        if (auto *q = qobject_cast<ReportQueryDialog *>(d)) {
            if (fill)
                fill(*q);
            q->SpeedButton1Click();
        }
        return 0;
    }
    std::function<void(ReportQueryDialog &)> fill;
};
ReportOperator *g_reportOperator = nullptr;

void setDates(ReportQueryDialog &d, Dates dates)
{
    const QDate today = QDate::currentDate();
    for (auto *box : {d.dateBox(QStringLiteral("DateTimePicker1")), d.dateBox(QStringLiteral("DateTimePicker2"))})
        if (box)
            box->setChecked(dates != Dates::Empty);
    if (dates == Dates::ThisYear && d.dateBox(QStringLiteral("DateTimePicker1")))
        d.dateBox(QStringLiteral("DateTimePicker1"))->setDate(today.addYears(-1).addDays(1));
    if (dates == Dates::Empty)
        for (const char *flag : {"ComboBox51", "ComboBox52"})
            if (QComboBox *c = d.comboBox(QString::fromLatin1(flag)))
                c->setCurrentText(QString());
}

/// The seconds to read the first block of `sql` on `c` in a transaction:
/// through a cursor (the server plans for the first rows), else as one
/// forward-only result read row by row (it plans for all of them).
double firstBlockSeconds(QSqlDatabase c, const QString &sql, const QVariantMap &params, bool cursor)
{
    QElapsedTimer t;
    t.start();
    qv::Transaction tx(c);
    if (cursor) {
        qv::execScript(c, QStringLiteral("declare floor_rows no scroll cursor for ") +
                              qv::reports::withValues(c.driver(), sql, params));
        QSqlQuery rows = qv::exec(c, QStringLiteral("fetch 512 from floor_rows"));
        while (rows.next())
            rows.record();
    } else {
        QSqlQuery rows = qv::exec(c, sql, params);
        for (int i = 0; i < 512 && rows.next(); ++i)
            rows.record();
        const double seconds = t.nsecsElapsed() / 1e9;
        rows.finish();
        tx.rollback();
        return seconds;
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    tx.rollback();
    return seconds;
}

/// (b): one aggregate over the statement for the footers' figures, then its
/// first block by the faster of a cursor and a plain forward-only result,
/// by hand on a connection of its own.
double floorSeconds(const QString &sql, const QVariantMap &params, const QStringList &sums)
{
    QSqlDatabase c = qv::conn(QStringLiteral("floor"));
    QElapsedTimer t;
    t.start();
    QStringList totals{QStringLiteral("count(*)")};
    for (const QString &f : sums)
        totals << QStringLiteral("sum(r.%1)").arg(qv::quoteIdent(f));
    QSqlQuery agg = qv::exec(c, QStringLiteral("select %1 from (%2) as r").arg(totals.join(QStringLiteral(", ")), sql),
                             params);
    agg.next();
    const double aggregate = t.nsecsElapsed() / 1e9;
    return aggregate + std::min(firstBlockSeconds(c, sql, params, true), firstBlockSeconds(c, sql, params, false));
}

/// (b) of a grouped report: its statement once, by hand, every row read
/// (the footers' figures need no second pass over the data).
double wholeFloorSeconds(const QString &sql, const QVariantMap &params)
{
    QSqlDatabase c = qv::conn(QStringLiteral("floor"));
    QElapsedTimer t;
    t.start();
    QSqlQuery rows = qv::exec(c, qv::reports::withValues(c.driver(), sql, params));
    while (rows.next())
        rows.record();
    return t.nsecsElapsed() / 1e9;
}

void BM_Report(benchmark::State &state, const Case *c)
{
    ReportWindow window(c->decl());
    qvbench::RoundTrips trips;
    double a = 0, b = 0, first = 0;
    int runs = 0;
    QElapsedTimer t;
    qint64 firstRows = -1; // when the rows of this run reached the grid
    QObject::connect(&window.ADOQuery1, &qv::Dataset::reset, &window, [&] {
        if (firstRows < 0)
            firstRows = t.nsecsElapsed();
    });
    for (auto _ : state) {
        g_reportOperator->fill = [c](ReportQueryDialog &d) {
            setDates(d, c->dates);
            if (c->more)
                c->more(d);
        };
        trips.lap();
        firstRows = -1;
        t.start();
        window.SpeedButton1Click(); // 确定 inside: first rows in the grid, footers final
        a += t.nsecsElapsed() / 1e9;
        first += (firstRows < 0 ? t.nsecsElapsed() : firstRows) / 1e9;
        state.counters["statements"] = double(trips.lap());
        // the floor over the statement the dialog built
        QString sql;
        QVariantMap params;
        window.queryDialog()->statement(sql, params);
        QStringList sums;
        for (const QString &f : window.declaration().formats.sumSl.split(QLatin1Char(','), Qt::SkipEmptyParts) +
                                    window.declaration().formats.sumJe.split(QLatin1Char(','), Qt::SkipEmptyParts))
            sums << f;
        b += window.declaration().grouped ? wholeFloorSeconds(sql, params) : floorSeconds(sql, params, sums);
        ++runs;
    }
    state.counters["a_s"] = a / runs;
    state.counters["first_rows_s"] = first / runs;
    state.counters["b_s"] = b / runs;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.counters["bar_s"] = c->barSeconds;
    state.counters["rows"] = double(window.ADOQuery1.loadedCount());
    state.SetLabel(c->speedClass);
}

/// The batch delete of the history's oldest twelve months (a) against a
/// plain delete of the same rows (b), rolled back, in the same run; once, as
/// it deletes.
void BM_HistoryBatchDelete(benchmark::State &state)
{
    const QDate lastDay = QDate::currentDate().addMonths(-12);
    const QString table = QStringLiteral("sp_spkclslsb");
    double a = 0, b = 0;
    qint64 deleted = 0;
    for (auto _ : state) {
        QSqlDatabase c = db(); // the floor's own session reads only
        QElapsedTimer t;
        t.start();
        {
            qv::Transaction tx(c);
            QSqlQuery q = qv::exec(c, QStringLiteral("delete from sp_spkclslsb where czrq < :b"),
                                   {{"b", lastDay.addDays(1).startOfDay()}});
            deleted = q.numRowsAffected();
            b = t.nsecsElapsed() / 1e9;
            tx.rollback();
        }
        t.start();
        qv::deleteHistoryThrough(db(), table, lastDay);
        a = t.nsecsElapsed() / 1e9;
    }
    state.counters["a_s"] = a;
    state.counters["b_s"] = b;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.counters["rows"] = double(deleted);
    state.SetLabel("stock history, batch delete of a year");
}

/// The floor of the business analysis over [from, to]: per figure its plain
/// count of documents and sums of its lines over the same header-lines join
/// and range, and the sums of the vouchers, recharges, stock and new records,
/// each by minimal SQL on the floor's connection.
double businessFloorSeconds(const QDate &from, const QDate &to)
{
    using qv::reports::BusinessFigure;
    QSqlDatabase c = qv::conn(QStringLiteral("floor"));
    const QVariantMap range{{QStringLiteral("a"), from.startOfDay()}, {QStringLiteral("b"), to.addDays(1).startOfDay()}};
    QStringList statements;
    for (const BusinessFigure &f :
         qv::reports::purchaseFigures() + qv::reports::salesFigures() + qv::reports::stockFigures()) {
        const bool counted = f.lines == QLatin1String("sp_sppdjlb");
        statements << QStringLiteral("select count(distinct a.djbh), sum(b.%3), sum(b.%4) from %1 as a join %2 as b"
                                     " on b.djbh = a.djbh where a.sfsh = 'Y' and a.sfzf <> 'Y'%5"
                                     " and a.kdrq >= :a and a.kdrq < :b")
                          .arg(f.header, f.lines, counted ? QStringLiteral("pdsl") : QStringLiteral("sl"),
                               counted ? QStringLiteral("pdje") : QStringLiteral("je"),
                               f.prefix.isEmpty() ? QString() : QStringLiteral(" and a.djbh like '%1%'").arg(f.prefix));
    }
    for (const auto &[table, sum] : {std::pair{"sp_skdb", "ze"}, std::pair{"sp_fkdb", "ze"},
                                     std::pair{"sp_pos_hyczjlb", "czje"}})
        statements << QStringLiteral("select count(*), sum(%2) from %1 where sfsh = 'Y' and sfzf <> 'Y'"
                                     " and kdrq >= :a and kdrq < :b")
                          .arg(QLatin1String(table), QLatin1String(sum));
    statements << QStringLiteral("select count(*), sum(cz) from sp_wldw_hyczjlb where kdrq >= :a and kdrq < :b")
               << QStringLiteral("select count(*) from sp_wldwb where cj_rq >= :a and cj_rq < :b")
               << QStringLiteral("select count(*) from sp_spb where cj_rq >= :a and cj_rq < :b")
               << QStringLiteral("select sum(kcsl), sum(kcsl * kcdj), count(distinct spbh) from sp_spkcb");
    QElapsedTimer t;
    t.start();
    for (const QString &sql : std::as_const(statements))
        qv::exec(c, qv::reports::withValues(c.driver(), sql, range)).next();
    return t.nsecsElapsed() / 1e9;
}

/// The business analysis over this month or the last twelve months: (a) 确定
/// in its dialog until the sheet is filled (five statements), (b) its floor in
/// the same run.
void BM_BusinessAnalysis(benchmark::State &state, bool year)
{
    ReportWindow window(qv::reports::businessAnalysisReport());
    qvbench::RoundTrips trips;
    const QDate today = QDate::currentDate();
    const QDate from = year ? today.addYears(-1).addDays(1) : QDate(today.year(), today.month(), 1);
    const QDate to = year ? today : from.addMonths(1).addDays(-1);
    double a = 0, b = 0;
    int runs = 0;
    for (auto _ : state) {
        g_reportOperator->fill = [from, to](ReportQueryDialog &d) {
            d.dateBox(QStringLiteral("DateTimePicker1"))->setDate(from);
            d.dateBox(QStringLiteral("DateTimePicker2"))->setDate(to);
        };
        trips.lap();
        QElapsedTimer t;
        t.start();
        window.SpeedButton1Click();
        a += t.nsecsElapsed() / 1e9;
        state.counters["statements"] = double(trips.lap());
        b += businessFloorSeconds(from, to);
        ++runs;
    }
    state.counters["a_s"] = a / runs;
    state.counters["b_s"] = b / runs;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.counters["bar_s"] = year ? 0 : 1.0;
    state.counters["rows"] = double(window.ADOQuery1.recordCount());
    state.SetLabel(year ? "business analysis, the year" : "business analysis, one month");
}

} // namespace

int main(int argc, char **argv)
{
    for (const Case &c : kCases)
        benchmark::RegisterBenchmark(c.name, BM_Report, &c)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("stock_history_batch_delete_year", BM_HistoryBatchDelete)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const bool year : {false, true})
        benchmark::RegisterBenchmark(year ? "business_analysis_year" : "business_analysis_month", BM_BusinessAnalysis,
                                     year)
            ->Iterations(year ? 3 : 5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto op = std::make_unique<ReportOperator>();
    g_reportOperator = op.get();
    qvbench::g_operator = op.get();
    qv::installMessageService(std::move(op));
    std::unique_ptr<Tsp_main_frm> main;
    return qvbench::runOnScratchDatabase(
        argc, argv,
        [&](const QString &folder) {
            if (!qvbench::prepareAccountSet(folder, kDatabase, kRegisters))
                return false;
            try {
                QElapsedTimer t;
                t.start();
                defineAttributes(db());
                genPos(db());
                generateDocuments(db());
                localPos(folder);
                generateBusinessRows(db());
                std::fprintf(stderr, "account set generated in %.1f s\n", t.nsecsElapsed() / 1e9);
                main = std::make_unique<Tsp_main_frm>();
                sp_main_frm = main.get();
                qv::login::load_special_attributes(db(), main->ClientDataSet_all);
                // the floor's session is set up as the report windows' own are
                qv::execScript(qv::openPg(QStringLiteral("floor"), qvbench::g_cluster->params(kDatabase)),
                               qv::reports::reportSessionSettings());
            } catch (const std::exception &e) {
                std::fprintf(stderr, "cannot generate the account set: %s\n", e.what());
                return false;
            }
            return true;
        },
        [&] {
            sp_main_frm = nullptr;
            main.reset();
            qv::closeConnection(QStringLiteral("floor"));
            qv::closeConnection(qv::kConnLocalPos);
            qv::closeConnection(qv::kConnAccountSet);
            if (qvbench::g_cluster)
                qvbench::g_cluster->stop();
        });
}
