#pragma once
// DocListWindow — the list window of every document family (采购进货管理,
// 采购订单管理, 采购申请管理 and the later families): header grid over
// ADOQuery1, lines grid of the current header, goods view panel, and the tool
// bar (最近, 全部, 添加, 修改, 删除, 查询, 查看, 审核, 反审, 作废, 打印, 导出,
// the optional 发邮件 and 发短信, 设置, 网格列, 帮助, 退出). It is built from
// the family's descriptor alone
// (DocFamily, documents/doc_family.h): columns, queries, formats, rights
// pairs, state steps, the edit window, the query and settings dialogs. The
// classes named after a family's list (Tsp_cgjhgl_frm …) only hand it their
// family.
//
// The edit windows work through it (DocListLink): they save the header and
// then ask the list to stand on the saved document (showSaved), and approve
// and print it with the list's own handlers (stepCurrent, N60Click).
#include "documents/doc_columns.h"
#include "documents/doc_list_body.h"
#include "documents/doc_list_link.h"
#include "documents/doc_family_descriptor.h"
#include "shell/doc_kind.h"
#include "shell/mdichild.h"

#include <QColor>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class Tsp_sp01_frm;

namespace qv {
class Dataset;
class DataGrid;
class ReportHost;
struct ReportJob;
}

namespace qv::docs {

struct DocFamily;
class DocListWindow;



class DocListWindow : public MdiChild, public DocListLink {
    Q_OBJECT
public:
    /// The list of `family`: its listName ("sp_cgjhgl_frm") is the key of
    /// the print template and of the grid layouts (name, name + "mx"). After
    /// a failure to load (message shown) the window closes itself.
    explicit DocListWindow(const DocFamily &family);
    ~DocListWindow() override;

    const qv::DocKind &kind() const;
    const DocFamily &family() const;
    QObject *linkObject() override { return this; }

    /// ADOQuery1: the header rows the list shows.
    qv::Dataset *headerQuery() const override;
    /// ClientDataSet1: the lines of the current header.
    qv::Dataset *lineQuery() const;
    /// ADOQuery3: the payment rows of the current header (open only for a
    /// kind with a payment table).
    qv::Dataset *paymentQuery() const;
    /// The second lines of the current document (DocKind::lineTable2, shown
    /// in DBGridEh3); null for a kind without them.
    qv::Dataset *secondLinesQuery() const override;
    /// The list has a lines grid (its kind has a line table).
    bool hasLines() const;
    /// The list has the payments grid (its kind has a payment table).
    bool hasPayments() const;

    /// Replaces the header query (query dialogs, 最近, 全部, the edit window's
    /// print re-read) and opens it; the lines follow the current row.
    void reopenHeader(const QString &sql, const QVariantMap &params = {}) override;
    /// After an edit window saved `djbh` (the key column's value, keyColumn):
    /// only that row is read again and the
    /// list stands on it as stored (a new document joins the list at its top);
    /// the lines follow. False when the document is not found.
    /// `stored`, when given, is the row as the save stored it: nothing is read again.
    /// `created`: the save drew the document's number, so it is not among the
    /// rows shown and goes to the top without a search through them.
    bool showSaved(const QString &djbh, const QVariantMap &stored = {}, bool created = false) override;
    /// The handler the list's button of `step` runs (SpeedButton60, 7, 8 or
    /// 4): a declared tool's own, else the frame's; the edit window's 审核
    /// runs it on the document it shows.
    void stepCurrent(DocStep step) override;

    // --- handlers (public: the edit windows and tests call them) ------------
    void SpeedButton66Click(); ///< 最近
    void SpeedButton1Click();  ///< 全部
    void SpeedButton2Click();  ///< 添加
    void SpeedButton3Click();  ///< 修改
    void SpeedButton4Click();  ///< 删除
    void SpeedButton5Click();  ///< 查询
    void SpeedButton82Click(); ///< 查看
    /// 审核 of the current header row, with the checks and the question; the
    /// row shows sfsh "Y" afterwards when the approval went through.
    void SpeedButton60Click();
    void SpeedButton7Click();  ///< 反审
    void SpeedButton8Click();  ///< 作废
    /// 打印: the current header row with its lines through the print template.
    void N60Click() override;

    // --- further handlers -----------------------------------------------------
    /// Loads the lines of the current header into ClientDataSet1 (not again
    /// while the number is unchanged and the header was not written). Throws
    /// on a database error.
    void get_mx();
    void N61Click();  ///< 设计
    void N611Click(); ///< 设计(恢复初始报表)
    void N62Click();  ///< export the header grid
    void N63Click();  ///< export the lines grid without pictures
    void N64Click();  ///< export the lines grid with pictures
    void N7Click();   ///< grid columns of the upper grid
    void N9Click();   ///< grid columns of the lower grid
    void N631Click(); ///< export the payments grid (second lines without pictures)
    void N641Click(); ///< export the second lines with pictures
    void N1Click();   ///< grid columns of the payments grid
    void SpeedButton12Click(); ///< 设置
    /// 发邮件, 发短信: the window registered under the list's mailing name;
    /// nothing without one, and its errors are dropped.
    void SpeedButton_fyjClick();
    void SpeedButton_fdxClick();
    void SpeedButton_helpClick();
    void DBGridEh1DblClick();
    void DBGridEh2CellClick();
    /// What 打印, 设计 and 恢复 hand to the report services.
    qv::ReportJob printJob();
    /// printJob() with the memos the current document prints empty (the
    /// family's emptiedMemos): what 打印 prints and the designer previews.
    /// Nothing, after the message, when they cannot be read.
    std::optional<qv::ReportJob> documentPrintJob();

    /// The grids, datasets, formats, colours and lines loading of the list
    /// (DocListBody), beside the tool bar and the goods panel.
    DocListBody *const listBody;
    /// The number whose lines ClientDataSet1 holds (empty: none): the body's.
    QString &last_mx_djbh;

    qv::DataGrid *DBGridEh1 = nullptr;
    qv::DataGrid *DBGridEh2 = nullptr;
    /// The lines' group box where DocListConfig::linesBox (or linesCaption beside second lines) names one.
    QWidget *GroupBox1 = nullptr;
    /// The payments grid (null without a payment table) and its group box,
    /// named GroupBox2 beside a lines box, else GroupBox3.
    qv::DataGrid *DBGridEh3 = nullptr;
    QWidget *GroupBox3 = nullptr;
    QWidget *Panel99 = nullptr;
    Tsp_sp01_frm *sp_sp01_frm1 = nullptr;
    QToolButton *SpeedButton66, *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5,
        *SpeedButton82, *SpeedButton60, *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton78,
        *SpeedButton_fyj, *SpeedButton_fdx, *SpeedButton12, *SpeedButton_wgl, *SpeedButton_help, *SpeedButton13;
    QMenu *PopupMenu1, *PopupMenu2, *PopupMenu3;
    QAction *N60, *N61, *N611, *N62, *N63, *N64, *N631, *N641, *N7, *N9, *N1;

    /// Font colour of a header row / a line (invalid: the grid's own).
    QColor headerRowColor(int row) const;
    QColor lineRowColor(int row) const;

    /// Hides the zk columns when the family's discount setting says so and
    /// (with `currency`) the currency column when currencies are off.
    void applyColumnRules(bool currency);
    const DocListConfig &config() const;

private:
    /// Opens the family's edit window in `mode` ("add", "update", "look") on
    /// this list's header query (and, in look mode, its lines); a family
    /// without an opener of its own gets the edit frame with its configuration.
    void openEditWindow(const QString &mode);
    /// Opens the family's query dialog; it calls reopenHeader() on 确定.
    void openQueryDialog();
    /// Opens the family's settings window.
    void openSettings();
    /// Creation: rights, captions, columns, formats, layouts, first query, footers.
    bool FormCreate(const DocListConfig &config);
    /// Enables each mailing button while a window is registered under its name.
    void updateMailButtons();
    void popupUnder(QMenu *menu, QToolButton *button);
    struct Private;
    Private *d;
};

} // namespace qv::docs
