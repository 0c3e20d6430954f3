/*
 * Installs translations, locale and the shared widget behaviour at construction, then wraps event
 * delivery so that an exception leaving an event handler is handed to the main window.
 */
#include "shell/application.h"

#include "platform/core/desktop.h"
#include "platform/ui/box_width.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/tool_button.h"
#include "platform/ui/window_placement.h"
#include "shell/sp_main.h"

#include <stdexcept>

namespace qv {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // standard buttons, file dialogs, context menus and calendars in Chinese
    loadChineseTranslations();
    useChineseLocale();
    useMessageBoxes();
    useWindowPlacement();
    useBoxWidths();
    useIconTheme();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (sp_main_frm)
            sp_main_frm->ApplicationEvents1Exception(e);
    } catch (...) {
        // Something thrown that is no std::exception carries no message, so a fixed one is passed
        // on.
        if (sp_main_frm)
            sp_main_frm->ApplicationEvents1Exception(std::runtime_error("unknown error"));
    }
    // After an exception the event counts as not handled.
    return false;
}

} // namespace qv
