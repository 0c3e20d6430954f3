// The report windows over a year of documents: (a) 确定 through the
// program's own report window and its query dialog until the first rows are
// in the grid and the footers are final; (b) the floor in the same run: the
// same statement's first block through a cursor and its footer figures by
// one aggregate, written by hand, on a session set up as the windows' own.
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
// outside-processing kinds.
//
// The cases walk the declared reports by speed class with each class's bar:
// a line report over one month, the same with every box empty (first rows),
// a grouped report over the year. Reports declared later join the table.
#include "bench_support.h"

#include "login/login_state.h"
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
#include "shell/checked_date_edit.h"
#include "shell/sp_main.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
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
    {"sp_zzycxb", "sp_zzycxjlb", {{"ZZ", 10}}, 20000, 5, true, false},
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
    qv::execScript(c, QStringLiteral("analyze"));
    return true;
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
        b += floorSeconds(sql, params, sums);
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
                generateDocuments(db());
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
            qv::closeConnection(qv::kConnAccountSet);
            if (qvbench::g_cluster)
                qvbench::g_cluster->stop();
        });
}
