#pragma once
// The stock documents outside purchasing and sales, one declaration on the
// document frames:
// - with a partner (往来单位) and one warehouse: 其它入库 (KR) and 其它出库
//   (KC) under a receipt or issue category, and the loans, gifts and outside
//   processing of partner_stock.h;
// - without a partner: 库存调整 (KM), one warehouse corrected with signed
//   lines for a reason, 商品调拨 (KB), goods out of one warehouse into
//   another (stock_adjust.h), and 组装与拆卸 (assembly.h) on the transfer's
//   shape.
// `StockMove` is the row each kind differs in; one set of builders below
// turns a row into its kind, edit window, list, query dialog, settings window
// and line import.
#include "documents/doc_family.h"

namespace qv::stock {

/// What the stock kinds differ in.
struct StockMove {
    /// How the header is laid out and how the stock moves.
    enum class Shape {
        Partner,    ///< a partner's header; the warehouse's stock moves by `sign`
        Adjustment, ///< no partner; the warehouse's stock moves by the lines' signs
        Transfer,   ///< no partner; out of the warehouse, into the receiving one (`second`)
    };

    const char *code;       ///< "sprk": tables sp_sprkb/sp_sprkjlb, functions sprk_sh …
    const char *name;       ///< "其它入库": also the number series
    const char *prefix;     ///< "KR"
    const char *rights;     ///< "06b9f1"
    const char *menuAction; ///< "kcgl_sprkgl"
    const char *date;       ///< "入库日期"
    const char *warehouse;  ///< "入库仓库" (ComboBox120, ckbh/ckmc)
    Shape shape = Shape::Partner;
    /// The box after the warehouse: a register, the category ("入库类别") or
    /// the reason ("库存调整原因") in ComboBox13, or a transfer's receiving
    /// warehouse ("入库仓库", ComboBox121); null: none.
    const char *second = nullptr;
    /// Its header column: a register's also its settings item and table
    /// sp_<column>b ("rklb", "kctzyy"); a transfer's "rkckmc".
    const char *secondColumn = nullptr;
    int secondWidth = 80;                 ///< its list column's width
    const char *chooserCaption = nullptr; ///< the query dialog's multi-choice caption of a register ("多类别")
    int sign = 1;                         ///< 1: approval receives, -1: issues (a transfer: its issuing leg)
    const char *defaultPrice = "6";       ///< price source of new lines without a settings row
    /// "出库": what a negative line means; null: lines are never negative.
    const char *opposite = nullptr;
    /// The register's picker (Tsp_rklbselect_frm) and the query dialog's
    /// multi-choice chooser (Tsp_find_rklb_select_frm).
    std::function<bool(qv::PickerRegistry &, QString &, QString &)> pickSecond{};
    std::function<bool(QWidget *, QString &)> chooseSeconds{};
    std::function<void()> freeChooser{};
    /// The document word of "上一笔不是…!" and the list's exports ("其它入库单"); null: the name.
    const char *documentWord = nullptr;
    /// The header keeps the partner's own document number (wldwdh, Edit77).
    bool partnerNumber = false;
    /// The list's titles of the contact's department, phone and mobile say
    /// "联系人" before 部门, 座机 and 手机; false: the bare words.
    bool contactWord = true;
    const char *workbook = nullptr; ///< the line import's template; null: the name + ".xls"
    bool countRowEnds = false;      ///< a "记录数" row ends the imported rows; false: it is skipped
    /// The edit window's lines grid highlights the current line (DocLinesConfig::rowHighlight).
    bool linesHighlighted = false;
    /// The list's grids highlight the current row (DocListConfig::rowHighlight);
    /// false: whole-row selection.
    bool listHighlighted = false;
    /// The list window shows its own title-bar buttons (DocListConfig::borderIcons);
    /// false: a single border without any.
    bool listBorderIcons = true;
    /// A kind with partner and without category: its list query's drop-down
    /// boxes open as the operator types, 20 rows (stockMoveQuery), and its
    /// 确定 and 退出 are flat buttons with a hand cursor (partnerStockFamily).
    bool queryDropsOnTyping = true;
    bool queryFlatButtons = true;
    /// The list's 打印 drops what escapes it once the lines are read (the
    /// preview) without a word; false: the error display tells it.
    bool printDropsFailures = false;
    /// The kind as registered, with the hooks of its named windows; null:
    /// the kind follows from this row alone (stockMoveKind).
    const DocKind &(*kind)() = nullptr;

    bool partner() const { return shape == Shape::Partner; }
    bool transfer() const { return shape == Shape::Transfer; }
    bool hasRegister() const { return second != nullptr && !transfer(); }
    /// Lines may move goods against the document (a negative quantity).
    bool negativeLines() const { return opposite != nullptr; }

    static const StockMove &receipt();
    static const StockMove &issue();
    static const StockMove &adjustment();
    static const StockMove &transfers();
};

const DocKind &otherReceiptKind();
const DocKind &otherIssueKind();
const docs::DocFamily &otherReceiptFamily();
const docs::DocFamily &otherIssueFamily();

/// The kind of `move`, from its conventions.
DocKind stockMoveKind(const StockMove &move);
/// The kind `move` stands for: its registered kind, else stockMoveKind.
DocKind kindOfMove(const StockMove &move);
/// The edit window. With a partner: the partner's header with the
/// warehouse, the category and the partner's document number (those the kind
/// keeps); without: date, staff, number, the warehouse, the reason or the
/// receiving warehouse, remark. Lines without discount and source links,
/// priced from the stock.
docs::DocEditConfig stockMoveEditConfig(const StockMove &move);
docs::DocEditConfig otherReceiptEditConfig();
docs::DocEditConfig otherIssueEditConfig();
/// The query dialog: with a partner its rows, the category and warehouse
/// lists, flags, goods on the lines and dates; without, header conditions only.
docs::DocQueryConfig stockMoveQuery(const StockMove &move);
/// The settings window: the standard rows with the stock cost as a price
/// source, the box after the warehouse, no discount and no money switch.
docs::DocSettingsConfig stockMoveSettings(const StockMove &move);
/// The family of `move` with its list alone; `edit` its edit configuration
/// (empty: none yet).
docs::DocFamily stockMoveListFamily(const StockMove &move, std::function<docs::DocEditConfig()> edit);
/// The family of `move` with every window: the list, `edit`, the query
/// dialog, the settings window and the line import.
docs::DocFamily stockMoveFamily(const StockMove &move, std::function<docs::DocEditConfig()> edit);

} // namespace qv::stock
