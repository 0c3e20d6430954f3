#pragma once
// GoodsLinePicker — the frame of the goods-line pickers (the stock picker,
// the stock-alarm picker and the later pickers built the same way): a modal
// window with its tool bar (全部, 选中, 查询, 网格列, 退出, 连续选择), the
// category tree, a read-only grid over the picker's source query and the
// goods detail panel. Pickers answer through no pick record: a choice appends
// and posts a line into the lines of the caller's PickTarget (writeGoodsLine),
// so the caller's own line rules apply to it.
//
// A picker configures the frame with a GoodsLinePickerConfig and implements
//   statement(firstHundred, where)  its source query, with the conditions of
//                                    the tree or the query dialog in `where`
//   fixedConditions(where)          conditions every reload keeps (default none)
//   writesMode(mode), lineRule()    which of the target's modes write and how (default: 1, 2, 4)
//   makeQueryDialog()               its 查询 dialog, freed when the picker closes
// A showing reads the first hundred rows afresh, unless the picker keeps its
// list (GoodsLinePickerConfig::keepsList): then the picker reads its list when
// it is made (openAtCreation) and a showing finds the list, its filter and
// its row as the last closing left them.
#include "goods/sp_spselect_pick.h"
#include "platform/dataset/dataset.h"

#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>

#include <functional>

class QCheckBox;
class QTabWidget;
class QToolButton;
class QTreeView;
class Tsp_sp01_frm;

namespace qv {
class DataGrid;
class SqlWhere;
} // namespace qv

namespace qv::goods {

/// A field of a stock list and its grid column (width 0: no column).
struct LinePickerColumn {
    const char *field;
    const char *title;
    int width;
    bool quantity = false; ///< the summed quantity (informational)
    bool number = false;
};

/// The text and number fields of a stock or goods row the pickers declare.
void declareStockFields(qv::Dataset &rows, const QList<LinePickerColumn> &columns, const QStringList &hiddenNumbers);

/// Font colour of a stock row: red for disabled goods; with `limits` also
/// green below the lower limit and blue above a positive upper limit,
/// compared as the quantity format shows them. Invalid: the grid's own.
QColor stockRowColor(const qv::Dataset &rows, int row, const QString &quantityField, bool limits);

/// Draws each row of `grid` in stockRowColor, the quantity column in bold.
void colourStockRows(qv::DataGrid *grid, const QString &quantityField, bool limits);

struct GoodsLinePickerConfig {
    QString windowName;    ///< "sp_spkcselect_frm": object name, grid-layout key
    QString caption;       ///< "商品库存信息"
    QString iniSection;    ///< RedEZ.ini section of 连续选择 ("spkc")
    QString gridName;      ///< "DBGridEh4"
    QString attributeMode; ///< attribute columns of the rows ("djhz", "sp")
    QString findMode;      ///< the main window's tssx_bs for the query dialog
    QString quantityField; ///< "kcsl": bold, summed
    QString pageCaption;   ///< not empty: everything sits on one page of that caption
    QList<LinePickerColumn> columns;
    QStringList hiddenNumbers; ///< number fields without a column
    /// The message of a failing 全部 or tree reload; empty: "出现错误,可能是
    /// 数据库连接中断引起的!".
    QString reloadFailure;
    /// The picker is made once and only hidden on close: its list is read
    /// when it is made, and later showings keep the list, its filter (全部,
    /// the tree, a query) and its current row; stock posted meanwhile shows
    /// after 全部, the tree or a query. Callers refill it themselves where
    /// the list belongs to a partner (another supplier or customer). False:
    /// every showing reads the first hundred rows afresh.
    bool keepsList = false;
    /// A double click in the category tree reads the first hundred rows of
    /// the category (the purchase plan's picker); false: all of them.
    bool treeFirstHundred = false;
};

class GoodsLinePicker : public QDialog {
    Q_OBJECT
public:
    GoodsLinePicker(const GoodsLinePickerConfig &config, QWidget *parent = nullptr);
    ~GoodsLinePicker() override;

    /// Columns, formats, layout, tree, grid set-up. False after a failure (its
    /// message shown); the picker then closes as soon as it is shown.
    bool FormCreate();
    /// Each showing: the size, then the first hundred rows unless the picker
    /// keeps its list.
    void FormShow();
    /// FormShow, then the picker modally (through the message service).
    int run();
    /// The same for `target`.
    int run(const qv::docs::PickTarget &target)
    {
        setTarget(target);
        return run();
    }

    /// The caller the choices go to: the target of the last opening (no
    /// target: choices write nothing). Its lines are watched, so lines freed
    /// meanwhile receive nothing.
    void setTarget(const qv::docs::PickTarget &target) { m_target = target; }
    const qv::docs::PickTarget &target() const { return m_target; }

    void SpeedButton1Click();  ///< 全部
    void SpeedButton55Click(); ///< 选中 (also Enter and a double click in the grid)
    void SpeedButton2Click();  ///< 查询
    void SpeedButton_wglClick();
    void CheckBox1Click(); ///< remembers 连续选择 in RedEZ.ini
    void TreeView1DblClick();
    /// The message of a failing 全部 or tree reload.
    QString reloadFailure() const;

    /// Reopens the rows with the source query and `where` (fixed conditions
    /// added first). Throws qv::DbError.
    void reload(bool firstHundred, const qv::SqlWhere &where);
    /// The rows' statement for `where`, as reload runs it.
    virtual QString statement(bool firstHundred, const qv::SqlWhere &where) const = 0;

    const GoodsLinePickerConfig &config() const { return m_config; }
    QDialog *queryDialog() const { return m_find; }

    qv::Dataset rows;
    qv::DataGrid *grid;
    QTreeView *TreeView1;
    QStandardItemModel treeModel;
    QWidget *Panel99;
    Tsp_sp01_frm *sp_sp01_frm1;
    QCheckBox *CheckBox1;
    QToolButton *SpeedButton1, *SpeedButton55, *SpeedButton2, *SpeedButton_wgl, *SpeedButton6;
    QTabWidget *PageControl1 = nullptr;

protected:
    virtual void fixedConditions(qv::SqlWhere &) const {}
    /// For a picker that keeps its list, called by its constructor: the first
    /// hundred rows; a failure shows "出现错误,可能是数据库连接中断引起的!" and
    /// the picker closes as soon as it is shown.
    void openAtCreation();
    virtual bool writesMode(int mode) const { return mode == 1 || mode == 2 || mode == 4; }
    virtual GoodsLineRule lineRule() const = 0;
    virtual QDialog *makeQueryDialog() = 0;
    void done(int r) override;

private:
    void followRow();
    GoodsLinePickerConfig m_config;
    QPointer<QDialog> m_find;
    qv::docs::PickTarget m_target;
};

} // namespace qv::goods
