#pragma once
// What a family declares about its goods lines: the fields of the line
// table, the grid's columns, what a line's post refuses and where new lines
// take their price. The line editor (DocLines) reads it; the save's checks and
// statements read it without a window.
#include "documents/doc_line_actions.h"
#include "platform/dataset/dataset.h"
#include "shell/doc_kind.h"
#include "shell/login_context.h"

#include <QList>
#include <QString>

#include <functional>

namespace qv::docs {


/// A persistent field of the lines (a column of the line table).
struct DocLineField {
    QString name;
    qv::FieldType type;
    QString label;
    int size = 0;
    bool sourceLink = false; ///< only in families whose lines come from source documents
    /// Shown and filled from the goods, never written back (lineRows leaves
    /// it out); read through DocLinesConfig::displayJoin.
    bool displayOnly = false;
};

/// A design-time column of the lines grid.
struct DocLineColumn {
    QString field;
    QString title;
    int width = 80;
    bool sourceLink = false;
    bool readOnly = false; ///< shown, not typed in (filled by the goods and the post)
};

/// What a line's post refuses (with the family's texts) and what the save
/// refuses instead of asking. The priced scheme is the default; a family
/// whose lines carry no discount sets DocLinesConfig::discountColumn too.
struct LineScheme {
    QString negativeQuantity = QStringLiteral("必须为不能小于零的小数类型的数量!");
    QString negativePrice = QStringLiteral("必须为不能小于零的小数类型的单价!");
    QString negativeAmount = QStringLiteral("必须为不能小于零的小数类型的金额!");
    /// The save refuses a line of quantity 0 ("商品编号" + spbh + "的" +
    /// quantityCaption + "要大于零!") instead of asking about it.
    bool zeroQuantityRefused = false;
    /// The line's figures, normalised and computed on every post in place of
    /// the amount rule (quantity, price and discount checked, je from them);
    /// empty: that rule (a stocktake computes its difference and amounts).
    std::function<void(qv::Dataset &line)> figures{};
    /// The goods picker's mode that fills the line being posted: 109 a
    /// document line, 149 a stocktake line.
    int postFillMode = 109;
    /// The line field the document total sums.
    QString totalField = QStringLiteral("je");
    /// The save asks about lines of quantity 0 and negative lines (sl, je);
    /// false: the family's own checks ask what its lines need.
    bool signQuestions = true;
    /// The lines carry a price, an amount and (DocLinesConfig::discountColumn)
    /// a discount, the amount following quantity and price. False: the
    /// quantity column is the lines' one number (a gift's quantity, a
    /// voucher's face value): an empty one posts as 0, nothing is summed
    /// into a document total.
    bool pricedLines = true;
    /// The lines' quantity: its column, its caption in the messages and its
    /// format ("sl" the quantity format, "dj" the price format).
    QString quantityColumn = QStringLiteral("sl");
    QString quantityCaption = QStringLiteral("数量");
    QString quantityFormat = QStringLiteral("sl");
    /// Lines at a special price beside their regular price (a special-price
    /// or goods-promotion line): the regular price column ("ydj", read-only).
    /// Every post sets it from dj when the goods of the line changed or it is
    /// empty, then computes the reduction yh = round_dj(ydj − dj), the
    /// regular amount yje = round_je(round_sl(sl) × ydj) and the amount
    /// reduction yhe = round_je(yje − je); a special price above the regular
    /// one gives negative reductions. Empty: no regular price.
    QString regularPrice{};
    /// The format mask of the quantity column in `formats` (sl, or dj).
    QString quantityMask(const Tsp_sz &formats) const;

    /// The lines of priced trading documents.
    static LineScheme priced() { return {}; }
    /// Lines at a special or regular price (points-exchange goods, special
    /// prices): never negative, their price and amount named 特价, a zero
    /// quantity refused at save.
    static LineScheme specialPrice()
    {
        LineScheme s;
        s.negativePrice = QStringLiteral("必须为不能小于零的小数类型的特价!");
        s.negativeAmount = QStringLiteral("必须为不能小于零的小数类型的特价金额!");
        s.zeroQuantityRefused = true;
        return s;
    }
    /// Lines of goods in a quantity and nothing else (a gift's goods):
    /// never negative, a zero quantity refused at save.
    static LineScheme quantityOnly()
    {
        LineScheme s;
        s.pricedLines = false;
        s.zeroQuantityRefused = true;
        return s;
    }
    /// Lines of goods that each stand for a face value mz in the price
    /// format (a shopping voucher's), in place of a quantity.
    static LineScheme faceValue()
    {
        LineScheme s = quantityOnly();
        s.quantityColumn = QStringLiteral("mz");
        s.quantityCaption = QStringLiteral("面值");
        s.quantityFormat = QStringLiteral("dj");
        s.negativeQuantity = QStringLiteral("必须为不能小于零的小数类型的面值!");
        return s;
    }
};

/// The object names of a line editor's widgets: the first editor of a
/// window keeps the defaults; a second one (DocEditConfig::lines2) names its
/// own, so that tests and handlers find each editor's widgets.
struct DocLinesNames {
    QString bar = QStringLiteral("Panel3");
    QString code = QStringLiteral("Edit5");
    QString barcode = QStringLiteral("Edit7");
    QString add = QStringLiteral("SpeedButton7");
    QString del = QStringLiteral("SpeedButton10");
    QString delAll = QStringLiteral("SpeedButton_delall");
    QString goods = QStringLiteral("SpeedButton8");
    QString import = QStringLiteral("SpeedButton34");
    QString more = QStringLiteral("SpeedButton111");
    QString menu = QStringLiteral("PopupMenu4");
    QString dataset = QStringLiteral("ClientDataSet1");
    QString grid = QStringLiteral("DBGridEh1");
};

struct DocLinesConfig {
    qv::DocKind kind;            ///< line table, grid layout key
    LineScheme scheme{};         ///< the post's refusals and the save's zero-quantity rule
    bool sourceLink = true;      ///< lines carry yddh/ydid; the yddh column is shown read-only
    bool negativeAllowed = true; ///< false: negative quantity and amount are refused at post
    bool stockPrice = true;      ///< price source "8" (stock cost of the document's warehouse)
    bool discountColumn = true;  ///< false: lines without a discount (no zk field or column)
    /// The grid marks the current line as a whole (DataGrid::setRowHighlight):
    /// its cells on a light tint, the cell being typed into selected.
    bool rowHighlight = false;
    /// Lines whose source number (yddh) begins with this prefix may not be
    /// edited: such an edit is cancelled with `lockedSourceMessage` (the
    /// points-exchange lines "PJ…" of a shipment). Empty: every line may be.
    QString lockedSourcePrefix{};
    QString lockedSourceMessage{};
    /// The fields of the lines in their order, and the grid's columns.
    QList<DocLineField> fields = standardFields();
    QList<DocLineColumn> columns = standardColumns();
    /// The partner's own article number of a goods (wldwlh): the link table,
    /// its partner column and number column (the lowest id wins), and the
    /// caption of the wldwlh column.
    QString itemTable = QStringLiteral("sp_sp_gysb");
    QString itemKey = QStringLiteral("gysbh");
    QString itemColumn = QStringLiteral("gyslh");
    QString itemCaption = QStringLiteral("供应商料号");
    /// A second link table consulted when the first has no row for the goods
    /// and partner (a stock document's partner: supplier link, else customer
    /// link); empty: none.
    QString fallbackItemTable{};
    QString fallbackItemKey{};
    QString fallbackItemColumn{};
    /// The price source of new lines while no settings row names one ("2"
    /// purchase price, "6" for sales orders, "3" for quotations).
    QString defaultPriceSource = QStringLiteral("2");
    /// The quantity of new lines while no settings row names one.
    QString defaultQuantity = QStringLiteral("0");
    /// The fields formatted and summed in the footer as quantities and
    /// amounts, and shown 千分位 as prices ("kcsl,pdsl", …).
    /// The attribute selection of the lines' attribute columns ("djmx"
    /// document lines, "djhz" stocktake lines).
    QString attributeMode = QStringLiteral("djmx");
    QString quantityFields = QStringLiteral("sl");
    QString amountFields = QStringLiteral("je");
    QString priceFields = QStringLiteral("dj");
    /// The goods picker's line mode: 1 priced document, 2 stock document (its
    /// lines carry no discount); replacing the current line 100 (priced) or 102 (stock).
    int goodsPickerMode = 1;
    /// The line column that links the lines to their header: stored lines
    /// are read by it, every post sets it to the header's number
    /// (DocLinesContext::documentNumber) and lineRows leaves it out.
    QString linkColumn = QStringLiteral("djbh");
    /// Lines that store only some of their fields (a goods structure's
    /// components): the join that reads the others when stored lines are
    /// opened (" left join sp_spb as hh on hh.spbh = a.spbh"); every field
    /// shown but not written back (displayOnly, attribute columns added with
    /// the flag "Z") is read as hh.<field>. Empty: all are line columns.
    QString displayJoin{};

    /// The widgets' object names.
    DocLinesNames names{};
    /// Put before the save's line refusals and question of a window with two
    /// line sets ("出库": "出库商品网格中的商品编号不能为空!"); empty: the plain texts.
    QString messagePrefix{};

    /// The goods lines every trading document has (id, djbh, goods, unit,
    /// quantity, price, amount, discount, remark, source document, wldwlh).
    static QList<DocLineField> standardFields();
    static QList<DocLineColumn> standardColumns();
    /// The fields of the shipment-table lines beside the standard ones: jf
    /// (points a points-exchange group costs, on its first line), str_time
    /// (the stamp shared by the lines of one group) and xslb (3: points-exchange
    /// goods). An empty jf or xslb is posted as 0; 删行 deletes a line together
    /// with every line of the same str_time.
    static QList<DocLineField> memberFields();
    /// Lines at a special price with their regular price (LineScheme::
    /// regularPrice "ydj"): the goods columns, sl, dj titled `priceTitle`, je
    /// titled `amountTitle`, unit, remark, barcode, then the read-only ydj
    /// 原价, yh 优惠, yje 原金额, yhe 优惠额; never negative (the special
    /// price's texts), a zero quantity refused at save, no discount, source
    /// link or partner's article number; price sources "1"–"7" (default
    /// "6"), quantity "1"; sl summed, je/yje/yhe amounts, dj/ydj/yh prices.
    void specialPriced(const QString &priceTitle, const QString &amountTitle);
    /// The lines of `scheme` without price, amount and discount: the
    /// standard goods fields and columns, the scheme's quantity column
    /// (titled by its caption) in place of sl, dj, je and zk, no source link
    /// and no partner's article number; never negative.
    void unpriced(const LineScheme &scheme);
};

} // namespace qv::docs

