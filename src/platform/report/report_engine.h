#pragma once
// Lays a template out over its datasets: pages, bands, groups, sums.
#include "platform/report/report_dataset.h"
#include "platform/report/report_prepared.h"
#include "platform/report/report_template.h"

#include <QList>

namespace qv {

/// Makes the pages of `tmpl` from `datasets` (matched to data bands by their
/// user names). Always at least one page. A text with no format of its own
/// and an account mask prints by `masks`; a text that does not fit its box
/// takes a smaller font (fittedFontSize).
PreparedReport prepareReport(const ReportTemplate &tmpl, const QList<ReportDataset *> &datasets,
                             const ReportMasks &masks = {});

/// The text of a value as a report prints it: numbers by `mask` (qv::formatFloat;
/// plain shortest form without one), dates "yyyy-MM-dd" (or the date mask,
/// Delphi letters: "yyyy-mm-dd hh:nn"), empty for null.
QString reportValueText(const QVariant &value, const QString &mask);

} // namespace qv
