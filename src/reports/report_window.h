#pragma once
// The report window frame: an MDI child with one read-only grid of report
// rows, filled by its own query dialog, printed through the report template
// of its name, exported, its columns arranged. A report window is a
// declaration (ReportDecl): what differs between reports — statement,
// columns, formats, footers, rights, column rules, query boxes — is data; the
// window is the frame itself, shown from its declaration by the registry
// (report_registry.h), and announces the class the declaration stands for
// ("T" + name: "Tsp_xsbjmx_frm|sp_xsbjmx_frm").
//
// What the frame does, in order, when a window is made: rights (operator
// "00000" keeps everything), captions of the print and export menus, the
// goods view (hidden while cur_sz.spxjl is 0), columns and attribute columns,
// the empty report (the statement over " where 1=2 "), display formats, the
// saved grid layout, the column rules, the grid set-up and footers. A failure
// shows its message and closes the window.
//
// docs/report-windows.md describes every option of the declaration.
#include "documents/doc_query_dialog.h"
#include "platform/dataset/dataset.h"
#include "shell/mdichild.h"
#include "shell/sp_report_services.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QAction;
class QMenu;
class QToolButton;
class Tsp_sp01_frm;

namespace qv {
class DataGrid;
}

namespace qv::reports {

/// A column of the report: field, title ("a|b" draws a two-level title) and
/// width.
struct ReportColumn {
    QString field;
    QString title;
    int width = 80;
};

/// The rights node of a report and the suffix of each command's right: the
/// right is node + suffix + "z" ("05a1f2" + "k1" + "z"). An empty suffix: the
/// command has no right of its own (hidden for everyone but "00000").
struct ReportRights {
    QString node{};
    QString query = QStringLiteral("k1");
    QString print = QStringLiteral("k2");
    QString design = QStringLiteral("k3");
    QString exportPlain = QStringLiteral("k4");    ///< 导出 (无默认图), the only export without the picture split
    QString exportPictures = QStringLiteral("k5"); ///< 导出 (有默认图)
    QString columns = QStringLiteral("k6");        ///< 网格列
};

/// Display formats by kind (comma-separated field lists), footers and
/// thousands separators.
struct ReportFormats {
    QString sl{}, dj{}, je{}, common{};       ///< set_field_formats kinds
    QString sumSl{}, sumJe{};                 ///< "合计" footers in cur_sz.sl / cur_sz.je
    QString groupDj{}, groupCommon{}, groupJe{}; ///< "千分位" in cur_sz.dj / cur_sz.common / cur_sz.je
};

/// How the rows are coloured.
enum class RowColours {
    None,
    ApprovedVoid, ///< blue text when sfsh is "Y", red when sfzf is "Y" (red wins)
    Finished,     ///< blue text when sfone is "Y"
};

/// How long a report may take, by its shape (the benchmark's bars): rows of
/// lines over a period, rows grouped over a year, daily and monthly figures,
/// trade analyses.
enum class ReportSpeed {
    Lines,
    Grouped,
    Daily,
    Monthly,
    Trade,
};

struct ReportDecl {
    QString name;       ///< "sp_xsbjmx_frm": object name, template key and grid layout key
    QString caption;    ///< "销售报价明细表"
    QString action;     ///< the main menu action ("xsgl_xsbjmx")
    QString helpFolder; ///< "销售管理\\销售报价\\": the help topic is this + caption
    ReportRights rights;
    /// Export split into N63 (无默认图) / N64 (有默认图) while cur_sz.sptp is
    /// not 0; false: always the direct export without pictures.
    bool pictureExport = true;
    QList<ReportColumn> columns;
    /// add_tssx_columns mode of the attribute columns ("djmx", "djhz"); empty: none.
    QString attributeMode;
    /// The main window's tssx_bs while the query dialog is made (the
    /// attributes its rows offer).
    QString queryAttributeMode = QStringLiteral("djmx");
    ReportFormats formats;
    RowColours rowColours = RowColours::None;
    int frozen = 2;

    // Column rules, applied at creation and (reapplyRules) after 网格列.
    /// sp_kdszb key whose bt "N" hides the zk column ("xsbjgl_zk").
    QString discountSetting;
    /// Columns hidden while currencies are off (cur_sz.bbmc is not 1).
    QStringList currencyHidden;
    /// Columns whose declared title loses its first `currencyStrip`
    /// characters while currencies are off ("本位币|金额" → "|金额" with 3 …).
    QStringList currencyStripped;
    int currencyStrip = 0;
    /// hide_staff_columns on the grid.
    bool staffColumns = false;
    bool reapplyRules = true;

    /// The report's statement over a where part (" where …", bound
    /// parameters named by the query dialog); " where 1=2 " opens it empty.
    std::function<QString(const QString &where)> statement;

    /// The query dialog: its object name and boxes. Its statement is the
    /// report's; the attribute rows use `attributeAlias` per entry mode.
    QString queryName; ///< "sp_xsbjmxfind_frm"
    QList<qv::docs::DocQueryRow> queryRows;
    std::function<QString(const QString &sjlrfs)> attributeAlias;
    /// A condition every query carries, its values bound as ":%1" …
    /// ("a.lx = :%1 and a.sfsh = 'Y'" with {"预付款"}); empty: none.
    QString fixedCondition;
    QVariantList fixedValues;
    /// The group 执行情况 (全部/已完成/未完成) on this flag ("a.sfone");
    /// empty: no group.
    QString executionColumn;
    /// The running-state group (全部/进行中/已过期/未进行 of a document with a
    /// validity period, on the header a against the server's clock) under
    /// this caption; empty: no group.
    QString runningCaption;
    /// The where part the window opens with (" where …", no parameters); empty:
    /// " where 1=2 ", the empty report.
    QString firstRows;
    /// The report's speed class.
    ReportSpeed speed = ReportSpeed::Lines;
};

/// A declaration with its names: object name, caption, menu action, help
/// folder and rights node; its query dialog named after the window
/// ("sp_xsbjmx_frm" → "sp_xsbjmxfind_frm").
ReportDecl namedReport(const QString &name, const QString &caption, const QString &action,
                       const QString &helpFolder, const QString &node);

/// 审核 (starting "Y") and 作废 (starting "N") on the header a.
QList<qv::docs::DocQueryRow> stateReportRows();
/// 经办人编号 (Edit57, the staff picker SpeedButton4) and 经办人姓名 (Edit58)
/// on the header a.
QList<qv::docs::DocQueryRow> staffReportRows();
/// The header's date range on a.kdrq under `caption` (DateTimePicker1 到
/// DateTimePicker2), or on `column` with the boxes `from` and `to`.
qv::docs::DocQueryRow dateReportRow(const QString &caption, const QString &column = QStringLiteral("a.kdrq"),
                                    const QString &from = QStringLiteral("DateTimePicker1"),
                                    const QString &to = QStringLiteral("DateTimePicker2"));
/// The attribute rows (Panel_zdyl), offering the attributes of the main
/// window's tssx_bs; their condition takes ReportDecl::attributeAlias.
qv::docs::DocQueryRow attributeReportRow();

/// The report query dialog: the declared boxes over the report's
/// statement; 审核/作废 start on their declared values and the dates on this
/// month, ticked, at the first showing.
class ReportQueryDialog : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    ReportQueryDialog(const ReportDecl &decl, Run run, QWidget *parent);
};

class ReportWindow : public MdiChild {
    Q_OBJECT
public:
    explicit ReportWindow(const ReportDecl &decl);
    ~ReportWindow() override;

    const ReportDecl &declaration() const { return m_decl; }

    void SpeedButton1Click();   ///< 查询: the query dialog, made on first use
    void N60Click();            ///< 打印
    void N61Click();            ///< 设计
    void N611Click();           ///< 设计(恢复初始报表)
    void SpeedButton78Click();  ///< 导出: the picture split or the direct export
    void N63Click();            ///< 导出 (无默认图)
    void N64Click();            ///< 导出 (有默认图)
    void SpeedButton_wglClick(); ///< 网格列, then the column rules again
    void SpeedButton_helpClick();
    /// A clicked row: the goods view follows its spbh (while cur_sz.spxjl is not 0).
    void DBGridEh1CellClick();

    /// Reopens the report rows (throws on a database failure).
    void reopen(const QString &sql, const QVariantMap &params = {});
    /// What 打印, 设计 and 恢复 hand to the report services: the grid's rows
    /// as "明细", the operator's name in YMemo18.
    qv::ReportJob printJob();
    /// The query dialog (null before the first 查询).
    ReportQueryDialog *queryDialog() const { return m_query; }
    /// Hides and retitles columns by the declaration's rules.
    void applyColumnRules();
    /// The text colour of row `row` of `ds` by the declaration's rowColours
    /// (invalid: the grid's own).
    QColor rowColour(const qv::Dataset &ds, int row) const;

    qv::Dataset ADOQuery1;
    qv::DataGrid *DBGridEh1 = nullptr;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton78, *SpeedButton_wgl, *SpeedButton_help, *SpeedButton5;
    QMenu *PopupMenu1, *PopupMenu20;
    QAction *N60, *N61, *N611, *N63, *N64;
    QWidget *Panel99 = nullptr;
    Tsp_sp01_frm *sp_sp01_frm1 = nullptr;

protected:
    bool canClose() override;

private:
    bool FormCreate();
    void applyRights();

    ReportDecl m_decl;
    QPointer<ReportQueryDialog> m_query;
};

} // namespace qv::reports
