#pragma once
// The grid columns of a document family, declared once: the list window, the
// pickers over the same documents and the print bindings all read the same
// table. Each column says how its values are formatted and whether the grid
// sums it in its footer, so the formats and sums follow from the columns.
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::docs {

/// The number mask a column's values take (cur_sz's formats).
enum class ColumnFormat {
    Text,     ///< as stored
    Amount,   ///< cur_sz.je (ze, je, cxyje)
    Quantity, ///< cur_sz.sl (sl, jhsl, hssl)
    Price,    ///< cur_sz.dj (dj)
    Common,   ///< cur_sz.common (zk, hsl)
};

struct DocColumn {
    QString field;
    QString title;
    int width = 80;
    ColumnFormat format = ColumnFormat::Text;
    /// Summed in the footer (合计); other numeric columns show 千分位.
    bool summed = false;
    /// A coded column: its stored integer n shown as (*codes)[n], sorted by
    /// the stored value; null: shown as stored.
    const QStringList *codes = nullptr;
    /// A number shown in its format alone, without 千分位's thousands
    /// separators (the vouchers' 面值).
    bool plain = false;
};

using DocColumns = QList<DocColumn>;

/// "ze,cxyje": the fields of `columns` with `format` (only the summed ones
/// with `summedOnly`), in their order.
QString fieldsOf(const DocColumns &columns, ColumnFormat format, bool summedOnly = false);
/// The fields of `columns` declared plain, in their order.
QString plainFieldsOf(const DocColumns &columns);
/// "a,b,c" less the fields of "b": "a,c".
QString withoutFields(const QString &fields, const QString &left);
/// `columns` less the fields named in `left`.
DocColumns withoutColumns(const DocColumns &columns, const QStringList &left);
/// `columns` with `column` inserted after the column of `field` (at the end
/// when there is none).
DocColumns withColumnAfter(const DocColumns &columns, const QString &field, const DocColumn &column);
/// "a,b" and "b,c" joined without repeats: "a,b,c".
QString joinFields(const QString &a, const QString &b);

// Runs of columns every family's grids have in the same order.
/// 商品编号, 商品名称, 商品规格, 分类名称, 单位: a line's goods.
const DocColumns &goodsColumns();
/// 地址, 邮编, 座机, 手机: the partner's address.
const DocColumns &addressColumns();
/// 联系人, 联系人部门, 联系人座机, 联系人手机: the partner's contact.
const DocColumns &contactColumns();
/// 业务员1 … 业务员4, 所属部门: a customer's salesmen and department.
const DocColumns &salesmenColumns();
/// 支付方式, 帐户名称, the money taken with the document (`amountTitle`:
/// "付款金额", "收款金额", summed) and its voucher's number (`voucherTitle`).
DocColumns moneyColumns(const char *amountTitle, const char *voucherTitle, int voucherWidth = 105);
/// 审核 … 备注: the document's state, who did what when, and the remark.
const DocColumns &stateColumns();

/// A document line's columns: the goods, 数量, the executed quantity
/// (`executedField` titled `executedTitle`) with 还剩数量 when given, 单价,
/// 折扣 (unless `discount` is false: lines without a discount), 金额, 条码,
/// the partner's item number (`itemNumberTitle`; null: none), 源单单号 when the lines come
/// from source documents, 备注.
DocColumns lineColumns(const char *itemNumberTitle, const char *executedField = nullptr,
                       const char *executedTitle = nullptr, bool sourceNumber = false, bool discount = true);

/// The formats and footer sums of a family's two grids, from its columns.
struct GridFormats {
    QString headerAmounts, headerSums, headerCommon;
    /// Header quantities (zsl) in the quantity format: the summed ones 合计,
    /// the others 千分位.
    QString headerQuantities, headerQuantitySums;
    QString lineQuantities, linePrices, lineAmounts, lineCommon;
    /// Line columns in the common format whose footer sums them (合计; the
    /// other common ones 千分位).
    QString lineCommonSums;
    /// Line columns shown in their format without 千分位 (DocColumn::plain).
    QString linePlain;
    /// The line prices that take 千分位: linePrices less linePlain.
    QString separatedLinePrices() const { return withoutFields(linePrices, linePlain); }
};
GridFormats gridFormatsOf(const DocColumns &headers, const DocColumns &lines);

} // namespace qv::docs
