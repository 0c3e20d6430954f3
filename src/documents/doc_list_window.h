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
// The edit windows work through it: they save the header and then ask the list
// to stand on the saved document (showSaved), approve through
// SpeedButton60Click and print through N60Click.
#include "documents/doc_columns.h"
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

/// One button or popup-menu item of a list's declared tool bar (DocListConfig::tools).
struct ListTool {
    /// Object name: one of the frame's buttons or menu items ("SpeedButton3",
    /// "N60"), or a new button added to the tool bar ("SpeedButton33").
    QString name;
    QString caption; ///< empty: the frame's caption
    /// The right's pair under the list's rights node ("k1" tests "07a4f1k1z");
    /// empty: everyone.
    QString right;
    /// The handler; empty: the frame's own (its popup menu for 打印, 导出, 网格列).
    std::function<void(DocListWindow *)> run;
};

/// The options of a family's list window (DocFamily::list). The statements
/// are derived from the family's kind (deriveListStatements); the field lists
/// below name fields formatted beyond the family's columns, which bring
/// their own formats and sums (listConfigOf joins both).
struct DocListConfig {
    QString recentSql;      ///< 最近 (also the query opened at creation)
    QString allSql;         ///< 全部
    /// Lines of one document, bound :djbh, ordered by id.
    QString linesSql;
    /// The same statement returning no rows (no current header).
    QString emptyLinesSql;
    QString headerAmountFields;  ///< amount format ("yje" of receipts, not shown)
    QString headerCommonFields;  ///< common format (zk, hsl)
    QString headerSumFields;     ///< footer sums in the amount format
    QString lineQuantityFields;  ///< quantity format and footer sums
    /// Price, amount and common formats of the lines (from the line columns).
    QString linePriceFields, lineAmountFields, lineCommonFields;
    /// The header flag of done documents ("sfone", "sftwo", "sfcw"): rows
    /// whose flag is "Y" green, and lines whose remaining quantity hssl is not
    /// above 0 green. Empty: neither colour.
    QString doneColumn;
    /// 发邮件 (SpeedButton_fyj) and 发短信 (SpeedButton_fdx): the names under
    /// which the mailing windows of this list are registered in the action
    /// registry ("Tsp_xschgl_fyj_frm"). Empty: the list has no such button.
    /// A button stays disabled while nothing is registered under its name;
    /// the window it opens reaches the list through its global instance.
    QString mailAction, smsAction;
    /// Rights pairs of 发邮件, 发短信, 设置 and 网格列 (设置 and 网格列 move
    /// to l5/l6 in the families with mailing buttons).
    QString mailPair = QStringLiteral("l3");
    QString smsPair = QStringLiteral("l4");
    QString settingsPair = QStringLiteral("l3");
    QString gridPair = QStringLiteral("l4");
    /// The family's own rules on the header grid (hide_staff_columns …), applied
    /// at creation and again after 网格列 of the upper grid, after the discount
    /// and currency rules.
    std::function<void(qv::DataGrid *headers)> headerColumnRules;
    /// The print template names the company's telephone (YMemo38) and fax (YMemo62).
    bool printsCompanyContact = false;
    /// Further named texts of the print template, after those above.
    std::function<void(qv::ReportHost &)> extraMemos;
    /// The lines are goods lines: the goods panel beside the grids, the
    /// lines exported with or without pictures, their attribute columns.
    /// False (vouchers): no goods panel, 导出 offers 列表 and 明细信息 only.
    bool goodsLines = true;
    /// The attribute mode the lines' attribute columns are chosen by
    /// (`sp_tssxb.sjlrfs`): "djmx" for document lines, "djhz" for the lines
    /// of counter sales and stocktakes.
    QString lineAttributeMode = QStringLiteral("djmx");
    /// A question before 修改 chosen by the row: asked when the re-read row's
    /// `column` reads `value` (an automatic voucher); No ends 修改.
    struct RowQuestion {
        QString column;
        QString value;
        QString question;
    };
    RowQuestion modifyQuestion;
    /// The capital-total memo YMemo88: the amount in words of the lines'
    /// `lineField` summed; without lines, of the header's `headerField`
    /// (when set) with the memos `hiddenWithoutLines` hidden.
    struct CapitalTotal {
        QString lineField = QStringLiteral("je");
        QString headerField;
        QStringList hiddenWithoutLines;
    };
    CapitalTotal capitalTotal;
    /// Memos printed empty for the current header row (a customer who gets
    /// notes without prices); read when 打印 runs, may throw on a database error.
    std::function<QStringList(qv::Dataset *header)> emptiedMemos;
    /// The tool bar as the family declares it: the buttons and menu items in
    /// `tools` are shown (by their rights under `rightsNode`), every other
    /// button of the frame but 帮助 and 退出 is left out, new names become
    /// buttons in the declared order before 帮助. Empty: the frame's layout
    /// (its pairs under the approve right's node).
    QList<ListTool> tools;
    /// The rights node of the declared tool bar ("07a4f1").
    QString rightsNode;
    /// A fixed condition on the header rows (program text, never typed; its
    /// values bound from `headerParams`): 最近, 全部 and the first rows show
    /// only rows meeting it.
    QString headerCondition;
    QVariantMap headerParams;
    /// The statement of the rows the list opens on (bound from
    /// `headerParams`); empty: 最近's.
    QString openingSql;
    /// The font colour of a header row instead of the frame's (approved
    /// blue, void red, done green); an invalid colour: the grid's own.
    std::function<QColor(const qv::Dataset *header, int row)> headerColour;
    /// The header column that keys a document: its lines carry the same
    /// column (the lines query, bound :djbh whatever the column), and the
    /// list reads a saved or stepped row again and stands on it by it. "id"
    /// for the cashiers' shifts, whose lines hang on the shift's id.
    QString keyColumn = QStringLiteral("djbh");
};

/// Sets the list's statements of `config` from the family's descriptor: the
/// header table (filtered by the number prefix where tables are shared),
/// newest first, 最近 the newest 100; the lines of one document with hssl =
/// sl minus the executed column when the family has one.
void deriveListStatements(DocListConfig &config, const qv::DocKind &kind);

class DocListWindow : public MdiChild {
    Q_OBJECT
public:
    /// The list of `family`: its listName ("sp_cgjhgl_frm") is the key of
    /// the print template and of the grid layouts (name, name + "mx"). After
    /// a failure to load (message shown) the window closes itself.
    explicit DocListWindow(const DocFamily &family);
    ~DocListWindow() override;

    const qv::DocKind &kind() const;
    const DocFamily &family() const;

    /// ADOQuery1: the header rows the list shows.
    qv::Dataset *headerQuery() const;
    /// ClientDataSet1: the lines of the current header.
    qv::Dataset *lineQuery() const;

    /// Replaces the header query (query dialogs, 最近, 全部, the edit window's
    /// print re-read) and opens it; the lines follow the current row.
    void reopenHeader(const QString &sql, const QVariantMap &params = {});
    /// After an edit window saved `djbh` (the key column's value, keyColumn):
    /// only that row is read again and the
    /// list stands on it as stored (a new document joins the list at its top);
    /// the lines follow. False when the document is not found.
    /// `stored`, when given, is the row as the save stored it: nothing is read again.
    /// `created`: the save drew the document's number, so it is not among the
    /// rows shown and goes to the top without a search through them.
    bool showSaved(const QString &djbh, const QVariantMap &stored = {}, bool created = false);
    /// After a step on `djbh` outside the list (the edit window's 审核): the
    /// stored `row` goes into the list where it stands on the document;
    /// otherwise (or with an empty row) the document is read again as after a save.
    void showStepped(const QString &djbh, const QVariantMap &row);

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
    void N60Click();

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

    /// The number whose lines ClientDataSet1 holds (empty: none).
    QString last_mx_djbh;

    qv::DataGrid *DBGridEh1 = nullptr;
    qv::DataGrid *DBGridEh2 = nullptr;
    QWidget *Panel99 = nullptr;
    Tsp_sp01_frm *sp_sp01_frm1 = nullptr;
    QToolButton *SpeedButton66, *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5,
        *SpeedButton82, *SpeedButton60, *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton78,
        *SpeedButton_fyj, *SpeedButton_fdx, *SpeedButton12, *SpeedButton_wgl, *SpeedButton_help, *SpeedButton13;
    QMenu *PopupMenu1, *PopupMenu2, *PopupMenu3;
    QAction *N60, *N61, *N611, *N62, *N63, *N64, *N7, *N9;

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
    bool reloadLinesNeeded(const QString &djbh) const;
    /// Enables each mailing button while a window is registered under its name.
    void updateMailButtons();
    void popupUnder(QMenu *menu, QToolButton *button);
    struct Private;
    Private *d;
};

/// Grid set-up, count footers and sum footers of a document list's header
/// grid and line grid (list windows and pickers over documents alike).
void setupDocGrids(qv::DataGrid *headers, qv::DataGrid *lines, const GridFormats &formats);
/// The display formats of the header and line fields.
void setDocFieldFormats(qv::Dataset *headers, qv::Dataset *lines, const GridFormats &formats);

} // namespace qv::docs
