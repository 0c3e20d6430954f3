#pragma once
// Text files read a line at a time with a bound on a line's length, so a
// file of any size, or one endless line, costs no more memory than one
// line of that bound.
#include <QByteArray>

class QIODevice;

namespace qv {

/// Reads the lines of an open device front to back. A line is what stands
/// before a '\n' (a '\r' before it is dropped too); the text after the last
/// '\n' is a last line when it is not empty. No more than `maxBytes` + 2
/// bytes are held at any time.
class LineReader {
public:
    enum Result {
        Line,    ///< `line` holds the next line, without its end
        End,     ///< no line left
        TooLong, ///< the next line is longer than `maxBytes` (`line` is left empty)
        Failed,  ///< the device could not be read
    };
    LineReader(QIODevice *device, qsizetype maxBytes) : m_device(device), m_maxBytes(maxBytes) {}
    Result next(QByteArray *line);
    /// The number of the line `next` gave last (from 1), or of the line it refused.
    int lineNumber() const { return m_number; }

private:
    QIODevice *m_device;
    qsizetype m_maxBytes;
    int m_number = 0;
    QByteArray m_buffer; ///< what readLine reads into, kept from line to line
};

} // namespace qv
