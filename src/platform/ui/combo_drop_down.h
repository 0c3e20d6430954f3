#pragma once
// Drop-downs that open as the operator types: the whole list drops down with
// the item that begins with the typed text as the current one, and the typing
// stays in the box; Enter or a click takes the item.
class QComboBox;

namespace qv {

/// Makes the editable `box` drop its list down on typing, `rows` items high
/// (the list's height when opened by its button as well).
void dropDownOnTyping(QComboBox *box, int rows);

} // namespace qv
