#pragma once
// The report template: one page description with bands of positioned objects.
// Stored as versioned JSON text (UTF-8 bytes) in sp_reportb and in local
// files with the extension kReportFileExt. All lengths are millimetres; object
// rectangles are relative to their band's top-left corner inside the margins.
//
// Text objects hold plain text with bracketed expressions:
//   [单价]            the alias (or field name) in the band's dataset
//   [主."单据编号"]    a field of a named dataset (its current row)
//   [SUM(金额)], [SUM(明细."金额")]   a sum over the band's rows (group,
//                     page or whole report, depending on where it stands)
//   [PAGE#] [TOTALPAGES#] [LINE#] [DATE] [TIME]
#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <stdexcept>

namespace qv {

/// A template that cannot be read or written.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message);
    QString message;
};

/// The extension of local template files (without the dot).
inline const QString kReportFileExt = QStringLiteral("qvr");

enum class BandType {
    ReportTitle, ///< once, at the top of the first page
    PageHeader,  ///< at the top of every page
    GroupHeader, ///< before the next data band's rows whenever `condition` changes
    Data,        ///< once per row of `dataset`
    GroupFooter, ///< after a group of the preceding data band, with its sums
    Summary,     ///< once, after all data
    PageFooter,  ///< at the bottom of every page
};

enum class ObjectType { Text, Line, Rect, Picture, Barcode };

/// Which of the account set's number masks a text takes when it has no
/// format of its own: the masks follow the decimals the operator set for
/// quantities, prices and amounts, as the grids do.
enum class AccountMask { None, Quantity, Price, Amount };

/// The account set's masks a report is prepared with (qv::formatFloat masks).
struct ReportMasks {
    QString sl = QStringLiteral("0.##"); ///< quantities
    QString dj = QStringLiteral("0.##"); ///< prices
    QString je = QStringLiteral("0.##"); ///< amounts
    QString of(AccountMask kind) const;
};
enum class BarcodeKind { Ean13, Code128, QrCode };

/// Which sides of a text or picture frame are drawn.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportFont {
    QString family; ///< empty: the report's default CJK font
    double size = 9; ///< points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont &) const = default;
};

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;       ///< unique in the template; windows set texts by it
    QRectF rect;        ///< mm, relative to the band
    QString text;       ///< text with [expressions]; a barcode's content
    QString field;      ///< data field printed instead of `text` ("金额", 明细."金额")
    ReportFont font;
    int halign = Qt::AlignLeft;    ///< Qt::AlignLeft, AlignHCenter or AlignRight
    int valign = Qt::AlignVCenter; ///< Qt::AlignTop, AlignVCenter or AlignBottom
    int frame = FrameNone;         ///< FrameSide bits
    double lineWidth = 0.2;        ///< mm: frame, line and rectangle width
    QString format;     ///< number mask (qv::formatFloat) or date mask ("yyyy-mm-dd")
    /// With an empty `format`: the account set's mask the text takes when the
    /// report is prepared. A format of the object's own wins.
    AccountMask mask = AccountMask::None;
    bool visible = true;
    bool wordWrap = true;
    BarcodeKind barcode = BarcodeKind::Code128;
    bool showText = true;  ///< barcode: print the content under the bars
    QByteArray image;      ///< fixed picture (PNG bytes)
    bool keepAspect = true;
    /// The text is a value a window set (Report::setObjectText), printed as it
    /// stands: brackets in it are not expressions ("[2024-03-01到…]").
    bool literal = false;

    bool operator==(const ReportObject &) const = default;
};

struct ReportBand {
    BandType type = BandType::Data;
    QString name;
    double height = 6;  ///< mm
    QString dataset;    ///< data band: "主", "明细" or "明细2"
    QString condition;  ///< group header: the expression whose change starts a group
    /// Data band: the dataset of the band it prints under, once for each of
    /// that band's rows (a detail band); empty: a band of its own.
    QString master;
    /// Detail band: the field whose value a detail row shares with its master
    /// row ("wldwbh"); only those rows print under it. Empty: every row.
    QString link;
    bool visible = true;
    QList<ReportObject> objects;

    bool operator==(const ReportBand &) const = default;
};

struct ReportPage {
    QString paper = QStringLiteral("A4"); ///< A4, A5, B5, Letter, or Custom
    double width = 210;   ///< portrait width, mm
    double height = 297;  ///< portrait height, mm
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};
    /// Roll paper (a receipt printer): the last page ends where its content
    /// ends, its page footers right after the last band, so the printer feeds
    /// only what is printed; `height` is then the longest a page may grow.
    bool roll = false;

    /// The page size as printed (swapped when landscape).
    QSizeF size() const { return landscape ? QSizeF(height, width) : QSizeF(width, height); }
    /// Width between the left and right margins.
    double printableWidth() const { return size().width() - margins.left() - margins.right(); }
    bool operator==(const ReportPage &) const = default;
};

struct ReportTemplate {
    static constexpr int kVersion = 1;

    ReportPage page;
    QList<ReportBand> bands;

    /// JSON text of this template (UTF-8).
    QByteArray toBytes() const;
    /// Reads a template; throws ReportError for anything that is not one of
    /// ours or comes from a newer version.
    static ReportTemplate fromBytes(const QByteArray &bytes);

    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    ReportBand *findBand(const QString &name);
    /// A name not used by any band or object: prefix + the first free number.
    QString uniqueName(const QString &prefix) const;
    bool operator==(const ReportTemplate &) const = default;
};

/// Caption of a band type as the designer shows it ("页头", "主项数据" …).
QString bandTypeCaption(BandType type);
/// How the designer names a band. A band with the name the designer or the
/// shipped templates gave it (an English band word and a number: PageHeader1,
/// DetailData1, ReportSummary1) shows its type's caption, numbered from the
/// second on ("页头", "分组头2"); a band with a name of its own shows the
/// caption and that name ("主项数据: 商品行"). The stored name stays as it is.
QString bandDisplayName(const ReportBand &band);
/// Paper names the page setup offers, with their portrait size in mm.
QList<QPair<QString, QSizeF>> paperSizes();

} // namespace qv
