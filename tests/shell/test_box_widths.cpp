// Boxes as wide as what they show: a box at the width the frame gives a
// sample (qv::widthForText) shows the whole sample without scrolling it, in
// the program's font, typed into or filled in, read-only or not.
#include "platform/ui/box_width.h"
#include "pos/member_queries.h"
#include "support/ui.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

/// The box drawn with its cursor at the start and at the end of its text:
/// the two pictures differ when the text is wider than the box shows (the
/// line edit scrolls it to keep the cursor in view).
bool showsWhole(QLineEdit &box)
{
    const auto picture = [&box](int cursor) {
        box.setCursorPosition(cursor);
        QImage img(box.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        box.render(&img);
        return img;
    };
    return picture(0) == picture(int(box.text().size()));
}

} // namespace

TEST(BoxWidths, ABoxAtTheWidthOfItsSampleShowsTheSampleWhole)
{
    const QString samples[] = {qv::kTypicalBarcode,
                               QStringLiteral("6901234567892"),
                               QStringLiteral("8888888888888"),
                               qv::kTypicalDateTime,
                               QStringLiteral("2026-12-17 00:00:00"),
                               qv::kTypicalCode,
                               qv::kTypicalName,
                               qv::kTypicalShort,
                               QStringLiteral("上海长江精密仪器")};
    for (const QString &sample : samples)
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(sample.toStdString() + (readOnly ? " read-only" : ""));
            QLineEdit box;
            box.setReadOnly(readOnly);
            qv::setTypicalContent(&box, sample);
            box.resize(box.minimumWidth(), box.sizeHint().height());
            box.setText(sample);
            EXPECT_TRUE(showsWhole(box));
            // twice the sample does not fit: the check sees a cut
            box.setText(sample + sample);
            EXPECT_FALSE(showsWhole(box));
        }
}

// 查看客户余额: the last recharge's date and time show from their first digit.
TEST(BoxWidths, TheBalanceCardShowsTheRechargeTimeWhole)
{
    Tsp_khyegladd_frm card(nullptr);
    card.show();
    qvtest::pump();
    auto *when = qvtest::child<QLineEdit>(&card, QStringLiteral("Edit2"));
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(qv::typicalContent(when), qv::kTypicalDateTime);
    when->setText(QStringLiteral("2026-12-17 00:00:00"));
    EXPECT_TRUE(showsWhole(*when));
    card.hide();
}
