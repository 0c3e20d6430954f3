#pragma once
// The settings window (设置) of a document family, built from a table of rows
// {item key, kind, caption, widgets, default}: required header fields,
// defaults of a new document, price source and discount rule of new lines,
// payment handling, where line entry starts and what follows a save. Loading,
// checking and writing are generic over the rows; the rows live in sp_kdszb
// under the family's prefix (shell/sp_doc_settings.h), a row back at its
// default is deleted.
#include "documents/doc_checks.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace qv {
class DataGrid;
}

namespace qv::docs {

struct DocFamily;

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
};

/// A radio button (Choice, Discount rules) or the tick box of a Switch.
struct SettingOption {
    QString name{};    ///< "RadioButton2"
    QString caption{}; ///< "商品进价"
    QString code{};    ///< "2"
};

struct DocSettingsRow {
    QString item{}; ///< "jbr": the key is the family's prefix followed by the item
    SettingKind kind = SettingKind::Staff;
    QString caption{};         ///< `mc` of the row, also the name of the value in messages ("税率(%)")
    QString requiredName{};    ///< the tick box in 必填项 ("CheckBox1"); empty: none
    QString requiredCaption{}; ///< "经办人"
    QString widget{};          ///< the default's box ("Edit1"); Choice, Discount, Switch: their group ("GroupBox4")
    QString label{};           ///< the box's caption ("经办人编号"); for a group its caption ("单价")
    QString pickerName{};      ///< "SpeedButton5"
    QString nameBox{};         ///< the read-only name beside the number ("Edit2")
    QString listSql{};         ///< Register: the list's statement (first column)
    bool optionalList = false;    ///< a failing list is passed over (the window works without it)
    QStringList items{};          ///< Register: fixed items instead of listSql (收款类型)
    bool freeText = false;        ///< Register: a typed value that is not an item is kept as typed
    bool currency = false;        ///< hidden, and emptied before the check, while currencies are off
    QString labelName{};            ///< the box caption's object name ("Label93")
    QString defaultValue{};         ///< Choice: the default code; Quantity: "0"
    QList<SettingOption> options{}; ///< Choice and Discount rules: the buttons; Switch: its tick box
    bool negativeAsks = false;    ///< Quantity: a negative default is kept after a question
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
};

struct DocSettingsConfig {
    QString prefix{};    ///< "cgjhgl_"
    QString helpTopic{}; ///< "采购管理\\采购进货\\采购进货管理"
    PartnerCheckTexts partner{};
    QList<DocSettingsRow> rows{}; ///< in the order of loading, checking and writing
};

/// DocSettingsDialog — the settings window frame. Enter in a box runs 确定
/// (not inside an open combo list), Esc closes; the pickers it opened are
/// freed when it closes.
class DocSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit DocSettingsDialog(const DocSettingsConfig &config, QWidget *parent = nullptr);
    /// The settings window of `family` (its settings rows).
    explicit DocSettingsDialog(const DocFamily &family, QWidget *parent = nullptr);
    ~DocSettingsDialog() override;

    /// The family's list window's grids (headers, lines), adjusted to the
    /// discount column's visibility when the settings are saved.
    void setListGrids(DataGrid *headers, DataGrid *lines);
    /// Hides or shows the zk column of `grid` and freezes two columns again
    /// when more than three stay visible.
    static void adjustListGrid(DataGrid *grid, bool hideDiscount);

    void FormShow();          ///< the defaults, then the stored rows
    void SpeedButton1Click(); ///< 确定: check, write the rows, close
    void SpeedButton2Click(); ///< 退出
    void SpeedButton_helpClick();
    void CheckBox33Click();
    void RadioButton22Click();
    void set_discount_rule_state();
    /// The picker behind the button of row `item`.
    void pickerClick(const QString &item);
    /// Leaving the number box of row `item` (staff, partner): its name beside
    /// it, or empty when unknown; never a message.
    void nameLookUp(const QString &item);

    const DocSettingsConfig &config() const { return m_config; }
    /// The widgets by object name (nullptr when the family has none).
    QCheckBox *checkBox(const QString &name) const;
    QLineEdit *lineEdit(const QString &name) const;
    QComboBox *comboBox(const QString &name) const;
    QRadioButton *radioButton(const QString &name) const;
    QGroupBox *groupBox(const QString &name) const;
    /// The code kept beside a box that shows a picked name (the department).
    QString code(const QString &item) const { return m_codes.value(item); }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool validate();
    void freePickers();
    const DocSettingsRow *row(SettingKind kind) const;
    QString boxText(const DocSettingsRow &row) const;
    void setBoxText(const DocSettingsRow &row, const QString &text);
    QString chosen(const DocSettingsRow &row) const;
    void choose(const DocSettingsRow &row, const QString &code);

    DocSettingsConfig m_config;
    QHash<QString, QString> m_codes; // by item
    QList<DataGrid *> m_listGrids;
    bool m_shown = false;
};

} // namespace qv::docs
