#pragma once
// The business analysis sheet (经营分析报表): one figure per document kind
// of the whole system over a date range — how many approved documents, what
// quantity in stock units and what amount in base currency — in four column
// groups side by side (purchase, sales, stock, finance and other), with the
// current stock value, the sales revenue, the cost of sales and the profit.
// Its table is built on the client by five sections (ClientTable), each one
// statement of figures joined by "union all"; each figure is declared
// (BusinessFigure) and its sub-select built from the declaration.
#include "reports/report_window.h"

#include <QList>
#include <QString>

namespace qv::reports {

/// One figure of the sheet: a sub-select over a header `a` (and its lines
/// `b`) of the documents approved and not void whose `date` lies in the
/// range [:a, :b). The quantity and amount are sums over the lines; the unit
/// row `d` and the currency rate `w` are joined when they use them.
struct BusinessFigure {
    QString px;       ///< "01": the figure's order in its section
    QString name;     ///< "采购申请"
    QString header;   ///< "sp_cgsqb"
    QString lines{};  ///< "sp_cgsqjlb"; empty: the header alone
    QString prefix{}; ///< "CJ": only the documents numbered so (a table shared by kinds)
    QString quantity; ///< the sum of the quantity (a code below or its own)
    QString amount;   ///< the sum of the amount
    /// What is counted; a figure whose count is 0 has no row.
    QString count = QStringLiteral("count(distinct a.djbh)");
    /// False: the row shows 0 as its count (a part of a summed figure).
    bool countShown = true;
    QString joins{};     ///< further joins
    QString condition{}; ///< a further condition (" and …")
    bool approved = true; ///< only documents approved and not void
    QString date = QStringLiteral("a.kdrq");
};

/// The sums of the figures: Q1 the lines' quantity in stock units, Q2 the
/// same negative, Q3 the plain quantity, Q4 the counted quantity of a
/// stocktake in stock units; M1 the amount in base currency, M2 the same
/// negative, M3 the plain amount, M4 the counted amount of a stocktake.
namespace figure {
QString q1();
QString q2();
QString q3();
QString q4();
QString m1();
QString m2();
QString m3();
QString m4();
} // namespace figure

/// The figures of the purchase, sales and stock sections, in order.
QList<BusinessFigure> purchaseFigures();
QList<BusinessFigure> salesFigures();
QList<BusinessFigure> stockFigures();

/// The sub-select of one figure, and a section's statement: its figures'
/// rows joined by "union all", ordered by b_px, the figures over one header
/// and line table read by one pass of them grouped by kind (the figure's
/// prefix), the documents counted from the headers.
QString figureSql(const BusinessFigure &f);
QString figuresSql(const QList<BusinessFigure> &figures);

/// The label of a range: "[2024-03-01到2024-03-31共31天]".
QString businessRangeLabel(const QDate &from, const QDate &to);

/// Tsp_jyfxbb_frm 经营分析报表.
ReportDecl businessAnalysisReport();
/// The declarations of this file, for the registry.
QList<ReportDecl> businessAnalysisReports();

} // namespace qv::reports
