#include "platform/ui/combo_drop_down.h"

#include <QComboBox>
#include <QCompleter>

namespace qv {

void dropDownOnTyping(QComboBox *box, int rows)
{
    box->setMaxVisibleItems(rows);
    // an editable combo box completes through its own completer over its
    // items; shown unfiltered, it is the list itself, opened by the typing
    QCompleter *completer = box->completer();
    if (!completer)
        return;
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setMaxVisibleItems(rows);
}

} // namespace qv
