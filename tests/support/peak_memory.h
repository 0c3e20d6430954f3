#pragma once
// The process's peak resident memory, for the tests that bound what an input
// may make the program hold: the kernel's high-water mark (VmHWM) is reset to
// what is resident now (clear_refs 5), and read again after the work. Memory
// the allocator keeps from earlier work is handed back to the system first:
// otherwise work reusing it raises no mark, and the same test measures less
// after other tests than alone.
#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace qvtest {

/// A line "Name:   1234 kB" of /proc/self/status, in KiB; -1 when missing.
inline qint64 procStatusKb(const QByteArray &name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class PeakMemory {
public:
    /// Resets the peak to the memory resident now; false when the kernel did not.
    bool reset()
    {
        releaseFreeMemory();
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        if (!f.open(QIODevice::WriteOnly) || f.write("5") != 1)
            return false;
        f.close();
        m_baseKb = procStatusKb("VmRSS");
        // Nothing ran between: the mark is what is resident (pages may come
        // and go in the moment between the two reads).
        return m_baseKb > 0 && procStatusKb("VmHWM") <= m_baseKb + 4096;
    }
    /// How far the peak rose above the memory resident at the reset, in MiB.
    double growthMb() const { return double(procStatusKb("VmHWM") - m_baseKb) / 1024; }

    /// Hands what the allocator holds free back to the system.
    static void releaseFreeMemory();

private:
    qint64 m_baseKb = 0;
};

/// Whether the address sanitizer is built in: its shadow and the freed
/// blocks it holds back add to what the program keeps, and its checks slow
/// every memory access.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

#if defined(__SANITIZE_ADDRESS__)
#define QV_PEAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_PEAK_ASAN 1
#endif
#endif
#if defined(QV_PEAK_ASAN)
extern "C" void __sanitizer_purge_allocator(); // the sanitizer's runtime
#endif

inline void PeakMemory::releaseFreeMemory()
{
#if defined(QV_PEAK_ASAN)
    __sanitizer_purge_allocator(); // its quarantine of freed blocks too
#else
    malloc_trim(0);
#endif
}

/// The bound a test puts on that growth.
inline double peakBoundMb(double plain) { return kAddressSanitizer ? plain * 2 : plain; }

/// The bound a test puts on the processor time a piece of work takes.
inline double workBoundMs(double plain) { return kAddressSanitizer ? plain * 5 : plain; }

} // namespace qvtest
