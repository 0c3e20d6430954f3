/*
 * Assembles the query rows of the sales order, from the customer and the order's own number
 * through flags and two date ranges to the goods on the lines.
 */
#include "sales/sales_queries.h"

#include "sales/sales_kinds.h"

namespace qv::sales {

using docs::dateRangeRow;
using docs::DocQueryConfig;
using docs::QueryMatch;

DocQueryConfig orderQuery()
{
    const docs::PartnerWords words = docs::customerWords();
    DocQueryConfig c = docs::queryOver(orderKind());
    // An assignment, so it replaces any rows queryOver supplied; the appends have to follow it.
    c.rows = docs::partnerQueryRows(words);
    c.rows << docs::DocQueryRow{.name = "Edit67", .caption = "客户单号%", .column = "wldwdh",
                                .match = QueryMatch::Contains}
           << docs::flagQueryRows() << dateRangeRow("DateTimePicker1", "DateTimePicker2", "订单日期", "kdrq")
           << dateRangeRow("DateTimePicker3", "DateTimePicker4", "出货期限", "fkqx") << docs::goodsQueryRows(words);
    return c;
}

} // namespace qv::sales
