// The hot-key codec of the POS buttons and payment types.
#include "pos/pos_hotkey.h"

#include "support/ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QShortcut>
#include <QStandardItemModel>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QToolButton>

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

/// A window with the counter's kinds of focus: a box, a payment-type button
/// and a lines grid (with its editor open or not), Num * and Num + as its hot keys.
struct KeypadWindow {
    QDialog window;
    QLineEdit *box = new QLineEdit(&window);
    QToolButton *button = new QToolButton(&window);
    QTableView *grid = new QTableView(&window);
    QStandardItemModel lines{2, 2};
    QList<QShortcut *> keys;
    QList<int> pressed;

    KeypadWindow()
    {
        auto *row = new QHBoxLayout(&window);
        row->addWidget(box);
        row->addWidget(button);
        row->addWidget(grid);
        button->setText(QStringLiteral("现金"));
        button->setFocusPolicy(Qt::StrongFocus);
        grid->setModel(&lines);
        for (const char *kjj : {"106", "107"})
            qv::pos::addHotKey(&window, QString::fromLatin1(kjj), keys, [this](int code) { pressed << code; });
        window.show();
        QApplication::setActiveWindow(&window);
        qvtest::pump();
    }
};

// The keypad's * and + set up as hot keys (修改数量, 现金) run their function
// wherever the cursor is, typing nothing: in a box, on a button, in a grid
// and in the grid's editor, delivered as X delivers them and as Qt's own key
// clicks do (there the shortcut map may match: the function runs once).
TEST(PosHotKey, KeypadHotKeysActInEveryKindOfFocus)
{
    KeypadWindow w;
    ASSERT_EQ(w.keys.size(), 2);
    struct Place {
        const char *what;
        std::function<QWidget *()> focus;
    };
    const Place places[] = {
        {"box", [&w] { return static_cast<QWidget *>(w.box); }},
        {"button", [&w] { return static_cast<QWidget *>(w.button); }},
        {"grid", [&w] {
             w.grid->setCurrentIndex(w.lines.index(1, 1));
             return static_cast<QWidget *>(w.grid);
         }},
        {"grid editor", [&w] {
             w.grid->setCurrentIndex(w.lines.index(0, 0));
             w.grid->openPersistentEditor(w.lines.index(0, 0));
             return w.grid->indexWidget(w.lines.index(0, 0));
         }},
    };
    for (const Place &p : places) {
        for (const bool asX : {true, false}) {
            SCOPED_TRACE(std::string(p.what) + (asX ? " as X delivers" : " by key clicks"));
            w.box->clear();
            w.lines.setData(w.lines.index(0, 0), QString());
            QWidget *focus = p.focus();
            ASSERT_NE(focus, nullptr);
            focus->setFocus();
            qvtest::pump();
            ASSERT_EQ(QApplication::focusWidget(), focus);
            w.pressed.clear();
            if (asX) {
                qvtest::keypadClickAsX(focus, Qt::Key_Asterisk, QStringLiteral("*"));
                qvtest::keypadClickAsX(focus, Qt::Key_Plus, QStringLiteral("+"));
            } else {
                QTest::keyClick(focus, Qt::Key_Asterisk, Qt::KeypadModifier);
                QTest::keyClick(focus, Qt::Key_Plus, Qt::KeypadModifier);
            }
            EXPECT_EQ(w.pressed, (QList<int>{106, 107}));
            EXPECT_EQ(w.box->text(), QString());
            if (auto *editor = qobject_cast<QLineEdit *>(focus); editor && editor != w.box) {
                EXPECT_EQ(editor->text(), QString()); // the grid's editor
                w.grid->closePersistentEditor(w.lines.index(0, 0));
                w.grid->setFocus();
            } else {
                // a grid starts its editor (which takes the focus) with a typed character
                EXPECT_EQ(QApplication::focusWidget(), focus);
            }
        }
    }
    // keys that are no hot key still type: the main keyboard's *, the keypad's -
    w.box->setFocus();
    qvtest::pump();
    w.pressed.clear();
    QTest::keyClick(w.box, Qt::Key_Asterisk, Qt::ShiftModifier);
    qvtest::keypadClickAsX(w.box, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_TRUE(w.pressed.isEmpty()) << w.pressed.size(); // (an empty QList's == hands memcmp a null pointer)
    EXPECT_EQ(w.box->text(), QStringLiteral("*-"));
    // a hot key switched off runs nothing and its key types again
    w.box->clear();
    w.keys.first()->setEnabled(false);
    qvtest::keypadClickAsX(w.box, Qt::Key_Asterisk, QStringLiteral("*"));
    EXPECT_TRUE(w.pressed.isEmpty()) << w.pressed.size(); // (an empty QList's == hands memcmp a null pointer)
    EXPECT_EQ(w.box->text(), QStringLiteral("*"));
}

// The hot-key box shows a key by the names of the lists, while the key is
// captured and when the box is set from a stored code.
TEST(PosHotKey, TheHotKeyBoxShowsTheListsNames)
{
    QKeySequenceEdit box;
    qv::pos::takeKeypadKeys(&box);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    qvtest::pump();
    auto *text = box.findChild<QLineEdit *>();
    ASSERT_NE(text, nullptr);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
        const char *shown;
    };
    const Case cases[] = {
        {Qt::Key_Asterisk, Qt::KeypadModifier, 106, "Num *"},
        {Qt::Key_Plus, Qt::KeypadModifier, 107, "Num +"},
        {Qt::Key_Delete, Qt::NoModifier, 46, "Delete"},
        {Qt::Key_Space, Qt::NoModifier, 32, "Space"},
        {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, 24644, "Ctrl+Shift+D"},
        {Qt::Key_F5, Qt::NoModifier, 116, "F5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        box.clear();
        QTest::keyClick(&box, c.key, c.modifiers);
        EXPECT_EQ(text->text(), QString::fromLatin1(c.shown)) << "captured";
        EXPECT_EQ(qv::pos::hotKeyCode(box.keySequence()[0]), c.code);
        box.clear();
        box.setKeySequence(QKeySequence(qv::pos::hotKeyCombination(c.code)));
        EXPECT_EQ(text->text(), QString::fromLatin1(c.shown)) << "set";
    }
}

} // namespace
