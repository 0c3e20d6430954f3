#pragma once
#include <QByteArray>
#include <QString>

namespace qv {

/// GBK ("ANSI code page 936") bytes from text; unmappable characters become '?'.
QByteArray toGbk(const QString &text);
/// Text from GBK bytes; invalid sequences become '?'.
QString fromGbk(const QByteArray &bytes);

} // namespace qv
