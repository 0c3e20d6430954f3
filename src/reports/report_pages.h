#pragma once
// A report window of several pages: each page a declared report (its own tool
// bar, grid, trees, goods view, query dialog, report and layout keys) on a
// tab of PageControl1. A page is made, and runs its first statement, when its
// tab is first shown; switching back to it runs nothing. 退出 or Esc on any
// page closes the window.
#include "reports/report_window.h"

#include <QList>
#include <QPointer>

class QTabWidget;

namespace qv::reports {

class ReportPagesWindow : public MdiChild {
    Q_OBJECT
public:
    /// `pages` in tab order; the window takes the first page's name, caption
    /// and class ("Tsp_kcbj_frm").
    explicit ReportPagesWindow(const QList<ReportDecl> &pages);

    QTabWidget *PageControl1 = nullptr;

    /// The page of report `name` (null while its tab was never shown).
    ReportWindow *page(const QString &name) const;
    /// Shows the tab of report `name` and answers its page.
    ReportWindow *showPage(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Makes the page of tab `index` when it has none.
    void TabSheetShow(int index);

    QList<ReportDecl> m_pages;
    QList<QPointer<ReportWindow>> m_windows;
};

} // namespace qv::reports
