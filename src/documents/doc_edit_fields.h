#pragma once
// The header fields that come with their pickers (the warehouse, the money
// group, the partner header every partner document shares) and the pick of a
// register field; the declaration itself is in doc_edit_config.h.
#include "documents/doc_edit_config.h"
#include "documents/doc_lines.h"
#include "documents/doc_lines_part.h"
#include "shell/pickers.h"

namespace qv::docs {

/// The `pick` of a register field: the picker kept in `instance` (made on
/// first use, freed with the window's pickers) fills the field with the
/// member `value` of its answer; a cancel leaves the field alone.
template <class Picker>
std::function<bool(qv::PickerRegistry &, QString &, QString &)> registerPick(Picker *&instance,
                                                                             QString qv::PickAnswerOf<Picker>::*value)
{
    return [&instance, value](qv::PickerRegistry &pickers, QString &name, QString &) {
        const auto picked = qv::pick(instance, pickers);
        if (!picked)
            return false;
        name = (*picked).*value;
        return true;
    };
}

/// The pick of a query condition from a multi-choice chooser kept in
/// `instance`: its "/A/B/" or "\A\B\" text.
template <class Chooser> std::function<bool(QWidget *, QString &)> chooserPick(Chooser *&instance)
{
    return [&instance](QWidget *parent, QString &out) {
        const auto names = qv::pick(instance, parent);
        if (!names)
            return false;
        out = *names;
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
