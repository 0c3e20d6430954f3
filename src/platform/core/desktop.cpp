#include "platform/core/desktop.h"

#include "platform/core/paths.h"
#include "platform/core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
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

namespace {

std::function<QString()> &dialogDirOwner()
{
    static std::function<QString()> owner;
    return owner;
}

QString dialogDirKey()
{
    const QString owner = dialogDirOwner() ? dialogDirOwner()() : QString();
    return QStringLiteral("lastDir_") + (owner.isEmpty() ? QStringLiteral("all") : owner);
}

const QString kDialogGroup = QStringLiteral("fileDialogs");

} // namespace

QString dialogDir()
{
    const QFileInfo last(Registry(kDialogGroup).readString(dialogDirKey()));
    if (!last.filePath().isEmpty() && last.isDir())
        return last.absoluteFilePath();
    const QFileInfo home(QDir::homePath());
    if (home.isDir() && home.isWritable())
        return home.absoluteFilePath();
    return dataDir();
}

void rememberDialogDir(const QString &chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    const QFileInfo file(chosenFile);
    const QString dir = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
    if (QFileInfo(dir).isDir())
        Registry(kDialogGroup).writeString(dialogDirKey(), dir);
}

void setDialogDirOwner(std::function<QString()> owner) { dialogDirOwner() = std::move(owner); }

void setPaneWidths(QSplitter *splitter, const QList<int> &widths)
{
    QList<int> sizes;
    for (int i = 0; i < splitter->count(); ++i) {
        const int width = i < widths.size() ? widths[i] : 0;
        QWidget *pane = splitter->widget(i);
        pane->setMinimumWidth(0);
        pane->setMaximumWidth(QWIDGETSIZE_MAX);
        splitter->setStretchFactor(i, width > 0 ? 0 : 1);
        splitter->setCollapsible(i, false);
        sizes << qMax(1, width);
    }
    splitter->setSizes(sizes);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    window->move(frame.topLeft());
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
