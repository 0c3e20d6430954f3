#pragma once
// The pages POS按钮 and 收款类别 of the POS settings window: one page class
// configured twice over the flat-register frame. Function buttons are a
// fixed set (hot key, display order and 停用 change; no add, no delete);
// payment types are added, renamed and deleted, except that the six fixed
// types cannot be deleted and 更多收款 cannot be disabled.
#include "registers/flat_register.h"

class QCheckBox;
class QComboBox;
class QKeySequenceEdit;

namespace qv::pos {

enum class KeyedList { Buttons, PaymentTypes };

/// The register of the function buttons (sp_pos_anszb) or payment types (sp_pos_sklbb).
const FlatRegisterConfig &keyedListConfig(KeyedList list);

/// The refusal of deleting the payment type `name`; empty when it may go.
QString paymentTypeDeleteRefusal(const QString &name);
inline const QString kMoreTypes = QStringLiteral("更多收款");
inline const QString kMoreTypesNotDisabled = QStringLiteral("更多收款是系统的基本数据,不能设置为停用状态!");
inline const QString kHotKeyTaken = QStringLiteral("已经存在这个快捷键,请输入另外一个!");

/// A list page: the grid with its tool bar under the object names of the page.
class KeyedListPage : public FlatRegisterPanel {
    Q_OBJECT
public:
    KeyedListPage(KeyedList list, QWidget *parent);
    KeyedList list() const { return m_list; }

private:
    KeyedList m_list;
};

/// The edit window of a button or payment type: name, hot key (one chord),
/// display order and 停用.
class KeyedEditWindow : public FlatEditWindow {
    Q_OBJECT
public:
    KeyedEditWindow(KeyedList list, QWidget *parent);

    QKeySequenceEdit *HotKey1;
    QComboBox *ComboBox3; ///< display order
    QCheckBox *CheckBox1; ///< 停用

    /// The stored code of the key in the box; 0 for none.
    int hotKey() const;

protected:
    void loadExtras() override;
    bool checkExtras() override;
    void writeExtras(QVariantMap &values) override;
    bool explainFailure(const DbError &e) override;
    void modeShown() override;

private:
    KeyedList m_list;
};

/// The query dialog: a part of the name and the 停用 flag.
class KeyedQueryDialog : public FlatQueryDialog {
    Q_OBJECT
public:
    KeyedQueryDialog(KeyedList list, QWidget *parent);
    QComboBox *ComboBox3;

protected:
    bool buildCondition(QStringList &conditions, QVariantMap &params) override;
};

} // namespace qv::pos
