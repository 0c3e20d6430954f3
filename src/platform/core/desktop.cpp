/*
 * Puts Qt's own texts and the default locale into Chinese, and keeps the folder that file dialogs
 * start in. That folder is stored through Registry under a key built from the owner function's
 * answer. Reading and remembering both ask for the key afresh, so a change of operator takes
 * effect at the next call.
 */
#include "platform/core/desktop.h"

#include "platform/core/paths.h"
#include "platform/core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
    // Set only on success, so a failed load can be tried again and a successful one is not
    // repeated.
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
    // No owner function, or an empty answer from it, leads to the shared key lastDir_all.
    const QString owner = dialogDirOwner() ? dialogDirOwner()() : QString();
    return QStringLiteral("lastDir_") + (owner.isEmpty() ? QStringLiteral("all") : owner);
}

const QString kDialogGroup = QStringLiteral("fileDialogs");

} // namespace

QString dialogDir()
{
    const QFileInfo last(Registry(kDialogGroup).readString(dialogDirKey()));
    // The remembered folder may have gone since it was stored, so it must still exist to be used.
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
    // A folder is kept as it is, a file gives its parent: /a/b.txt stores /a.
    const QString dir = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
    if (QFileInfo(dir).isDir())
        Registry(kDialogGroup).writeString(dialogDirKey(), dir);
}

void setDialogDirOwner(std::function<QString()> owner) { dialogDirOwner() = std::move(owner); }

} // namespace qv
