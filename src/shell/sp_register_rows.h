#pragma once
// Writing one register row and showing it in the opener's rows: the edit
// windows and the imports insert or update the table with bound values and
// then copy what the database stored (identity, defaults) into the opener's
// dataset, so the opener's grid shows the row at once without a reload.
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"

#include <QVariantMap>

namespace qv {

/// "insert into table (c…) values (:v…) returning *"; the columns are the
/// caller's own literals. Returns the stored row. Throws DbError.
QVariantMap insertRow(QSqlDatabase db, const QString &table, const QVariantMap &values);
/// "update table set c = :v … where id = :id returning *". Returns the stored
/// row; throws DbError, also when the row no longer exists.
QVariantMap updateRowById(QSqlDatabase db, const QString &table, const QVariant &id, const QVariantMap &values);
/// Appends (or edits the current row of) `ds` with the values of the fields
/// it has, and posts without tracking the change (the database has it).
void showStoredRow(Dataset *ds, const QVariantMap &row, bool append);

} // namespace qv
