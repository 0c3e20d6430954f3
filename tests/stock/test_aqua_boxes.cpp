// The boxes the program fills and the operator only reads: read-only on
// aqua, their text blue where the window shows it "blue on aqua", bold blue
// for a document's number; each box drawn as the operator sees it.
#include "stock_fixture.h"
#include "support/ui.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"
#include "partners/sp_ry.h"
#include "platform/ui/aqua_box.h"
#include "reports/report_registry.h"
#include "reports/report_window.h"
#include "stock/partner_stock.h"
#include "stock/slips.h"

#include <QImage>
#include <QLineEdit>

#include <functional>
#include <map>

namespace {

using AquaOpener = std::function<std::unique_ptr<QWidget>()>;

// Prefers a slip with a department because the cases below look for the department box Edit25. If
// no slip has one the first is returned, so slips() must not be empty.
const qv::stock::Slip &slipWithDepartment()
{
    for (const qv::stock::Slip &s : qv::stock::slips())
        if (s.department)
            return s;
    return qv::stock::slips()[0];
}

// Blue and BoldBlue go through the same pixel test; only the word "bold" in the box's style sheet
// tells them apart.
enum class Text { Plain, Blue, BoldBlue };

/// What differs from a read-only box on aqua with text in `text`; empty when
/// it is drawn so.
QString aquaFaults(QLineEdit *box, Text text)
{
    // Faults are collected rather than ending at the first, so one failed comparison names them
    // all.
    QStringList faults;
    if (!box->isReadOnly())
        faults << QStringLiteral("not read-only");
    if (!qv::isAquaBox(box))
        faults << QStringLiteral("not made by the box maker");
    // Four dense glyphs give the pixel counts some ink to judge. This overwrites the box's own
    // text, which read-only does not prevent.
    box->setText(QString(4, QChar(0x6D4B)));
    // Only ever enlarges the box, so that text and background both have room.
    box->resize(qMax(box->width(), 120), qMax(box->height(), 24));
    // grab() renders the widget even while it is hidden, so the colours are judged as drawn,
    // whether they come from a palette or a style sheet.
    const QImage img = box->grab().toImage();
    int aqua = 0, blue = 0, dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Each test adds 0 or 1. Aqua is (0, 255, 255) and blue (0, 0, 255); the margins admit
            // nearby shades, and no pixel can fall into two of the three groups.
            aqua += c.red() < 60 && c.green() > 200 && c.blue() > 200;
            blue += c.blue() > 150 && c.red() < 90 && c.green() < 90;
            dark += c.red() < 90 && c.green() < 90 && c.blue() < 90;
        }
    // An image of 120 by 24 has 2880 pixels, so at least 960 must be aqua; the rest is left to
    // glyphs and frame.
    if (aqua < img.width() * img.height() / 3)
        faults << QStringLiteral("not on aqua");
    if (text == Text::Plain && blue > 0)
        faults << QStringLiteral("blue text");
    // The test for zero is needed on its own: with neither blue nor dark pixels, blue < dark is
    // false and invisible text would pass.
    if (text != Text::Plain && (blue == 0 || blue < dark))
        faults << QStringLiteral("not blue text");
    // Fails both ways, for a missing bold and for an unwanted one; the message names the state
    // found.
    if ((text == Text::BoldBlue) != box->styleSheet().contains(QLatin1String("bold")))
        faults << QString::fromLatin1(text == Text::BoldBlue ? "not bold" : "bold");
    return faults.join(QStringLiteral(", "));
}

class AquaBoxes : public StockMoveDb {};

TEST_F(AquaBoxes, ReadOnlyBoxesShowOnAquaInTheirWindowsColour)
{
    const qv::stock::Slip &slip = slipWithDepartment();
    const QString slipName = QString::fromUtf8(slip.name);
    struct Case {
        const char *window;
        AquaOpener open;
        QList<QPair<QString, Text>> boxes;
    };
    const QList<Case> cases{
        {"borrowing settings: the picked names",
         [] { return std::unique_ptr<QWidget>(new qv::docs::DocSettingsDialog(partnerMoveFamily("jrd"))); },
         {{"Edit2", Text::Plain}, {"Edit4", Text::Plain}}},
        {"slip settings: the picked name",
         [&] { return std::unique_ptr<QWidget>(new qv::docs::DocSettingsDialog(qv::stock::slipFamily(slip))); },
         {{"Edit2", Text::Plain}}},
        {"slip list query: the department",
         [&] {
             // Static because a local family would be gone once the opener returns, while the
             // dialog made from it is still in use.
             static const qv::docs::DocFamily f = qv::stock::slipFamily(slip);
             return std::unique_ptr<QWidget>(
                 new qv::docs::DocQueryDialog(f, [](const QString &, const QVariantMap &) {}));
         },
         {{"Edit25", Text::Blue}}},
        {"slip detail report query", [&] { return reportWithQuery(slipName + QStringLiteral("明细表")); },
         {{"Edit54", Text::Blue}, {"Edit25", Text::Blue}}},
        {"borrowing detail report query", [] { return reportWithQuery(QStringLiteral("借入单明细表")); },
         {{"Edit54", Text::Blue}}},
        {"gift detail report query", [] { return reportWithQuery(QStringLiteral("赠送单明细表")); },
         {{"Edit54", Text::Blue}}},
        {"borrowing summary report query", [] { return reportWithQuery(QStringLiteral("借入单汇总表")); },
         {{"Edit54", Text::Plain}}},
        {"staff query dialog: the department", [] { return std::unique_ptr<QWidget>(new Tsp_ryfind_frm); },
         {{"Edit25", Text::Plain}}},
        {"borrowing edit window: the number and the staff name",
         [] {
             // FormShow() is called by hand, after lx is set, because the loop examines the box
             // before it shows the window.
             auto w = std::make_unique<qv::docs::DocEditWindow>(partnerMoveFamily("jrd").edit(), QStringLiteral("add"));
             w->lx = QStringLiteral("add");
             w->FormShow();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {{"Edit6", Text::BoldBlue}, {"Edit2", Text::Plain}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w = c.open();
        for (const auto &[name, text] : c.boxes) {
            SCOPED_TRACE(name.toStdString());
            QLineEdit *box = w->findChild<QLineEdit *>(name);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(aquaFaults(box, text), QString());
            // The box's own window is shown, not w: for the reports w is the report window, while
            // the box stands in the query dialog it holds. The picture has the test glyphs, since
            // aquaFaults() has already replaced the text.
            box->window()->show();
            qvtest::screenShot(QStringLiteral("aqua_") + box->window()->objectName() + QLatin1Char('_') + name);
            box->window()->hide();
        }
        // Drops what the recorder gathered, so that one case's messages do not carry into the
        // next.
        rec().clear();
    }
}

} // namespace
