#include "platform/core/desktop.h"

#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

namespace qv {

bool loadChineseTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder) || !QCoreApplication::installTranslator(translator)) {
        qWarning("Qt's Chinese translations (qtbase_zh_CN.qm) not found in %s", qPrintable(folder));
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

void useChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
}

QString dialogDir()
{
    const QFileInfo home(QDir::homePath());
    if (home.isDir() && home.isWritable())
        return home.absoluteFilePath();
    return dataDir();
}

void fitToScreen(QWidget *window, int minWidth, int minHeight)
{
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        window->resize(qMax(minWidth, r.width() - 100), qMax(minHeight, r.height() - 100));
        window->move(r.center() - window->rect().center());
    }
}

} // namespace qv
