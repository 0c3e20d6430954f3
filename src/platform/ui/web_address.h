#pragma once
// What the program hands to the desktop. An address the database holds (a
// goods picture's address, say) is data anyone with the shared login may
// have written: the desktop opens it only as a web page, never as a file or
// through another scheme's handler, which would run whatever it names.
#include <QString>
#include <QUrl>

namespace qv {

/// `address` as a web page's address, read as an operator types one
/// ("www.example.com/a.jpg" is http, as the picture download reads it): http
/// or https with a host. An empty QUrl for anything else (a file path,
/// file:, smb:, a desktop file, another program's scheme, no host).
QUrl webAddress(const QString &address);

/// Opens `address` in the desktop's browser when webAddress takes it; does
/// nothing otherwise. True when the desktop took the address.
bool openWebAddress(const QString &address);

} // namespace qv
