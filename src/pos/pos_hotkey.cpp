#include "pos/pos_hotkey.h"

#include <QKeySequence>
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

constexpr int kVkEscape = 0x1B;
constexpr int kVkF12 = 0x7B;

int vkOf(Qt::Key key)
{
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

Qt::Key keyOf(int vk)
{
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
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return QString(QChar(vk));
    if (vk >= 0x70 && vk <= 0x87)
        return QStringLiteral("F%1").arg(vk - 0x70 + 1);
    for (const KeyName &k : kNamedKeys)
        if (k.vk == vk)
            return QString::fromLatin1(k.name);
    return {};
}

} // namespace

int hotKeyCode(QKeyCombination key)
{
    const int vk = vkOf(key.key());
    if (vk == 0)
        return 0;
    const Qt::KeyboardModifiers m = key.keyboardModifiers();
    return vk + (m & Qt::ShiftModifier ? kHotKeyShift : 0) + (m & Qt::ControlModifier ? kHotKeyCtrl : 0)
           + (m & Qt::AltModifier ? kHotKeyAlt : 0);
}

QKeyCombination hotKeyCombination(int code)
{
    const Qt::Key key = keyOf(code & 0xFF);
    if (code <= 0 || code >= 65536 || key == Qt::Key_unknown)
        return QKeyCombination(Qt::Key_unknown);
    Qt::KeyboardModifiers m;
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
    auto *s = new QShortcut(sequence, window);
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, window, [pressed, code] { pressed(code); });
    keys << s;
    return true;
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
