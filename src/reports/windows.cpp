// The reports folder's hooks into the shell: every declared report window
// with its menu action.
#include "reports/report_registry.h"

void qv_register_reports_windows() { qv::reports::registerReports(); }
