#pragma once
// The money vouchers (收款单 YS of the customers, 付款单 YF of the
// suppliers) as one declaration: a VoucherSide names a side's tables, words,
// rights and windows, and the builders below make its kind, settlement lines,
// edit window, settings and query rows and family from it. The two sides
// declare only their differences (voucher_sides.cpp); their database steps
// are the shared routines of db/routines/vouchers.sql over their rows of
// voucher_sides.
#include "documents/doc_family.h"
#include "documents/doc_settlement_part.h"
#include "shell/doc_kind.h"

#include <functional>

namespace qv::finance {

struct VoucherSide {
    QString code;           ///< kind code and step routines' stem: "skd" / "fkd"
    QString name;           ///< the voucher: "收款单" / "付款单"
    QString prefix;         ///< number prefix: "YS" / "YF"
    QString rights;         ///< the list's rights node: "07a1f1" / "07a2f1"
    QString menuAction;     ///< cwgl_skdgl / cwgl_fkdgl
    /// The money's direction in the words: "收" (收款日期, 已收金额, 预收款 …) or "付".
    QString verb;
    /// What a negative total stands for, in the save's question: "付款" / "收款".
    QString negativeMeans;
    QString documentWord;   ///< the settled documents: "销售单据" / "采购单据"
    QString documentTable;  ///< sp_xschb / sp_cgjhb
    QStringList negatedPrefixes; ///< documents whose amounts the lines carry negated
    QString dateWord;       ///< their date: "出货日期" / "进货日期"
    QString amountWord;     ///< their total: "出货金额" / "进货金额"
    QString orderWord;      ///< the order an advance names: "销售订单" / "采购订单"
    QString orderTable;     ///< sp_xsddb / sp_cgddb
    /// The picker of the order an advance names (▼ of the order number):
    /// shows the partner's orders for the edit window and answers the
    /// chosen number, or empty.
    std::function<QString(docs::DocEditWindow *window, const QString &partner)> chooseOrder;
    QString picker;         ///< registry names of the lines' picker and import
    QString importer;
    std::function<void(const QString &, qv::Dataset *, qv::Dataset *, docs::DocListWindow *)> openEditWindow;
    std::function<void()> openList;
    std::function<docs::DocQueryDialog *(docs::DocQueryDialog::Run, QWidget *)> makeQueryDialog;
    std::function<docs::DocSettingsDialog *(QWidget *)> makeSettingsDialog;

    /// "预收款" / "预付款": the advance, which has no lines.
    QString advance() const { return QStringLiteral("预") + verb + QStringLiteral("款"); }
    /// The voucher kinds as the windows offer them: advance, payable, other.
    QStringList kinds() const;
    /// "<verb>款<what>": 收款日期, 付款类型 …
    QString word(const QString &what) const { return verb + QStringLiteral("款") + what; }
    /// The side's tables, windows, rights and steps by the kinds'
    /// conventions (kindOf): sp_skdb, Tsp_skdgl_frm, skd_sh …
    qv::DocKind conventions() const;
};

/// The voucher's header fields (the edit window's, and the offset window's read-only).
QList<docs::HeaderField> voucherHeaderFields(const VoucherSide &side);
/// The columns of the voucher list's upper grid and of its settled documents.
docs::DocColumns voucherListColumns(const VoucherSide &side);
docs::DocColumns voucherSettledColumns(const VoucherSide &side);

/// The side's kind for the document frames: its conventions and the settlement step.
qv::DocKind voucherKind(const VoucherSide &side);
/// The settlement lines of the side's vouchers with their texts.
docs::SettlementConfig voucherSettlement(const VoucherSide &side);
/// The settlement lines part of the edit window.
docs::SettlementPartConfig voucherLinesConfig(const VoucherSide &side, const qv::DocKind &kind);
/// The edit window: header, lines, the save's own checks.
docs::DocEditConfig voucherEditConfig(const VoucherSide &side, const qv::DocKind &kind);
/// The eight settings rows: required and default 经办人, 往来单位, 联系人
/// (required only), 支付方式, 帐户名称, the voucher kind, 交易币别; 保存完单据后.
docs::DocSettingsConfig voucherSettings(const VoucherSide &side, const qv::DocKind &kind);
/// The sixteen criteria and the date range of the list's query.
docs::DocQueryConfig voucherQuery(const VoucherSide &side, const qv::DocKind &kind);
/// The family: kind, columns, list options, dialogs, menu action. `edit`
/// makes the edit window's configuration (read when a window opens).
docs::DocFamily voucherFamily(const VoucherSide &side, const qv::DocKind &kind,
                              std::function<docs::DocEditConfig()> edit);

} // namespace qv::finance
