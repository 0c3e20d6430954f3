#pragma once
// The register browser frame of the staff and partner registers and of the
// lists built like them (member points and balances, their journals and
// histories): the code tree on the left when the register has one (double
// click filters by the node and its subtree), the search panel (two
// contains-boxes, never subject to rights), the register's grid (latest 100
// rows first, or empty until a query) and the tool bar. Hosted by the
// register's list window (RegisterListWindow, an MDI child, with 导入, 查看,
// 导出, 设置, 网格列 and 帮助) and by its picker (RegisterPicker, a modal
// window with 选中).
//
// Register specifics come from a RegisterBrowserConfig: its statement (one
// table or a declared join), the rights table of its buttons and print items,
// the buttons it leaves out; the windows it opens (edit, query, import,
// settings, batch delete) come from its factories.
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/handler_guard.h"
#include "shell/mdichild.h"
#include "shell/picker_dialog.h"
#include "shell/pickers.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStandardItemModel>

#include <functional>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QTreeView;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace qv {

class RecordEditDialog;
class ExcelImportDialog;
class SqlWhere;
struct ReportJob;
struct ReportBinding;

/// A grid's rows and visible columns as a report dataset ("N" aliases): every
/// field under its display label (the column's title, else `labelsOfFamily`,
/// else the shared declared label, else its name). The fields of `omitted`
/// that no column of the grid shows are left out.
ReportBinding gridReportBinding(DataGrid *grid, const Dataset &rows,
                                const QHash<QString, QString> &labelsOfFamily = {},
                                const QStringList &omitted = {});
/// The print job of a window that prints one grid: its rows as "明细" and
/// the operator's name in YMemo18, under the report key `key`.
ReportJob gridPrintJob(const QString &key, const QString &caption, QWidget *window, DataGrid *grid,
                       const Dataset &rows);

/// A box of a query dialog with this property set true takes neither Enter
/// (确定) nor Esc (closing).
inline constexpr const char *kKeysIgnored = "qvKeysIgnored";

/// The query dialog frame of the registers: rewrites the opener's rows.
class RegisterQueryDialog : public QDialog {
    Q_OBJECT
public:
    RegisterQueryDialog(const QString &table, QWidget *parent = nullptr);
    ~RegisterQueryDialog() override;
    Dataset *ADOQuery_gd_temp = nullptr;
    /// The statement the conditions go into: "<select><where> order by <orderBy>"
    /// (from the table's constructor: "select * from <table>", "id desc").
    void setStatement(const QString &select, const QString &orderBy);
    /// 确定: builds the conditions (false after a refusal) and reopens the rows.
    void SpeedButton1Click();
    /// A reopening that fails: "查询过程中出现错误!" unless the dialog
    /// leaves it to the error display (the staff, partner and member queries).
    OnFailure queryFailure = OnFailure::message(QStringLiteral("查询过程中出现错误!"));
    void SpeedButton2Click();
    QToolButton *SpeedButton1, *SpeedButton2;
    /// The pickers the dialog opened (qv::pick(instance, pickers())): freed at
    /// each closing, so the next showing reads their lists afresh (a category
    /// added meanwhile appears); the dialog itself and its boxes stay.
    PickerRegistry &pickers() { return m_pickers; }

    /// Before the first showing the dialog's rows of label and box cells are
    /// laid out through the placer (setRowPlacer): as many cells to a row as
    /// the placer allows and the screen's width holds.
    void setVisible(bool visible) override;

protected:
    /// Declares how the dialog's cells are laid out `perRow` to a row, at most
    /// `most`: called before the first showing with `most`, then with fewer
    /// while the dialog is wider than its screen (a 1024-pixel counter screen).
    void setRowPlacer(int most, std::function<void(int perRow)> place);
    /// Frees the pickers, then closes.
    void done(int r) override;
    /// Adds the filled boxes to `where`; false after a refusal (its message shown).
    virtual bool buildConditions(SqlWhere &where) = 0;
    /// First showing: start values of the boxes.
    virtual void firstShow() {}
    QWidget *buttonBar() const { return m_buttons; }
    /// Enter in the dialog's edit, check, radio, combo and date boxes runs 确定
    /// (a combo's only while its list is closed); Esc closes.
    void watchInputs();
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_select, m_orderBy;
    QWidget *m_buttons;
    bool m_first = true;
    PickerRegistry m_pickers;
    int m_mostPerRow = 0;
    std::function<void(int)> m_placeRows;
};

struct BrowserColumn {
    QString field, title;
    int width = 80;
};

/// The browser's buttons and print items, as the rights table, the buttons
/// left out and the renamed components name them.
enum class RegisterTool {
    Latest,      ///< 最近 (SpeedButton66)
    All,         ///< 全部 (SpeedButton1)
    Import,      ///< 导入 (SpeedButton25)
    Add,         ///< 添加 (SpeedButton2)
    Change,      ///< 修改 (SpeedButton3)
    Delete,      ///< 删除 (SpeedButton4)
    Query,       ///< 查询 (SpeedButton5)
    Look,        ///< 查看 (SpeedButton82)
    Print,       ///< 打印 (SpeedButton6), dropping down the print items
    PrintItem,   ///< …打印 (N60)
    DesignItem,  ///< …设计 (N61)
    RestoreItem, ///< …设计(恢复初始报表) (N611)
    Export,      ///< 导出 (SpeedButton78)
    Settings,    ///< 设置 (SpeedButton12)
    Columns,     ///< 网格列 (SpeedButton_wgl)
    BatchDelete, ///< 批量删除 (SpeedButton18; only with makeBatchDelete)
    Help,        ///< 帮助 (SpeedButton_help)
    Close,       ///< 退出 (SpeedButton7)
};

/// One right of a register list: the right `rightsNode + suffix` shows `shows`.
struct RegisterRight {
    QString suffix;               ///< "k1z"
    QList<RegisterTool> shows;
    bool inPicker = false;        ///< the picker applies it too (its edit buttons)
};

/// A footer format of the list: `mode` "合计" or "千分位" on `fields`, with
/// the number mask of `kind` ("common", "je", "sl", "dj").
struct RegisterFooter {
    QString mode, fields, kind;
};

class RegisterBrowser;

/// A button of the list's own (开启盘点 of the warehouses' stocktake state):
/// laid on the tool bar before 帮助 (before 退出 in a picker), under its
/// object name, running `run` on the browser. With a `rightSuffix` it is
/// hidden for every operator but the administrator unless the right
/// `rightsNode + rightSuffix` is held; without one it never tests a right.
struct RegisterExtraTool {
    QString objectName;  ///< "SpeedButton2" (a name freed by leaveOut may be reused)
    QString caption;     ///< "开启盘点&N"
    QString rightSuffix; ///< "k1z"; empty: always shown
    std::function<void(RegisterBrowser &)> run;
};

struct RegisterBrowserConfig {
    QString windowName;  ///< "sp_ry_frm": grid layout and report key
    QString caption;     ///< "人员信息"
    QString table;       ///< "sp_ryb"
    /// The select list and joins every reading of the list shares, without
    /// where and order ("select a.wldwbh, … from sp_wldwb as a inner join
    /// sp_wldw_jfb as b on b.wldwbh = a.wldwbh"); empty: "select * from <table>".
    QString selectSql;
    QString orderBy = QStringLiteral("id desc"); ///< "a.id desc"
    int latestRows = 100;  ///< the first reading and 最近
    bool opensEmpty = false; ///< the list starts empty and shows rows only after a query
    QString rightsNode;  ///< "03a1f1"
    /// The rights of the buttons and print items: for every operator but the
    /// administrator each tool named here is hidden first, then each right held
    /// shows its tools. Empty: no button tests a right.
    QList<RegisterRight> rights;
    /// Tools the window does not offer (hidden whatever the rights).
    QList<RegisterTool> leaveOut;
    /// The list's own buttons, in order, after the frame's (see RegisterExtraTool).
    QList<RegisterExtraTool> extraTools;
    /// The window's own component names of tools ("SpeedButton1" for 查询).
    QList<std::pair<RegisterTool, QString>> objectNames;
    QString treeSql;     ///< "select bmbh, bmmc from sp_bmb order by bmbh"; empty: no tree
    QString treeRoot;    ///< "部门信息"
    QString treeColumn;  ///< "bmbh": the register's column the tree filters
    bool quickSearch = true; ///< the search panel (two contains-boxes) on the tool bar
    /// In the picker, Enter in the tree chooses the current row, as in the grid.
    bool treeEnterChooses = false;
    QString codeColumn, codeLabel; ///< "rybh", "人员编号%"
    QString nameColumn, nameLabel; ///< "ryxm", "人员姓名%"
    /// A third contains-box (Edit3) after the two; empty: none.
    QString thirdColumn, thirdLabel; ///< "hh.spmc", "商品名称%"
    /// Hidden while currencies are off (cur_sz.bbmc is not 1), also after
    /// 网格列; the frozen columns are then recounted.
    QString currencyColumn;
    /// The salesman and department columns hidden while staff performance is
    /// off (hide_staff_columns), after the currency column, also after 网格列.
    bool staffColumns = false;
    /// 添加 and 修改 open the edit window maximised, 查看 the screen less 100
    /// wide and 50 high; false: the edit window at its own size.
    bool editFillsScreen = false;
    int frozenColumns = 2;
    /// The list's grid marks its current row by row highlight (its cells
    /// tinted, the current cell selected; DataGrid::setRowHighlight), in the
    /// list and its picker alike; false: whole-row selection.
    bool rowHighlight = false;
    /// Display formats ("common" → "zk,kyjf") and the footers' formats.
    QList<std::pair<QString, QString>> fieldFormats;
    QList<RegisterFooter> footers;
    QString helpTopic;   ///< "基础信息\\人员\\人员信息"
    QString noRowsToChange = QStringLiteral("没有要修改的数据!"); ///< 修改 on an empty list
    QString noRowsToLook = QStringLiteral("没有要查看的数据!");   ///< 查看 on an empty list
    QString printName;   ///< "人员": the print menu's "人员打印", "人员设计", …
    QList<BrowserColumn> columns;
    std::function<void(Dataset &)> declareFields;
    /// Font colour of a row (invalid: the grid's own).
    std::function<QColor(const Dataset &, int row)> rowColor;

    /// 添加, 修改, 查看, 查询, 导入, 设置 and 网格列: what escapes the dialog
    /// they open (the dialogs tell their own failures); the error display
    /// unless declared.
    OnFailure dialogFailure = OnFailure::errorDisplay();

    std::function<RecordEditDialog *(QWidget *)> makeEdit;
    std::function<RegisterQueryDialog *(QWidget *)> makeFind;
    std::function<ExcelImportDialog *(QWidget *)> makeImport;
    std::function<QDialog *(QWidget *)> makeSettings;
    /// 批量删除 (SpeedButton18) opens the dialog it makes, modally, for one use.
    std::function<QDialog *(QWidget *)> makeBatchDelete;
    /// Deletes the current row after its own checks and question; shows its messages.
    std::function<void(QWidget *, Dataset &)> deleteCurrent;
    /// The edit window of mode "look" gets more than the rows (the contacts).
    std::function<void(RecordEditDialog *)> prepareLook;

    /// The statement of the list: select, `where` (" where …" or empty), order, limit (0: none).
    QString statement(const QString &where, int limit = 0) const;
    /// The rights of the staff and partner registers: k1z 添加 and 导入,
    /// k2z 修改, k3z 删除, k4z 最近/全部/查询/查看, k5z 打印, k6z 设计,
    /// k7z 导出, k8z 设置, k9z 网格列.
    static QList<RegisterRight> editableRegisterRights();
};

class RegisterBrowser : public QWidget {
    Q_OBJECT
public:
    RegisterBrowser(const RegisterBrowserConfig &config, bool picker, QWidget *parent);
    ~RegisterBrowser() override;

    /// Rights, layout, latest rows, tree. False after a failure (message shown).
    bool FormCreate();

    void SpeedButton66Click(); ///< 最近
    void SpeedButton1Click();  ///< 全部
    void SpeedButton20Click(); ///< search panel 查询
    void TreeView1DblClick();
    void SpeedButton2Click();  ///< 添加
    void SpeedButton3Click();  ///< 修改
    void SpeedButton4Click();  ///< 删除
    void SpeedButton5Click();  ///< 查询 (the shared query dialog)
    void SpeedButton82Click(); ///< 查看
    void SpeedButton25Click(); ///< 导入
    void SpeedButton12Click(); ///< 设置
    void SpeedButton78Click(); ///< 导出
    void SpeedButton_wglClick();
    void SpeedButton_helpClick();
    void SpeedButton18Click(); ///< 批量删除
    void SpeedButton6Click(); ///< 打印: drops down PopupMenu1
    void N60Click();          ///< print
    void N61Click();          ///< design
    void N611Click();         ///< restore the initial template

    bool eventFilter(QObject *watched, QEvent *event) override;

    /// The register's query dialog, one instance shared by the list window
    /// and the pickers of the register (qv::sharedDialog, keyed by the list
    /// window's name): null until a 查询 made it.
    RegisterQueryDialog *queryDialog() const;
    /// Frees the shared query dialog (the list window's or a picker's
    /// close): the next 查询 of any opener makes it anew.
    void freeQueryDialog();
    const RegisterBrowserConfig &config() const { return m_config; }
    /// Reopens the rows with a statement of the register table.
    void reload(const QString &sql, const QVariantMap &params = {});
    /// The button or print item of a tool (null when this host has none).
    QObject *tool(RegisterTool t) const;
    /// The button of `config().extraTools[i]`.
    QToolButton *extraTool(int i) const { return m_extra.value(i); }
    /// Hides the currency column while currencies are off and recounts the frozen columns.
    void applyCurrencyColumn();
    /// The column rules of the settings: the currency column, then the staff
    /// columns (staffColumns). Run at creation and after 网格列.
    void applyColumnRules();
    /// A grid below the list (the partners' contacts, a structure's
    /// components), on a page captioned `page` of the page control
    /// `Ribsetpage` under the list. Its stored layout `layoutKey` is read as
    /// the list's is (hidden columns hidden): a failure shows
    /// "加载网格列时出现错误,可能是数据库连接中断引起的!" and closes the window
    /// (nothing is read when the creation failed already); then title sorting
    /// and the record-count footer. False after a failure.
    bool addDetailGrid(DataGrid *grid, const QString &layoutKey, const QString &page);
    /// A pane right of the list (the goods view), starting `width` pixels wide.
    void addRightPane(QWidget *pane, int width);
    /// The page control of the detail grids (null before the first).
    QTabWidget *detailPages() const { return m_pages; }

    Dataset ADOQuery1;
    DataGrid *DBGridEh1;
    QTreeView *TreeView1;
    QStandardItemModel treeModel;
    QLineEdit *Edit1, *Edit2, *Edit3 = nullptr;
    QToolButton *SpeedButton66, *SpeedButton1, *SpeedButton25 = nullptr, *SpeedButton2, *SpeedButton3, *SpeedButton4,
        *SpeedButton10 = nullptr, *SpeedButton5, *SpeedButton82 = nullptr, *SpeedButton78 = nullptr,
        *SpeedButton12 = nullptr, *SpeedButton_wgl = nullptr, *SpeedButton_help = nullptr, *SpeedButton7, *SpeedButton20,
        *SpeedButton6 = nullptr, *SpeedButton18 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N60 = nullptr, *N61 = nullptr, *N611 = nullptr;
    /// What 打印, 设计 and 恢复 hand to the report services: the grid's rows as "明细".
    ReportJob printJob();
    /// Extra area under the grid (the partners' contacts).
    QWidget *belowGrid() const { return m_below; }

signals:
    void closeRequested();
    void chooseRequested();

private:
    void openEdit(const QString &lx);
    void applyRights();
    QString queryDialogKey() const;
    RegisterBrowserConfig m_config;
    bool m_picker;
    QWidget *m_below;
    QSplitter *m_split = nullptr;
    QTabWidget *m_pages = nullptr;
    bool m_createFailed = false;
    QList<QToolButton *> m_extra;
};

/// The list window of a register (MDI child).
class RegisterListWindow : public MdiChild {
    Q_OBJECT
public:
    explicit RegisterListWindow(const RegisterBrowserConfig &config);
    RegisterBrowser *frame() const { return m_browser; }

protected:
    /// Each activation puts the cursor in the name search box (Edit2).
    void activated() override;
    RegisterBrowser *m_browser;
};

/// The picker of a register: the browser with 选中. A choice answers the
/// record takeChoice makes of the current row (qv::pick hands it back).
class RegisterPicker : public PickerDialog {
    Q_OBJECT
public:
    RegisterPicker(const RegisterBrowserConfig &config, QWidget *parent);
    RegisterBrowser *frame() const { return m_browser; }
    /// Showing: the cursor in the name search box, the window the screen
    /// less 100 pixels each way.
    void FormShow() override;
    /// Any close frees the query dialog with its entries.
    void done(int r) override;
    /// 选中 (also a double click or Enter in the grid).
    virtual void SpeedButton10Click();

protected:
    /// The picker's answer made of the current row; nothing by default.
    virtual std::any takeChoice(const Dataset &) { return {}; }
    RegisterBrowser *m_browser;
    bool m_created = false;
};

} // namespace qv
