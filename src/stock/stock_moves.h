#pragma once
// 其它入库 (KR) and 其它出库 (KC): goods come into or go out of one warehouse
// outside purchasing and sales, under a receipt or issue category, with any
// partner (往来单位) named. The two kinds are one declaration on the document
// frames; `StockMove` holds everything they differ in.
#include "documents/doc_family.h"

namespace qv::stock {

/// What an other receipt and an other issue differ in.
struct StockMove {
    const char *code;           ///< "sprk": tables sp_sprkb/sp_sprkjlb, functions sprk_sh …
    const char *name;           ///< "其它入库": also the number series
    const char *prefix;         ///< "KR"
    const char *rights;         ///< "06b9f1"
    const char *menuAction;     ///< "kcgl_sprkgl"
    const char *date;           ///< "入库日期"
    const char *warehouse;      ///< "入库仓库"
    const char *category;       ///< "入库类别"
    const char *opposite;       ///< "出库": what a negative line means
    const char *categoryColumn; ///< "rklb" (header column, register sp_rklbb, settings item)
    int sign;                   ///< 1: approval receives, -1: issues
    const char *defaultPrice;   ///< price source of new lines without a settings row
    /// The category picker (Tsp_rklbselect_frm) and the query dialog's
    /// multi-choice chooser (Tsp_find_rklb_select_frm).
    std::function<bool(qv::PickerRegistry &, QString &, QString &)> pickCategory;
    std::function<bool(QWidget *, QString &)> chooseCategories;
    std::function<void()> freeChooser;

    static const StockMove &receipt();
    static const StockMove &issue();
};

const DocKind &otherReceiptKind();
const DocKind &otherIssueKind();
const docs::DocFamily &otherReceiptFamily();
const docs::DocFamily &otherIssueFamily();

/// The kind of `move`, from its conventions.
DocKind stockMoveKind(const StockMove &move);
/// The edit window: the partner's header with warehouse, category and the
/// partner's document number; lines without discount and source links.
docs::DocEditConfig stockMoveEditConfig(const StockMove &move);
docs::DocEditConfig otherReceiptEditConfig();
docs::DocEditConfig otherIssueEditConfig();
/// The list's header columns.
docs::DocColumns stockMoveHeaderColumns(const StockMove &move);
/// The query dialog: partner, category and warehouse lists, flags, goods on the lines, dates.
docs::DocQueryConfig stockMoveQuery(const StockMove &move);
/// The settings window: the twelve rows, no discount and no money switch.
docs::DocSettingsConfig stockMoveSettings(const StockMove &move);
/// The family of `move`; `edit` its edit configuration.
docs::DocFamily stockMoveFamily(const StockMove &move, std::function<docs::DocEditConfig()> edit);

} // namespace qv::stock
