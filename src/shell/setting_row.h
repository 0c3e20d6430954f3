#pragma once
// One option of a settings window as a row of data: the key it is stored
// under, the widgets that show it (found by object name under the window), its
// default and its checks. The document families' settings windows, the POS
// settings and the system switches are declared as lists of these rows; the
// windows are built, loaded, checked and written from them (the widget side of
// the kinds without a register or picker is shell/setting_binder.h).
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

enum class SettingKind {
    Staff,      ///< default staff number with picker and name, checked against sp_ryb
    Partner,    ///< default partner number with picker and name, checked with the family's partner texts
    Department, ///< default department: its name shown, its code kept; the tree picker
    Register,   ///< default name from a list (warehouse, settlement, currency); one of the list
    Rate,       ///< default tax rate in percent, 0 to 1000
    Flag,       ///< a required flag only (the contact): the row exists while ticked, bt "Y", no value
    Quantity,   ///< default quantity of a new line, formatted with cur_sz.sl; "0" drops the row
    Choice,     ///< radio buttons, one code each (price source, cursor, after save)
    Discount,   ///< 不显示折扣 and the discount rules with the uniform discount
    Switch,     ///< one tick box whose row exists while ticked (关闭付款管理: bt "N")
    /// One tick box holding the value: the code of options[0] while ticked,
    /// `uncheckedValue` otherwise (交班提醒 "Y"; the system switches "1"/"0").
    Tick,
    /// A whole number typed in `widget`, from `minimum` to `maximum`; the
    /// refusals name it by `label` (the POS button sizes).
    Whole,
};

/// A radio button (Choice, Discount rules) or the tick box of a Switch or Tick.
struct SettingOption {
    QString name{};    ///< "RadioButton2"
    QString caption{}; ///< "商品进价"
    QString code{};    ///< "2"
};

struct SettingRow {
    QString item{}; ///< "jbr": the key is the window's prefix followed by the item
    SettingKind kind = SettingKind::Staff;
    QString caption{};         ///< `mc` of the row, also the name of the value in messages ("税率(%)")
    QString requiredName{};    ///< the tick box in 必填项 ("CheckBox1"); empty: none
    QString requiredCaption{}; ///< "经办人"
    QString widget{};          ///< the default's box ("Edit1"); Choice, Discount, Switch: their group ("GroupBox4")
    QString label{};           ///< the box's caption ("经办人编号"); for a group its caption ("单价")
    QString pickerName{};      ///< "SpeedButton5"
    QString nameBox{};         ///< the read-only name beside the number ("Edit2")
    QString nameLabel{};       ///< that name's caption ("经办人姓名")
    QString listSql{};         ///< Register: the list's statement (first column)
    bool optionalList = false; ///< a failing list is passed over (the window works without it)
    QStringList items{};       ///< Register: fixed items instead of listSql (收款类型)
    bool freeText = false;     ///< Register: a typed value that is not an item is kept as typed
    bool currency = false;     ///< hidden, and emptied before the check, while currencies are off
    QString labelName{};       ///< the box caption's object name ("Label93")
    /// The value a missing row stands for: Choice the default code; Quantity
    /// "0"; Tick and Whole the value shown without a row.
    QString defaultValue{};
    QList<SettingOption> options{}; ///< Choice and Discount rules: the buttons; Switch, Tick: its tick box
    bool negativeAsks = false;      ///< Quantity: a negative default is kept after a question
    /// Quantity: the default must be above zero ("数量要大于零!"), an empty box
    /// takes `defaultValue`.
    bool aboveZero = false;
    /// Quantity: that question; empty: "输入的数量为负数,代表商品出库,是否真的要保存?"
    QString negativeQuestion{};
    /// Register: the item of an earlier Register row that may not name the
    /// same entry (letter case aside) when both are filled, and the refusal
    /// (the transfer's receiving warehouse against its issuing one).
    QString differentFrom{};
    QString sameRefusal{};
    /// Quantity: the value's name in the refusals of a typed number ("您输入的
    /// 不是小数类型的数量!", "输入的数量太大了!"); the POS says "默认数量".
    QString quantityWord = QStringLiteral("数量");
    /// Tick: the value while the box is unticked.
    QString uncheckedValue{};
    /// Whole: the range of the number.
    int minimum = 0, maximum = 0;
    /// The row owns only `mc` and `sz` of a stored row that exists already
    /// (its `bt` and `cs` stay as they are).
    bool valueOnly = false;
    /// The default's box stands in 默认项 right after the box of this item
    /// (the slips' department after their warehouse); empty: in row order.
    /// The rows are still written in row order.
    QString shownAfter{};
};

} // namespace qv
