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
#include "platform/core/on_failure.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/mdichild.h"
#include "shell/sp_report_services.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

class QAction;
class QDateEdit;
class QSqlDriver;
class QSqlRecord;
class QMenu;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class Tsp_sp01_frm;

namespace qv::reports {

/// How a report column's cells are drawn beyond the grid's own font.
enum class ColumnFont {
    Plain,
    Bold, ///< the figure the report is read for (the stock quantity of the stock alarms)
};

/// A column of the report: field, title ("a|b" draws a two-level title),
/// width and font.
struct ReportColumn {
    QString field;
    QString title;
    int width = 80;
    /// A coded column: its stored integer n shown as codes[n], sorted by the
    /// stored value; empty: shown as stored.
    QStringList codes{};
    ColumnFont font = ColumnFont::Plain;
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
    QString groupSl{};                        ///< "千分位" in cur_sz.sl
    QString sumCommon{};                      ///< "合计" footers in cur_sz.common (after sumJe)
};

/// A scope a report keeps whatever its dialog says (this computer's shop
/// and POS). `load` runs when the window is made, after its grid layout: false
/// shows `failure` and the window closes. `condition` is read at every 确定
/// and joins the statement's conditions, its values bound as ":%1" …; a scope
/// that cannot be known gives a condition no row meets, never none.
struct ReportScope {
    std::function<bool()> load{};
    std::function<std::pair<QString, QVariantList>()> condition{};
    QString failure{};
};

/// How the rows are coloured (a ready list of RowColourRule).
enum class RowColours {
    None,
    ApprovedVoid, ///< blue text when sfsh is "Y", red when sfzf is "Y" (red wins)
    Finished,     ///< blue text when sfone is "Y"
};

/// The text of a row whose `field` holds `value` ("Y", case-insensitive) is
/// drawn in `colour`; of several rules that match, the last wins.
struct RowColourRule {
    QString field;
    QString value;
    QColor colour;
};

/// A column whose declared title loses its first `strip` characters while
/// currencies are off ("本位币|成本额" → "成本额" with 4).
struct StrippedTitle {
    QString field;
    int strip = 3;
};

/// A column hidden while `holds` answers true (jfzfje while
/// cur_sz.jf_kyyzf_xschb is "Y"); read at creation and after 网格列.
struct SettingHiddenColumn {
    QString field;
    std::function<bool()> holds;
};

/// A tool button a report declares beside the frame's own, which runs the
/// report over its own where part ("SpeedButton11" "全部&A") or opens a
/// dialog. A failure is not caught (the error display) and leaves the rows
/// as they were.
struct ReportButton {
    QString name;    ///< "SpeedButton11"
    QString caption; ///< "全部&A"
    /// The suffix of its right (node + suffix + "z"); empty: hidden for
    /// everyone but "00000".
    QString right;
    /// The where part (" where …", no parameters) and at most `limit` rows (0: all).
    QString where;
    int limit = 0;
    /// The statement over the where part; empty: the report's.
    std::function<QString(const QString &where)> statement{};
    /// Set: the button opens this dialog modally (made afresh, freed when it
    /// closes) instead of running a statement (批量删除).
    std::function<QDialog *(QWidget *parent)> dialog{};
    /// The frame's button it stands after on the bar ("SpeedButton78", 导出);
    /// empty: first, before 查询. A name the bar does not hold puts it last.
    QString after{};
};

/// A tree beside the report's grid (in Panel4, top to bottom).
enum class ReportTreeKind {
    /// Goods categories of sp_flb under "商品分类信息": a node filters its
    /// code and the codes below it.
    Category,
    /// Warehouses of sp_ckb under "仓库信息": a node filters its name.
    Warehouse,
};

/// A double click on any tree of the window runs the report's statement,
/// without a row limit, over the selected node of every tree (a root adds
/// nothing); a failure is not caught (the error display) and leaves the rows.
struct ReportTree {
    ReportTreeKind kind = ReportTreeKind::Category;
    QString name;   ///< "TreeView2"
    QString column; ///< "hh.spflbh" (category code), "d.ckmc" (warehouse name)
};

/// A document-kind box (采购单据 or 销售单据): the kinds by name with their
/// number prefixes, and its multi-choice chooser over those names.
struct KindListBox {
    QString caption;        ///< "采购单据"
    QString chooserName;    ///< "sp_find_cgdj_select_frm"
    QString chooserCaption; ///< "选择采购单据"
    QString chooserColumn;  ///< "cgdj"
    QList<std::pair<QString, QString>> kinds; ///< ("采购进货", "CJ") …
};
/// 采购进货 CJ, 采购退货 CT, 采购换货 CH; the chooser Tsp_find_cgdj_select_frm.
const KindListBox &purchaseKinds();
/// 销售出货 XC, 销售退货 XT, 销售换货 XH; the chooser Tsp_find_xsdj_select_frm.
const KindListBox &salesKinds();

/// The report dialog's boxes beyond the rows of the family dialogs.
enum class ReportBoxKind {
    /// 业务员编号 Edit2 (staff picker SpeedButton5) and 业务员姓名 Edit3 over
    /// the header's four staff slots (zrbh/zrxm, kfybh/kfyxm, gdybh/gdyxm,
    /// ywybh/ywyxm): one of them matches any slot, both must stand in one.
    StaffRoles,
    /// 所在地区 Edit60 (Tsp_dqselect_frm) and 所属行业 Edit61
    /// (Tsp_hyselect_frm): the picked node's name shown, its code kept and
    /// matched with the codes below it; the root clears both.
    Region,
    Industry,
    /// ComboBox78 with 多单据 SpeedButton78: one kind, "/A/B/" any of them,
    /// "\A\B\" none of them; a malformed list refuses with caption +
    /// "不规范!" and nothing runs.
    Kinds,
    /// 条码% Edit32: the goods' own barcode (column's table alias + "sptxm")
    /// or one of its extra barcodes (sp_sp_sptxmb) contains the typed text;
    /// typed % and _ keep their LIKE meaning.
    Barcode,
    /// The period box DateTimePicker1 (its caption Label10) without a tick
    /// box, always applied on the column: from the midnight of its day to
    /// the next (the time of day it may hold ignored); a long date with a
    /// calendar, today at the first showing.
    Day,
    /// The same over the calendar month of its date (its day ignored), from
    /// the first of the month to the first of the next; shown
    /// "yyyy年  MM月" with up-down arrows, this month's first day at the
    /// first showing.
    Month,
};

struct ReportBox {
    ReportBoxKind kind = ReportBoxKind::StaffRoles;
    /// StaffRoles: the header's alias ("a"); Region, Industry: the code
    /// column ("e.dqbh"); Kinds: the document number ("a.djbh"); Barcode:
    /// the goods table's alias ("hh").
    QString column{};
    QString pickerName{}; ///< Region, Industry: the ▼ button as the window names it
    KindListBox kinds{};  ///< Kinds
    QString caption{};    ///< Day, Month: the period's caption ("进货日期")
    /// Enter and Esc do nothing in the box (neither 确定 nor closing).
    bool keysIgnored = false;
};
ReportBox staffRoleBox(const QString &alias = QStringLiteral("a"));
ReportBox regionBox(const QString &column, const QString &pickerName);
ReportBox industryBox(const QString &column, const QString &pickerName);
ReportBox kindBox(const KindListBox &kinds, const QString &column = QStringLiteral("a.djbh"));
ReportBox barcodeBox(const QString &goodsAlias = QStringLiteral("hh"));
/// The period box of a daily (Day) or monthly (Month) report on `column`.
ReportBox periodBox(ReportBoxKind kind, const QString &caption, const QString &column = QStringLiteral("a.kdrq"));

/// How long a report may take, by its shape (the benchmark's bars): rows of
/// lines over a period, rows grouped over a year, daily and monthly figures,
/// trade analyses.
/// 查看 of a document list: the current row's document opened read-only
/// (mode "look"), its 上一笔/下一笔 moving this report's rows.
struct ReportLook {
    enum Open {
        None,     ///< no 查看
        ByPrefix, ///< the family on `table` whose number prefix the row's djbh carries; another prefix opens nothing
        Family,   ///< the family `family` whatever the number
    };
    Open open = None;
    QString table{};  ///< ByPrefix: the header table of the families looked among ("sp_xschb")
    QString family{}; ///< Family: the family's code ("xsdd")
    /// The double click runs 查看 only while 查看 is visible (the rights);
    /// false: whenever it is enabled.
    bool doubleClickNeedsVisible = false;
};

enum class ReportSpeed {
    Lines,
    Grouped,
    Daily,
    Monthly,
    Trade,
};

/// A field of a report table built on the client (ClientTable): its
/// name, type and text length; its title is its column's.
struct ClientField {
    QString name;
    qv::FieldType type = qv::FieldType::String;
    int size = 0;
};

/// How a section writes its rows of figures into the client table.
enum class ClientWrite {
    /// The table is emptied once the statement has run; every row is appended.
    Replace,
    /// The k-th row of the result into the k-th row of the table, appended
    /// beyond its end; the other fields of a row stay.
    FromTop,
    /// The first row of the result into the first table row whose name
    /// field is empty (appended when every row has a name); a result
    /// without rows writes nothing.
    FirstEmpty,
};

/// The four fields a section writes from a figure row of its statement
/// (columns b_mx, sumsl, sumwqsje, count_djbh): the name, the quantity
/// (rounded to cur_sz.sl), the amount (rounded to cur_sz.je) and the count.
struct ClientFigureFields {
    QString name, quantity, amount, count;
};

/// A row a section computes behind figure `after`: named `name`, its amount
/// the amount of figure `minuend` less that of `subtrahend` (the statement's
/// values, before rounding; a figure not met counts 0), quantity and count
/// 0. Without figure `after` there is no such row.
struct ClientDifference {
    QString after, name, minuend, subtrahend;
};

/// One section of a client table's run: a statement over the two bound
/// dates :a (the start day at 00:00) and :b (the day after the end day),
/// its figure rows in order, written by `write` into `fields`. A failing
/// section shows `failure` and ends the run, what was written staying.
struct ClientSection {
    QString statement;
    QString failure;
    ClientWrite write = ClientWrite::FromTop;
    ClientFigureFields fields;
    QList<ClientDifference> computed{};
};

/// A report whose table is built on the client by a run of sections over a
/// date range (the dialog's first date range: its boxes have no tick boxes,
/// always apply and start on today when the dialog is made; later showings
/// keep the dates) instead of one statement: its fields, the sections in order, the
/// message of a failure outside them and the label of a range that the
/// last complete run covered (ReportWindow::rangeLabel()).
struct ClientTable {
    QList<ClientField> fields;
    QList<ClientSection> sections;
    QString failure;
    std::function<QString(const QDate &from, const QDate &to)> rangeLabel;
};

class ReportWindow;

/// A named text 打印 fills besides YMemo100 and YMemo18 (设计 and restore
/// leave it empty), its value read from the window when printing.
struct ReportMemo {
    QString name;
    std::function<QString(const ReportWindow &)> value;
};

/// Which lists of a report's query dialog drop down as the operator types
/// in their box (20 items high); the others open by their button or Alt+Down
/// only, and Enter in their box runs 确定 at once.
struct TypingDrop {
    bool every = false;    ///< every editable list of the dialog
    QStringList boxes{};   ///< else these boxes only ("ComboBox51")
    static TypingDrop all() { return {.every = true}; }
    bool drops(const QString &box) const { return every || boxes.contains(box); }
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
    /// Row colours after those of `rowColours`, in order (the last match wins).
    QList<RowColourRule> colourRules;
    int frozen = 2;
    /// A click on a cell marks its whole row until the cursor or the rows
    /// change (DataGrid::setRowSelectOnClick); the current row is marked by
    /// row highlight in every report.
    bool rowSelectOnClick = false;
    /// The goods view Panel99 beside the grid (false: none at all).
    bool goodsView = true;

    // Column rules, applied at creation and (reapplyRules) after 网格列.
    /// sp_kdszb key whose bt "N" hides the zk column ("xsbjgl_zk").
    QString discountSetting;
    /// Columns hidden while currencies are off (cur_sz.bbmc is not 1).
    QStringList currencyHidden;
    /// Columns whose declared title loses its first `currencyStrip`
    /// characters while currencies are off ("本位币|金额" → "|金额" with 3 …).
    QStringList currencyStripped;
    int currencyStrip = 0;
    /// Columns with a strip length of their own, applied after `currencyStripped`.
    QList<StrippedTitle> strippedTitles;
    /// Columns hidden while a setting holds, before the discount rule.
    QList<SettingHiddenColumn> settingHidden;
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
    /// The dialog's boxes in the order they stand and take the focus, where
    /// it differs from the rows' order: the named rows take the places the
    /// named rows held, in this order; every other row keeps its place (the
    /// conditions are and-ed, so their order in the statement is free).
    QStringList tabOrder;
    /// The boxes that take the focus in another order than they stand in
    /// (after `tabOrder`): DocQueryConfig::focusOrder.
    QStringList focusOrder;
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
    /// At most this many rows at the opening (" limit n"; 0: all of firstRows).
    int firstRowsLimit = 0;
    /// The report's own tool buttons, each where its `after` puts it
    /// (several at one place in this order).
    QList<ReportButton> buttons;
    /// The dialog's boxes beyond `queryRows`, after them.
    QList<ReportBox> boxes;
    /// The lists of the dialog that drop down while typing (none: plain
    /// drop-downs).
    TypingDrop listsDropOnTyping{};
    /// The report's speed class.
    ReportSpeed speed = ReportSpeed::Lines;
    /// The report is one row per group, a small result (some thousand rows):
    /// it is read whole by one plain statement (the server may plan it in
    /// parallel and for every row) and its footers are added up from its
    /// rows. False: read through a cursor, block by block (line reports and
    /// the lists of every stock row).
    bool grouped = false;
    /// Trees beside the grid (Panel4), top to bottom.
    QList<ReportTree> trees;
    /// The window that shows this report as one of its pages (tabs), named
    /// after its first page; empty: a window of its own. The pages of one
    /// window stand one after another in the list and share its menu action.
    QString pageOf;
    /// The page's tab caption.
    QString pageCaption;
    /// The name of the print and export menu items and of the exported file
    /// ("库存数量小于库存下限"); empty: the caption.
    QString exportName;
    /// The captions of the group on `executionColumn` and of its choices
    /// (any, flag "Y", flag "N").
    QString executionCaption = QStringLiteral("执行情况");
    QStringList executionCaptions{QStringLiteral("全部"), QStringLiteral("已完成"), QStringLiteral("未完成")};
    /// A title click sorts the rows (the statement again in the marked
    /// order); false: no title buttons, the rows keep the statement's order
    /// (statements whose row order carries meaning, as header rows before
    /// their lines).
    bool titleSorting = true;
    /// The field the print template groups its rows by (one group header per
    /// value, "tempbh"); empty: none.
    QString printGroup;
    /// 查看 SpeedButton82 and the grid's double click.
    ReportLook look;
    /// The object name of 退出 (the document lists' "SpeedButton13").
    QString closeName = QStringLiteral("SpeedButton5");
    /// The message of a query (确定, the footers' figures)
    /// that cannot be built or run ("查询过程时出现错误!" in the partner
    /// statements).
    QString queryFailure = QStringLiteral("查询过程中出现错误!");
    /// What escapes 查询 (opening its dialog) and 网格列: dropped, the window
    /// stays as it was; the error display where declared (the payment and
    /// receipt voucher reports).
    qv::OnFailure toolFailure = qv::OnFailure::ignored();
    /// What escapes 打印 and 设计 once the template is read (the preview and
    /// what it prints): dropped; the error display where declared (the
    /// payment and receipt voucher reports).
    qv::OnFailure printFailure = qv::OnFailure::ignored();
    /// The report's scope (none while `scope.condition` is unset).
    ReportScope scope{};
    /// Set (fields declared): the table is built on the client by the run
    /// of its sections; `statement` is not used.
    ClientTable clientTable{};
    /// Texts 打印 fills besides YMemo100 and YMemo18.
    QList<ReportMemo> printMemos{};
    /// The print template draws "a|b" titles on two levels ("a" once over
    /// its run of columns) instead of joining them.
    bool printTwoLevelTitles = false;
};

/// A value-list box over a combo box of fixed items with its item-list
/// chooser: one item, "/A/B/" any of them, "\A\B\" none of them on
/// `column`; a malformed list refuses with caption + "不规范!". The chooser
/// lists the combo box's items when it is first made (document kinds:
/// Tsp_find_djlx_select_frm, column "djlx"; operations: Tsp_find_cz_select_frm,
/// column "cz"), keeps its ticks while the dialog is open and goes when it
/// closes.
enum class ItemChooser { Kinds, Operations };
qv::docs::DocQueryRow itemListReportRow(const QString &name, const QString &caption, const QString &column,
                                        const QStringList &items, ItemChooser chooser, const QString &pickerName);
/// Frees the item-list choosers made in query dialog `dialog` (as it closes).
void freeItemChoosers(QWidget *dialog);

/// One statement that lists each document of `header` as a header row
/// followed by one row per line of `lines` (a document without lines: one
/// line row with empty line fields): header rows carry `headerColumns`
/// (name, expression over the header `a`, the rate `w` of its currency),
/// line rows `lineColumns` (over the lines `b`) and every attribute of the
/// line; both carry `group` as tempbh, and `hs` tells them apart (1 header,
/// 2 line). Ordered by `group`, `date`, the header's id, hs, the line's id,
/// so a long statement reads lazily and its footers are sums like any
/// report's: a header's amount counts once, a line's once.
struct RegroupedRows {
    QString header, lines;
    QList<std::pair<QString, QString>> headerColumns;
    QList<std::pair<QString, QString>> lineColumns;
    QString group = QStringLiteral("a.wldwbh");
    QString date = QStringLiteral("a.kdrq");
};
QString regroupedSql(const RegroupedRows &r, const QString &where);

/// `sql` with each ":name" of `params` written as the value `driver` sends
/// for it in its own EXECUTE (quoted and escaped by the driver): a cursor's
/// statement takes no parameters.
QString withValues(const QSqlDriver *driver, const QString &sql, const QVariantMap &params);

/// The settings of a report window's connections (read-only sessions tuned
/// for statements that read many rows once), as one script.
QString reportSessionSettings();

/// The row colour rules of a declaration: those of its `rowColours`, then its own.
QList<RowColourRule> rowColourRules(const ReportDecl &decl);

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
class KindChooser;

/// The report query dialog: the declared boxes over the report's
/// statement; 审核/作废 start on their declared values and the dates on this
/// month, ticked, at the first showing; then the report's own boxes.
class ReportQueryDialog : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    ReportQueryDialog(const ReportDecl &decl, Run run, QWidget *parent);

    /// The boxes by object name, the report's own ones included.
    QLineEdit *lineEdit(const QString &name) const;
    QComboBox *comboBox(const QString &name) const;
    QToolButton *pickerButton(const QString &name) const;
    /// The picker of box `name`; a failing picker leaves the box as it was.
    void pickerClick(const QString &name);
    /// The code kept beside a region or industry box.
    QString code(const QString &name) const;
    /// The date box of a Day or Month box (nullptr without one).
    QDateEdit *periodBox(const QString &name) const;

protected:
    bool buildConditions(qv::SqlWhere &where) override;
    void firstShow() override;
    void done(int r) override;

private:
    /// The combo boxes `drop` names drop their lists down as the operator
    /// types, 20 items high; Enter in an open list takes the item.
    void dropListsOnTyping(const TypingDrop &drop);
    bool boxCondition(const ReportBox &box, qv::SqlWhere &where);
    bool runTreePicker(ReportBoxKind kind, QString &code, QString &name);
    /// The period boxes on today, or on the first of this month.
    void initialisePeriods();

    QList<ReportBox> m_boxes;
    ReportScope m_scope;
    QHash<QString, QWidget *> m_own;
    QHash<QString, QToolButton *> m_ownPickers;
    QHash<QString, QString> m_codes;
    QHash<int, QPointer<QDialog>> m_trees;
    QPointer<KindChooser> m_chooser;
    /// A client table's date boxes: no tick boxes, on today at the first showing.
    QStringList m_todayBoxes;
    void datesToday();
};

/// What a run of a report's statement shares with its worker threads.
struct ReportRunState;

class ReportWindow : public MdiChild {
    Q_OBJECT
public:
    explicit ReportWindow(const ReportDecl &decl);
    ~ReportWindow() override;

    const ReportDecl &declaration() const { return m_decl; }

    void SpeedButton1Click();   ///< 查询: the query dialog, made on first use; what escapes it: toolFailure
    void N60Click();            ///< 打印
    void N61Click();            ///< 设计
    void N611Click();           ///< 设计(恢复初始报表)
    void SpeedButton78Click();  ///< 导出: the picture split or the direct export
    void N63Click();            ///< 导出 (无默认图)
    void N64Click();            ///< 导出 (有默认图)
    void SpeedButton_wglClick(); ///< 网格列, then the column rules again; a failure: toolFailure
    void SpeedButton_helpClick();
    /// A clicked row: the goods view follows its spbh (while cur_sz.spxjl is not 0).
    void DBGridEh1CellClick();
    /// 查看: the current row's document in mode "look" (ReportDecl::look);
    /// "没有要查看的数据!" without rows; what escapes the edit window is dropped.
    void SpeedButton82Click();
    /// The grid's double click: 查看 while it is enabled (or visible, as declared).
    void DBGridEh1DblClick();
    /// The handler of a declared tool button (ReportButton::name).
    void buttonClick(const QString &name);
    /// The declared tool buttons by name.
    QToolButton *button(const QString &name) const;
    /// A double click on a declared tree: the statement over every tree's
    /// selected node, without a row limit.
    void TreeDblClick();
    /// The declared trees by name.
    QTreeView *tree(const QString &name) const;
    /// The name of the print and export items and of the exported file.
    QString exportName() const { return m_decl.exportName.isEmpty() ? m_decl.caption : m_decl.exportName; }

    /// Runs the report's statement (throws on a database failure, the rows
    /// shown staying as they were): off the interface thread on the
    /// window's own read-only connection, the progress dialog once it takes
    /// a second. The first block of rows is shown as soon as it is read;
    /// the footers' count and sums come from one aggregate over the
    /// statement in the same snapshot, run meanwhile on a second connection
    /// of the window; it returns when both are in. The other rows come as
    /// the grid scrolls to them.
    void reopen(const QString &sql, const QVariantMap &params = {});
    /// The rows the window opens with (ReportDecl::firstRows, at most
    /// firstRowsLimit); throws as reopen. A page of a window of pages opens
    /// empty and reads them when its tab is first shown.
    void openFirstRows();
    /// Whether rows of the statement are still unread; the next block of them.
    bool canFetchMore() const { return m_more; }
    void fetchMoreRows();
    /// Reads every row (before printing or exporting), with the progress bar
    /// once it takes a second.
    void readAllRows();
    /// The rows again in the order of the grid's sort markers.
    void sortByTitles();
    /// What 打印, 设计 and 恢复 hand to the report services: the grid's rows
    /// as "明细", the operator's name in YMemo18.
    qv::ReportJob printJob();
    /// The query dialog (null before the first 查询).
    ReportQueryDialog *queryDialog() const { return m_query; }
    /// Hides and retitles columns by the declaration's rules.
    void applyColumnRules();
    /// The text colour of row `row` of `ds` by the declaration's colour rules
    /// (invalid: the grid's own).
    QColor rowColour(const qv::Dataset &ds, int row) const;

    /// A client table's run (ClientTable) over the whole days `from` to
    /// `to`: its sections in order, each one statement, the grid not
    /// repainted while a section writes. A failing section shows its
    /// message and ends the run (true when every section succeeded); then
    /// the range label is left as it was.
    bool runSections(const QDate &from, const QDate &to);
    /// The label of the range of the last complete run (empty before one).
    QString rangeLabel() const { return m_rangeLabel; }
    /// Whether the declaration builds its table on the client.
    bool isClientTable() const { return !m_decl.clientTable.fields.isEmpty(); }

    qv::Dataset ADOQuery1;
    qv::DataGrid *DBGridEh1 = nullptr;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton78, *SpeedButton_wgl, *SpeedButton_help, *SpeedButton5;
    QMenu *PopupMenu1, *PopupMenu20;
    QAction *N60, *N61, *N611, *N63, *N64;
    QWidget *Panel99 = nullptr;
    Tsp_sp01_frm *sp_sp01_frm1 = nullptr;
    QWidget *Panel4 = nullptr; ///< the declared trees (none: null)
    /// 查看&V of the document lists (null without ReportDecl::look).
    QToolButton *SpeedButton82 = nullptr;

protected:
    bool canClose() override;

private:
    bool FormCreate();
    void applyRights();
    /// 查询's work: the dialog made on first use, then shown.
    void openQueryDialog();
    /// The declared trees in Panel4 at the left of `area`, and their loading.
    void addTrees(QWidget *area);
    void loadTrees();
    /// The report's connections, opened on first use (and again after they
    /// were lost): the rows' cursor on the first, the footers' aggregate on
    /// the second.
    QSqlDatabase reportConnection();
    QSqlDatabase footerConnection();
    /// Runs `sql` into the rows; with `totals` the footers' aggregate too.
    void run(const QString &sql, const QVariantMap &params, bool totals);
    /// Whether the report's result is read whole (a grouped report) rather
    /// than through a cursor.
    bool readsWhole() const { return m_decl.grouped; }
    /// run() of a report read whole: every row by one plain statement, the
    /// footers (with `totals`) added up from them.
    void runWhole(const QString &sql, const QVariantMap &params, bool totals);
    /// Waits for the rows' job of the last run, which keeps the rows not
    /// read yet on the server after the first block; `cancel`: stops it
    /// instead (the next run replaces those rows). A failure of it ends the
    /// rows (and is thrown unless cancelled).
    void settleRows(bool cancel);
    /// The fields of the summed footers into m_totalFields; false (none)
    /// when one of them is not a number.
    bool summedFields();
    /// The aggregate of the summed footers over `sql` (their fields in
    /// m_totalFields); empty when one of them is not a number.
    QString totalsSql(const QString &sql);
    /// The footers' figures over the rows' statement, in the rows' snapshot
    /// (a report read whole: over the rows it holds).
    void footerTotals();
    /// The footers' figures added up from every row held (a report read
    /// whole); the declared footers when a summed field is not a number.
    void rowTotals();
    /// The footers show `count` and `sums` (of m_totalFields, in order) as texts.
    void showTotals(qint64 count, const QList<double> &sums);
    /// The footers as declared (the grid adds up the rows it holds).
    void declaredFooters();
    /// The footers without figures (while they are not known).
    void blankTotals();
    void appendRows(const QList<QSqlRecord> &rows);
    /// Every row of `sql` (its values written in), read off the interface
    /// thread on the window's connection in one round trip; `shape` (if
    /// given) gets the statement's fields, also without rows.
    QList<QSqlRecord> readRows(const QString &sql, const QVariantMap &params, QSqlRecord *shape = nullptr);
    void writeSection(const ClientSection &section, const QList<QSqlRecord> &rows);
    /// A client table section's rows, or its failure.
    struct SectionRows {
        QList<QSqlRecord> rows;
        std::exception_ptr failure;
    };
    /// Every section's statement at once, off the interface thread, each on
    /// a connection of its own (the first on the window's).
    QList<SectionRows> readSections(const QVariantMap &params);
    /// The connection of section `section` and the opening of them all.
    QString sectionConnectionName(qsizetype section) const;
    void openSectionConnections();
    /// The client table's fields, the table empty.
    void createClientTable();

    ReportDecl m_decl;
    QList<RowColourRule> m_colourRules;
    QPointer<ReportQueryDialog> m_query;
    QList<QToolButton *> m_buttons;
    QList<QTreeView *> m_trees;
    QList<QStandardItemModel *> m_treeModels;
    QString m_connection;  ///< the window's own connection name (the rows)
    QString m_footerConnection; ///< its second connection (the footers' aggregate)
    qint64 m_rowsPid = 0;  ///< the server process of the rows' connection
    /// The rows' job of the last run (see settleRows) and what it shares with the window.
    std::thread m_rowsJob;
    std::unique_ptr<ReportRunState> m_runState;
    QString m_sql;         ///< the statement the rows come from, without a sort of the titles
    QVariantMap m_params;
    bool m_more = false;   ///< the cursor has rows not read yet
    bool m_running = false; ///< a run waits for its rows and footers
    bool m_created = false; ///< made: statements run off the interface thread
    QStringList m_totalFields;
    QString m_rangeLabel;  ///< the label of the last complete run of a client table
    /// The footers as declared, by field (the totals replace them with their texts).
    QList<std::pair<QString, QList<qv::FooterCell>>> m_footers;
};

} // namespace qv::reports
