#include "platform/ui/box_width.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace qv {

namespace {
const char *const kTypical = "qv_typical_content";
}

int widthForText(const QLineEdit *box, const QString &sample)
{
    // as QLineEdit::sizeHint measures its own width, with the sample for text
    const QFontMetrics fm = box->fontMetrics();
    const QMargins tm = box->textMargins();
    const int cursor = 2; // the text's side margins inside the frame
    const int w = fm.horizontalAdvance(sample) + 2 * cursor + tm.left() + tm.right() + 1;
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

QString typicalContent(const QLineEdit *box) { return box->property(kTypical).toString(); }

} // namespace qv
