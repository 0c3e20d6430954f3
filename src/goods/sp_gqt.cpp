/*
 * Shows eighteen thumbnails on three tabs of six, with a larger picture in a scroll area below
 * them. spbh and wz have to be filled before pageShow() runs, which empties the page's thumbnails
 * and starts one download per address. Tab changes call pageShow() by themselves, but the first
 * page needs a direct call, because the constructor connects the signal after adding the tabs.
 * Mouse events on a thumbnail pass through eventFilter() to thumbnailHover(), whose picture and
 * tooltip Image88Click() then uses.
 */
#include "goods/sp_gqt.h"

#include "shell/sp_goods_picture.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

Tsp_gqt_frm *sp_gqt_frm = nullptr;

namespace {
// Pads to two digits: slot 2 becomes "02", slot 19 stays "19".
QString slotText(int slot) { return QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0')); }
} // namespace

Tsp_gqt_frm::Tsp_gqt_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sp_gqt_frm"));
    setWindowTitle(QStringLiteral("高清图"));
    resize(765, 503);
    wz = QStringList(18, QString());
    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    const char *titles[3] = {"01-06张图片", "07-12张图片", "13-18张图片"};
    const int sheets[3] = {6, 9, 10};
    for (int p = 0; p < 3; ++p) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(sheets[p]));
        auto *g = new QGridLayout(sheet);
        for (int i = 0; i < 6; ++i) {
            // Runs from 0 to 17 across the pages. The third panel of the second page has p = 1 and
            // i = 2, hence index 8, the name Panel20 and slot 10.
            const int index = p * 6 + i;
            auto *panel = new qv::PicturePanel(QStringLiteral("Panel%1").arg(12 + index),
                                               QStringLiteral("Image%1").arg(12 + index), sheet);
            panel->setFixedSize(100, 71);
            // Both are watched because Qt delivers mouse events to the widget under the pointer,
            // which can be either.
            panel->installEventFilter(this);
            panel->image()->installEventFilter(this);
            connect(panel, &qv::PicturePanel::clicked, this, [this, index] {
                qv::show_picture_window(thumbnails[index]->image(), spbh + QLatin1Char('-') + slotText(index + 2));
            });
            g->addWidget(panel, i / 3, i % 3);
            thumbnails.append(panel);
        }
        PageControl3->addTab(sheet, QString::fromUtf8(titles[p]));
        (p == 0 ? TabSheet6 : p == 1 ? TabSheet9 : TabSheet10) = sheet;
    }
    ScrollBox88 = new QScrollArea(this);
    ScrollBox88->setObjectName(QStringLiteral("ScrollBox88"));
    ScrollBox88->setFixedHeight(327);
    ScrollBox88->setStyleSheet(QStringLiteral("background: white"));
    Image88 = new qv::PictureImage;
    Image88->setObjectName(QStringLiteral("Image88"));
    ScrollBox88->setWidget(Image88);
    connect(Image88, &qv::PictureImage::clicked, this, &Tsp_gqt_frm::Image88Click);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PageControl3);
    lay->addWidget(ScrollBox88);
    connect(PageControl3, &QTabWidget::currentChanged, this, &Tsp_gqt_frm::pageShow);
}

void Tsp_gqt_frm::pageShow(int page)
{
    // With three tabs this test also keeps page within 0 to 2, as the arrays below need.
    if (page != PageControl3->currentIndex())
        return;
    QString *marks[3] = {&str_yd_gqt0106, &str_yd_gqt0712, &str_yd_gqt1318};
    QString &mark = *marks[page];
    if (!mark.isEmpty() && mark == spbh)
        return;
    // Set before the downloads start, so it means begun, not finished: returning to the tab for
    // the same goods starts no second set.
    mark = spbh;
    Image88->clearPicture();
    Image88->setToolTip(QString());
    ScrollBox88->setToolTip(QString());
    for (int i = 0; i < 6; ++i) {
        qv::PicturePanel *t = thumbnails[page * 6 + i];
        t->image()->clearPicture();
        t->setCaption(QString());
        t->setToolTip(QString());
    }
    for (int i = 0; i < 6; ++i)
        Ttpthread::create(false, thumbnails[page * 6 + i]->image(), wz.value(page * 6 + i));
}

void Tsp_gqt_frm::thumbnailHover(int index)
{
    qv::PictureImage *image = thumbnails[index]->image();
    // A thumbnail without a picture leaves the last large one in place.
    if (image->isEmpty())
        return;
    // at its own size, or no larger than the largest shown
    Image88->setPictureFrom(*image);
    // A scroll area does not resize its widget by default, so the size is set here for the scroll
    // range to fit the picture.
    Image88->resize(qv::largestShownSize(image->pictureSize()));
    ScrollBox88->setToolTip(spbh + QLatin1Char('-') + slotText(index + 2));
    Image88->setToolTip(QStringLiteral("单击查看清晰图片"));
}

// The window title is the scroll area's tooltip, as the last thumbnailHover() left it.
void Tsp_gqt_frm::Image88Click() { qv::show_picture_window(Image88, ScrollBox88->toolTip()); }

bool Tsp_gqt_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        for (int i = 0; i < thumbnails.size(); ++i)
            if (watched == thumbnails[i] || watched == thumbnails[i]->image())
                thumbnailHover(i);
    }
    return QDialog::eventFilter(watched, event);
}
