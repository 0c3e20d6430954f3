#pragma once
// Finding widgets by object name, as the windows name them; an edit window
// opened for a new document.
#include "platform/ui/message_recorder.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPaintDevice>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qv {
class ReportHost;
}

namespace qvtest {

template <class T>
T *child(QObject *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        ADD_FAILURE() << "no child " << name.toStdString() << " of type " << T::staticMetaObject.className();
    return w;
}

/// Processes pending events (deferred deletes included).
void pump(int times = 3);
/// A press of a keypad key (KeypadModifier, `key`, `text`) on the focus widget
/// `focus` as an X server brings it: the shortcut map finds no shortcut of a
/// keypad key there (the X keyboard map offers it the key without its keypad
/// flag), which the offscreen platform does. Here such a shortcut's event is
/// swallowed, so a key the program leaves to the shortcut map does nothing
/// (under X the box would get it and type it).
void keypadClickAsX(QWidget *focus, Qt::Key key, const QString &text);
/// With QV_SHOT_DIR set and a real display (QT_QPA_PLATFORM=xcb), the whole
/// screen as the window manager draws it, saved as QV_SHOT_DIR/<name>.png
/// (for looking at a window by eye); nothing otherwise.
void screenShot(const QString &name);

/// What is wrong with the layout of shown window `window`, one line each: the
/// window reaching past its screen's available area, a visible control cut
/// off by the edge of the window or of a panel it stands in (not a scroll
/// area's), a visible box narrower than its content's minimum (a line edit,
/// spin, date or combo box), than the typical content the frame gave it or
/// than the kit's least box width. Empty when all is well.
QStringList layoutFaults(QWidget *window);

/// A header (`qv::HeaderScrollArea`) of `window` that does not show its rows
/// whole (scrolled, a label may stand without its box) while a grid of the
/// window stands taller than its least height: the header had the room.
QStringList headerFaults(QWidget *window);

/// Types `typed` into the cleared combo box `combo` as the keyboard delivers
/// characters QTest cannot name (key events with text) and says what is
/// wrong with its list then, one fault a line: the list did not drop down,
/// it or the box shows another number of rows than `rows`, the typing did
/// not stay in the box. Empty when all is well; the list is closed again.
QString dropDownOnTypingFaults(QComboBox *combo, const QString &typed, int rows);
/// The same as a yes or no: true when the list stands open `rows` rows high
/// with the typing kept in the box.
bool typingOpensList(QComboBox *combo, const QString &text, int rows = 20);

/// Pastes `text` through the clipboard into the text box `box` (a line edit,
/// an editable combo box or a memo) emptied first; what the box holds then
/// (empty for any other widget).
QString pasteInto(QWidget *box, const QString &text);

/// The smallest rectangle holding every pixel of `img` darker than `grey`
/// (the ink of a page drawn on white); empty when there is none.
QRect inkBounds(const QImage &img, int grey = 128);

/// The text of box `name` of `window` (a line edit or a combo box).
inline QString boxText(QWidget &window, const char *name)
{
    QWidget *w = window.findChild<QWidget *>(QString::fromLatin1(name));
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

/// A new edit window of class `Window` in mode "add", shown; what `rec`
/// recorded is reported when it does not open.
template <class Window> std::unique_ptr<Window> addWindow(const qv::MessageRecorder &rec)
{
    auto w = std::make_unique<Window>(QStringLiteral("add"));
    w->lx = QStringLiteral("add");
    EXPECT_TRUE(w->FormShow()) << rec.texts().join('|').toStdString();
    return w;
}

/// The texts the report of `host` renders when `print` (打印 of a window)
/// shows its preview: `rec`'s modal hook prepares the report.
QStringList printedTexts(qv::MessageRecorder &rec, qv::ReportHost &host, const std::function<void()> &print);

/// The file name the save dialog proposes when `trigger` (an export) opens
/// it; the dialog is cancelled. Empty when no file dialog opened.
QString proposedSaveName(qv::MessageRecorder &rec, const std::function<void()> &trigger);

/// A paint device that keeps the texts drawn on it, in drawing order, and
/// whether each was drawn in bold: what a widget shows, read back from its
/// render().
class TextRecorder : public QPaintDevice {
public:
    TextRecorder();
    ~TextRecorder() override;
    QStringList texts;
    QList<bool> bold; ///< one entry per text
    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};

/// Runs `act` each time the progress dialog of a run (sp_jdt_frm) shows
/// while the watcher lives: the moment the dialog is whole and on screen,
/// before the run's work goes on (a press of 中断 then comes as the
/// operator's first). `shown` counts the showings.
class OnProgressShown : public QObject {
public:
    explicit OnProgressShown(std::function<void()> act);
    ~OnProgressShown() override;
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_act;
};

/// A recorder that lets a test act (another workstation) when a question is asked.
class RacingRecorder : public qv::MessageRecorder {
public:
    std::function<void(const QString &)> onQuestion;
    bool question(const QString &text, const QString &caption, bool defaultYes, QWidget *parent) override
    {
        if (onQuestion)
            onQuestion(text);
        return MessageRecorder::question(text, caption, defaultYes, parent);
    }
};

} // namespace qvtest
