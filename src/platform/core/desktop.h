#pragma once
// How the program fits the desktop it runs on: Qt's own texts and the locale
// in Chinese, and the folder file dialogs start in.
#include <QString>

class QWidget;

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

/// The folder file dialogs (export, import, pictures) open in: the user's
/// home when it can be written, else the data folder; never the read-only
/// program folder or whatever folder the program was started from.
QString dialogDir();

/// Sizes a picker or browser window to the screen less 100 pixels each way
/// (at least `minWidth` × `minHeight`) and centres it.
void fitToScreen(QWidget *window, int minWidth = 400, int minHeight = 300);

} // namespace qv
