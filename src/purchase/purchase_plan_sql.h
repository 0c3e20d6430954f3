#pragma once
// The purchase plan: the goods whose stock over all warehouses is below
// their reasonable level (sphlkcl), with the shortfall and what to order
// from the default supplier. One statement read by the plan report and by
// the plan's goods picker.
#include <QString>

namespace qv::purchase {

/// The goods below their reasonable stock level (a level of 0 never counts,
/// no stock row counts as 0), ordered by goods number, with:
/// sumkcsl the stock, cysl the shortfall in the stock unit; the default
/// supplier's first link (smallest id of sp_sp_gysb for mrgysbh and the
/// goods) as gysid, gyslh, jydw, spdj (0 without a link) and gysbz, and
/// gyssumsl / gysje the shortfall in its trading unit and its amount. The
/// goods columns the pickers copy into a line (spflbh and the prices) come
/// along. `attributes` is a select fragment of attribute columns of `hh`
/// (starting with ","), `conditions` more conditions each beginning with
/// " and" (bound values).
QString purchasePlanSql(const QString &attributes, const QString &conditions);

} // namespace qv::purchase
