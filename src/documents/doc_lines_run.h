#pragma once
// LinesRun — one run that changes a document's lines as a whole: an Excel
// import, a scanner file, and with it the clearing the operator asked for
// before reading. Begun before the first change, it puts the lines back
// exactly as they were (the rows, their change states, the current line)
// unless the run ends kept: a refused, failed or stopped run changes
// nothing, and a save after it writes what it would have written before the
// run. Runs nest: an inner run that fails goes back to where it began, the
// outer one to where it began.
//
//   LinesRun run(lines);             // before the clearing
//   if (clear) lines->removeAll();
//   run.end(readAll(lines));         // false puts the removed rows back too
#include "platform/dataset/dataset.h"

#include <QPointer>

namespace qv::docs {

class LinesRun {
public:
    LinesRun() = default;
    /// Begins at once (begin()).
    explicit LinesRun(qv::Dataset *lines) { begin(lines); }
    /// A run neither kept nor ended puts the lines back.
    ~LinesRun() { end(false); }
    LinesRun(const LinesRun &) = delete;
    LinesRun &operator=(const LinesRun &) = delete;

    /// Remembers the lines as they are now; an edit in progress is posted
    /// first (a refused post throws and nothing begins). A run begun before
    /// is dropped as it stands. A null dataset begins nothing.
    void begin(qv::Dataset *lines);
    /// Ends the run: `kept` leaves the lines as the run made them, otherwise
    /// they are put back. Nothing happens without a run, or when the lines
    /// were destroyed meanwhile.
    void end(bool kept);
    bool isRunning() const { return m_before.isValid(); }

private:
    QPointer<qv::Dataset> m_lines;
    qv::Dataset::Snapshot m_before;
};

} // namespace qv::docs
