/*
 * Turns the shared customer configuration into the quotation's: no source links, stock price or
 * negative quantities, and default price source "3", as in quotationSettings.
 */
#include "sales/quotation_edit.h"

#include "sales/quotation_kind.h"
#include "sales/sales_edit.h"

namespace qv::sales {

qv::docs::DocEditConfig quotationEditConfig()
{
    qv::docs::DocEditConfig c = customerConfig(quotationKind(), QStringLiteral("报价日期"));
    c.lines.sourceLink = false;
    c.lines.stockPrice = false;
    c.lines.negativeAllowed = false;
    c.lines.defaultPriceSource = QStringLiteral("3");
    c.lineSources = {qv::docs::LineSource::links()};
    c.askNegative = false;
    return c;
}

} // namespace qv::sales
