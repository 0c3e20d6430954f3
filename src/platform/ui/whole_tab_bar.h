#pragma once
// A tab strip that shows only whole tabs.
#include <QTabBar>

class QToolButton;

namespace qv {

/// A tab bar that scrolls by whole tabs: it shows the tabs from its first
/// shown one on as far as they fit whole, and hides the others (QTabBar's own
/// scrolling stops at any pixel, so the tab at its left edge stood cut, as if
/// behind whatever stands left of the bar). While not every tab fits, two
/// arrow buttons at its right end ("ScrollLeftButton", "ScrollRightButton")
/// shift the shown tabs by one. A tab made current, and the current tab
/// when the bar is resized or a tab comes or goes, is shown whole.
/// The bar asks for no more width than one tab and its arrows, so a long
/// row of tabs never widens its window.
class WholeTabBar : public QTabBar {
public:
    explicit WholeTabBar(QWidget *parent = nullptr);

    /// Makes tab `index` current, shown whole (use it for setCurrentIndex,
    /// which leaves a hidden tab as it was).
    void choose(int index);
    /// The first tab shown.
    int firstShown() const { return m_first; }
    /// Shows the tabs from `index` on (as far as the current tab allows).
    void setFirstShown(int index);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    /// Chooses the tabs shown for the width the bar has, from the first
    /// shown on; with `followCurrent` the current tab among them.
    void arrange(bool followCurrent = true);
    /// Tabs from `first` on that fit whole in `room` pixels.
    int fitting(int first, int room) const;

    QToolButton *m_left;
    QToolButton *m_right;
    int m_first = 0;
    int m_chosen = -1;
    bool m_arranging = false;
};

} // namespace qv
