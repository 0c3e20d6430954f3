#include "shell/sp_jdt.h"
#include "platform/ui/bare_dialog.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/window_placement.h"
#include "shell/main_window_host.h"
#include "platform/dataset/dataset.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <exception>
#include <memory>
#include <mutex>

Tsp_jdt_frm *sp_jdt_frm = nullptr;

Tsp_jdt_frm::Tsp_jdt_frm(QWidget *parent)
    : QDialog(parent), Label1(new QLabel(this)),
      Animate1(new QProgressBar(this)), ProgressBar1(new QProgressBar(this)), SpeedButton2(new QToolButton(this))
{
    setObjectName(QStringLiteral("sp_jdt_frm"));
    setWindowTitle(QStringLiteral("进度"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("进度"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setRange(0, 0); // a busy indicator keeps moving while rows are written
    Animate1->setTextVisible(false);
    Animate1->setMaximumHeight(8);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("中断&Q"));
    SpeedButton2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_jdt_frm::SpeedButton2Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Animate1);
    layout->addWidget(ProgressBar1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton2);
    buttons->addStretch();
    layout->addLayout(buttons);
    qv::withoutTitleButtons(this); // no close button, under any window manager
    setFixedSize(360, sizeHint().height());
    // opens in the middle of the main window, not of the screen
    if (qv::MainWindowHost *host = qv::mainWindowHost())
        qv::centreOnOwner(this, host->hostWidget());
    // made without a parent (the run disables the other windows, a child
    // too), it still belongs to the window it was opened from: above it, the
    // counter's full-screen sale window included, and never left minimised
    qv::belongToWindowInFront(this);
    qv::keepFromMinimised(this);
}

void Tsp_jdt_frm::SpeedButton2Click() { temp_stop = QStringLiteral("Y"); }

void Tsp_jdt_frm::closeEvent(QCloseEvent *event)
{
    // no close button: the loop owns the dialog's life
    event->ignore();
}

void Tsp_jdt_frm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // Esc would reject the dialog under the running loop
    QDialog::keyPressEvent(event);
}

namespace qv {

ProgressRun::ProgressRun(int maximum, const QString &label) { open(qMax(1, maximum), label); }

ProgressRun::ProgressRun(Unmeasured, const QString &label) { open(0, label); }

void ProgressRun::open(int barMaximum, const QString &label)
{
    delete sp_jdt_frm;
    // a window of its own: its owner is disabled below, which would disable a child
    sp_jdt_frm = new Tsp_jdt_frm(nullptr);
    if (!label.isEmpty())
        sp_jdt_frm->Label1->setText(label);
    // the dialog is whole before it shows: its first showing turns the event
    // loop, where the operator may already press 中断
    sp_jdt_frm->ProgressBar1->setRange(0, barMaximum);
    sp_jdt_frm->ProgressBar1->setValue(0);
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    // disabling takes the focus out of a window, and out of the windows it
    // holds (the sale window on the main window): it goes back after
    for (QWidget *w : tops)
        if (w != sp_jdt_frm && w->focusWidget())
            m_focus.append(w->focusWidget());
    for (QWidget *w : tops) {
        if (w == sp_jdt_frm || !w->isEnabled() || w->isAncestorOf(sp_jdt_frm))
            continue;
        w->setEnabled(false);
        m_disabled.append(w);
    }
    // Run from a modal window (a sending window), a window without modality
    // would be blocked by it, 中断 with it: the dialog is then modal itself.
    sp_jdt_frm->setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
    sp_jdt_frm->show();
    QCoreApplication::processEvents();
}

ProgressRun::~ProgressRun()
{
    for (const QPointer<QWidget> &w : std::as_const(m_disabled))
        if (w)
            w->setEnabled(true);
    // the cursor where it stood (the counter's entry box, for the next scan)
    for (const QPointer<QWidget> &f : std::as_const(m_focus))
        if (f && f->isEnabled())
            f->setFocus(Qt::OtherFocusReason);
    if (sp_jdt_frm) {
        sp_jdt_frm->hide();
        delete sp_jdt_frm;
        sp_jdt_frm = nullptr;
    }
}

bool ProgressRun::step()
{
    ++m_done;
    if (sp_jdt_frm)
        sp_jdt_frm->stepsDone = m_done;
    if (!m_shown.isValid() || m_shown.elapsed() >= kRefreshMs) {
        if (sp_jdt_frm)
            sp_jdt_frm->ProgressBar1->setValue(m_done);
        if (m_refresh)
            m_refresh();
        QCoreApplication::processEvents();
        m_shown.start();
    }
    return !stopped();
}

ShownRows::ShownRows(Dataset *rows) : m_rows(rows), m_held(rows != nullptr)
{
    if (m_rows)
        m_rows->disableControls();
}

void ShownRows::follow(ProgressRun &run) const
{
    if (!m_held)
        return;
    run.setRefresh([rows = m_rows] {
        if (rows) {
            rows->enableControls();
            rows->disableControls();
        }
    });
}

void ShownRows::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_rows)
        m_rows->enableControls();
}

bool ProgressRun::stopped() const { return !sp_jdt_frm || sp_jdt_frm->temp_stop == QLatin1String("Y"); }

namespace {

/// One stoppable piece of work: the worker's outcome, read by the waiting
/// interface thread unless that has given up on it.
struct StoppableWork {
    std::mutex mutex;
    bool done = false;
    std::exception_ptr failure;
    QEventLoop *waiting = nullptr; ///< cleared under the mutex before the loop ends
    std::atomic_bool stopAsked = false; ///< set once the run gave up on the work
};

/// The workers of stoppable work. Work given up on runs on until it next
/// asks its stop (or to its end, when it never asks); the pool's
/// destruction at exit waits for it.
QThreadPool &stoppablePool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace

bool runStoppable(const QString &label, std::function<void()> work)
{
    return runStoppable(label, [work = std::move(work)](const StopAsked &) { work(); });
}

bool runStoppable(const QString &label, std::function<void(const StopAsked &stopped)> work)
{
    ProgressRun progress(ProgressRun::Unmeasured{}, label); // no measure of the work: the bar runs too
    if (progress.stopped())
        return false; // 中断 while the dialog opened: nothing started
    auto state = std::make_shared<StoppableWork>();
    QEventLoop loop;
    state->waiting = &loop;
    QObject::connect(sp_jdt_frm->SpeedButton2, &QToolButton::clicked, &loop, &QEventLoop::quit);
    stoppablePool().start([state, work = std::move(work)] {
        std::exception_ptr failure;
        try {
            work([state] { return state->stopAsked.load(std::memory_order_relaxed); });
        } catch (...) {
            failure = std::current_exception();
        }
#if defined(__GLIBC__)
        // work given up on let go of what it held on this worker: the
        // allocator hands it back to the system now, not at some later work
        if (state->stopAsked)
            malloc_trim(0);
#endif
        const std::lock_guard lock(state->mutex);
        state->done = true;
        state->failure = failure;
        if (state->waiting)
            QMetaObject::invokeMethod(state->waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    auto finished = [&state] {
        const std::lock_guard lock(state->mutex);
        return state->done;
    };
    // a pool thread may be done before the loop runs: the queued quit then ends it at once
    if (!finished() && !progress.stopped())
        loop.exec();
    {
        const std::lock_guard lock(state->mutex);
        state->waiting = nullptr;
        if (!state->done || progress.stopped()) {
            state->stopAsked = true; // the work, asking, ends at its next question
            return false;
        }
    }
    if (state->failure)
        std::rethrow_exception(state->failure);
    return true;
}

void runOnInterfaceThread(const std::function<void()> &fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, [&fn] { fn(); }, Qt::BlockingQueuedConnection);
}

void runWithProgress(const QString &caption, const QString &firstStep, const std::function<void(const ProgressStep &)> &work,
                     int showAfterMs)
{
    // the dialog of a run stays its own: a loop's dialog (sp_jdt_frm) may be open under it
    QPointer<Tsp_jdt_frm> dialog = new Tsp_jdt_frm(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(caption);
    dialog->Label1->setText(firstStep);
    dialog->ProgressBar1->hide();
    dialog->SpeedButton2->hide();
    dialog->setFixedSize(360, dialog->sizeHint().height());
    dialog->setWindowModality(Qt::ApplicationModal);
    bool shown = false;
    const auto showNow = [dialog, &shown] {
        if (!dialog || shown)
            return;
        shown = true;
        dialog->show();
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    };
    if (showAfterMs <= 0)
        showNow();
    else
        QTimer::singleShot(showAfterMs, dialog.data(), showNow);

    const ProgressStep step = [dialog](const QString &text) {
        if (dialog)
            QMetaObject::invokeMethod(
                dialog.data(), [dialog, text] {
                    if (dialog)
                        dialog->Label1->setText(text);
                },
                Qt::QueuedConnection);
    };
    std::exception_ptr failure;
    QThread *worker = QThread::create([&] {
        try {
            work(step);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // the worker may already be done before the loop runs: finished() is queued here, not lost
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    if (shown)
        QGuiApplication::restoreOverrideCursor();
    delete dialog.data();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace qv
