#pragma once
// The header of a document edit window as data: each field names its widget,
// caption, header column and kind, and the frame (DocEditWindow) builds the
// panel, loads a stored document, empties it for a new one, applies the
// settings rows and writes the header row from this list alone. The save's
// checks (checkDocument) and its record read the same declaration without a
// window; the field helpers that open pickers are in doc_edit_fields.h.
#include "documents/doc_checks.h"
#include "documents/doc_lines_config.h"
#include "documents/doc_questions.h"
#include "documents/doc_save.h"
#include "platform/db/refusal.h"
#include "shell/doc_kind.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace qv {
class PickerRegistry;
}

namespace qv::docs {

class DocEditWindow;
class DocLinesPart;
struct DocDraft;

enum class FieldKind {
    Date,         ///< QDateEdit; the column holds the date part
    CheckedDate,  ///< qv::CheckedDateEdit; unticked stores NULL
    Text,         ///< typed text
    Money,        ///< typed amount in the amount format; empty stores 0
    Rate,         ///< tax rate in per cent, 0 … 1000; empty stores NULL
    Number,       ///< the document number, read-only
    Staff,        ///< staff number: looked up on leaving, picker
    StaffName,    ///< read-only, from the staff register
    Party,        ///< the partner's number (supplier, customer … by DocEditConfig::party): looked up on leaving, picker
    PartyCopy,    ///< read-only copy of the partner's column `source`
    Contact,      ///< the partner's contacts as "name[id]" (column: name, code column: id)
    ContactCopy,  ///< read-only copy of the contact's column `source`
    Register,     ///< drop-down of a register's names, typing allowed, picker
    Department,   ///< read-only department name; its code goes to `codeColumn`
    Balance,      ///< read-only: the partner's stored value (sp_wldw_hysyjeb.hysyje), "0" without a row
    /// A date with its tick box (qv::CheckedDateEdit, `name`) and a separate
    /// time box (`timeName`) enabled while the date is ticked; the column
    /// holds date and time, NULL while unticked. A new document shows today,
    /// unticked, at `defaultTime`. With `laterThan` the save refuses, when both
    /// are ticked, a moment not after that field's: caption + "要大于" + its caption.
    DateTime,
    /// A number in the common format that must be above zero: empty, not a
    /// number and not above zero are refused with caption + "不能为空!",
    /// "您输入的不是小数类型的" + caption + "!" and caption + "要大于零!".
    PositiveNumber,
    /// A check box (QCheckBox named `name`, captioned `caption`) stored "Y"
    /// ticked and "N" not; a new document starts unticked.
    Flag,
    /// One of fixed choices (`items`) as radio buttons (named by
    /// `choiceNames`, one per item) in a group box named `name` and
    /// captioned `caption`: the stored text is the chosen item, empty while
    /// none is chosen; a stored text that is no item chooses none. A new
    /// document starts with none chosen.
    Choice,
};

/// What the frame does with a field beyond its kind: the frame finds the
/// field by its role, never by its widget name.
enum class FieldRole {
    None,
    /// The partner's discount (a PartyCopy of its zk): shown only while the
    /// family's settings show discounts; the lines' discount rules read it as
    /// the header discount of the pick target.
    PartnerDiscount,
};

/// How a Money field is held against the document total T.
enum class MoneyRule {
    WithinTotal,       ///< between 0 and T (T below 0: between T and 0), checked with the payment group
    NotAboveTotal,     ///< never negative; above T refused after the line checks
    /// The part of T paid with points: between 0 and T (T below 0: between T
    /// and 0), its messages naming 单据总额; hidden it is 0.
    PointsPayment,
    /// Money received beside the points payment P: between 0 and T - P (T below
    /// 0: between T - P and 0), the limit named in the messages.
    WithinTotalLessPoints,
    /// The document's total typed while it has no lines (a voucher's 总额):
    /// while shown, empty is refused with caption + "不能为空!" and a text that
    /// is no number with "您输入的不是小数类型的" + caption + "!", after the
    /// register lists; it is then the total the save writes.
    Total,
    /// An amount held against nothing (a gift's purchase amount): empty is
    /// refused with caption + "不能为空!" only while the settings row of the
    /// field's `item` makes it required, else stored as 0; a text that is no
    /// number is refused with "您输入的不是小数类型的" + caption + "!";
    /// negative amounts are kept. Checked where the amounts are, right after
    /// the required fields.
    Unlimited,
};

/// When a conditional header field is shown (HeaderField::shownWhen).
struct FieldCondition {
    enum class Test {
        NoLines, ///< the document has no lines
        FieldIs, ///< the field named `field` reads `value`
    };
    Test test = Test::NoLines;
    QString field{};
    QString value{};
    static FieldCondition noLines() { return {Test::NoLines}; }
    static FieldCondition fieldIs(const QString &field, const QString &value) { return {Test::FieldIs, field, value}; }
};

struct HeaderField {
    QString name;        ///< widget object name ("Edit1")
    QString caption;     ///< caption above the box ("经办人编号"); also the message texts
    QString column;      ///< header column ("jbrbh"); empty: not stored
    FieldKind kind = FieldKind::Text;
    FieldRole role = FieldRole::None;
    int row = 1;         ///< header row 1 … 4; 0: the payment group GroupBox53
    QString button;      ///< picker button ("SpeedButton5"), empty without one
    QString item;        ///< settings item: bt "Y" marks it required, sz is its default ("jbr")
    bool alwaysRequired = false; ///< caption red whatever the settings (the warehouse)
    bool numeric = false;  ///< bound as a number (zk of the supplier)
    QString source;        ///< PartyCopy / ContactCopy: the register's column
    /// Register: the code stored beside the name ("ckbh"); Contact: "lxr_bh";
    /// Department: "bmbh"; PartyCopy: a hidden number kept beside the name,
    /// copied from the partner's same-named column (the customer's salesman
    /// "zrbh" beside "zrxm").
    QString codeColumn;
    /// Register: the register's code column when the header names it
    /// otherwise (the receiving warehouse's rkckbh is sp_ckb's ckbh).
    QString registerCodeColumn{};
    QString table;         ///< Register: the register table ("sp_jzfsb")
    QString tableColumn;   ///< Register: its name column ("jzfs"); with codeColumn the code column has the same name
    bool currency = false; ///< Register: hidden and cleared while currencies are off
    /// Filled from the partner's same-named column when a partner is chosen,
    /// else from the settings row of `item` (tax rate, settlement, currency).
    bool fromSupplier = false;
    MoneyRule money = MoneyRule::WithinTotal;
    /// Money: an amount below zero is refused with caption + "不能小于零!"
    /// before `money` holds it against the total (a refund).
    bool refuseBelowZero = false;
    /// A staff-performance field (salesmen, the customer's department): hidden
    /// while cur_sz.xsyj is not 1; still copied and saved.
    bool staffPerformance = false;
    /// Register / Department: runs the picker (registered with `pickers`, the
    /// window's, which frees it when the window closes); true with a choice,
    /// filling `name` (and `code` for a department).
    std::function<bool(qv::PickerRegistry &pickers, QString &name, QString &code)> pick;
    /// A picker that reads the window (an order picker lists the header
    /// partner's orders); true with a choice, filling `value` for the box.
    std::function<bool(DocEditWindow *window, QString &value)> pickIn;
    int width = 110;
    /// The caption's object name when it differs from "Label_" + name ("Label30").
    QString label{};
    /// The caption is blue until the settings make it red (the slips); false:
    /// the toolkit's colour (the families blue their setting-controlled
    /// captions themselves).
    bool blueCaption = false;
    /// Shown only while one of these conditions holds (empty: always). The
    /// window shows and hides the field (caption, box, picker button) as the
    /// lines and the fields named change; a hidden field is not checked and
    /// saves empty, its text kept in the box. Hidden, it keeps its place in
    /// its row, so the boxes after it never move.
    QList<FieldCondition> shownWhen{};
    /// The box turns what is typed into upper case (a document number).
    bool upperCase = false;
    /// Register: fixed choices instead of a register table (收款类型);
    /// Choice: the choices of the radio buttons.
    QStringList items{};
    /// Choice: the radio buttons' object names, one per item ("RadioButton3").
    QStringList choiceNames{};
    /// Register: any text is accepted besides the choices (not checked against them).
    bool freeText = false;
    /// DateTime: the time box's object name ("DateTimePicker2"), the time a
    /// new document shows, and the field (by name) whose moment this one must
    /// come after.
    QString timeName{};
    QTime defaultTime{0, 0, 0};
    QString laterThan{};
    /// Set by the family (the stocktake's warehouse and type, from its scope
    /// picker), never typed: the box is read-only in every mode.
    bool readOnly = false;
    /// A code the family keeps beside a shown name (the stocktake's category
    /// code): never shown, saved as the box holds it.
    bool hidden = false;
};

/// A field of `kind` on header row `row`, the rest as HeaderField's defaults.
HeaderField headerField(const QString &name, const QString &caption, const QString &column, FieldKind kind,
                        int row);
/// A validity period: 开始日期 (DateTimePicker1 with its time
/// DateTimePicker2, column ksrq; a new document at 00:00:00) and 结束日期
/// (DateTimePicker3 / DateTimePicker4, jsrq; 23:59:59), the end refused
/// unless later than the start when both are ticked.
QList<HeaderField> periodFields(int row);
/// A register drop-down whose stored name is the register's `column` in
/// `table`, chosen with `button`'s picker.
HeaderField registerField(const QString &name, const QString &caption, const QString &column, int row,
                          const QString &button, const QString &table,
                          std::function<bool(qv::PickerRegistry &pickers, QString &name, QString &code)> pick);

/// A read-only copy (PartyCopy, ContactCopy) of the partner's or contact's
/// column `source`, `width` wide.
HeaderField copyField(FieldKind kind, const QString &name, const QString &caption, const QString &column,
                      const QString &source, int row, int width = 110);
/// Inserts `extra` into `fields` right after the field named `after` (at the
/// end when there is none).
void insertFieldsAfter(QList<HeaderField> &fields, const QString &after, const QList<HeaderField> &extra);

/// The customer's salesmen 1 to 4 and department as a customer document
/// shows them: Edit311 … Edit315 (zrxm, kfyxm, gdyxm, ywyxm, bmmc) with
/// their numbers (zrbh, kfybh, gdybh, ywybh, bmbh) kept hidden, copied from
/// the customer at every look-up and save, hidden without staff performance.
QList<HeaderField> customerStaffFields(int row);

/// The partner a document names, by its role: the register it is looked up
/// in and the messages of the look-up and the save. The header fields of
/// kinds Party / PartyCopy / Contact work on it.
struct PartyRole {
    QString word = QStringLiteral("供应商");         ///< "供应商编号", "供应商名称" …
    QString moneyCaption = QStringLiteral("付款管理");  ///< the money group's caption
    QString amountCaption = QStringLiteral("付款金额"); ///< its amount box's caption
    /// Fields the role shows after the partner's discount (a customer's salesmen).
    QList<HeaderField> afterDiscount;
    QString table = QStringLiteral("sp_wldwb");   ///< the partner register
    QString keyColumn = QStringLiteral("wldwbh"); ///< its number column
    QString stoppedColumn = QStringLiteral("ty"); ///< "Y": stopped
    QString notFound = QStringLiteral("供应商信息中没有这个供应商编号!");
    QString stopped = QStringLiteral("这个供应商编号已经被停用,不能再用!");
    /// The partner's own article numbers of the lines (wldwlh), and the
    /// caption of that line column.
    QString itemTable = QStringLiteral("sp_sp_gysb");
    QString itemKey = QStringLiteral("gysbh");
    QString itemColumn = QStringLiteral("gyslh");
    QString itemCaption = QStringLiteral("供应商料号");
    /// The link table consulted when the first has no row (DocLinesConfig::fallbackItemTable).
    QString fallbackItemTable{};
    QString fallbackItemKey{};
    QString fallbackItemColumn{};
    /// After every look-up that found the partner (its row): the family's own
    /// work (a customer's stored-value balance …).
    std::function<void(const QSqlRecord &row)> afterLookup;

    /// The look-up's messages (the settings page checks with the same texts).
    PartnerCheckTexts texts() const { return {notFound, stopped}; }

    static PartyRole supplier();
    static PartyRole customer();
    /// 往来单位: any partner, customer or supplier (the vouchers); no article numbers.
    static PartyRole partner();
};

/// The customer's stored value and points, for the families that take them
/// (shipments, returns, exchanges). The fields of kind Balance show the
/// stored value; the PointsPayment field is the points payment, whose caption
/// jf_k() writes with the customer's points and their worth. The save checks
/// the points (lines with xslb 3 and their jf, the points payment) and runs
/// the stored-value step when the party copy of column czkh reads "Y".
struct MemberOptions {
    bool on = false;
    /// True while points may not pay for the family's documents: the points
    /// box is hidden and its value 0.
    std::function<bool()> pointsBarred{};
    /// Which way approval moves a stored-value customer's balance (czkh "Y"),
    /// and so the save's question; the money box of rule
    /// WithinTotalLessPoints then becomes the amount due either way.
    enum class StoredValue {
        ByTotal, ///< a deduction for a total of 0 or more, a credit below 0 (shipments)
        Credit,  ///< always a credit of total less points, asked while not negative (returns)
        Debit,   ///< always a deduction
    };
    StoredValue storedValue = StoredValue::ByTotal;
    /// Which way the family's points move: a document that consumes them (a
    /// points payment, points-exchange lines) is refused when the customer
    /// holds too few; one that gives them back (a return) needs only its
    /// customer, and its points caption is refreshed.
    enum class Points {
        Consumes,
        GivesBack,
    };
    Points points = Points::Consumes;
};

/// One item of the lines' source menu (PopupMenu4, 其它信息), in the order
/// declared: where the edit window takes lines from besides the goods picker.
/// The frame adds them when the window is built; each opens its picker with
/// the window's pick target, owned by the window's picker registry.
struct LineSource {
    enum class From {
        SourceDocuments, ///< the kind's sourceLines (订单 of a receipt)
        Copy,            ///< the kind's copyLines (an earlier document of the kind)
        Links,           ///< the partner's article numbers (the frame's caption)
        Recent,          ///< the partner's recent lines of the kind (the frame's caption)
        Alarm,           ///< 库存报警信息
        Stock,           ///< 商品库存信息
        Own,             ///< the family's own picker: `open`
    };
    From from = From::Own;
    QString caption; ///< menu text; Links, Recent, Alarm, Stock: the frame's
    QString name;    ///< the menu item's object name ("N2"); empty: the frame's default
    /// Own: opens the picker for the window. A SourceDocuments, Copy or Own
    /// item without a hook waits for a picker registered under its caption
    /// (DocLines::addWaitingSource): disabled until there is one.
    std::function<void(DocEditWindow *)> open{};
    /// Links: the link register of another role than the lines' partner role
    /// ("sp_sp_khb" in a window whose article numbers come first from the
    /// suppliers); empty: the lines' own. Links and Stock: the line mode the
    /// picker writes in (1 priced document, 2 stock document).
    QString linkTable{};
    int mode = 1;

    static LineSource sourceDocuments(const QString &caption, const QString &name)
    {
        return {From::SourceDocuments, caption, name};
    }
    static LineSource copy(const QString &caption, const QString &name) { return {From::Copy, caption, name}; }
    static LineSource links(const QString &name = {}, const QString &linkTable = {}, int mode = 1)
    {
        return {From::Links, {}, name, {}, linkTable, mode};
    }
    static LineSource recent(const QString &name) { return {From::Recent, {}, name}; }
    static LineSource alarm(const QString &name = {}) { return {From::Alarm, {}, name}; }
    static LineSource stock(const QString &name = {}, int mode = 1) { return {From::Stock, {}, name, {}, {}, mode}; }
    static LineSource own(const QString &caption, const QString &name, std::function<void(DocEditWindow *)> open)
    {
        return {From::Own, caption, name, std::move(open)};
    }
    /// An item whose picker another part of the program registers (积分兑换).
    static LineSource waiting(const QString &caption, const QString &name) { return own(caption, name, {}); }
};

/// A family's own check of the save, run on the draft at its place among
/// the frame's checks (checkDocument). A refusal (or a question answered No:
/// a refusal without text) ends the save.
struct DocCheck {
    enum class At {
        AfterRequired, ///< right after the required fields
        Lines,         ///< where the goods lines are checked (after the lists and a Total field)
        Questions,     ///< where the goods lines' questions are asked
    };
    At at = At::Lines;
    std::function<std::optional<qv::Refusal>(QSqlDatabase db, DocDraft &draft, const DocAnswerer &answer)> run;
};

/// The lines of a document without goods lines: the part the edit window
/// holds instead of DocLines (made for the window, parented to it) and the
/// line columns its save writes. Such a family has neither the goods lines'
/// checks and questions nor the goods view: its DocCheck rows check its lines.
struct OtherLines {
    std::function<DocLinesPart *(DocEditWindow *window)> make;
    QStringList columns;
    QString totalColumn = QStringLiteral("bckje"); ///< the line column whose sum is the document's total
    /// A new document's line that cannot be written: the text, %1 the line's
    /// `lineKey` value (DocRecord::lineFailed).
    QString lineFailed = QStringLiteral("保存商品编号%1时出现错误!");
    QString lineKey = QStringLiteral("spbh");
    explicit operator bool() const { return bool(make); }
};

/// Columns of the lines grid hidden while a header field reads a value
/// (DocEditConfig::lineColumnRules): hidden while the field named `field`
/// reads `value`, shown otherwise.
struct LineColumnRule {
    QString field;
    QString value;
    QStringList columns;
};

/// What a family declares: its kind, captions, header fields, line options
/// and the columns the save writes with fixed values.
/// A note for the operator shown in a header row after its boxes (the
/// adjustment's "数量填入正值代表增加库存,负值代表减少库存").
struct HeaderHint {
    QString name; ///< label object name ("Label2")
    QString text;
    int row = 1; ///< header row 1 … 4
};

/// A second goods-line set of a document that moves goods two ways (an
/// assembly's OUT and IN lines): a second DocLines below the first, each
/// in its group box, with its own line table (DocKind::lineTable2), layout,
/// widget names, warehouse and menu. Saved, checked and loaded beside the
/// first; 保存 waits for a line in both.
struct DocSecondLines {
    bool on = false;
    QString firstGroup = QStringLiteral("GroupBox1"); ///< the first set's group box
    QString firstCaption;                             ///< "出库商品"
    QString group = QStringLiteral("GroupBox2");      ///< this set's group box
    QString caption;                                  ///< "入库商品"
    /// The header field (object name) whose warehouse these lines read
    /// ("ComboBox121"); the first set reads the first warehouse field.
    QString warehouseField;
    /// The lines: kind.lineTable the second table, kind.linesLayoutKey its
    /// layout, names its widgets, messagePrefix its refusals' prefix.
    DocLinesConfig lines;
    /// Its PopupMenu's items, as DocEditConfig::lineSources.
    QList<LineSource> sources;
};

/// Quiet on a refused pending line: the goods-number ellipsis and the
/// source-document and copy items.
inline constexpr LineActions quietDocumentSources = LineAction::Ellipsis | LineAction::SourceDocuments;
/// Quiet on a refused pending line: every picker of the lines (the ellipsis,
/// 商品信息, 商品库存信息, 导入 and the family's own items).
inline constexpr LineActions quietLinePickers = LineAction::Ellipsis | LineAction::GoodsPicker
                                                | LineAction::StockPicker | LineAction::Import
                                                | LineAction::OwnItems;

struct DocEditConfig {
    qv::DocKind kind;
    QString captionAdd, captionUpdate, captionLook; ///< "添加采购进货" …
    QList<HeaderField> fields;
    PartyRole party = PartyRole::supplier();
    /// The caption of the payment group GroupBox53 ("付款管理" / "收款管理").
    QString paymentCaption = QStringLiteral("付款管理");
    /// The header column that takes the document total; empty: the header
    /// has none and no total is written.
    QString totalColumn = QStringLiteral("ze");
    DocLinesConfig lines;
    /// The lines' source menu, in order; 导入 runs the kind's importLines.
    QList<LineSource> lineSources;
    /// The line actions that end without a word on a pending line the line
    /// rules refuse (LineAction); every other action tells the refusal.
    /// quietDocumentSources: the purchase documents and the borrowing,
    /// lending, gift and outside-processing kinds; quietLinePickers: the
    /// stock adjustment, transfer, stocktake and assembly; Import alone: the
    /// promotions, the slips and the production receipt, and the advance
    /// offsets (their settlement lines read it as the goods lines do).
    LineActions quietPendingRefusal{};
    /// A second line set; off by default.
    DocSecondLines lines2{};
    /// Columns every save writes as given (sfsh "N", sfone "N" …).
    QVariantMap fixedColumns;
    /// Columns only a new document writes (money booked by vouchers: cwdh, cwyje,
    /// yje, sfcw); an update leaves what approvals and vouchers put there.
    QVariantMap addOnlyColumns;
    /// Header column -> column of the party's row, copied at every save from
    /// the row the window looked up (the order's e_mail).
    QMap<QString, QString> partyCopies;
    /// The save asks about negative quantities and amounts too (not only zero ones).
    bool askNegative = true;
    /// The texts of those two questions (what a negative line means for the family);
    /// an empty amount question is not asked (the quantity says it all).
    QString negativeQuantityQuestion = QStringLiteral("存在着一些商品的数量为负数,代表商品出库的意思,是否真的要保存?");
    QString negativeAmountQuestion = QStringLiteral("存在着一些商品的金额为负数,代表收款的意思,是否真的要保存?");
    /// The header's drop-downs (registers, the contact) open their list as
    /// the operator types into them, this many rows high; 0 leaves them to
    /// open on their button only, with the toolkit's height.
    int comboDropDownRows = 0;
    /// Stored value and points of the customer.
    MemberOptions member;
    /// A document without goods lines (empty: the goods lines, DocLines).
    OtherLines otherLines;
    /// Goods lines: the save refuses a document without a line (in each
    /// set) before any other check, whatever 保存 shows, with noLinesText
    /// (doc_draft.h) of the set. false: the family's
    /// own checks decide (a stocktake of a whole warehouse may have none).
    bool linesRequired = true;
    /// The family's own checks, at their places among the frame's.
    QList<DocCheck> checks;
    /// A header with two warehouse fields (register fields with a code
    /// column; the first is the lines' warehouse): the refusal when both name
    /// one warehouse, compared by the codes their look-ups found. Empty: not
    /// checked.
    QString sameWarehouseRefusal{};
    /// Notes shown in the header (HeaderHint).
    QList<HeaderHint> hints{};
    /// Values an update turns into others (an automatic voucher saved by an
    /// operator: djlx "自动生成" becomes "自动转手动").
    QList<ColumnRelabel> updateRelabels;
    /// Every header box read-only in every mode, no 开新单 and no 审核: a
    /// window over a stored document that changes only its lines. Its save
    /// runs only the family's own checks (`checks`) and the lines' checks,
    /// none of the header's (registers, required boxes, money, periods).
    bool readOnlyHeader = false;
    /// 开新单 of a family that starts a document from a choice (the
    /// stocktake's scope): `start` runs in place of the frame's emptying and
    /// settings and returns whether a document was started; before it, while
    /// 保存 is enabled, `unsavedQuestion` is asked (No ends 开新单). In mode
    /// add the window opens blank with only 开新单, 帮助 and 退出 acting;
    /// the family enables the entry (enableEntry) when its start succeeds.
    struct NewDocument {
        std::function<bool(DocEditWindow *window)> start{};
        QString unsavedQuestion{};
        explicit operator bool() const { return bool(start); }
    };
    NewDocument newDocument{};
    /// The family's own write in place of the frame's (saveDocument), on
    /// `draft` (its djbh is the document shown). Throws qv::Refusal (its text
    /// shown) or qv::DbError. Empty: the frame's write.
    std::function<void(QSqlDatabase db, const DocDraft &draft)> writeDocument{};
    /// Header columns the family's checks compute (DocDraft::columns): the
    /// save writes them as the checks left them, over a field of the same
    /// column (a goods promotion's zsl and ze).
    QStringList computedColumns{};
    /// Lines grid columns hidden by a header field's value, each rule applied
    /// whenever its field changes and after loading.
    QList<LineColumnRule> lineColumnRules{};
    /// After the commit the lines on screen take the values the checks wrote
    /// into the draft's lines (a free combination's zeroed quantities); a
    /// save that fails leaves them as typed.
    bool savedLinesShown = false;
};


/// The columns a save of `config` writes: the header's (fields, party copies,
/// operator, total, fixed and add-only columns; djbh and czrq come from the save) and the
/// lines' (without id and djbh; attribute columns are added at run time).
QStringList headerColumnsOf(const DocEditConfig &config);
QStringList lineColumnsOf(const DocLinesConfig &lines);
/// The line columns a save of `config` writes: the other lines' or the goods lines'.
QStringList lineColumnsOf(const DocEditConfig &config);
/// The field's conditions hold (see HeaderField::shownWhen): `hasLines`
/// whether the document has lines, `valueOf` a field's text by name.
bool fieldShown(const HeaderField &f, bool hasLines, const std::function<QString(const QString &)> &valueOf);

/// The families whose edit windows exist: each registers its configuration
/// once (with its windows); the statement check walks them.
void registerDocFamily(std::function<DocEditConfig()> config);
QList<DocEditConfig> registeredDocFamilies();

/// A field of `fields` by widget name, or null.
const HeaderField *findField(const QList<HeaderField> &fields, const QString &name);
/// The first field of `fields` with `role`, or null.
const HeaderField *findRole(const QList<HeaderField> &fields, FieldRole role);
/// The first field of `kind` (the staff box, the partner's number …), or null.
const HeaderField *fieldOfKind(const QList<HeaderField> &fields, FieldKind kind);
/// The field writing `column`, or null.
const HeaderField *fieldOfColumn(const QList<HeaderField> &fields, const QString &column);
/// The points payment (the Money field of rule PointsPayment), or null.
const HeaderField *pointsPaymentField(const QList<HeaderField> &fields);

} // namespace qv::docs
