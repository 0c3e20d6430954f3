#pragma once
// What the goods list window, the goods picker and the goods copy picker
// share: the tool bar with its search panel (Edit1..Edit3, SpeedButton20),
// the category tree beside the goods grid and its detail area, the loading of
// list, layouts and tree, and the handlers that fill the list (最近, 全部,
// the tree, the search panel, 查询). The pickers also share their dialog
// frame (GoodsPickerDialog). The barcode register uses the tool bar alone.
#include "platform/dataset/dataset.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>

#include <functional>

class QLayout;
class QToolButton;
class QTreeView;
class QVBoxLayout;
class Tsp_spfind_frm;

namespace qv {
class DataGrid;
}

namespace qv::goods {

class GoodsListDetail;

/// The tool bar buttons of the goods list and the barcode register.
struct RegisterButtons {
    QToolButton *SpeedButton66, *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5,
        *SpeedButton82, *SpeedButton6, *SpeedButton78, *SpeedButton12, *SpeedButton_wgl, *SpeedButton_help,
        *SpeedButton7;
};

/// The "ToolBar1" row of a register window: named buttons from the left,
/// then the search panel "Panel9" and a stretch.
class BrowserToolBar {
public:
    explicit BrowserToolBar(QWidget *parent);
    QToolButton *button(const char *name, const char *caption);
    /// 最近 and 全部, the buttons `afterAll` adds, then 添加 … 退出.
    void addRegisterButtons(RegisterButtons &b, const std::function<void()> &afterAll = {});
    /// Appends `widget` (a check box after the buttons).
    void addWidget(QWidget *widget);
    /// Adds "Panel9" with 商品编号%/商品名称%/条码% (Edit1..Edit3), a fourth
    /// box Edit4 captioned `label4` where `edit4` is given (a partner's article
    /// number), and 查询&Y (SpeedButton20); ends the bar. The panel wraps as
    /// one under the buttons, each caption beside its box.
    QWidget *addSearchPanel(QLineEdit *&edit1, QLineEdit *&edit2, QLineEdit *&edit3, QToolButton *&search,
                            QLineEdit **edit4 = nullptr, const QString &label4 = {});
    QWidget *bar;

private:
    QLayout *m_lay; ///< wraps the search panel under the buttons where the window is narrow
};

/// The goods list with its category tree and detail area; the window keeps
/// its own tool bar buttons, rights and further handlers.
class GoodsBrowser {
public:
    void SpeedButton66Click(); ///< 最近: the 100 goods created last
    void SpeedButton1Click();  ///< 全部
    void SpeedButton20Click(); ///< the search panel
    void TreeView1DblClick();
    void SpeedButton5Click(); ///< 查询: the goods query dialog

    /// The goods query dialog, one instance shared by the goods list and the
    /// goods pickers (qv::sharedDialog): null until a 查询 made it.
    Tsp_spfind_frm *queryDialog() const;
    /// Frees the shared query dialog (the list's or a picker's close): the
    /// next 查询 of any of them makes it anew.
    void freeQueryDialog();

    qv::Dataset ADOQuery1;
    qv::DataGrid *DBGridEh1 = nullptr;
    QTreeView *TreeView1 = nullptr;
    QStandardItemModel treeModel;
    GoodsListDetail *detail = nullptr; ///< the detail area below the list
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QToolButton *SpeedButton20 = nullptr;

protected:
    /// `window`: the messages' parent and the query dialog's owner. A picker
    /// empties its list when a search fails; the list window keeps it.
    GoodsBrowser(QWidget *window, bool closeOnSearchError);
    ~GoodsBrowser();

    /// Adds the tree beside the goods grid and its detail area to `lay`;
    /// `treeWidth` > 0 starts the tree at that width. Wires the tree's double click
    /// and Enter in the search boxes. `rowHighlight`: the goods grid marks its
    /// current row by row highlight (the goods list); false: whole-row
    /// selection (the pickers).
    void buildBrowser(QWidget *parent, QVBoxLayout *lay, int treeWidth = 0, bool rowHighlight = false);
    /// The latest goods, attribute columns, formats, the grid layouts under
    /// `layoutKey` (the detail's barcode list under `barcodeKey`), the
    /// category tree and the grids' set-up; `beforeGridSetup` runs after the
    /// tree. False after a failure (its message shown).
    bool loadBrowser(const QString &layoutKey, const QString &barcodeKey,
                     const std::function<void()> &beforeGridSetup = {});
    void reload(const QString &sql, const QVariantMap &params = {});

private:
    static inline const QString kQueryDialogKey = QStringLiteral("sp_spfind_frm");
    QWidget *m_window;
    bool m_closeOnSearchError;
    bool m_list; ///< the list window (not a picker)
};

/// The frame of the two goods pickers: a modal dialog ("商品信息") that only
/// hides when closed, sized to the screen at every showing, Edit2 focused.
class GoodsPickerDialog : public QDialog, public GoodsBrowser {
    Q_OBJECT
public:
    /// FormShow, then shows the picker modally (through the message service, so tests can
    /// script it) and returns the dialog's result.
    int run();
    virtual void FormShow();

    QToolButton *SpeedButton66, *SpeedButton1, *SpeedButton55, *SpeedButton5, *SpeedButton7;

protected:
    GoodsPickerDialog(const QString &name, QWidget *parent);
    ~GoodsPickerDialog() override;
    /// Lays out the tool bar, made by `addButtons` between 全部 and 选中, and
    /// the browser; wires the common buttons, the grid's double click and
    /// Enter to choose().
    void buildPicker(const std::function<void(BrowserToolBar &)> &addButtons);
    virtual void choose() = 0;
    /// The window closes (once per showing): the query dialog is gone.
    virtual void pickerClosed() = 0;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;

    QWidget *m_panel9 = nullptr;

private:
    void closed();
    bool m_closing = false;
};

} // namespace qv::goods
