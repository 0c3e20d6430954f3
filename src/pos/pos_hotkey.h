#pragma once
// The hot keys of the POS buttons and payment types. A key is stored as the
// decimal text of its code: the Windows virtual-key code of the key plus 8192
// for Shift, 16384 for Ctrl and 32768 for Alt (Ctrl+F1 = 16496). It is shown
// as the modifiers in the order Ctrl, Shift, Alt, each followed by "+", then
// the key's name ("F1", "Esc", "Page Up", "A" …).
#include <QKeyCombination>
#include <QString>

namespace qv::pos {

inline constexpr int kHotKeyShift = 8192;
inline constexpr int kHotKeyCtrl = 16384;
inline constexpr int kHotKeyAlt = 32768;

/// The stored code of a key combination; 0 for none or a key without a code.
int hotKeyCode(QKeyCombination key);
/// The key combination of a stored code; Qt::Key_unknown when it has none.
QKeyCombination hotKeyCombination(int code);
/// The shown text of a stored code ("Ctrl+Shift+A"); empty for 0 or an unknown key.
QString hotKeyText(int code);
/// The refusal of a key the sale keeps for itself (Esc or F12 without a
/// modifier); empty when the key may be stored.
QString hotKeyRefusal(int code);

} // namespace qv::pos
