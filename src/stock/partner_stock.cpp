#include "stock/partner_stock.h"

#include "documents/doc_family_dialogs.h"
#include "documents/doc_query_dialog.h"

#include <QMap>
#include <QToolButton>

namespace qv::stock {

namespace {

/// A row of a kind without category or partner document number whose lines
/// are never negative and whose list highlights its current row and shows
/// no title-bar buttons: what the eight differ in is named, the rest follows.
StockMove partnerMove(const char *code, const char *name, const char *prefix, const char *rights,
                      const char *menuAction, const char *date, const char *warehouse, int sign,
                      const char *defaultPrice)
{
    // a "记录数" row ends the imported rows
    return StockMove{.code = code, .name = name, .prefix = prefix, .rights = rights, .menuAction = menuAction,
                     .date = date, .warehouse = warehouse, .shape = StockMove::Shape::Partner, .sign = sign,
                     .defaultPrice = defaultPrice, .countRowEnds = true, .listHighlighted = true,
                     .listBorderIcons = false};
}

/// A borrowing or lending kind: its lines grid highlights the current line;
/// its list query's boxes do not drop down while typing (Enter in 审核 runs
/// 确定 rather than picking from an opened list) and its buttons are the
/// dialogs' usual ones.
StockMove borrowing(StockMove move)
{
    move.linesHighlighted = true;
    move.queryDropsOnTyping = false;
    move.queryFlatButtons = false;
    return move;
}

/// A gift or outside-processing kind: its list's 打印 drops what escapes it
/// once the lines are read, as the other receipts' and issues' lists do.
StockMove quietPrint(StockMove move)
{
    move.printDropsFailures = true;
    return move;
}

/// Gives the columns of `columns` named in `widths` their width.
template <typename Column> void setWidths(QList<Column> &columns, const QMap<QString, int> &widths)
{
    for (Column &c : columns)
        c.width = widths.value(c.field, c.width);
}

} // namespace

const QList<StockMove> &partnerStockMoves()
{
    static const QList<StockMove> moves{
        borrowing(partnerMove("jrd", "借入单", "KJ", "06b2f1", "kcgl_jrdgl", "借入日期", "入库仓库", 1, "2")),
        borrowing(partnerMove("jrghd", "借入归还单", "KK", "06b3f1", "kcgl_jrghdgl", "归还日期", "出库仓库", -1, "2")),
        borrowing(partnerMove("jcd", "借出单", "KD", "06b4f1", "kcgl_jcdgl", "借出日期", "出库仓库", -1, "6")),
        borrowing(partnerMove("jcghd", "借出归还单", "KE", "06b5f1", "kcgl_jcghdgl", "归还日期", "入库仓库", 1, "6")),
        quietPrint(partnerMove("zsd", "赠送单", "KZ", "06b6f1", "kcgl_zsdgl", "赠送日期", "出库仓库", -1, "6")),
        quietPrint(partnerMove("hzd", "获赠单", "KH", "06b7f1", "kcgl_hzdgl", "获赠日期", "入库仓库", 1, "2")),
        quietPrint(
            partnerMove("wfjgrk", "外发加工入库", "KW", "06a7f1", "kcgl_wfjgrkgl", "入库日期", "入库仓库", 1, "2")),
        quietPrint(
            partnerMove("wfjgck", "外发加工出库", "KQ", "06a6f1", "kcgl_wfjgckgl", "出库日期", "出库仓库", -1, "6")),
    };
    return moves;
}

const StockMove *partnerStockMove(const QString &code)
{
    for (const StockMove &m : partnerStockMoves())
        if (code == QLatin1String(m.code))
            return &m;
    return nullptr;
}

docs::DocFamily partnerStockFamily(const StockMove &move)
{
    // 导入 of the edit window runs the line import of the family as registered
    const QString code = QString::fromLatin1(move.code);
    const std::function<void(docs::DocEditWindow *)> importLines = [code](docs::DocEditWindow *w) {
        if (const docs::DocFamily *f = docs::findFamily(code))
            docs::runFamilyImport(*f, w);
    };
    // the rows live as long as the program: the edit configuration may keep one
    docs::DocFamily f = stockMoveFamily(move, [&move, importLines] {
        docs::DocEditConfig c = stockMoveEditConfig(move);
        c.kind.importLines = importLines;
        // a refused pending line ends the goods-number ellipsis without a word
        c.quietPendingRefusal = docs::quietDocumentSources;
        // the captions under the windows' own names
        static const QMap<QString, QString> labels{
            {QStringLiteral("DateTimePicker1"), QStringLiteral("Label4")},
            {QStringLiteral("Edit1"), QStringLiteral("Label6")},
            {QStringLiteral("Edit2"), QStringLiteral("Label1")},
            {QStringLiteral("ComboBox120"), QStringLiteral("Label120")},
            {QStringLiteral("Edit6"), QStringLiteral("Label5")},
            {QStringLiteral("Edit3"), QStringLiteral("Label2")},
            {QStringLiteral("Edit4"), QStringLiteral("Label3")},
            {QStringLiteral("Edit50"), QStringLiteral("Label8")},
            {QStringLiteral("Edit31"), QStringLiteral("Label14")},
            {QStringLiteral("Edit51"), QStringLiteral("Label9")},
            {QStringLiteral("Edit32"), QStringLiteral("Label11")},
            {QStringLiteral("Edit52"), QStringLiteral("Label10")},
            {QStringLiteral("ComboBox51"), QStringLiteral("Label16")},
            {QStringLiteral("Edit56"), QStringLiteral("Label17")},
            {QStringLiteral("Edit58"), QStringLiteral("Label19")},
            {QStringLiteral("Edit36"), QStringLiteral("Label22")},
            {QStringLiteral("Edit91"), QStringLiteral("Label91")},
            {QStringLiteral("ComboBox92"), QStringLiteral("Label92")},
            {QStringLiteral("ComboBox93"), QStringLiteral("Label93")},
            {QStringLiteral("Edit10"), QStringLiteral("Label23")}};
        for (docs::HeaderField &f : c.fields)
            f.label = labels.value(f.name, f.label);
        setWidths(c.lines.columns, {{QStringLiteral("spbh"), 80},
                                    {QStringLiteral("je"), 70},
                                    {QStringLiteral("spdwmc"), 60},
                                    {QStringLiteral("bz"), 90},
                                    {QStringLiteral("sptxm"), 120},
                                    {QStringLiteral("wldwlh"), 100}});
        return c;
    });
    f.kind.importLines = importLines;
    if (move.queryFlatButtons) {
        // the frame's dialog with 确定 and 退出 as flat buttons under a hand cursor
        f.makeQueryDialog = [name = f.queryName, query = f.query](docs::DocQueryDialog::Run run, QWidget *parent) {
            auto *d = new docs::DocQueryDialog(name, query, std::move(run), parent);
            for (QToolButton *b : {d->SpeedButton1, d->SpeedButton2}) {
                b->setAutoRaise(true);
                b->setCursor(Qt::PointingHandCursor);
            }
            return d;
        };
    }
    // the settings window's name look-ups leave their failures to the error display
    f.settings.nameLookupFailure = qv::OnFailure::errorDisplay();
    // the lists keep the address, the phones and the barcode narrower
    setWidths(f.headerColumns,
              {{QStringLiteral("dz"), 120}, {QStringLiteral("dh"), 100}, {QStringLiteral("lxr_lxdh"), 100}});
    setWidths(f.lineColumns, {{QStringLiteral("sptxm"), 90}});
    return f;
}

void registerPartnerStockFamilies()
{
    for (const StockMove &m : partnerStockMoves())
        docs::registerFamily(partnerStockFamily(m));
}

} // namespace qv::stock
