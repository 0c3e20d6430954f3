#pragma once
// Tsp_jdt_frm — the progress dialog ("进度") of long exports and imports: a
// bar and the stop button "中断&Q". The running loop polls temp_stop. Loops
// use it through qv::ProgressRun, which also keeps the rest of the program
// disabled while the loop keeps the event loop turning.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>

class QLabel;
class QProgressBar;
class QToolButton;

namespace qv {
class Dataset;
}

class Tsp_jdt_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tsp_jdt_frm(QWidget *parent = nullptr);

    /// "N" when created; "Y" after the stop button was pressed.
    QString temp_stop = QStringLiteral("N");
    /// The items a run has stepped so far; the bar shows this count at the
    /// run's next showing (ProgressRun::kRefreshMs).
    int stepsDone = 0;

    QLabel *Label1;
    QProgressBar *Animate1; ///< the running animation
    QProgressBar *ProgressBar1;
    QToolButton *SpeedButton2;

    void SpeedButton2Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

/// The dialog while a loop runs (nullptr otherwise).
extern Tsp_jdt_frm *sp_jdt_frm;

namespace qv {

/// One run of the progress protocol: creates the global dialog with the
/// bar's maximum, disables every other window, shows it without modality;
/// step() after each item counts it and answers false once the operator
/// pressed "中断&Q"; the destructor re-enables the windows, puts their focus
/// back where it was and frees the dialog.
///
/// The program is shown at a rate the eye follows, not at every item: the
/// first step, and then a step once kRefreshMs passed since the last showing,
/// moves the bar to the count, runs the refresh (a window tells its grid of
/// the rows added meanwhile) and processes pending events (paints, the stop
/// button). A run of thousands of items costs a few dozen repaints.
class ProgressRun {
public:
    static constexpr int kRefreshMs = 100;
    /// Work without a measure: the bar runs from the moment the dialog shows.
    struct Unmeasured {};

    /// `label`: the dialog's text over its bar (default "进度"), shown from the start.
    explicit ProgressRun(int maximum, const QString &label = QString());
    ProgressRun(Unmeasured, const QString &label);
    ~ProgressRun();
    ProgressRun(const ProgressRun &) = delete;
    ProgressRun &operator=(const ProgressRun &) = delete;

    bool step();
    bool stopped() const;
    /// Runs `refresh` at each showing, before the events are processed.
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

private:
    /// Shows the dialog with its bar over 0..`barMaximum` (0: running).
    void open(int barMaximum, const QString &label);

    QList<QPointer<QWidget>> m_disabled;
    QList<QPointer<QWidget>> m_focus; ///< the focus of each window as the run began
    std::function<void()> m_refresh;
    QElapsedTimer m_shown; ///< since the last showing; invalid before the first step
    int m_done = 0;
};

/// The rows a run adds to as a window's grid shows them (a document's
/// lines): from construction their views are not told of each row; a
/// ProgressRun that follows them tells them of the rows added meanwhile at
/// each showing, and they are told once more when the ShownRows ends
/// (release() or the destructor). A grid told of every row would repaint
/// and lay out thousands of times. Rows destroyed meanwhile are let be.
class ShownRows {
public:
    explicit ShownRows(Dataset *rows);
    ~ShownRows() { release(); }
    ShownRows(const ShownRows &) = delete;
    ShownRows &operator=(const ShownRows &) = delete;

    /// `run` tells the views at each of its showings.
    void follow(ProgressRun &run) const;
    /// Tells the views of the rows as they are now and lets them follow every change again.
    void release();

private:
    QPointer<Dataset> m_rows;
    bool m_held = false;
};

/// Runs `work` on a worker thread inside the progress dialog of a
/// ProgressRun: `label` over the busy indicator, the bar running from the
/// moment the dialog shows, 中断&Q working and the rest of the program
/// disabled while the event loop turns. 中断 pressed while the dialog opens
/// (its first showing turns the event loop) ends the call before the work
/// starts.
/// True once `work` has finished (an exception it threw is rethrown here);
/// false as soon as the operator pressed 中断: the call returns at once and
/// `work` runs on, on its own thread, what it makes unused: to its end, or
/// (the overload below) until it next asks its stop. `work` therefore owns
/// everything it touches (captured by value, results in a shared_ptr),
/// touches no widget and no connection of the interface thread.
bool runStoppable(const QString &label, std::function<void()> work);

/// The stop of a stoppable run, for its work to ask: true from the moment
/// runStoppable() gives up on the work (中断). Callable from any thread.
using StopAsked = std::function<bool()>;

/// As above, and `work` is handed the run's StopAsked: work that asks it as
/// it goes (the workbook reader between rows, qv::ReadStop) ends soon after
/// 中断, letting go what it holds, instead of running on to its end.
bool runStoppable(const QString &label, std::function<void(const StopAsked &stopped)> work);

/// Names the step a background run is on; callable from any thread.
using ProgressStep = std::function<void(const QString &step)>;

/// Runs `work` on a worker thread while the progress dialog (caption
/// `caption`, no stop button, no bar) shows the step `work` names in Label1
/// over its busy indicator. The dialog is application-modal and the event
/// loop keeps turning, so the program repaints and timers fire. Returns
/// when `work` has finished; an exception it threw is rethrown here.
/// `work` must not touch widgets or the interface thread's database
/// connections; it reaches the interface thread through runOnInterfaceThread.
/// With `showAfterMs` the dialog (and the busy cursor) shows only once the
/// work has run that long: work that is mostly done in a moment (a wait that
/// rarely waits) shows nothing then, while the program still paints.
void runWithProgress(const QString &caption, const QString &firstStep, const std::function<void(const ProgressStep &)> &work,
                     int showAfterMs = 0);

/// Runs `fn` on the interface thread and waits for it (at once when called there).
void runOnInterfaceThread(const std::function<void()> &fn);

} // namespace qv
