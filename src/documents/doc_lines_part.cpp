#include "documents/doc_lines_part.h"

#include "platform/dataset/dataset.h"

namespace qv::docs {

void DocLinesPart::tellLineCount(const qv::Dataset &lines, bool always)
{
    // the rows loaded are the lines: a document's lines are read whole
    const int count = lines.isOpen() ? lines.loadedCount() : 0;
    if (!always && count == m_toldCount)
        return;
    m_toldCount = count;
    emit lineCountChanged(lines.isOpen() && !lines.isEmpty());
}

} // namespace qv::docs
