#pragma once
// Where the time of a save, a step or the start-up goes: the benchmarks turn
// the clock on and read the time summed per phase ("save", "posting",
// "initdb" …). Off, a PhaseTimer costs one test of a flag. Phases nest within
// a thread: an inner phase's time is taken out of the phase around it, so a
// thread's phases add up to its whole. Any thread may time phases (the
// start-up's worker does); their sums meet in one table.
//
// With the logging rule "qv.phases.debug=true" (QT_LOGGING_RULES) the program
// turns the clock on and logs each phase as it ends, with its own time.
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMap>
#include <QMutex>
#include <QString>

#include <atomic>

namespace qv {

/// The category the phases are logged under.
inline const QLoggingCategory &phaseLog()
{
    static const QLoggingCategory category("qv.phases", QtWarningMsg);
    return category;
}

class PhaseClock {
public:
    static void setOn(bool on) { state().on.store(on, std::memory_order_relaxed); }
    static bool on() { return state().on.load(std::memory_order_relaxed); }
    /// The time summed per phase since the last take, in milliseconds; resets it.
    static QMap<QString, double> take()
    {
        State &s = state();
        QMutexLocker lock(&s.lock);
        QMap<QString, double> out;
        for (auto it = s.ns.cbegin(); it != s.ns.cend(); ++it)
            out[QString::fromLatin1(it.key())] += double(it.value()) / 1e6;
        s.ns.clear();
        return out;
    }

private:
    friend class PhaseTimer;
    struct State {
        std::atomic<bool> on{false};
        QMutex lock;
        QMap<const char *, qint64> ns;
    };
    static State &state()
    {
        static State s;
        return s;
    }
    static class PhaseTimer *&current()
    {
        thread_local class PhaseTimer *c = nullptr;
        return c;
    }
};

/// Adds the time of its scope, less its inner phases, to `phase` (a literal).
class PhaseTimer {
public:
    explicit PhaseTimer(const char *phase) : m_phase(phase)
    {
        if (!PhaseClock::on())
            return;
        m_outer = PhaseClock::current();
        PhaseClock::current() = this;
        m_timer.start();
    }
    ~PhaseTimer()
    {
        if (!m_timer.isValid())
            return;
        const qint64 all = m_timer.nsecsElapsed();
        PhaseClock::State &s = PhaseClock::state();
        {
            QMutexLocker lock(&s.lock);
            s.ns[m_phase] += all - m_inner;
        }
        if (m_outer)
            m_outer->m_inner += all;
        PhaseClock::current() = m_outer;
        qCDebug(phaseLog, "%s: %.1f ms", m_phase, double(all - m_inner) / 1e6);
    }
    PhaseTimer(const PhaseTimer &) = delete;
    PhaseTimer &operator=(const PhaseTimer &) = delete;

private:
    const char *m_phase;
    PhaseTimer *m_outer = nullptr;
    qint64 m_inner = 0;
    QElapsedTimer m_timer;
};

} // namespace qv
