#pragma once
// Stock documents that move goods into or out of one warehouse outside
// purchasing and sales, with any partner (往来单位) named: 其它入库 (KR) and
// 其它出库 (KC) under a receipt or issue category, and the loans, gifts and
// outside processing of partner_stock.h. They are one declaration on the
// document frames; `StockMove` holds everything the kinds differ in.
#include "documents/doc_family.h"

namespace qv::stock {

/// What the stock-moving kinds differ in.
struct StockMove {
    const char *code;           ///< "sprk": tables sp_sprkb/sp_sprkjlb, functions sprk_sh …
    const char *name;           ///< "其它入库": also the number series
    const char *prefix;         ///< "KR"
    const char *rights;         ///< "06b9f1"
    const char *menuAction;     ///< "kcgl_sprkgl"
    const char *date;           ///< "入库日期"
    const char *warehouse;      ///< "入库仓库"
    const char *category;       ///< "入库类别"; null: the kind has no category
    const char *opposite;       ///< "出库": what a negative line means; null: lines are never negative
    const char *categoryColumn; ///< "rklb" (header column, register sp_rklbb, settings item)
    int sign;                   ///< 1: approval receives, -1: issues
    const char *defaultPrice;   ///< price source of new lines without a settings row
    /// The category picker (Tsp_rklbselect_frm) and the query dialog's
    /// multi-choice chooser (Tsp_find_rklb_select_frm).
    std::function<bool(qv::PickerRegistry &, QString &, QString &)> pickCategory;
    std::function<bool(QWidget *, QString &)> chooseCategories;
    std::function<void()> freeChooser;
    /// The document word of "上一笔不是…!" and the list's exports; null: the name.
    const char *documentWord = nullptr;
    /// The header keeps the partner's own document number (wldwdh, Edit77).
    bool partnerNumber = true;
    /// The kind as registered, with the hooks of its named windows; null:
    /// the kind follows from this row alone (stockMoveKind).
    const DocKind &(*kind)() = nullptr;

    bool hasCategory() const { return category != nullptr; }
    /// Lines may move goods against the document (a negative quantity).
    bool negativeLines() const { return opposite != nullptr; }

    static const StockMove &receipt();
    static const StockMove &issue();
};

const DocKind &otherReceiptKind();
const DocKind &otherIssueKind();
const docs::DocFamily &otherReceiptFamily();
const docs::DocFamily &otherIssueFamily();

/// The kind of `move`, from its conventions.
DocKind stockMoveKind(const StockMove &move);
/// The kind `move` stands for: its registered kind, else stockMoveKind.
DocKind kindOfMove(const StockMove &move);
/// The edit window: the partner's header with warehouse, category and the
/// partner's document number (those the kind keeps); lines without
/// discount and source links.
docs::DocEditConfig stockMoveEditConfig(const StockMove &move);
docs::DocEditConfig otherReceiptEditConfig();
docs::DocEditConfig otherIssueEditConfig();
/// The list's header columns.
docs::DocColumns stockMoveHeaderColumns(const StockMove &move);
/// The query dialog: partner, category and warehouse lists, flags, goods on the lines, dates.
docs::DocQueryConfig stockMoveQuery(const StockMove &move);
/// The settings window: the twelve rows, no discount and no money switch.
docs::DocSettingsConfig stockMoveSettings(const StockMove &move);
/// The family of `move` with its list alone; `edit` its edit configuration
/// (empty: none yet).
docs::DocFamily stockMoveListFamily(const StockMove &move, std::function<docs::DocEditConfig()> edit);
/// The family of `move` with every window: the list, `edit`, the query
/// dialog, the settings window and the line import.
docs::DocFamily stockMoveFamily(const StockMove &move, std::function<docs::DocEditConfig()> edit);

} // namespace qv::stock
