#pragma once
// The flat-register frame: a register of names (and a few further columns)
// kept in one table, shown by
//  - FlatRegisterPanel: the grid over the register's rows with the buttons
//    全部 添加 修改 删除 查询 查看 (and 选中 in a picker); hosted by the list
//    window (FlatListWindow, an MDI child) and by the picker (FlatPicker);
//  - FlatEditWindow: the modal edit window in the modes "add", "update", "look";
//  - FlatQueryDialog: filters the opener's rows by a part of the name;
//  - FlatChooser: ticks several names (of a table or of the caller's list) and
//    answers "/A/B/" (包含) or "\A\B\" (不包含).
// A register is a FlatRegisterConfig; registers with further columns derive
// their edit window and query dialog and override the hooks.
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "shell/mdichild.h"
#include "shell/name_suggestions.h"
#include "shell/picker_dialog.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace qv {

class FlatEditWindow;
class FlatQueryDialog;
class RecordEditDialog;

/// One column of the register's table as the windows hold it.
struct FlatColumn {
    QString field;
    QString title;
    int width = 100;
    FieldType type = FieldType::String;
    bool shown = true; ///< a column of the list's and picker's grids
};

struct FlatRegisterConfig {
    QString unit;       ///< "sp_zffs": window names unit+"_frm", unit+"add_frm", …
    QString table;      ///< "sp_zffsb"
    QString nameColumn; ///< "zffs"
    QString label;      ///< edit box, column titles and messages ("单位名称")
    QString title;      ///< captions and help page ("商品单位信息")
    /// The word after the mode (添加, 修改, 查看, 查询) in the captions of the
    /// edit window and the query dialog; unset: `title`; empty: the mode alone.
    std::optional<QString> dialogTitle;
    QString rightsNode; ///< "03a5f1": k1z add, k2z modify, k3z delete, k4z browse
    QString helpGroup = QStringLiteral("基础信息");
    QString helpSub;    ///< "财务"
    QList<FlatColumn> columns; ///< every column but the key, the name first
    QString commonField;       ///< shown in the general number format (cur_sz.common)
    bool gridLayout = false;   ///< saved column layout and the 网格列 button (k5z)
    bool pickerHelp = false;
    int pickerWidth = 532;
    QString redFlagField;      ///< rows whose field is "Y" are drawn in red
    QString orderColumn;       ///< the lists' order; empty: the name
    /// A name that exists already is asked about ("已经存在这个…了,还要添加吗?")
    /// instead of refused; the table has no unique index on it then.
    bool askOnDuplicate = false;
    /// The name is trimmed (and written back to its box) before the checks.
    bool trimName = false;
    /// The picker takes the saved column layout of the list window's name.
    bool pickerUsesListLayout = false;
    /// The first columns that stay in place as the list and the picker
    /// scroll sideways (after the saved layout); 0: none.
    int frozenColumns = 0;
    /// The columns of the edit window's similar-names list, the name among
    /// them; empty: the name alone.
    QList<FlatColumn> suggestionColumns;
    /// Optional list buttons after 查看, each with the next right suffix from
    /// k5z on, in this order: 导出 (SpeedButton78), 设置 (SpeedButton12,
    /// opening the given dialog modally), then 网格列.
    bool exportButton = false;
    std::function<QDialog *(QWidget *)> makeSettings;
    QString settingsCaption = QStringLiteral("设置&H");
    /// The buttons test no right (a page of a window whose menu action
    /// carries the only right).
    bool rightsFree = false;

    /// Lists of a part of the table (the shifts of this computer's POS): a
    /// condition (program text) with its bound values that every statement
    /// of the list, 最近, 全部 and the query dialog's, keeps; called each time.
    std::function<QString(QVariantMap &params)> rowScope;
    /// At creation after the layout, before the rows are read (the POS
    /// identity the scope needs); false closes the window after its message.
    std::function<bool(QWidget *)> prepare;
    /// 最近 (SpeedButton66) before 全部: the first 100 rows again; 全部's right.
    bool recentButton = false;
    /// Amount-format fields (display and footer sums) and times of day shown "hh:nn:ss".
    QString amountFields;
    QString timeFields;

    /// Before the delete question; shows its own message and answers false to refuse.
    std::function<bool(QWidget *, Dataset &)> beforeDelete;
    /// Deletes the current row after the question instead of the plain
    /// delete by id (its own checks on the locked row); a qv::Refusal it
    /// throws is shown and the row stays.
    std::function<void(Dataset &)> deleteRow;
    /// Before 添加 opens the edit window; shows its own message and answers false to refuse.
    std::function<bool(QWidget *, Dataset &)> beforeAdd;
    /// Before 修改 opens the edit window; shows its own message and answers false to refuse.
    std::function<bool(QWidget *, Dataset &)> beforeModify;
    /// The edit window and the query dialog of the register.
    std::function<FlatEditWindow *(QWidget *)> makeEdit;
    /// A register whose edit window is the record-edit frame instead (used when set).
    std::function<RecordEditDialog *(QWidget *)> makeRecordEdit;
    std::function<FlatQueryDialog *(QWidget *)> makeFind;
    /// The picker's answer made of the chosen row: the register's pick
    /// record, the one its picker class names as `Answer` (FlatPickerOf).
    std::function<std::any(Dataset &)> takeChoice;

    QString emptyMessage() const { return label + QStringLiteral("不能为空!"); }
    QString duplicateMessage() const { return QStringLiteral("已经存在这个") + label + QStringLiteral(",请输入另外一个!"); }
    /// The unique constraint on the name (named <table>_name by the schema).
    QString nameConstraint() const { return table + QStringLiteral("_name"); }
    QString order() const { return orderColumn.isEmpty() ? nameColumn : orderColumn; }
    /// "select * from <table> where <scope and conditions> order by … [limit]".
    QString select(QStringList conditions, QVariantMap &params, int limit = 0) const;
};

inline const QString kFlatAddMore = QStringLiteral("还要添加数据吗?");
inline const QString kFlatDeleteQuestion = QStringLiteral("真的要删除这条数据吗?");
inline const QString kFlatSaved = QStringLiteral("数据保存成功!");
inline const QString kFlatLastRow = QStringLiteral("已经是最后一笔数据了!");
inline const QString kFlatNoChoice = QStringLiteral("没有选中数据!");

/// Declares the register's fields on a dataset (key "id" and every column).
void declareFlatFields(const FlatRegisterConfig &config, Dataset &ds);

// --- list and picker body ------------------------------------------------------------

class FlatRegisterPanel : public QWidget {
    Q_OBJECT
public:
    FlatRegisterPanel(const FlatRegisterConfig &config, bool picker, QWidget *parent);
    ~FlatRegisterPanel() override;

    /// Rights, layout, first 100 rows, grid set-up. False after a failure
    /// (the message has been shown; the host closes itself).
    bool FormCreate();

    void SpeedButton66Click(); ///< 最近
    void SpeedButton1Click();  ///< 全部
    void SpeedButton2Click();  ///< 添加
    void SpeedButton3Click();  ///< 修改
    void SpeedButton4Click();  ///< 删除
    void SpeedButton5Click();  ///< 查询
    void SpeedButton82Click(); ///< 查看 (and a double click when 查看 is shown)
    void SpeedButton_helpClick();
    void SpeedButton_wglClick(); ///< 网格列
    void SpeedButton78Click();   ///< 导出
    void SpeedButton12Click();  ///< 设置

    /// The register's query dialog, one instance shared by the list window
    /// and the pickers (qv::sharedDialog): null until a 查询 made it.
    FlatQueryDialog *queryDialog() const;
    /// The query dialog for this panel's 查询: made on first use by either
    /// opener, handed to this panel's window.
    FlatQueryDialog *openQueryDialog();
    /// Frees the shared query dialog (the list window's or a picker's
    /// close): the next 查询 of any opener makes it anew.
    void freeQueryDialog();

    const FlatRegisterConfig &config() const { return m_config; }
    Dataset ADOQuery1;
    DataGrid *DBGridEh1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton82;
    QToolButton *SpeedButton7;
    QToolButton *SpeedButton66 = nullptr;     ///< 最近
    QToolButton *SpeedButton10 = nullptr;     ///< picker: 选中
    QToolButton *SpeedButton_help = nullptr;
    QToolButton *SpeedButton_wgl = nullptr;
    QToolButton *SpeedButton78 = nullptr;     ///< 导出
    QToolButton *SpeedButton12 = nullptr;    ///< 设置

signals:
    void closeRequested();
    void chooseRequested();

private:
    void openEdit(const QString &lx);
    QString queryDialogKey() const;
    FlatRegisterConfig m_config;
    bool m_picker;
};

/// The list window (MDI child).
class FlatListWindow : public MdiChild {
    Q_OBJECT
public:
    explicit FlatListWindow(const FlatRegisterConfig &config);
    FlatRegisterPanel *frame() const { return m_panel; }

private:
    FlatRegisterPanel *m_panel;
};

/// The picker: the panel with 选中; a choice answers config.takeChoice's record.
class FlatPicker : public PickerDialog {
    Q_OBJECT
public:
    FlatPicker(const FlatRegisterConfig &config, QWidget *parent);
    FlatRegisterPanel *frame() const { return m_panel; }
    void SpeedButton10Click(); ///< 选中
    /// Any close frees the register's query dialog.
    void done(int r) override;

private:
    FlatRegisterPanel *m_panel;
};

/// A register's picker answering `R` (what its config's takeChoice makes).
template <class R> class FlatPickerOf : public FlatPicker {
public:
    using Answer = R;
    using FlatPicker::FlatPicker;
};

// --- edit window --------------------------------------------------------------------------

class FlatEditWindow : public QDialog {
    Q_OBJECT
public:
    FlatEditWindow(const FlatRegisterConfig &config, QWidget *parent);
    ~FlatEditWindow() override;

    QString lx = QStringLiteral("add");       ///< "add", "update" or "look"
    Dataset *ADOQuery_gd_temp = nullptr;      ///< the opener's rows

    /// Showing: caption, controls and boxes by mode (run again on browsing).
    void FormShow();
    void SpeedButton1Click();  ///< 确定
    void SpeedButton57Click(); ///< 上一笔
    void SpeedButton58Click(); ///< 下一笔
    void SpeedButton_helpClick();
    bool Edit1KeyDown(int key);
    void DBGridEh1DblClick();

    QLabel *Label6;
    QLineEdit *Edit1;
    DataGrid *DBGridEh1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton57, *SpeedButton58, *SpeedButton_help;
    QCheckBox *CheckBox33, *CheckBox34;

protected:
    // Hooks of registers with further columns; each check shows its message,
    // focuses its box and answers false to stop the save.
    /// Fills the further boxes from the current row (modes "update", "look").
    virtual void loadExtras() {}
    /// After the empty test, before the duplicate test.
    virtual bool checkName(const QString &) { return true; }
    /// After the duplicate test.
    virtual bool checkExtras() { return true; }
    /// The further columns to write, by column name.
    virtual void writeExtras(QVariantMap &) {}
    /// After a save in mode "add" without 保存后保留数据.
    virtual void clearExtras() {}
    /// Columns the insert draws (warehouse codes). May throw.
    virtual void drawCode(QVariantMap &) {}
    /// The message and stop when drawCode failed; default the save error.
    virtual void codeFailed();
    /// A failed insert or update the register explains itself (another
    /// workstation's concurrent change); true when the message was shown.
    virtual bool explainFailure(const DbError &) { return false; }
    /// The constraint a concurrent code drawing violates (retry), if any.
    virtual QString codeConstraint() const { return {}; }
    /// Checks before the name's (a code typed by hand).
    virtual bool checkFirst() { return true; }
    /// After "还要添加数据吗?" was answered yes, whatever 保存后保留数据 says.
    virtual void prepareNext() {}
    /// End of each showing, after the mode's controls and the name's focus.
    virtual void modeShown() {}

    /// The grid of boxes; further boxes go in rows 1 and on.
    QGridLayout *fields() const { return m_fields; }
    /// Enter in a further box saves (in a combo box only while its list is
    /// closed; a memo takes it as a new line), Esc closes (qv::dialogKeyAction).
    void saveOnEnter(QWidget *w);
    /// Esc in a further box closes; Enter is left to the box (a time picker).
    void closeOnEscape(QWidget *w);
    bool eventFilter(QObject *watched, QEvent *event) override;
    const FlatRegisterConfig &config() const { return m_config; }
    void closeWindow() { done(QDialog::Accepted); }

private:
    /// The name's checks before a save: not empty, the family's checkName, a
    /// duplicate refused or asked about (`verb` 添加/修改) when
    /// `lookForDuplicate`, then checkExtras.
    bool nameAccepted(const QString &name, bool lookForDuplicate, const QString &verb);
    QString takeName();
    bool saveAdd();
    bool saveUpdate();
    void storeRow(const QVariantMap &row, bool append);
    void connectLookButtons();
    void hideSuggestions();
    FlatRegisterConfig m_config;
    QGridLayout *m_fields;
    Dataset m_suggestions; // ADOQuery2
    NameSuggestions *m_names;
    QList<QWidget *> m_saveOnEnter;
    QList<QWidget *> m_closeOnEscape;
};

// --- query dialog ------------------------------------------------------------------------

class FlatQueryDialog : public QDialog {
    Q_OBJECT
public:
    FlatQueryDialog(const FlatRegisterConfig &config, QWidget *parent);
    ~FlatQueryDialog() override;
    Dataset *ADOQuery_gd_temp = nullptr;

    void FormShow();
    /// 确定: reloads the opener's rows; the dialog stays open.
    void SpeedButton1Click();

    QLabel *Label6;
    QLineEdit *Edit1;
    QToolButton *SpeedButton1, *SpeedButton2;

protected:
    /// Appends "col like :p" style conditions with their bound values; false
    /// stops the search (the message has been shown). Default: the name.
    virtual bool buildCondition(QStringList &conditions, QVariantMap &params);
    QGridLayout *fields() const { return m_fields; }
    /// Enter in `w` runs 确定 (in a combo box only while its list is closed).
    void searchOnEnter(QWidget *w);
    bool eventFilter(QObject *watched, QEvent *event) override;
    const FlatRegisterConfig &config() const { return m_config; }

private:
    FlatRegisterConfig m_config;
    QGridLayout *m_fields;
};

// --- multi-choice chooser -------------------------------------------------------------------

/// Answers the ticked names as one text, "/A/B/" (包含) or "\A\B\" (不包含).
class FlatChooser : public PickerDialog {
    Q_OBJECT
public:
    using Answer = QString;
    FlatChooser(const QString &name, const QString &caption, const QString &table, const QString &nameColumn,
                const QString &label, QWidget *parent);
    /// A chooser over the caller's items (the entries of a combo box) instead of a table.
    FlatChooser(const QString &name, const QString &caption, const QStringList &items, const QString &nameColumn,
                const QString &label, QWidget *parent);

    /// What a failure of the grid's sorting set-up does, after the message
    /// "设置排序时出现错误,可能是数据库连接中断引起的!": the chooser stays usable
    /// without sortable titles, or (the choosers over fixed kinds) closes at
    /// once without a choice; later showings open normally.
    enum class SortFailure { Stays, Closes };
    void setSortFailure(SortFailure f) { m_sortFailure = f; }
    SortFailure sortFailure() const { return m_sortFailure; }

    /// Showing: the first one sets the grid's sorting up (setUpSorting); each
    /// one starts on the first row.
    void FormShow() override;
    /// Closing hides the chooser and puts the focus on RadioGroup1 (its
    /// chosen button), where the next showing starts.
    void done(int r) override;
    void SpeedButton1Click(); ///< 确定
    void SpeedButton3Click(); ///< 全选
    void SpeedButton4Click(); ///< 全空
    void SpeedButton5Click(); ///< 反选

    Dataset ClientDataSet1;
    DataGrid *DBGridEh1;
    QRadioButton *include, *exclude; ///< RadioGroup1: 包含, 不包含
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;

protected:
    /// Sortable titles on every column but the tick column, sorting the
    /// chooser's own rows (setup_grid "checkbox", "cli"); throws on failure.
    virtual void setUpSorting();

private:
    void setTicks(const std::function<bool(bool)> &f);
    QString m_nameColumn;
    SortFailure m_sortFailure = SortFailure::Stays;
    bool m_sortingSetUp = false;
};

/// "/A/B/" (include) or "\A\B\" from the ticked names in order; empty when none.
QString chooserResult(const QStringList &names, bool include);

} // namespace qv
