#pragma once
// The desktop as tests see it: what the program hands to QDesktopServices.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace qvtest {

/// While it lives, takes every address the program asks the desktop to open
/// with one of `schemes` (a browser, a file's handler, another program's):
/// the addresses are recorded and nothing is started.
class DesktopSink : public QObject {
    Q_OBJECT
public:
    explicit DesktopSink(QStringList schemes) : m_schemes(std::move(schemes))
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopSink() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    DesktopSink(const DesktopSink &) = delete;
    DesktopSink &operator=(const DesktopSink &) = delete;

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }

private:
    QStringList m_schemes;
};

} // namespace qvtest
