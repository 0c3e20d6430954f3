#pragma once
// The declared report windows: every subsystem's table of declarations in
// one list, each bound to its menu action. A report is a declaration alone:
// its window is the frame (ReportWindow) made from it, one instance per
// report, announcing the class the declaration names ("Tsp_cgjhmx_frm").
//
// The list is read by the menu, the every-report test, the benchmark and
// the template generator (tools/report_templates), so a report declared in
// a table is opened, tested, measured and given its print template without
// a line elsewhere.
#include "reports/report_window.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

namespace qv::reports {

/// Every declared report, subsystem by subsystem, in menu order.
QList<ReportDecl> declaredReports();
/// The declaration named `name` ("sp_cgjhmx_frm"); null when none is.
const ReportDecl *findReport(const QString &name);
/// Binds every declared report's menu action to its window (again: replaces
/// the bindings).
void registerReports();
/// The open window of report `name`, or null.
ReportWindow *openReport(const QString &name);

/// What a report built after another changes of it: its names, the values of
/// its fixed condition, column titles by field, query box captions by box
/// name (a value list's refusal follows its caption: caption + "不规范!"), its
/// discount setting. Empty members change nothing.
struct ReportChanges {
    QString name, caption, action, helpFolder, node;
    QVariantList fixedValues;
    QMap<QString, QString> titles;
    QMap<QString, QString> captions;
    QString discountSetting;
};
/// `base` with `changes` applied (its query dialog named after the new name).
ReportDecl changedReport(ReportDecl base, const ReportChanges &changes);

} // namespace qv::reports
