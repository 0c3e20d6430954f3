#pragma once
// The settings window (设置) of a document family, built from a table of rows
// {item key, kind, caption, widgets, default}: required header fields,
// defaults of a new document, price source and discount rule of new lines,
// payment handling, where line entry starts and what follows a save. Loading,
// checking and writing are generic over the rows; the rows live in sp_kdszb
// under the family's prefix (shell/sp_doc_settings.h), a row back at its
// default is deleted.
#include "documents/doc_checks.h"
#include "documents/doc_family_descriptor.h"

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

    DocSettingsConfig m_config;
    QHash<QString, QString> m_codes; // by item
    QList<DataGrid *> m_listGrids;
    bool m_shown = false;
};

} // namespace qv::docs
