/*
 * Helper functions and classes with which tests drive Qt widgets and judge what these show. The
 * input helpers send real key events or pastes and read back what the widget made of them. The
 * layout checks walk a shown window's widget tree and return one text per fault, so an empty
 * result means a pass. Two helpers put a handler into the recorder's onModal while a caller's
 * action runs, and clear it afterwards. A paint device collects drawn texts instead of pixels.
 * Much of this relies on visible widgets and delivered events, which pump() provides.
 */
#include "support/ui.h"

#include "platform/ui/header_scroll_area.h"
#include <QScrollArea>
#include <QScrollBar>

#include "platform/report/report.h"
#include "platform/ui/box_width.h"
#include "shell/sp_jdt.h"
#include "shell/sp_report_services.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QProcess>
#include <QGuiApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QClipboard>
#include <QScreen>
#include <QShortcutEvent>
#include <QTest>
#include <QTabBar>

namespace qvtest {

// Does nothing unless QV_SHOT_DIR is set and the platform is xcb, so calls can stay in tests that
// run offscreen. It grabs the root window, so whatever else is on the screen is in the picture
// too.
void screenShot(const QString &name)
{
    const QString dir = qEnvironmentVariable("QV_SHOT_DIR");
    if (dir.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The first rounds get the window shown, the second ones handle what the window system sent
    // during the sleep, such as a resize or a repaint.
    pump(10);
    QThread::msleep(400); // the window manager frames the new window
    pump(10);
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name + QStringLiteral(".png")});
}

// The filter sits on the application because the progress window need not exist yet: the
// application's filter sees the events of every object in the main thread.
OnProgressShown::OnProgressShown(std::function<void()> act) : m_act(std::move(act)) { qApp->installEventFilter(this); }

OnProgressShown::~OnProgressShown() { qApp->removeEventFilter(this); }

// The action runs inside the delivery of the Show event, before the window itself handles it, and
// again at each further showing.
bool OnProgressShown::eventFilter(QObject *watched, QEvent *event)
{
    // The global is read anew at every event, so a window created after this object is still
    // recognised.
    if (event->type() == QEvent::Show && sp_jdt_frm && watched == sp_jdt_frm) {
        ++shown;
        if (m_act)
            m_act();
    }
    return false;
}

// Several rounds are needed when handling one event posts another or calls deleteLater(), since
// that work may fall to the next round.
void pump(int times)
{
    for (int i = 0; i < times; ++i) {
        // processEvents() leaves deferred deletions to an event loop, which a test body does not
        // run; without this line, objects given to deleteLater() would live on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

namespace {

/// Swallows the shortcut events of keypad keys: under X no shortcut of a
/// keypad key ever matches (the keyboard map offers the shortcut map the key
/// without its keypad flag), while the offscreen platform offers the key as
/// it is.
class NoKeypadShortcuts : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        // An empty sequence has no first key, so isEmpty() must be asked before key[0]. Returning
        // true ends the event before its receiver sees it.
        const QKeySequence key = static_cast<QShortcutEvent *>(event)->key();
        return !key.isEmpty() && key[0].keyboardModifiers().testFlag(Qt::KeypadModifier);
    }
};

} // namespace

void keypadClickAsX(QWidget *focus, Qt::Key key, const QString &text)
{
    NoKeypadShortcuts x;
    // The filter is a local object and is installed for this one press and release, so other
    // keypad input in the test still reaches its shortcuts.
    qApp->installEventFilter(&x);
    QTest::sendKeyEvent(QTest::Press, focus, key, text, Qt::KeypadModifier);
    QTest::sendKeyEvent(QTest::Release, focus, key, text, Qt::KeypadModifier);
    qApp->removeEventFilter(&x);
}

// Returns the faults, one per line, or an empty string. The combo must be editable, as its line
// edit is used unchecked.
QString dropDownOnTypingFaults(QComboBox *combo, const QString &typed, int rows)
{
    QStringList faults;
    combo->setEditText(QString());
    combo->lineEdit()->setFocus();
    // Characters go in as key events because a completer reacts to edited text, which setText()
    // does not report. The line edit inserts the event's text, so the unknown key code does no
    // harm.
    for (const QChar ch : typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(combo->lineEdit(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(combo->lineEdit(), &release);
    }
    pump();
    QCompleter *completer = combo->completer();
    // an editable box's own completer (inline) has no list of its own
    QAbstractItemView *list = completer ? completer->popup() : nullptr;
    if (!list || !list->isVisible())
        faults << QStringLiteral("the list did not drop down");
    if (completer && completer->maxVisibleItems() != rows)
        faults << QStringLiteral("the list shows %1 rows").arg(completer->maxVisibleItems());
    if (combo->maxVisibleItems() != rows)
        faults << QStringLiteral("the box shows %1 rows").arg(combo->maxVisibleItems());
    // Only the start is compared, as inline completion may add the rest: after typing "Ha", a box
    // holding "Hamburg" passes. The comparison is case-sensitive.
    if (!combo->currentText().startsWith(typed))
        faults << QStringLiteral("the box holds '%1'").arg(combo->currentText());
    // An open popup would keep taking the input of the test's next steps.
    if (list)
        list->hide();
    return faults.join(QLatin1Char('\n'));
}

bool typingOpensList(QComboBox *combo, const QString &text, int rows)
{
    return dropDownOnTypingFaults(combo, text, rows).isEmpty();
}

namespace {

QString widgetName(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

/// A control the operator reads or works: a button, a label, a box, a grid
/// or a text area of its own (not a part of a composite widget).
bool isControl(const QWidget *w)
{
    if (!qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QLabel *>(w)
        && !qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QComboBox *>(w)
        && !qobject_cast<const QAbstractSpinBox *>(w) && !qobject_cast<const QAbstractScrollArea *>(w))
        return false;
    // The walk starts at the parent, so a spin box counts as a control while the line edit inside
    // it does not; editors within a grid's cells are left out likewise.
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QTabBar *>(p))
            return false;
    // the sub-window's own title buttons
    if (qobject_cast<const QMdiSubWindow *>(w->parentWidget()) && qobject_cast<const QAbstractButton *>(w))
        return false;
    return true;
}

/// The ancestor of `w` (up to its window) that cuts it off, or nothing: a
/// control may leave a scroll area's viewport (it scrolls into view), not
/// the window, the MDI area or any other widget it stands in.
const QWidget *clippedBy(const QWidget *w)
{
    // The rectangle starts in the widget's own coordinates and is moved into each ancestor's in
    // turn. A 100 wide button at x 250 of a 300 wide panel covers 250 to 349, passes the last
    // column 299, and the panel is returned.
    QRect r(QPoint(0, 0), w->size());
    const QWidget *child = w;
    for (const QWidget *p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
        r.translate(child->pos());
        // The position of a window is relative to the screen, not to its parent widget, so
        // comparing beyond it would mean nothing.
        if (child->isWindow())
            return nullptr;
        // A viewport is a direct child of its scroll area. QMdiArea derives from the same class
        // and is excluded here, so that its viewport counts as an edge.
        auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        const bool scrolls = area && area->viewport() == p && !qobject_cast<const QMdiArea *>(area);
        if (scrolls)
            return nullptr;
        if (!QRect(QPoint(0, 0), p->size()).contains(r))
            return p;
        if (p->isWindow())
            return nullptr;
    }
    return nullptr;
}

} // namespace

// Show the window first, as invisible widgets are skipped. For a widget that is not a window of
// its own, the screen and layout checks are left out and just its children are measured.
QStringList layoutFaults(QWidget *window)
{
    QStringList out;
    const QString name = QString::fromLatin1(window->metaObject()->className());
    if (const QScreen *s = window->isWindow() ? window->screen() : nullptr) {
        const QRect area = s->availableGeometry();
        if (!area.contains(window->frameGeometry()))
            out << QStringLiteral("%1 at %2,%3 %4x%5 past the screen %6x%7")
                       .arg(name)
                       .arg(window->frameGeometry().x())
                       .arg(window->frameGeometry().y())
                       .arg(window->frameGeometry().width())
                       .arg(window->frameGeometry().height())
                       .arg(area.width())
                       .arg(area.height());
    }
    // a window smaller than its layout's minimum cuts its last row or column
    // (or draws one over the next); rows that wrap count at the window's width
    if (QLayout *lay = window->layout(); lay && window->isWindow()) {
        // With wrapping rows the plain minimum can be too low: if it is 400x300 but the rows need
        // 340 at the present width of 500, a window of 500x320 is reported.
        QSize need = lay->totalMinimumSize();
        if (lay->hasHeightForWidth())
            need.setHeight(qMax(need.height(), lay->totalMinimumHeightForWidth(window->width())));
        if (window->width() < need.width() || window->height() < need.height())
            out << QStringLiteral("%1 %2x%3 cut, needs %4x%5")
                       .arg(name)
                       .arg(window->width())
                       .arg(window->height())
                       .arg(need.width())
                       .arg(need.height());
    }
    const QList<QWidget *> boxes = window->findChildren<QWidget *>();
    for (QWidget *w : boxes) {
        // findChildren() also returns the contents of dialogs parented to this window; those stand
        // in windows of their own.
        if (!w->isVisible() || w->window() != window->window())
            continue;
        if (isControl(w))
            if (const QWidget *cut = clippedBy(w))
                out << QStringLiteral("%1 %2 past the edge of %3").arg(name, widgetName(w), widgetName(cut));
        const bool box = qv::isSizedBox(w);
        if (!box && !qobject_cast<QAbstractSpinBox *>(w))
            continue;
        // Spin boxes are held to their size hint alone, sized boxes also to boxMinimumWidth():
        // with a hint of 80x24 and a minimum of 120, a box 100 wide is a fault.
        QSize need = w->minimumSizeHint();
        if (box)
            need.setWidth(qMax(need.width(), qv::boxMinimumWidth(w)));
        if (w->width() < need.width() || w->height() < need.height())
            out << QStringLiteral("%1 %2 %3x%4, needs %5x%6")
                       .arg(name, widgetName(w))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(need.width())
                       .arg(need.height());
    }
    return out;
}

// A header that has to scroll is accepted as long as no visible grid stands above its set minimum
// height.
QStringList headerFaults(QWidget *window)
{
    QStringList out;
    // a grid above its least height could have given the header the room
    const QAbstractItemView *roomy = nullptr;
    for (const QAbstractItemView *grid : window->findChildren<QAbstractItemView *>())
        if (grid->isVisible() && grid->minimumHeight() > 0 && grid->height() > grid->minimumHeight())
            roomy = grid;
    for (const QScrollArea *area : window->findChildren<QScrollArea *>()) {
        const auto *header = dynamic_cast<const qv::HeaderScrollArea *>(area);
        if (!header || !header->isVisible() || !header->widget())
            continue;
        const int view = header->viewport()->height(), rows = header->widget()->height();
        // With a 60 pixel viewport, 90 pixels of rows and a grid 200 high whose minimum is 120,
        // the grid could have given up the missing 30, so a fault is added.
        if ((header->verticalScrollBar()->isVisible() || rows > view) && roomy)
            out << QStringLiteral("%1 shows %2 of its %3 pixels of rows while %4 stands %5 pixels high, %6 at least")
                       .arg(widgetName(header)).arg(view).arg(rows).arg(widgetName(roomy))
                       .arg(roomy->height()).arg(roomy->minimumHeight());
    }
    return out;
}

// Pasting, unlike setting the text, passes through the widget's own limits, such as a maximum
// length, and the result shows what was left. The clipboard keeps the text afterwards.
QString pasteInto(QWidget *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QLineEdit *line = qobject_cast<QLineEdit *>(box);
    if (auto *c = qobject_cast<QComboBox *>(box))
        line = c->lineEdit();
    // A combo that is not editable has no line edit and falls through to the empty result, as does
    // any widget of another kind.
    if (line) {
        line->clear();
        line->paste();
        return line->text();
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(box)) {
        m->clear();
        m->paste();
        return m->toPlainText();
    }
    if (auto *m = qobject_cast<QTextEdit *>(box)) {
        m->clear();
        m->paste();
        return m->toPlainText();
    }
    return {};
}

// Smallest rectangle around the pixels darker than `grey`; null if there are none. Dark pixels at
// (3,2) and (10,5) give 8x4 at (3,2). Alpha is ignored, so a fully transparent black pixel counts
// as ink: fill the image before painting.
QRect inkBounds(const QImage &img, int grey)
{
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < grey)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QString proposedSaveName(qv::MessageRecorder &rec, const std::function<void()> &trigger)
{
    QString proposed;
    // Every dialog is answered with Rejected, and value(0) yields an empty name if no file is
    // selected. The handler refers to a local variable, so it must be cleared before returning; an
    // earlier handler is not put back.
    rec.onModal = [&proposed](QDialog *d) {
        if (auto *f = qobject_cast<QFileDialog *>(d))
            proposed = QFileInfo(f->selectedFiles().value(0)).fileName();
        return int(QDialog::Rejected);
    };
    trigger();
    rec.onModal = nullptr;
    return proposed;
}

// The report is prepared while the dialog raised by `print` is being handled. If several dialogs
// come, the last one's texts remain; if none comes, the list is empty.
QStringList printedTexts(qv::MessageRecorder &rec, qv::ReportHost &host, const std::function<void()> &print)
{
    QStringList texts;
    rec.onModal = [&](QDialog *) {
        texts = host.frxReport1->prepare().texts();
        return 0;
    };
    print();
    rec.onModal = nullptr;
    return texts;
}

// Paint engine that notes each text item with its boldness and drops all other drawing.
class TextRecorder::Engine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating missing ones, which could turn text into
    // paths that are dropped here.
    explicit Engine(TextRecorder *device) : QPaintEngine(AllFeatures), m_device(device) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        // Both lists grow together, so the same index gives a text and its boldness.
        m_device->texts << item.text();
        m_device->bold << item.font().bold();
    }
    Type type() const override { return User; }

private:
    // Points back to the device that owns this engine, so it is not deleted here.
    TextRecorder *m_device;
};

TextRecorder::TextRecorder() : m_engine(std::make_unique<Engine>(this)) {}

// Defined here because destroying the engine needs its complete class, which this file alone
// defines.
TextRecorder::~TextRecorder() = default;

QPaintEngine *TextRecorder::paintEngine() const
{
    return m_engine.get();
}

// Describes a 2000 by 1000 pixel surface at 96 dpi, so fonts are laid out the same whatever the
// screen.
int TextRecorder::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmWidth:
        return 2000;
    case PdmHeight:
        return 1000;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    // Qt divides this value by the same scale factor again, so the ratio comes out as 1.
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return 1;
    }
}

} // namespace qvtest
