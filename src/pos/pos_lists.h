#pragma once
// The back office's lists of counter documents: the POS sales and the member
// recharges, each of this computer's shop and POS and of every POS. They are
// document families on the list frame (DocListWindow) with the payments grid,
// the receipt templates as their print key and, for this POS, the scope of
// this computer's identity (access_pos).
#include "documents/doc_family.h"
#include "documents/doc_standard_rows.h"
#include "pos/pos_receipt.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

namespace qv {
class DataGrid;
}

namespace qv::pos {

// Grid columns of the counter documents, shared by every list over them
// (the shift lists too).
/// The sale header: number, shop and POS, shift, amounts, member, cashier, state.
const docs::DocColumns &saleHeaderColumns();
/// The sale lines: goods, amounts, points, sale type, source and edit marks.
const docs::DocColumns &saleLineColumns();
/// The recharge header.
const docs::DocColumns &rechargeHeaderColumns();
/// A payment row: 收款类别 and its amounts (`reduction`: with 减免金额).
docs::DocColumns paymentColumns(bool reduction);

/// The sale kinds of a sale line's xslb by value: 正常商品 (0), 赠品, 购物卷,
/// 积分兑换商品, 特价商品, 商品促销 (5).
const QStringList &saleKindTitles();

/// This computer's shop and POS as access_pos holds them now; both NULL when
/// either is empty, so the condition below meets no row.
QVariantList thisPosValues();
/// This computer's shop and POS (access_pos as it is now) as a condition on
/// the header's columns (`alias`: "a." or empty), its values bound as ":%1"
/// and ":%2"; an identity without shop or POS gives a condition no row meets.
/// The one scope of the counter's lists, their dialogs and the POS reports.
std::pair<QString, QVariantList> thisPosCondition(const QString &alias = {});

/// The scope of this computer's shop and POS as a list condition: access_pos
/// is read from the local POS database when the list opens, and its values
/// at each opening, 最近 and 全部 (new POS settings saved meanwhile count).
/// False when the local settings cannot be read.
bool thisPosScope(docs::DocListConfig &config);
/// The list's rows limited to this computer's shop and POS, the values read
/// at each opening, 最近 and 全部 (thisPosScope without reading access_pos).
void limitToThisPos(docs::DocListConfig &config);
/// `query` limited to this computer's shop and POS, read at each 确定.
docs::DocQueryConfig thisPosQuery(docs::DocQueryConfig query);

/// How a dialog over the counter documents names its boxes.
struct CounterRows {
    bool sale = true;
    /// The shop (商店编号 with the shop picker, 商店名称%), POS机号 and the
    /// shop's warehouse list ("出库仓库不规范!").
    bool allPos = false;
    /// The warehouse list stands between 商店名称% and POS机号 (the lists'
    /// dialogs); false: after the states.
    bool warehouseWithShop = true;
    /// The header's alias before each column ("a." in a statement over more tables).
    QString alias{};
    /// 单据编号, 客户编号, 客户名称%, 收银员编号 and 收银员姓名.
    QString number = QStringLiteral("Edit1"), partner = QStringLiteral("Edit3"), partnerName = QStringLiteral("Edit4"),
            cashier = QStringLiteral("Edit5"), cashierName = QStringLiteral("Edit6");
    /// 审核 and 作废 after the cashier (none: no such boxes).
    QList<docs::DocQueryRow> states = docs::flagQueryRows();
    /// The shift dates first (DateTimePicker1, 2), the document's own date
    /// second (`dateFrom`, `dateTo`); false: the other way round.
    bool shiftFirst = true;
    QString dateFrom = QStringLiteral("DateTimePicker3"), dateTo = QStringLiteral("DateTimePicker4");
    /// The ticks of the shift dates and the document's date at the first
    /// showing; unset: the dialog's own rule.
    std::optional<bool> shiftTicked{}, dateTicked{};
};
/// 商店编号 in box `box`, with the shop picker ▼ (SpeedButton5) beside it
/// filling in the chosen shop's number; the picker is made on first use and
/// freed when the dialog closes.
docs::DocQueryRow shopQueryRow(const QString &box);
/// The boxes of a dialog over the counter documents in their order: 单据编号,
/// POS单号% (sales), 班次名称, the shop, its warehouse list, POS机号, the
/// member, the cashier, the states and the two date ranges (the warehouse
/// list after the states unless `warehouseWithShop`).
QList<docs::DocQueryRow> counterQueryRows(const CounterRows &shape);

/// 本机POS销售单, 全部POS销售单, 本机POS充值单, 全部POS充值单.
const docs::DocFamily &posSaleListFamily();
const docs::DocFamily &allPosSaleListFamily();
const docs::DocFamily &posRechargeListFamily();
const docs::DocFamily &allPosRechargeListFamily();

/// 打印 of the back-office lists: the current document's receipt again,
/// read from the stored document and shown in the print view.
void reprintReceipt(docs::DocListWindow *list, ReceiptKind kind);
/// The receipt of `headers`' current document (nothing without one), told
/// over `parent`: printed on this computer's receipt printer (the shift
/// lists at the counter), or shown in the print view (`preview`). A recharge
/// receipt binds the header rows of `grid` (the list's header grid over
/// `headers`, its current row the document) as its dataset, so a template
/// prints the header's fields.
void reprintReceipt(qv::DataGrid *grid, qv::Dataset *headers, ReceiptKind kind, QWidget *parent,
                    bool preview = false);

} // namespace qv::pos
