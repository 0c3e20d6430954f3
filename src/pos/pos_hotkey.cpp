#include "pos/pos_hotkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QObject>
#include <QShortcut>
#include <QWidget>

#include <array>

namespace qv::pos {

namespace {

struct KeyName {
    Qt::Key key;
    int vk;
    const char *name;
};

// Keys with a name of their own; letters, digits and F1..F24 are computed.
// clang-format off
constexpr std::array kNamedKeys{
    KeyName{Qt::Key_Backspace, 0x08, "Backspace"}, KeyName{Qt::Key_Tab, 0x09, "Tab"},
    KeyName{Qt::Key_Return, 0x0D, "Enter"},        KeyName{Qt::Key_Pause, 0x13, "Pause"},
    KeyName{Qt::Key_CapsLock, 0x14, "Caps Lock"},  KeyName{Qt::Key_Escape, 0x1B, "Esc"},
    KeyName{Qt::Key_Space, 0x20, "Space"},         KeyName{Qt::Key_PageUp, 0x21, "Page Up"},
    KeyName{Qt::Key_PageDown, 0x22, "Page Down"},  KeyName{Qt::Key_End, 0x23, "End"},
    KeyName{Qt::Key_Home, 0x24, "Home"},           KeyName{Qt::Key_Left, 0x25, "Left"},
    KeyName{Qt::Key_Up, 0x26, "Up"},               KeyName{Qt::Key_Right, 0x27, "Right"},
    KeyName{Qt::Key_Down, 0x28, "Down"},           KeyName{Qt::Key_Insert, 0x2D, "Insert"},
    KeyName{Qt::Key_Delete, 0x2E, "Delete"},       KeyName{Qt::Key_NumLock, 0x90, "Num Lock"},
    KeyName{Qt::Key_ScrollLock, 0x91, "Scroll Lock"}, KeyName{Qt::Key_Semicolon, 0xBA, ";"},
    KeyName{Qt::Key_Equal, 0xBB, "="},             KeyName{Qt::Key_Comma, 0xBC, ","},
    KeyName{Qt::Key_Minus, 0xBD, "-"},             KeyName{Qt::Key_Period, 0xBE, "."},
    KeyName{Qt::Key_Slash, 0xBF, "/"},             KeyName{Qt::Key_QuoteLeft, 0xC0, "`"},
    KeyName{Qt::Key_BracketLeft, 0xDB, "["},       KeyName{Qt::Key_Backslash, 0xDC, "\\"},
    KeyName{Qt::Key_BracketRight, 0xDD, "]"},      KeyName{Qt::Key_Apostrophe, 0xDE, "'"},
};
// clang-format on

// The keypad's own keys: digits VK_NUMPAD0..9, then * + - . / as Windows
// numbers them. Its other keys (Enter, and Home … Delete without Num Lock)
// share the codes of the main keys.
constexpr int kVkNumpad0 = 0x60;
constexpr std::array kKeypadKeys{
    KeyName{Qt::Key_Asterisk, 0x6A, "Num *"}, KeyName{Qt::Key_Plus, 0x6B, "Num +"},
    KeyName{Qt::Key_Minus, 0x6D, "Num -"},    KeyName{Qt::Key_Period, 0x6E, "Num ."},
    KeyName{Qt::Key_Comma, 0x6E, "Num ."},    KeyName{Qt::Key_Slash, 0x6F, "Num /"},
};

constexpr int kVkEscape = 0x1B;
constexpr int kVkF12 = 0x7B;

int vkOf(Qt::Key key, bool keypad)
{
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return kVkNumpad0 + (key - Qt::Key_0);
        for (const KeyName &k : kKeypadKeys)
            if (k.key == key)
                return k.vk;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    if (key == Qt::Key_Enter)
        return 0x0D;
    for (const KeyName &k : kNamedKeys)
        if (k.key == key)
            return k.vk;
    return 0;
}

/// The key of a code's low byte; `keypad` tells a key of the keypad.
Qt::Key keyOf(int vk, bool *keypad = nullptr)
{
    if (keypad)
        *keypad = false;
    const auto onKeypad = [keypad](Qt::Key key) {
        if (keypad)
            *keypad = true;
        return key;
    };
    if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9)
        return onKeypad(Qt::Key(Qt::Key_0 + (vk - kVkNumpad0)));
    for (const KeyName &k : kKeypadKeys)
        if (k.vk == vk)
            return onKeypad(k.key);
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key(Qt::Key_A + (vk - 'A'));
    if (vk >= '0' && vk <= '9')
        return Qt::Key(Qt::Key_0 + (vk - '0'));
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key(Qt::Key_F1 + (vk - 0x70));
    for (const KeyName &k : kNamedKeys)
        if (k.vk == vk)
            return k.key;
    return Qt::Key_unknown;
}

QString nameOf(int vk)
{
    if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9)
        return QStringLiteral("Num %1").arg(vk - kVkNumpad0);
    for (const KeyName &k : kKeypadKeys)
        if (k.vk == vk)
            return QString::fromLatin1(k.name);
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return QString(QChar(vk));
    if (vk >= 0x70 && vk <= 0x87)
        return QStringLiteral("F%1").arg(vk - 0x70 + 1);
    for (const KeyName &k : kNamedKeys)
        if (k.vk == vk)
            return QString::fromLatin1(k.name);
    return {};
}

const char *const kHotKeyCode = "qv_hot_key_code";

/// Hands a window's hot keys to their functions before the box with the
/// focus sees them. A line box claims every key it can type or edit with
/// (letters, digits, Space, Delete, Home, arrows …) through the shortcut
/// override, and a shortcut of such a key would never act; a hot key acts
/// whatever box has the focus, so the override of a key that is one of the
/// window's hot keys is refused here and its shortcut takes it.
/// The keypad's own keys (Num *, Num + …) cannot go that way: the X keyboard
/// map leaves the keypad flag out of the keys it offers the shortcuts, so a
/// shortcut of a keypad key never matches there and the press would reach the
/// box (a "*" typed into the barcode box). Their override is claimed instead,
/// on every platform, and their press runs the hot key here, whichever widget
/// of the window it reaches (a box, a button, a grid or its editor). One per
/// window, watching the application's events for the widgets of its window.
class HotKeyOverride : public QObject {
public:
    explicit HotKeyOverride(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("qv_hot_key_override"));
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if ((!override && event->type() != QEvent::KeyPress) || !watched->isWidgetType()
            || static_cast<QWidget *>(watched)->window() != m_window)
            return false;
        const QKeyCombination key = static_cast<QKeyEvent *>(event)->keyCombination();
        QShortcut *s = shortcutOf(hotKeyCode(key));
        if (!s)
            return false;
        const bool keypad = hotKeyCombination(s->property(kHotKeyCode).toInt())
                                .keyboardModifiers()
                                .testFlag(Qt::KeypadModifier);
        if (override) {
            // refused: the shortcut takes the key; claimed: the press comes here
            event->setAccepted(keypad);
            return true;
        }
        // a press of a hot key that no shortcut took: the keypad's keys, and
        // any key a platform's shortcut matching passed over
        emit s->activated();
        return true;
    }

private:
    QShortcut *shortcutOf(int code) const
    {
        if (code == 0)
            return nullptr;
        for (QShortcut *s : m_window->findChildren<QShortcut *>(Qt::FindDirectChildrenOnly))
            if (s->isEnabled() && s->property(kHotKeyCode).toInt() == code)
                return s;
        return nullptr;
    }

    QWidget *m_window;
};

/// Takes a keypad key into a hot-key box as the keypad's own key: the box
/// itself keeps the key and drops the keypad flag, so the keypad's + would be
/// stored as no key at all. And shows the key by the names the lists show
/// ("Num *", "Delete", "Space", "Ctrl+Shift+D") instead of Qt's ("Num+*",
/// "Del", the translated "空格"), during capture and when set.
class KeypadKeys : public QObject {
public:
    explicit KeypadKeys(QKeySequenceEdit *edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
        if (auto *text = edit->findChild<QLineEdit *>())
            connect(text, &QLineEdit::textChanged, this, [this, text] { showName(text); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress)
            return false;
        const QKeyCombination key = static_cast<QKeyEvent *>(event)->keyCombination();
        if (!key.keyboardModifiers().testFlag(Qt::KeypadModifier))
            return false;
        const int code = hotKeyCode(key);
        if (code == 0 || !hotKeyCombination(code).keyboardModifiers().testFlag(Qt::KeypadModifier))
            return false; // Enter, or Home … Delete without Num Lock: the main keys' codes
        m_edit->setKeySequence(QKeySequence(hotKeyCombination(code)));
        return true;
    }

private:
    /// The box's text as the box wrote it, replaced by the name of its last
    /// key when that key has a code (a key without one keeps Qt's text).
    void showName(QLineEdit *text)
    {
        const QKeySequence seq = m_edit->keySequence();
        if (seq.isEmpty())
            return;
        const QString name = hotKeyText(hotKeyCode(seq[seq.count() - 1]));
        if (!name.isEmpty() && text->text() != name)
            text->setText(name);
    }

    QKeySequenceEdit *m_edit;
};

} // namespace

int hotKeyCode(QKeyCombination key)
{
    const int vk = vkOf(key.key(), key.keyboardModifiers().testFlag(Qt::KeypadModifier));
    if (vk == 0)
        return 0;
    const Qt::KeyboardModifiers m = key.keyboardModifiers();
    return vk + (m & Qt::ShiftModifier ? kHotKeyShift : 0) + (m & Qt::ControlModifier ? kHotKeyCtrl : 0)
           + (m & Qt::AltModifier ? kHotKeyAlt : 0);
}

QKeyCombination hotKeyCombination(int code)
{
    bool keypad = false;
    const Qt::Key key = keyOf(code & 0xFF, &keypad);
    if (code <= 0 || code >= 65536 || key == Qt::Key_unknown)
        return QKeyCombination(Qt::Key_unknown);
    Qt::KeyboardModifiers m;
    if (keypad)
        m |= Qt::KeypadModifier;
    if (code & kHotKeyShift)
        m |= Qt::ShiftModifier;
    if (code & kHotKeyCtrl)
        m |= Qt::ControlModifier;
    if (code & kHotKeyAlt)
        m |= Qt::AltModifier;
    return QKeyCombination(m, key);
}

QString hotKeyText(int code)
{
    if (code <= 0 || code >= 65536)
        return {};
    const QString name = nameOf(code & 0xFF);
    if (name.isEmpty())
        return {};
    QString text;
    if (code & kHotKeyCtrl)
        text += QStringLiteral("Ctrl+");
    if (code & kHotKeyShift)
        text += QStringLiteral("Shift+");
    if (code & kHotKeyAlt)
        text += QStringLiteral("Alt+");
    return text + name;
}

QString hotKeyRefusal(int code)
{
    if (code == kVkEscape)
        return QStringLiteral("快捷键Esc为退出专用,请输入另外一个!");
    if (code == kVkF12)
        return QStringLiteral("快捷键F12为其它专用,请输入另外一个!");
    return {};
}

bool addHotKey(QWidget *window, const QString &kjj, QList<QShortcut *> &keys, const std::function<void(int)> &pressed)
{
    bool ok = false;
    const int code = kjj.trimmed().toInt(&ok);
    if (!ok || code == 0)
        return false;
    const QKeyCombination key = hotKeyCombination(code);
    if (key.key() == Qt::Key_unknown)
        return false;
    const QKeySequence sequence(key);
    for (const QShortcut *s : keys)
        if (s->key() == sequence)
            return false;
    if (!window->findChild<HotKeyOverride *>(QStringLiteral("qv_hot_key_override"), Qt::FindDirectChildrenOnly))
        new HotKeyOverride(window);
    auto *s = new QShortcut(sequence, window);
    s->setContext(Qt::WindowShortcut);
    s->setProperty(kHotKeyCode, code);
    QObject::connect(s, &QShortcut::activated, window, [pressed, code] { pressed(code); });
    keys << s;
    return true;
}

void takeKeypadKeys(QKeySequenceEdit *edit)
{
    new KeypadKeys(edit);
}

HotKeyPause::HotKeyPause(QObject *window) : m_window(window)
{
    if (auto *owner = dynamic_cast<HotKeyOwner *>(window))
        owner->clearHotKeys();
}

HotKeyPause::~HotKeyPause()
{
    if (auto *owner = dynamic_cast<HotKeyOwner *>(m_window.data()))
        owner->all_kjj();
}

} // namespace qv::pos
