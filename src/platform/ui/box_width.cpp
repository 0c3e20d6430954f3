#include "platform/ui/box_width.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace qv {

namespace {
const char *const kTypical = "qv_typical_content";

constexpr int kQtDefaultDropRows = 10; ///< what a combo box shows when nobody chose
constexpr int kDropRows = 20;           ///< what the windows' lists show

/// Raises a box's minimum width to boxMinimumWidth as it is polished (once,
/// before its first showing); gives an untouched combo box its 20 rows.
class BoxWidths : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Polish || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!isSizedBox(w))
            return false;
        // a dropped list shows 20 entries unless its window chose otherwise
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->maxVisibleItems() == kQtDefaultDropRows)
            c->setMaxVisibleItems(kDropRows);
        // an explicit minimum stands in for the box's own hint in its layout:
        // never below what its content asks
        const int least = qMax(boxMinimumWidth(w), w->minimumSizeHint().width());
        if (w->maximumWidth() < least)
            w->setMaximumWidth(least);
        if (w->minimumWidth() < least)
            w->setMinimumWidth(least);
        return false;
    }
};
} // namespace

int widthForText(const QLineEdit *box, const QString &sample)
{
    // as QLineEdit lays out its text when it decides whether to scroll it:
    // the sample's advance, a pixel for the cursor and the font's greatest
    // overhang on either side (a CJK font's glyphs reach past their advance),
    // inside the text's side margins and the frame
    const QFontMetrics fm = box->fontMetrics();
    const QMargins tm = box->textMargins();
    const int margin = 2; // the text's side margins inside the frame
    const int overhang = qMax(0, -fm.minLeftBearing()) + qMax(0, -fm.minRightBearing());
    const int w = fm.horizontalAdvance(sample) + 1 + overhang + 2 * margin + tm.left() + tm.right();
    const int h = qMax(fm.height(), 14) + 2 + tm.top() + tm.bottom();
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), box).width();
}

void setTypicalContent(QLineEdit *box, const QString &sample)
{
    box->setProperty(kTypical, sample);
    box->setMinimumWidth(widthForText(box, sample));
}

QString typicalContent(const QLineEdit *box)
{
    return box->property(kTypical).toString();
}

bool isSizedBox(const QWidget *w)
{
    if (!qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QComboBox *>(w))
        return false;
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QKeySequenceEdit *>(p))
            return false;
    return true;
}

int boxMinimumWidth(const QWidget *box)
{
    if (auto *e = qobject_cast<const QLineEdit *>(box)) {
        const QString typical = typicalContent(e);
        return widthForText(e, typical.isEmpty() ? kTypicalShort : typical);
    }
    auto *c = qobject_cast<const QComboBox *>(box);
    if (!c)
        return 0;
    // as QComboBox::sizeHint measures itself, with the sample for its widest item
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    const QFontMetrics fm = c->fontMetrics();
    const QSize text(fm.horizontalAdvance(kTypicalShort) + 4, qMax(fm.height(), 14) + 2);
    return c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, c).width();
}

void useBoxWidths()
{
    static BoxWidths *widths = nullptr;
    if (widths || !qApp)
        return;
    widths = new BoxWidths(qApp);
    qApp->installEventFilter(widths);
}

} // namespace qv
