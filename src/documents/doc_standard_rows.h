#pragma once
// The rows the families' settings windows and query dialogs have in common:
// the partner block, the flags, the goods conditions, date ranges and the
// warehouse list, worded for the partner the family trades with (客户 or
// 供应商). A family takes these and adds only the rows it has of its own.
#include "documents/doc_checks.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_settings_dialog.h"

namespace qv {
struct DocKind;
}

namespace qv::docs {

/// The words a family's dialogs use for its partner.
struct PartnerWords {
    QString partner{}; ///< "客户"
    QString money{};   ///< the money switch: "收款" (关闭收款管理)
    PartnerCheckTexts checks{};
};
PartnerWords customerWords();
PartnerWords supplierWords();
/// 往来单位 (the vouchers; no money switch).
PartnerWords partnerWords();

/// The shape of a family's settings window (rows in this order: 经办人,
/// [申请部门], [warehouse], partner, 联系人, 税率, 结帐方式, 交易币别, [the
/// family's own rows], 数量, 单价, [折扣], [money switch], 光标位置, 保存完单据后).
struct StandardSettings {
    QString prefix{};           ///< "xschgl_"
    QString helpTopic{};
    PartnerWords words{};
    QString warehouseCaption{}; ///< "出库仓库": its default; empty: none
    /// A warehouse list that cannot be read leaves the box without a list and
    /// the window open; false: the window tells the failure and closes.
    bool warehouseListOptional = true;
    bool department = false;    ///< the department: required and default (its code kept)
    QString departmentItem = QStringLiteral("sqbm");
    QString departmentCaption = QStringLiteral("申请部门");
    /// The partner block (partner, 联系人, 税率, 结帐方式, 交易币别); false: a
    /// header without a partner (stock adjustments and transfers).
    bool partner = true;
    bool stockCost = false;     ///< price source "8" 库存成本价
    bool moneySwitch = false;   ///< 关闭收款管理 / 关闭付款管理
    bool negativeAsks = false;  ///< a negative default quantity is kept after a question
    QString negativeQuestion{}; ///< that question; empty: the frame's
    QString defaultPrice = QStringLiteral("2");
    bool discount = true;       ///< the row 折扣 (lines without a discount have none)
    bool uniformDiscountLast = false; ///< 统一折扣为 and its box below the other discount rules
    /// The family's own rows after 交易币别 (a stock document's category).
    QList<DocSettingsRow> afterCurrency{};
};
DocSettingsConfig standardSettings(const StandardSettings &shape);

/// 单据编号, 备注%, partner number and name%, 经办人编号/姓名, 结帐方式, 交易币别.
QList<DocQueryRow> partnerQueryRows(const PartnerWords &words);
/// 审核 and 作废.
QList<DocQueryRow> flagQueryRows();
/// 经办人编号 (Edit5, its picker SpeedButton4) and 经办人姓名 (Edit6), each
/// matched exactly and on its own.
QList<DocQueryRow> staffQueryRows();
/// 商品编号, 商品名称%, 商品规格%, partner 料号% on the lines.
QList<DocQueryRow> goodsQueryRows(const PartnerWords &words);
/// A date range over `column` in boxes `from` and `to`.
DocQueryRow dateRangeRow(const char *from, const char *to, const QString &caption, const char *column);
/// The warehouse box ComboBox120 with its list picker 多仓库; a malformed list
/// is refused with caption + "不规范!".
DocQueryRow warehouseQueryRow(const QString &caption);
/// `config` with the group 执行情况 on `column` (the source-line pickers).
DocQueryConfig withExecution(DocQueryConfig config, const QString &column = QStringLiteral("sfone"));
/// The department box Edit25 (read-only, its picker SpeedButton7): the
/// picked department and every department below it (bmbh).
DocQueryRow departmentQueryRow(const QString &caption);
/// A query over the kind's tables; a kind sharing its tables is restricted to
/// its number prefix.
DocQueryConfig queryOver(const DocKind &kind);

} // namespace qv::docs
