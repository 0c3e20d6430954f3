#include "platform/core/line_reader.h"

#include <QIODevice>

namespace qv {

LineReader::Result LineReader::next(QByteArray *line)
{
    line->clear();
    if (m_device->atEnd())
        return End;
    // room for the longest line allowed and its "\r\n" (readLine keeps one
    // byte of the size it is given for a terminator); a line still going on
    // past that is refused without reading it further
    QByteArray read = m_device->readLine(m_maxBytes + 3);
    if (read.isEmpty() && !m_device->atEnd())
        return Failed;
    ++m_number;
    const bool ended = read.endsWith('\n');
    if (!ended && !m_device->atEnd())
        return TooLong;
    if (ended)
        read.chop(1);
    if (read.endsWith('\r'))
        read.chop(1);
    if (read.size() > m_maxBytes)
        return TooLong;
    *line = std::move(read);
    return Line;
}

} // namespace qv
