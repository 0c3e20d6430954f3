/*
 * Parses an address, keeps it only as http or https with a host, and hands the desktop nothing
 * else.
 */
#include "platform/ui/web_address.h"

#include <QDesktopServices>

namespace qv {

QUrl webAddress(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

bool openWebAddress(const QString &address)
{
    const QUrl url = webAddress(address);
    // A refused address is empty here, so openUrl is not called.
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

} // namespace qv
