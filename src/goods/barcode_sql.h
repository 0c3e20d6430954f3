#pragma once
// The extra barcode register's list statement and label price source, shared
// by the register (goods/sp_txm.h), its edit window and its query dialog.
#include <QString>

namespace qv::goods {

/// The goods column of label price source `code`: "1" spcbj … "6" spsj, "7"
/// none (empty: zero), anything else spsj.
QString barcodePriceField(const QString &code);
/// The label price column of the list statement ("hh.spsj as dj"; "7": zero).
QString barcodePriceColumn(const QString &code);
/// The register's list statement: the barcode rows joined to their goods with
/// the price of goods_pick.sp_dj and the attribute columns, `where` (" where …"
/// or empty) before the ordering, newest first; `latest`: the newest 100.
QString barcodeListSql(const QString &where, bool latest);
/// Reads the "txm_dj" settings row into goods_pick.sp_dj ("6" without one).
void loadLabelPriceSource();

} // namespace qv::goods
