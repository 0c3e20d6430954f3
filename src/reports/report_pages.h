#pragma once
// A report window of several pages: each page a declared report (its own tool
// bar, grid, trees, goods view, query dialog, report and layout keys) on a
// tab of PageControl1. Every page is made with the window; a page runs its
// first statement when its tab is first shown (the current tab when the
// window is shown), and switching back to it runs nothing. A first statement
// that fails is not caught by the window: the error display tells its own
// text, the page stays empty and the window open, and the next showing of the
// tab tries again. 退出 or Esc on any page, or a page that fails as it is
// made, closes the window.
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

    /// The page of report `name`.
    ReportWindow *page(const QString &name) const;
    /// Shows the tab of report `name` (its first rows read when they were
    /// not yet) and answers its page.
    ReportWindow *showPage(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    /// Reads the first rows of the page of tab `index` unless they were read.
    void TabSheetShow(int index);

    QList<ReportDecl> m_pages;
    QList<QPointer<ReportWindow>> m_windows;
    QList<bool> m_read; ///< per tab: its first rows were read
};

} // namespace qv::reports
