// The hot-key codec of the POS buttons and payment types.
#include "pos/pos_hotkey.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using qv::pos::hotKeyCode;
using qv::pos::hotKeyCombination;
using qv::pos::hotKeyRefusal;
using qv::pos::hotKeyText;

TEST(PosHotKey, CodesAndTextsBothWays)
{
    struct Case {
        QKeyCombination key;
        int code;
        const char *text;
    };
    const Case cases[] = {
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F1), 16496, "Ctrl+F1"},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F2), 16497, "Ctrl+F2"},
        {QKeyCombination(Qt::AltModifier, Qt::Key_F3), 32882, "Alt+F3"},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A), 24641, "Ctrl+Shift+A"},
        {QKeyCombination(Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, Qt::Key_9), 57401, "Ctrl+Shift+Alt+9"},
        {QKeyCombination(Qt::Key_PageUp), 33, "Page Up"},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), 8238, "Shift+Delete"},
        {QKeyCombination(Qt::Key_Escape), 27, "Esc"},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Escape), 16411, "Ctrl+Esc"},
        {QKeyCombination(Qt::Key_F12), 123, "F12"},
        {QKeyCombination(Qt::Key_Z), 90, "Z"},
        {QKeyCombination(Qt::Key_Space), 32, "Space"},
        {QKeyCombination(Qt::Key_Delete), 46, "Delete"},
        {QKeyCombination(Qt::Key_Minus), 189, "-"},
        // the keypad's own keys
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Asterisk), 106, "Num *"},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus), 107, "Num +"},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus), 109, "Num -"},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_Slash), 111, "Num /"},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_0), 96, "Num 0"},
        {QKeyCombination(Qt::KeypadModifier, Qt::Key_7), 103, "Num 7"},
        {QKeyCombination(Qt::KeypadModifier | Qt::ControlModifier, Qt::Key_Plus), 16491, "Ctrl+Num +"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hotKeyCode(c.key), c.code) << c.text;
        EXPECT_EQ(hotKeyText(c.code), QString::fromLatin1(c.text));
        EXPECT_EQ(hotKeyCombination(c.code), c.key) << c.text;
    }
    // no key, a modifier alone, codes without a key
    EXPECT_EQ(hotKeyCode(QKeyCombination(Qt::ControlModifier, Qt::Key_Control)), 0);
    EXPECT_EQ(hotKeyText(0), QString());
    EXPECT_EQ(hotKeyText(16384 + 0xFF), QString());
    EXPECT_EQ(hotKeyCombination(70000).key(), Qt::Key_unknown);
    // the keypad's Enter and its keys without Num Lock are the main keys
    EXPECT_EQ(hotKeyCode(QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)), 13);
    EXPECT_EQ(hotKeyCode(QKeyCombination(Qt::KeypadModifier, Qt::Key_Home)), 36);
    EXPECT_EQ(hotKeyCode(QKeyCombination(Qt::KeypadModifier, Qt::Key_Delete)), 46);
    // the main keyboard's + and * have no code of their own (Shift and a key)
    EXPECT_EQ(hotKeyCode(QKeyCombination(Qt::Key_Plus)), 0);
}

TEST(PosHotKey, EscAndF12AloneAreKeptForTheSale)
{
    struct Case {
        int code;
        const char *refusal;
    };
    const Case cases[] = {
        {27, "快捷键Esc为退出专用,请输入另外一个!"},
        {123, "快捷键F12为其它专用,请输入另外一个!"},
        {16411, ""}, // Ctrl+Esc
        {8315, ""},  // Shift+F12
        {112, ""},   // F1
    };
    for (const Case &c : cases)
        EXPECT_EQ(hotKeyRefusal(c.code), QString::fromUtf8(c.refusal)) << c.code;
}

} // namespace
