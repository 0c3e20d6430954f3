#pragma once
// Stock routines shared by the stock-moving documents: the negative-stock
// check before an approval, reversal or void, and the stock cost price of
// goods in a warehouse (price source "8"). Its question to the operator (the
// warning window): shell/sp_spfkcstx.h.
#include "platform/db/db.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

/// The tables and columns of one document kind, as the check reads them.
/// Every name is checked and quoted as an identifier; the document number is
/// bound. `sign` is "+" when the operation raises stock, "-" when it lowers it.
struct NegativeStockSource {
    QString head_table;  ///< header table (joined to the lines on djbh)
    QString line_table;  ///< lines table
    QString ck_code_col; ///< header's warehouse code column
    QString ck_name_col; ///< header's warehouse name column
    QString qty_col;     ///< lines' quantity column (in the line's unit)
    QString sign;        ///< "+" or "-"
};

/// The statement listing the goods whose stock in a warehouse would fall
/// below zero: the document's (`:djbh`) quantities are summed per warehouse,
/// goods and warehouse-kept attribute values (tssx_sql 5 to 7) in stock units,
/// set against the matching stock row, and the rows below zero are listed by
/// goods number. `hasGoods`/`hasUnits`: whether sp_spb and sp_sp_dwb exist
/// (without the goods table the name comes from the lines and the unit stays
/// empty; without units every factor is 1). Throws DbError for a bad name or sign.
QString negativeStockSql(const NegativeStockSource &src, bool hasGoods, bool hasUnits);

/// The same check over several legs in one statement (a transfer: out of
/// its issuing warehouse and into its receiving one; each leg may read its
/// own header and lines table). The legs' rows are kept apart and listed by
/// warehouse name, goods number and attribute values. The first leg's sign
/// gives the formula (hkcsl = kcsl <sign> sumsl); a leg moving the other way
/// shows its quantity negated, so the receiving warehouse of an approved
/// transfer reads kcsl − (−Q). Throws DbError for no legs, a bad name or sign.
QString negativeStockSql(const QList<NegativeStockSource> &legs, bool hasGoods, bool hasUnits);

/// The statement for the account set of `db` (whether its goods and unit
/// tables exist is read once per database).
QString negativeStockSql(QSqlDatabase db, const QList<NegativeStockSource> &legs);

/// The goods `djbh` would leave below zero: one statement, no window.
/// Throws DbError.
QList<QSqlRecord> negative_stock_rows(QSqlDatabase db, const NegativeStockSource &src, const QString &djbh);
QList<QSqlRecord> negative_stock_rows(QSqlDatabase db, const QList<NegativeStockSource> &legs, const QString &djbh);

/// Stock cost price of goods `spbh` in the warehouse named `warehouse`, as
/// text, from the database function get_kcdj; "N" after a message when it
/// cannot be had. Never throws. Runs in whatever transaction the caller has open.
void get_stock_price(const QString &warehouse, const QString &spbh, QString &result);
/// The same without a message: the price as text, or qv::Refusal carrying the
/// operator's message when it cannot be had (the caller shows it once its
/// own state is restored).
QString stock_price(const QString &warehouse, const QString &spbh);
