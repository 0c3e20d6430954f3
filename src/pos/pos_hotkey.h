#pragma once
// The hot keys of the POS buttons and payment types. A key is stored as the
// decimal text of its code: the Windows virtual-key code of the key plus 8192
// for Shift, 16384 for Ctrl and 32768 for Alt (Ctrl+F1 = 16496). It is shown
// as the modifiers in the order Ctrl, Shift, Alt, each followed by "+", then
// the key's name ("F1", "Esc", "Page Up", "A" …). The keypad's digits and
// * + - . / have codes of their own (96 … 111, "Num 0", "Num +" …); its
// other keys share those of the main keys.
#include <QKeyCombination>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QKeySequenceEdit;
class QShortcut;
class QWidget;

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

/// Registers the stored code `kjj` (decimal text) as a shortcut of `window`,
/// acting while that window is the active window, and adds it to `keys`. It
/// acts whatever widget of the window has the focus (a box, a button, a grid
/// or its editor): a plain key (a letter, Space, Delete, an arrow, the
/// keypad's * and +, as X brings them too) set up as a hot key runs its
/// function instead of typing into the box;
/// `pressed` gets the code. A text that is no code, 0, a code without a key
/// and a key that `keys` holds already (one key set up twice) are skipped:
/// false. Two shortcuts of one key in one window would both stay silent, so
/// the first one registered keeps the key.
bool addHotKey(QWidget *window, const QString &kjj, QList<QShortcut *> &keys, const std::function<void(int)> &pressed);

/// Makes a hot-key box take a keypad key as the keypad's own (Num +, Num 1 …)
/// rather than as the main key or none, and show its key as the lists show
/// it (hotKeyText: "Num *", "Delete", "Space"), while the key is captured and
/// when the box is set.
void takeKeypadKeys(QKeySequenceEdit *edit);

/// A window whose hot keys are its own shortcuts: all_kjj registers them,
/// clearHotKeys drops them.
class HotKeyOwner {
public:
    virtual ~HotKeyOwner() = default;
    virtual void all_kjj() = 0;
    virtual void clearHotKeys() = 0;
};

/// While alive the hot keys of `window` (a HotKeyOwner) are off; they come
/// back when it ends, also by an exception, unless the window is gone. Open
/// every dialog of a window with hot keys under one.
class HotKeyPause {
public:
    explicit HotKeyPause(QObject *window);
    ~HotKeyPause();
    HotKeyPause(const HotKeyPause &) = delete;
    HotKeyPause &operator=(const HotKeyPause &) = delete;

private:
    QPointer<QObject> m_window;
};

} // namespace qv::pos
