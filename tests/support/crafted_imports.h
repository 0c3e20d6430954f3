#pragma once
// The crafted workbooks offered to an import through its own window: what it
// says of each, the work and memory each takes, what it leaves unchanged.
#include "platform/ui/message_recorder.h"
#include "support/crafted_workbooks.h"
#include "support/peak_memory.h"

#include <ctime>
#include <functional>

namespace qvtest {

/// Offers every crafted workbook to an import and checks what it says of each:
/// `import(path)` runs the import (its messages going to `rec`) and returns
/// the sheet rows it walked, `unchanged()` checks that what the import writes
/// to is as it was. Rows without a value are stepped over, and each answer
/// comes within seconds of work (not minutes) and a bounded peak.
inline void expectCraftedImportsAnswer(const QString &path, qv::MessageRecorder &rec,
                                       const std::function<int(const QString &)> &import,
                                       const std::function<void()> &unchanged)
{
    const auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    for (const CraftedWorkbook &c : craftedWorkbooks()) {
        SCOPED_TRACE(c.name);
        c.write(path);
        rec.clear();
        PeakMemory peak;
        ASSERT_TRUE(peak.reset());
        const double start = threadMs();
        const int walked = import(path);
        const double ms = threadMs() - start;
        EXPECT_LE(walked, 1) << "rows without a value are stepped over";
        if (c.error.isEmpty()) {
            EXPECT_EQ(rec.texts(), c.imported.isEmpty() ? QStringList() : QStringList{c.imported});
        } else if (rec.messages.size() != 1) { // the reader's message through the error display
            ADD_FAILURE() << "shown: " << rec.texts().join(" | ").toStdString();
        } else {
            EXPECT_EQ(rec.messages.first().kind, qv::Message::Error);
            EXPECT_TRUE(rec.last().endsWith(QLatin1Char('\n') + c.error)) << rec.last().toStdString();
        }
        EXPECT_LT(peak.growthMb(), peakBoundMb(c.peakMb));
        EXPECT_LT(ms, workBoundMs(30000)) << "the window answers within seconds, not after minutes";
        unchanged();
        QFile::remove(path);
    }
}

} // namespace qvtest
