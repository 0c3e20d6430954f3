#pragma once
// How the program fits the desktop it runs on: Qt's own texts and the locale
// in Chinese, the folder file dialogs start in. How windows take the screen:
// platform/ui/window_placement.h.
#include <QList>
#include <QString>

#include <functional>

namespace qv {

/// Loads Qt's own Chinese translations (qtbase_zh_CN from Qt's translations
/// folder) into the application, so standard buttons, file dialogs and the
/// text boxes' context menus speak Chinese. Once per application; true when
/// they are installed.
bool loadChineseTranslations();

/// Makes Chinese (China) the program's locale whatever the system's, before
/// any widget exists: calendars name months and weekdays in Chinese. Typed
/// numbers do not depend on it: they are read by the program's own rules
/// (qv::parseTypedNumber).
void useChineseLocale();

/// The folder file dialogs (export, import, pictures) open in: the folder
/// the operator last chose a file in on this workstation (see
/// rememberDialogDir), else the user's home when it can be written, else the
/// data folder; never the read-only program folder or whatever folder the
/// program was started from.
QString dialogDir();
/// Remembers the folder of `chosenFile`, a file the operator chose in a file
/// dialog, as the operator's folder for the next one (in the workstation's
/// registry file, keyed by the operator).
void rememberDialogDir(const QString &chosenFile);
/// Who the remembered folder belongs to: a function giving the operator's
/// number, installed by the shell. Without one every operator shares one.
void setDialogDirOwner(std::function<QString()> owner);

} // namespace qv
