#pragma once
// The display labels of the fields the windows' datasets share (the columns
// of the document, register and report tables), declared once. A print
// template sees every field under its label: the title of the grid column
// that shows it, else the label its family declares, else the label declared
// here, else its own name.
#include <QHash>
#include <QString>

#include <functional>

namespace qv {

/// The declared display label of `field` ("jbrbh" → "经办人编号"): the
/// shared table's, else the one every document family that declares the
/// field gives it (declareFamilyFieldLabels; "cxyje" is 付款金额 or 收款金额
/// by family, so none); empty when none is declared.
QString declaredFieldLabel(const QString &field);

/// Declares the labels the document family `family` ("cgjh") gives its
/// fields, by field name, read when a label is first asked for after the
/// declaration; a later declaration of the same family replaces it.
void declareFamilyFieldLabels(const QString &family, std::function<QHash<QString, QString>()> labels);

} // namespace qv
