/*
 * Collects the report declarations of the subsystems, keeps them by name and binds menu actions to
 * the windows made from them. registerReports fills the maps, and findReport knows no report until
 * it has run. A plain report gets a window of its own, while reports that share a pageOf value are
 * gathered as tabs of one window, opened by the action of the page that names itself.
 * changedReport derives one declaration from another.
 */
#include "reports/report_registry.h"

#include "reports/report_pages.h"

#include "reports/assembly_reports.h"
#include "reports/finance_document_reports.h"
#include "reports/business_analysis.h"
#include "reports/performance_reports.h"
#include "reports/period_reports.h"
#include "reports/pos_reports.h"
#include "reports/price_reports.h"
#include "reports/promotion_reports.h"
#include "reports/purchase_order_reports.h"
#include "reports/purchase_reports.h"
#include "reports/quotation_reports.h"
#include "reports/ranking_reports.h"
#include "reports/sales_reports.h"
#include "reports/stock_reports.h"
#include "reports/stock_value_reports.h"
#include "reports/stocktake_reports.h"
#include "reports/voucher_reports.h"
#include "shell/actionregistry.h"

#include <map>

namespace qv::reports {

namespace {

/// The declarations bound to the menu, by name (filled by registerReports).
std::map<QString, ReportDecl> &registered()
{
    // Map entries keep their address when others are added, so a pointer from findReport stays
    // valid. Registering again overwrites the declaration it points to.
    static std::map<QString, ReportDecl> r;
    return r;
}

/// The open window of each registered report, by name.
std::map<QString, ReportWindow *> &windows()
{
    static std::map<QString, ReportWindow *> w;
    return w;
}

/// The open window of each registered window of pages, by its first page's name.
std::map<QString, ReportPagesWindow *> &pageWindows()
{
    static std::map<QString, ReportPagesWindow *> w;
    return w;
}

/// The pages of each window of pages, in tab order (filled by registerReports).
std::map<QString, QList<ReportDecl>> &pagesOf()
{
    // Keyed by pageOf, the name of the page that lends the window its identity.
    static std::map<QString, QList<ReportDecl>> p;
    return p;
}

} // namespace

QList<ReportDecl> declaredReports()
{
    return purchaseReports() + quotationReports() + voucherReports() + stockReports() + promotionReports()
           + stocktakeReports() + assemblyReports() + slipReports() + partnerStockReports()
           + salesReports() + purchaseOrderReports() + priceReports() + performanceReports()
           + rankingReports() + stockValueReports()
           + financeDocumentReports()
           + periodReports()
           + posReports()
           + businessAnalysisReports();
}

const ReportDecl *findReport(const QString &name)
{
    const auto it = registered().find(name);
    return it == registered().end() ? nullptr : &it->second;
}

void registerReports()
{
    // Pages are appended below, so without this a second registration would give each window its
    // tabs twice. The other declarations are replaced by name and need no clearing.
    pagesOf().clear();
    for (const ReportDecl &d : declaredReports()) {
        // Pages are entered here as well, so findReport finds them by their own names. Of two
        // declarations with one name the later wins.
        registered().insert_or_assign(d.name, d);
        if (!d.pageOf.isEmpty()) {
            // the pages of one window share its action, bound with its first page
            pagesOf()[d.pageOf] << d;
            // The host name is copied because `d` ends with the loop. The page list is looked up
            // when the action runs, so pages declared after the host are included.
            if (d.pageOf == d.name)
                registerAction(d.action, [host = d.name] {
                    MdiChild::showOrActivate(pageWindows()[host], pagesOf()[host]);
                });
            continue;
        }
        // Looks the declaration up by name at each use, so the action opens the report as last
        // registered.
        registerAction(d.action, [name = d.name] {
            if (const ReportDecl *decl = findReport(name))
                MdiChild::showOrActivate(windows()[name], *decl);
        });
    }
}

ReportWindow *openReport(const QString &name)
{
    const auto it = windows().find(name);
    // The entry appears the first time the action runs, so its pointer can be null, and null is
    // then the answer. Pages never get an entry here and are searched for below.
    if (it != windows().end())
        return it->second;
    for (const auto &[host, w] : pageWindows())
        if (ReportWindow *page = w ? w->page(name) : nullptr)
            return page;
    return nullptr;
}

ReportDecl changedReport(ReportDecl d, const ReportChanges &c)
{
    // An empty text means no change, so a derived report cannot blank out a value of its base.
    auto change = [](QString &value, const QString &to) {
        if (!to.isEmpty())
            value = to;
    };
    change(d.caption, c.caption);
    change(d.action, c.action);
    change(d.helpFolder, c.helpFolder);
    change(d.rights.node, c.node);
    change(d.discountSetting, c.discountSetting);
    if (!c.name.isEmpty()) {
        d.name = c.name;
        // A throwaway declaration is built just for its dialog name, which keeps the naming rule
        // in namedReport alone: "sp_cgjhmx_frm" gives "sp_cgjhmxfind_frm".
        d.queryName = namedReport(c.name, d.caption, d.action, d.helpFolder, d.rights.node).queryName;
    }
    // The list is replaced as a whole, so it must supply a value for each placeholder in the fixed
    // condition.
    if (!c.fixedValues.isEmpty())
        d.fixedValues = c.fixedValues;
    for (ReportColumn &col : d.columns)
        change(col.title, c.titles.value(col.field));
    for (qv::docs::DocQueryRow &row : d.queryRows) {
        const QString caption = c.captions.value(row.name);
        if (caption.isEmpty())
            continue;
        row.caption = caption;
        // Rows without a refusal text stay without one.
        if (!row.refusal.isEmpty())
            row.refusal = caption + QStringLiteral("不规范!");
    }
    // Whatever was not named above, such as the statement, formats and pageOf, is carried over
    // from the base.
    return d;
}

} // namespace qv::reports
