#pragma once
// The header fields that come with their pickers (the warehouse, the money
// group, the partner header every partner document shares) and the pick of a
// register field; the declaration itself is in doc_edit_config.h.
#include "documents/doc_edit_config.h"
#include "documents/doc_lines.h"
#include "documents/doc_lines_part.h"
#include "shell/pickers.h"

namespace qv::docs {

/// The `pick` of a register field whose picker is kept in `instance` and
/// answers `result.*value` when `result.efficient` is 2.
template <class Picker, class Result>
std::function<bool(qv::PickerRegistry &, QString &, QString &)> registerPick(Picker *&instance, Result &result,
                                                                             QString Result::*value)
{
    return [&instance, &result, value](qv::PickerRegistry &pickers, QString &name, QString &) {
        qv::runPicker(instance, pickers);
        if (result.efficient != 2)
            return false;
        name = result.*value;
        return true;
    };
}

/// The warehouse drop-down ComboBox120 (column ckmc, its code ckbh) with
/// its picker SpeedButton120, captioned `caption` ("入库仓库", "出库仓库"),
/// always required, its default the settings item ckmc.
HeaderField warehouseField(const QString &caption);

/// The department Edit25 (column bmmc, its code bmbh) with its tree picker
/// SpeedButton11, captioned `caption` ("申请部门", "领用部门"), required by the
/// settings item `item` ("sqbm", "bmmc"), which also names the default
/// department's code. The picker's root clears it.
HeaderField departmentField(const QString &caption, const QString &item);

/// The header every partner document shares: date (captioned `dateCaption`),
/// handler, number, the partner ("供应商" / "客户" + 编号, 名称) with its
/// address, phones and discount, then `afterDiscount` (a customer's salesmen),
/// the contact, tax rate, settlement, currency and remark.
QList<HeaderField> partnerHeaderFields(const QString &dateCaption, const QString &partnerWord,
                                       const QList<HeaderField> &afterDiscount = {});

/// The money group GroupBox53 (row 0): payment method ComboBox67 and account
/// ComboBox68 (register drop-downs with their pickers) and the amount Edit70
/// (cxyje) captioned `amountCaption` ("付款金额", "收款金额") and held by `rule`.
QList<HeaderField> moneyGroup(const QString &amountCaption, MoneyRule rule);

/// The edit configuration every partner document starts from: `kind` with its
/// captions "添加"/"修改"/"查看" + its name, `party` with its header
/// (partnerHeaderFields with the role's word and fields, the date captioned
/// `dateCaption`), its money group's caption, the lines of the kind and the
/// state flags sfsh, sfzf and sfone written "N". The family inserts its own
/// boxes, appends its money group and sets its line options.
DocEditConfig partnerEditConfig(const qv::DocKind &kind, const PartyRole &party, const QString &dateCaption);
/// The money group of `party` ("付款金额" of a supplier, "收款金额" of a customer).
QList<HeaderField> moneyGroup(const PartyRole &party, MoneyRule rule);

} // namespace qv::docs
