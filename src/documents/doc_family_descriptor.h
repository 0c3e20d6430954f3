#pragma once
// What a document family declares, as data: its kind, the columns of its
// list, the options of its list window, its header fields (the edit
// configuration), its query-dialog rows, its settings rows and its line
// import — the descriptor (DocFamily) that the frames read. The windows it
// names are only declared here: the classes that stand for them, their
// factories and the registration that opens them from the menu are in
// doc_family.h, above the model.
#include "documents/doc_checks.h"
#include "documents/doc_columns.h"
#include "documents/doc_edit_config.h"
#include "documents/doc_state.h"
#include "platform/core/on_failure.h"
#include "shell/doc_kind.h"
#include "shell/login_context.h"
#include "shell/setting_row.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

class QColor;
class QWidget;

namespace qv {
class Dataset;
class DataGrid;
class ReportHost;
} // namespace qv

namespace qv::docs {

struct DocDraft;
class DocImportDialog;
struct DocImportLine;
class DocListWindow;
class DocQueryDialog;
class DocSettingsDialog;

// --- the list window ----------------------------------------------------------------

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
    /// The list window's sub-window shows its own title-bar buttons; false:
    /// none (MdiChild::withoutBorderIcons).
    bool borderIcons = true;
    /// Every grid of the list (the headers, the lines, the payments or second
    /// lines) marks its current row by row highlight (DataGrid::setRowHighlight:
    /// the row's cells tinted, the current cell selected); false: whole-row
    /// selection. A dialog hosting the family's body (DocListBody) shows the same.
    bool rowHighlight = false;
    QString recentSql;      ///< 最近 (also the query opened at creation)
    QString allSql;         ///< 全部
    /// Lines of one document, bound :djbh, ordered by id.
    QString linesSql;
    /// The same statement returning no rows (no current header).
    QString emptyLinesSql;
    QString headerAmountFields;  ///< amount format ("yje" of receipts, not shown)
    /// The labels under which a print template sees fields that no column
    /// shows and no edit-window caption names, whose label is the family's
    /// own (yje: 已付总额 or 已收总额); the other fields take their column's
    /// title, their edit-window caption (familyFieldLabels) or the shared
    /// labels (shell/field_labels.h).
    QHash<QString, QString> fieldLabels;
    /// The same for line fields no column shows (the counter sale's cost
    /// price `cbj` 成本价).
    QHash<QString, QString> lineFieldLabels;
    QString headerCommonFields;  ///< common format (zk, hsl)
    QString headerSumFields;     ///< footer sums in the amount format
    /// Quantity format (zsl); the summed ones footer sums, the others 千分位.
    QString headerQuantityFields, headerQuantitySumFields;
    QString lineQuantityFields;  ///< quantity format and footer sums
    /// Price, amount and common formats of the lines (from the line columns).
    QString linePriceFields, lineAmountFields, lineCommonFields;
    /// Line fields in the common format summed in the footer (合计).
    QString lineCommonSumFields;
    /// Line fields shown in their format without 千分位 (DocColumn::plain).
    QString linePlainFields;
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
    /// The lines grid's name after the family's word in 导出 and in the name
    /// of its export file, where the lines are not goods lines.
    QString linesName = QStringLiteral("明细信息");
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
        /// False: the list prints no such memo and leaves YMemo88 as its
        /// template has it (the promotions).
        bool printed = true;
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
    /// When set, the values of `headerCondition` are read from it at each
    /// opening, 最近 and 全部 instead of `headerParams` (this computer's shop
    /// and POS as they are at that moment).
    std::function<QVariantMap()> headerParamsNow;
    /// The statement of the rows the list opens on (bound from
    /// `headerParams`); empty: 最近's.
    QString openingSql;
    /// The font colour of a header row instead of the frame's (approved
    /// blue, void red, done green); an invalid colour: the grid's own.
    std::function<QColor(const qv::Dataset *header, int row)> headerColour;
    /// 审核 first loads the lines (get_mx; "查询明细信息时出现错误!" when it
    /// cannot) and refuses the first line whose `field` is below `limit`
    /// with `message` (%1: its goods number), that line made current.
    /// Empty field: no such check.
    struct LineFloor {
        QString field;
        QString limit;
        QString message;
    };
    LineFloor approveLineFloor;
    /// The header column that keys a document: its lines carry the same
    /// column (the lines query, bound :djbh whatever the column), and the
    /// list reads a saved or stepped row again and stands on it by it. "id"
    /// for the cashiers' shifts, whose lines hang on the shift's id.
    QString keyColumn = QStringLiteral("djbh");

    // --- the payments grid, the print key, the scope -----------------------------
    /// A kind with a payment table (DocKind::paymentTable) gets a third grid
    /// DBGridEh3 over ADOQuery3 below the lines, in a group box with this
    /// caption, filled with the current header's rows by get_mx together
    /// with the lines (the same last_mx_djbh), its columns the family's
    /// paymentColumns, its layout key the list's name + "mx02", exported by
    /// N631 and arranged by N1.
    QString paymentCaption = QStringLiteral("收款类别");
    /// Where the third grid holds second goods lines (DocKind::lineTable2),
    /// the lines grid's own caption (the assembly's "出库商品"): the lines
    /// stand in group box GroupBox1 with it (unless linesBox names another)
    /// and the second lines in GroupBox2 with paymentCaption, the two boxes
    /// of one height. Each line grid is exported as its caption + "信息",
    /// with pictures (N64, N641) and without (N63, N631). Empty: the lines
    /// are "商品".
    QString linesCaption;
    /// The caption of the group box GroupBox1 the lines grid stands in (the
    /// counter sales' "商品明细"; 190 pixels high like the grid alone). Empty:
    /// linesCaption where the list has second lines, else no box.
    QString linesBox;
    /// The column the payment rows are ordered by.
    QString paymentOrder = QStringLiteral("id");
    /// The column the lines grid is ordered by (then `id`, where the line
    /// table has one of its own per line).
    QString lineOrder = QStringLiteral("id");
    /// Payment rows of one document, bound :djbh, and the same returning no
    /// rows (derived from the kind by deriveListStatements).
    QString paymentsSql, emptyPaymentsSql;
    /// The word the menu items and the exported files begin with
    /// ("本机POS销售单" + "打印"); empty: the kind's name.
    QString itemWord;
    /// The items of the pop-up menus (打印 PopupMenu1, 导出 PopupMenu2,
    /// 网格列 PopupMenu3) a separator stands before: print apart from the two
    /// designs, the header list apart from the lines and the lines apart
    /// from the payments, each grid apart from the next. A separator whose
    /// items around it are hidden is not drawn.
    QStringList menuSeparators{QStringLiteral("N61"), QStringLiteral("N63"), QStringLiteral("N631"),
                               QStringLiteral("N9"), QStringLiteral("N1")};
    /// The print template's key and the designer's caption when they are not
    /// the list's name and caption (the counter's receipt "sp_posxs_frm",
    /// "POS销售"): the list prints the template another window prints too.
    QString reportKey;
    QString designCaption;
    /// The template's detail band ("明细") takes the header rows (a list
    /// without lines); otherwise the lines, with the header as "主".
    bool printHeaderAsLines = false;
    /// The list's scope, read when the window opens, after the grid layouts
    /// (this computer's shop and POS): it sets headerCondition and
    /// headerParams of the window's configuration, from which 最近, 全部 and
    /// the first rows are derived again. False: `scopeFailure` is shown and
    /// the window closes. A scope that cannot be known gives a condition no
    /// row meets, never a list without the condition.
    std::function<bool(DocListConfig &config)> scope;
    QString scopeFailure;
    /// A 全部 whose statement fails: silent, unless the list leaves it to the
    /// error display (the database's own text in the standard error box).
    /// 最近 never catches: its failure always reaches the error display.
    qv::OnFailure allFailure = qv::OnFailure::ignored();
    /// 导出 of the list (N62) when something escapes export_grid (which tells
    /// its own failures): the error display, or nothing where declared.
    qv::OnFailure listExportFailure = qv::OnFailure::errorDisplay();
    /// 添加, 修改 and 查看 (the edit window handed over), 查询, 设置 and the
    /// mailing buttons: what escapes the window they open is dropped without a
    /// word by default.
    qv::OnFailure openFailure = qv::OnFailure::ignored();
    /// 打印 (N60) when the current document's lines cannot be read: this
    /// text is told and 打印 ends; empty: it ends without a word.
    QString printLinesFailure = QStringLiteral("查询出现错误,可能是数据库连接中断引起的!");
    /// 打印: what escapes it once the lines are read (the values printed
    /// with them, the preview): the error display, or nothing where declared.
    qv::OnFailure printFailure = qv::OnFailure::errorDisplay();
    /// 设计 when the current document's lines cannot be read: empty goes no
    /// further and says nothing; `designLinesFailure` is told and 设计 ends;
    /// `designDespiteLines` opens the designer all the same.
    QString designLinesFailure;
    bool designDespiteLines = false;
};

// --- the query dialog ---------------------------------------------------------------

/// What the query dialog runs on 确定: the statement and its bound values.
using DocQueryRun = std::function<void(const QString &sql, const QVariantMap &params)>;

/// How a row's box filters its column.
enum class QueryMatch {
    Equals,     ///< the column equals the text
    Contains,   ///< column like '%text%'; typed % and _ keep their LIKE meaning
    Prefix,     ///< column like 'text%'; with the department picker, the picked code matched literally
    DateRange,  ///< two date boxes (`name`, `toName`) with tick boxes: from the first day through the second
    NameList,   ///< one name, "/A/B/" any of them, "\A\B\" none of them (qv::nameListCondition)
    Attributes, ///< the special-attribute rows, met by some line of the document
    /// A combo box of names (`mapped`), each standing for a value of the
    /// column: the column equals the typed name's value; any other text
    /// meets no row.
    Mapped,
};

/// The picker behind a row's button.
enum class QueryPicker {
    None,
    Partner,    ///< Tsp_wldwselect_frm: the partner number into the box
    Staff,      ///< Tsp_ryselect_frm: the staff number into the box
    Goods,      ///< Tsp_spselect_frm in its query mode: the goods number into the box
    Warehouses, ///< Tsp_find_ck_select_frm: a list "/A/B/" or "\A\B\" into the box
    Department, ///< Tsp_bmselect_frm: the name into the box, the code kept beside it
    Category,   ///< Tsp_flselect_frm: the name into the box, the code kept beside it (the root clears both)
    Chooser,    ///< the row's own multi-choice chooser (`choose`): a list "/A/B/" or "\A\B\" into the box
};

struct DocQueryRow {
    QString name{};    ///< the box's object name ("Edit3"); a date range's first box
    QString caption{}; ///< "供应商编号"
    QString column{};  ///< "wldwbh"; for Attributes the attribute mode ("djmx")
    QueryMatch match = QueryMatch::Equals;
    bool onLines = false; ///< a document matches when some line of it meets the test
    QueryPicker picker = QueryPicker::None;
    QString pickerName{};           ///< "SpeedButton3"
    QString pickerCaption = QStringLiteral("▼");
    QString pickerColour{};         ///< the picker's caption colour by name (多仓库 "olive"); empty: the style's
    QString listSql{};              ///< a combo box filled from the first column (a failure leaves it empty)
    QStringList items{};            ///< a combo box with these items ("Y", "N")
    /// A combo box with the items this gives when the dialog is made (values
    /// the window holds, such as this computer's shifts), after `items`.
    std::function<QStringList()> listItems{};
    bool upperCase = false;       ///< typed letters become capitals, the value is taken in capitals
    bool readOnly = false;        ///< shows what the picker chose (read-only on aqua)
    bool blueText = false;        ///< a read-only box's text in blue (blue on aqua)
    bool currency = false;        ///< hidden while currencies are off (cur_sz.bbmc ≠ 1)
    QString labelName{};            ///< the caption's object name where a window names it ("Label93")
    QString toName{};               ///< DateRange: the second box ("DateTimePicker2")
    QString toCaption = QStringLiteral("到");
    QString toLabelName{};          ///< DateRange: the object name of `toCaption` where a window names it ("Label12")
    QString refusal{};              ///< NameList: the message of a malformed list ("入库仓库不规范!")
    QString start{};                ///< the box's text when the dialog is made ("Y" for 审核)
    /// QueryPicker::Chooser: runs the chooser (made on first use); true with a
    /// choice, written into `value`; and frees it when the dialog closes.
    std::function<bool(QWidget *parent, QString &value)> choose{};
    std::function<void()> freeChooser{};
    /// DateRange: both boxes ticked (true) or not (false) at the first
    /// showing; unset: the dialog's DocQueryConfig::datesTicked.
    std::optional<bool> ticked{};
    /// QueryMatch::Mapped: the names the box offers, in order, with the value
    /// each stands for (销售类别 "赠品" → 1).
    QList<std::pair<QString, QVariant>> mapped{};
};

struct DocQueryConfig {
    QString headerTable{}; ///< "sp_cgjhb"
    QString lineTable{};   ///< "sp_cgjhjlb"
    /// A condition always present, with ":%1" … for `fixedValues` (the number
    /// prefix of a table shared by several families).
    QString fixedCondition{};
    QVariantList fixedValues{};
    /// When set, the values of `fixedCondition` are read from it at each 确定
    /// instead of `fixedValues` (this computer's shop and POS as they are
    /// then, not as they were when the dialog was made).
    std::function<QVariantList()> fixedValuesNow{};
    QList<DocQueryRow> rows{};
    /// The boxes named here take the focus in this order, in the places the
    /// named boxes hold in the rows' order; the boxes stand as the rows are
    /// declared (a tab order that differs from the layout). Empty: the focus
    /// follows the rows.
    QStringList focusOrder{};
    /// The group 执行情况 (全部/已完成/未完成) on this flag column ("sfone",
    /// or qualified by its table's alias: "a.sfone"); empty: no group.
    QString executionColumn{};
    /// The group stands among the rows, in the cell after the row of this
    /// box, and takes the focus there ("Edit77": the advance offsets');
    /// empty: below the rows.
    QString executionAfter{};
    /// The first showing ticks both boxes of each date range (otherwise they
    /// start unticked).
    bool datesTicked = false;
    /// The combo boxes open their list as the operator types into them, this
    /// many rows high; 0 leaves them to open on their button only.
    int comboDropDownRows = 0;
    /// The first showing sets each date range to 1 January – 31 December of
    /// this year (otherwise to this month).
    bool datesOfTheYear = false;
    /// Set: the attribute rows become one condition of the statement itself,
    /// each attribute's column prefixed by the alias this answers for its
    /// entry mode (sjlrfs, "b." …); unset: some line of the document meets them.
    std::function<QString(const QString &sjlrfs)> attributeAlias{};
    /// Set: the statement run for the conditions (" where …" or empty);
    /// unset: "select * from <headerTable> … order by id desc".
    std::function<QString(const QString &where)> statement{};
    /// The group's caption and its three choices (any, flag "Y", flag "N").
    QString executionCaption = QStringLiteral("执行情况");
    QStringList executionCaptions{QStringLiteral("全部"), QStringLiteral("已完成"), QStringLiteral("未完成")};
    /// The running-state group of documents with a validity period (全部/进行中/
    /// 已过期/未进行, RadioButton11 … RadioButton14, runningCondition against the
    /// server's clock) under this caption; empty: no group.
    QString runningCaption{};
    /// The message of a query that cannot be built or run.
    QString failure = QStringLiteral("查询过程中出现错误!");
};

// --- the settings window ------------------------------------------------------------

// The rows are the shared settings rows (shell/setting_row.h): the POS
// settings and the system switches are declared with the same type.
using SettingKind = qv::SettingKind;
using SettingOption = qv::SettingOption;
using DocSettingsRow = qv::SettingRow;

struct DocSettingsConfig {
    QString prefix{};    ///< "cgjhgl_"
    QString helpTopic{}; ///< "采购管理\\采购进货\\采购进货管理"
    PartnerCheckTexts partner{};
    QList<DocSettingsRow> rows{}; ///< in the order of loading, checking and writing
    /// The combo boxes open their list as the operator types into them, this
    /// many rows high; 0 leaves them to open on their button only.
    int comboDropDownRows = 0;
    /// The names looked up on leaving 经办人编号 / 往来单位编号: a failing
    /// look-up empties the name without a word, unless the family leaves it
    /// to the error display (the borrowing and lending documents).
    qv::OnFailure nameLookupFailure = qv::OnFailure::ignored();
};

// --- the line import ----------------------------------------------------------------

struct DocImportConfig {
    QString windowName;       ///< object name ("sp_djdr_cgjh_frm")
    QString templateFile;     ///< the template workbook named in the instructions ("采购进货.xls")
    bool negativeQuantity = true; ///< false: "数量不能小于零!" for a negative quantity
    bool stockPrice = true;       ///< price source "8" (stock cost of the target's warehouse) offered
    /// The lines have a discount: the title 折扣, the option 折扣从Excel表导入
    /// (CheckBox3, RedEZ.ini key ZK) and its instruction. false: seven titles,
    /// no discount option (the stock documents).
    bool discount = true;
    /// A "记录数" row ends the rows (false: it is skipped).
    bool countRowEnds = true;
    /// The word of the price: its column title, its option (word +
    /// "从Excel表导入"), its instruction and its row messages ("原价" of the
    /// points-exchange goods).
    QString priceWord = QStringLiteral("单价");
    /// The titles row 1 must hold, in any order; empty: the frame's
    /// (DocImportDialog::columnTitles of `discount` and `priceWord`).
    QStringList titles{};
    /// The family's builder of a line: handed the goods the row matched (by
    /// number or name, as the frame finds them) and the sheet row, it appends
    /// the line to the target's lines, fills it and posts it (the line rules
    /// run). A refused row throws qv::Refusal whose text is the whole message,
    /// beginning with DocImportLine::rowText. Unset: the frame's goods line
    /// (quantity, price and discount from the sheet or the target's pricing).
    std::function<void(const DocImportLine &line)> buildLine{};
    /// The price option (CheckBox2, RedEZ.ini key DJ) and its instruction;
    /// false: neither (lines without a price: the option hidden and unticked,
    /// DJ neither read nor written, two blank lines for the instruction).
    bool priceOption = true;
};

// --- without a window -----------------------------------------------------------------

/// One step a list runs on a stored document through the model, beside or
/// instead of the state service's 审核, 反审, 作废 and 删除 (the offsets'
/// 完成 and 删除, the shifts' 审核, 反审 and 删除). The list's button and a
/// caller without windows (a batch job, a test) run the same action; the
/// button adds only its window's checks of the row it shows.
struct DocListStep {
    QString tool; ///< the button of the list's declared tool bar that runs it ("SpeedButton33")
    /// Runs the step on the stored document whose key column
    /// (DocListConfig::keyColumn) holds `key`, the questions answered by
    /// `answer`; refusals and failures come back as the result's message.
    std::function<DocStepResult(QSqlDatabase db, const qv::LoginContext &login, const QString &key,
                                const DocAnswerer &answer)>
        run;
    /// The header column the step sets and the value it leaves there ("sfone", "Y").
    QString column, value;
    /// The step takes the document's lines with it (the offsets' 删除, the
    /// shifts' 删除): its header stays, owned by the family that wrote it.
    bool removesLines = false;
};

/// How a document of the family is written and stepped without a window.
/// The defaults fit a family with an edit window whose list steps through
/// the state service: saveDraft over `edit()`, then runStep.
struct DocModelPath {
    /// Writes `draft` as a new document (mode Add) or over the stored one
    /// (Update, `djbh` set), its number or key into draft.djbh; the refusal
    /// or nothing. Unset: saveDraft over the family's edit configuration.
    std::function<std::optional<qv::Refusal>(QSqlDatabase db, const qv::LoginContext &login, DocDraft &draft,
                                             const DocAnswerer &answer)>
        save;
    /// A save that takes columns rather than typed fields (the documents the
    /// counter writes): the header columns it reads from draft.columns, the
    /// line columns from draft.lines and the payment columns from draft.lines2.
    QStringList headerColumns, lineColumns, paymentColumns;
    /// The family whose approved document a save of this one completes (the
    /// offsets: an advance voucher), and the field values by object name that
    /// make a document of it one this family takes ("ComboBox75" = 预付款);
    /// the draft then updates that document.
    QString over;
    QHash<QString, QString> overValues;
    /// The family whose approved documents the settlement lines name (dh):
    /// the purchases an advance payment is offset against.
    QString linesName;
    /// The steps the list runs through the model, in the order a walk takes
    /// them. Empty: the list's steps are the state service's.
    QList<DocListStep> steps;
};

// --- the family ---------------------------------------------------------------------

struct DocFamily {
    /// Tables, prefix, posting functions, rights, help, the edit-window
    /// opener and the line-source and import hooks.
    qv::DocKind kind;

    // --- the list window ---------------------------------------------------------
    QString listName;         ///< component name "sp_cgjhgl_frm": print template and grid layouts
    QString listCaption;      ///< "采购进货管理"
    QString menuAction;       ///< "cggl_cgjhgl"; empty: no menu action
    DocColumns headerColumns; ///< the upper grid (and the pickers over the same documents)
    DocColumns lineColumns;   ///< the lower grid
    /// The payments grid of a kind with a payment table (DocKind::paymentTable).
    DocColumns paymentColumns;
    /// The list's options: further formatted fields that are not shown,
    /// colours, rights pairs, print memos and the state steps. Its statements
    /// are derived from `kind` when the window opens.
    DocListConfig list;

    // --- the dialogs -------------------------------------------------------------
    /// The edit window's header fields, line options and fixed columns.
    std::function<DocEditConfig()> edit;
    QString queryName; ///< component name of the query dialog ("sp_cgjhglfind_frm")
    DocQueryConfig query;
    DocSettingsConfig settings;
    DocImportConfig import;
    /// Its documents saved and stepped without a window.
    DocModelPath model;

    // --- the classes that stand for the windows (empty: the frame classes) ---------
    /// Shows (or activates) the list window; set with mdiWindowOf().
    std::function<void()> openList;
    std::function<DocQueryDialog *(DocQueryRun run, QWidget *parent)> makeQueryDialog;
    std::function<DocSettingsDialog *(QWidget *parent)> makeSettingsDialog;
    std::function<DocImportDialog *(QWidget *parent)> makeImportDialog;
};

/// The family of `kind` with the names its list takes from the kind's code
/// ("cgjh"): list "sp_cgjhgl_frm" captioned the kind's name + "管理", query
/// dialog "sp_cgjhglfind_frm", opened by the menu action `menuAction`.
DocFamily familyOf(const qv::DocKind &kind, const QString &menuAction);

/// Keeps `family` in the registry of families, keyed by its kind's code (a
/// family of a code already kept replaces it). The stored value stays at its
/// address for the life of the program. `added` tells whether the code is new.
const DocFamily &storeFamily(const DocFamily &family, bool *added = nullptr);
/// The registered family of `code` ("cgjh"), or null.
const DocFamily *findFamily(const QString &code);
/// Every registered family, ordered by code.
QList<const DocFamily *> registeredFamilies();

/// The display labels a family declares for the fields of its datasets, by
/// field name: for the header the list's explicit labels
/// (DocListConfig::fieldLabels), then its header columns' titles (a two-level
/// title without its "|"), then its edit window's captions of the columns its
/// fields store; for the lines and the payments their columns' titles.
struct FamilyFieldLabels {
    QHash<QString, QString> header, lines, payments;
};
FamilyFieldLabels familyFieldLabels(const DocFamily &family);
/// Saves `draft` as a document of `family` without a window: through its
/// declared model save, or saveDraft over its edit configuration.
std::optional<qv::Refusal> saveFamilyDraft(QSqlDatabase db, const qv::LoginContext &login, const DocFamily &family,
                                           DocDraft &draft, const DocAnswerer &answer);
/// Whether the document number `djbh` carries `prefix` (letters in any case;
/// an empty prefix: every number).
bool numberHasPrefix(const QString &djbh, const QString &prefix);
/// The registered family with an edit window whose prefix the number `djbh`
/// carries, among those kept in `headerTable` (empty: all); null: none.
const DocFamily *familyOfNumber(const QString &djbh, const QString &headerTable = {});

} // namespace qv::docs
