#pragma once
// 库存调整 (KM) and 商品调拨 (KB): documents of stock alone, without a
// partner. An adjustment corrects the book stock of one warehouse for a
// reason with signed line quantities; a transfer moves goods out of one
// warehouse (出库仓库) into another (入库仓库). The two kinds are one
// declaration on the document frames; `StockShift` holds what they differ in.
#include "documents/doc_family.h"
#include "documents/doc_standard_rows.h"

namespace qv::stock {

/// What an adjustment and a transfer differ in.
struct StockShift {
    const char *code;       ///< "kctz": tables sp_kctzb/sp_kctzjlb, functions kctz_sh …
    const char *name;       ///< "库存调整": also the number series
    const char *prefix;     ///< "KM"
    const char *rights;     ///< "06a9f1"
    const char *menuAction; ///< "kcgl_kctzgl"
    const char *date;       ///< "调整日期"
    const char *warehouse;  ///< "调整仓库" (ComboBox120, ckbh/ckmc)
    /// The second box after the warehouse: the reason (库存调整原因, ComboBox13)
    /// or the receiving warehouse (入库仓库, ComboBox121).
    const char *second;
    bool transfer;          ///< two warehouses, lines never negative
    /// The adjustment's reason register picker (Tsp_kctzyyselect_frm) and the
    /// query dialog's chooser (Tsp_find_kctzyy_select_frm).
    std::function<bool(qv::PickerRegistry &, QString &, QString &)> pickReason;
    std::function<bool(QWidget *, QString &)> chooseReasons;
    std::function<void()> freeChooser;
    /// The kind of a family declared on this one (assembly); null: the
    /// adjustment's or the transfer's.
    const DocKind &(*ownKind)() = nullptr;

    static const StockShift &adjustment();
    static const StockShift &transfers();
};

const DocKind &stockAdjustmentKind();
const DocKind &stockTransferKind();
const docs::DocFamily &stockAdjustmentFamily();
const docs::DocFamily &stockTransferFamily();

/// The kind of `shift`: stock moving both ways.
DocKind stockShiftKind(const StockShift &shift);
/// The edit window every stock family without a partner starts from: date
/// (captioned `dateCaption`), staff, number and remark; lines without
/// discount, source links or partner's article numbers, priced from the
/// stock, the goods picker in mode 2, the stock picker N3 alone, and no
/// question about negative lines. The family inserts its own boxes.
docs::DocEditConfig stockEditStart(const DocKind &kind, const QString &dateCaption);
/// The edit window: date, staff, number, warehouse, the reason or the
/// receiving warehouse, remark; lines without discount and source links.
docs::DocEditConfig stockShiftEditConfig(const StockShift &shift);
docs::DocEditConfig stockAdjustmentEditConfig();
docs::DocEditConfig stockTransferEditConfig();
/// The receiving warehouse box ComboBox121 of a query dialog (rkckmc, its
/// list picker SpeedButton121 多仓库; a malformed list refused with
/// caption + "不规范!").
docs::DocQueryRow receivingWarehouseQueryRow(const QString &caption);
/// The query dialog of a stock family without a partner: the number and
/// remark in `numberBox` and `remarkBox`, the family's `own` rows, the flags
/// and the dates (captioned `date`); header conditions only.
docs::DocQueryConfig stockQuery(const DocKind &kind, const char *numberBox, const char *remarkBox,
                                const QList<docs::DocQueryRow> &own, const char *date);
/// The settings window such a family starts from: 经办人, the warehouse
/// (captioned `warehouse`), 数量, 单价 with 库存成本价 and `defaultPrice` its
/// default, 光标位置, 保存完单据后; no partner and no discount. The family adds
/// its own rows.
docs::StandardSettings stockSettingsStart(const DocKind &kind, const QString &warehouse,
                                          const QString &defaultPrice);
/// The line import of such a family: the seven titles, priced as the line
/// bar prices (库存成本价 offered), a "记录数" row ending the rows;
/// `negativeQuantity` false refuses a negative quantity.
docs::DocImportConfig stockImport(const DocKind &kind, const QString &workbook, bool negativeQuantity);
/// The query dialog: header conditions only.
docs::DocQueryConfig stockShiftQuery(const StockShift &shift);
/// The settings window: staff, warehouse, reason or receiving warehouse,
/// quantity, price, cursor, after save.
docs::DocSettingsConfig stockShiftSettings(const StockShift &shift);
docs::DocFamily stockShiftFamily(const StockShift &shift, std::function<docs::DocEditConfig()> edit);
/// The list of a stock family of one header warehouse: number, date and
/// warehouse columns, then `second` (the reason, the receiving warehouse or
/// the department; empty: none), the total and the states; lines without a
/// partner's article number or a discount. The family adds its dialogs.
docs::DocFamily stockListFamily(const DocKind &kind, const QString &menuAction, const char *date,
                                const char *warehouse, const docs::DocColumns &second);

} // namespace qv::stock
