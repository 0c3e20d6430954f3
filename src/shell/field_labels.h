#pragma once
// The display labels of the fields the windows' datasets share (the columns
// of the document, register and report tables), declared once. A print
// template sees every field under its label: the title of the grid column
// that shows it, else the label declared here, else its own name.
#include <QString>

namespace qv {

/// The declared display label of `field` ("jbrbh" → "经办人编号"); empty when
/// none is declared.
QString declaredFieldLabel(const QString &field);

} // namespace qv
