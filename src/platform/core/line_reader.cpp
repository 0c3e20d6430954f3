#include "platform/core/line_reader.h"

#include <algorithm>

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
    // read into one buffer of the reader's: a line costs its own length
    // only, not the bound's
    if (m_buffer.size() != m_maxBytes + 3)
        m_buffer.resize(m_maxBytes + 3);
    const qint64 got = m_device->readLine(m_buffer.data(), m_buffer.size());
    if (got <= 0 && !m_device->atEnd())
        return Failed;
    QByteArray read(m_buffer.constData(), qsizetype(std::max<qint64>(got, 0)));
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
