#include "sales/quotation_edit.h"

#include "sales/quotation_kind.h"
#include "sales/sales_edit.h"

namespace qv::sales {

qv::docs::DocEditConfig quotationEditConfig()
{
    qv::docs::DocEditConfig c;
    c.kind = quotationKind();
    c.captionAdd = QStringLiteral("添加销售报价");
    c.captionUpdate = QStringLiteral("修改销售报价");
    c.captionLook = QStringLiteral("查看销售报价");
    c.party = qv::docs::PartyRole::customer();
    c.fields = customerHeaderFields(QStringLiteral("报价日期"));
    c.lines.kind = c.kind;
    c.lines.sourceLink = false;
    c.lines.stockPrice = false;
    c.lines.negativeAllowed = false;
    c.lines.defaultPriceSource = QStringLiteral("3");
    c.fixedColumns = {{QStringLiteral("sfsh"), QStringLiteral("N")},
                      {QStringLiteral("sfzf"), QStringLiteral("N")},
                      {QStringLiteral("sfone"), QStringLiteral("N")}};
    c.askNegative = false;
    return c;
}

} // namespace qv::sales
