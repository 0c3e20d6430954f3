#include "documents/doc_lines_run.h"

#include <utility>

namespace qv::docs {

void LinesRun::begin(qv::Dataset *lines)
{
    m_before = {};
    m_lines = lines;
    if (lines)
        m_before = lines->snapshot();
}

void LinesRun::end(bool kept)
{
    const qv::Dataset::Snapshot before = std::exchange(m_before, {});
    qv::Dataset *lines = std::exchange(m_lines, nullptr);
    if (kept || !before.isValid() || !lines)
        return;
    try {
        lines->restore(before);
    } catch (const std::exception &) {
        // the lines dataset reports its own state on its next use
    }
}

} // namespace qv::docs
