#pragma once
// Where the time of a save or a step goes: the benchmarks turn the clock on
// and read the time summed per phase ("save", "posting", "refresh" …). Off,
// a PhaseTimer costs one test of a flag. Phases nest: an inner phase's time
// is taken out of the phase around it, so the phases add up to the whole.
// One thread (the interface's) times its phases.
#include <QElapsedTimer>
#include <QMap>
#include <QString>

namespace qv {

class PhaseClock {
public:
    static void setOn(bool on) { state().on = on; }
    static bool on() { return state().on; }
    /// The time summed per phase since the last take, in milliseconds; resets it.
    static QMap<QString, double> take()
    {
        QMap<QString, double> out;
        for (auto it = state().ns.cbegin(); it != state().ns.cend(); ++it)
            out[QString::fromLatin1(it.key())] += double(it.value()) / 1e6;
        state().ns.clear();
        return out;
    }

private:
    friend class PhaseTimer;
    struct State {
        bool on = false;
        QMap<const char *, qint64> ns;
        class PhaseTimer *current = nullptr;
    };
    static State &state()
    {
        static State s;
        return s;
    }
};

/// Adds the time of its scope, less its inner phases, to `phase` (a literal).
class PhaseTimer {
public:
    explicit PhaseTimer(const char *phase) : m_phase(phase)
    {
        if (!PhaseClock::on())
            return;
        m_outer = PhaseClock::state().current;
        PhaseClock::state().current = this;
        m_timer.start();
    }
    ~PhaseTimer()
    {
        if (!m_timer.isValid())
            return;
        const qint64 all = m_timer.nsecsElapsed();
        PhaseClock::State &s = PhaseClock::state();
        s.ns[m_phase] += all - m_inner;
        if (m_outer)
            m_outer->m_inner += all;
        s.current = m_outer;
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
