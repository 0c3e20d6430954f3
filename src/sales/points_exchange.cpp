/*
 * Describes point-exchange offers to the shared document frames and handles taking an offer into a
 * sales document. pointsGoodsKind is the base: the edit, query and settings configurations start
 * from it, and pointsGoodsFamily gathers them into the descriptor that the picker and the import
 * dialog read. The kind, the family and the column tables are function-local statics, built on
 * first call and then shared. When an offer is taken, askTimes opens a count prompt, which checks
 * the text with exchangeCountRefusal and leaves its answer in the picker's liv_bs and liv_sl, from
 * where askTimes returns it.
 */
#include "sales/points_exchange.h"

#include "documents/doc_lines.h"
#include "documents/doc_running.h"
#include "documents/doc_standard_rows.h"
#include "platform/core/messages.h"
#include "sales/sp_jfdhspgl.h"
#include "sales/sp_jfdhspgladd.h"
#include "sales/sp_jfdhspglfind.h"
#include "sales/sp_jfdhspglsz.h"
#include "shell/tool_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// A QPointer turns null by itself when the window is destroyed, so it never keeps a dangling
// address after the picker is gone.
QPointer<Tsp_jfdhspglselect_frm> sp_jfdhspglselect_frm;

namespace qv::sales {

using docs::DocEditConfig;
using docs::FieldKind;
using docs::HeaderField;

namespace {

constexpr auto C = docs::ColumnFormat::Common;

/// The rows both query dialogs share: number, remark%, description%.
QList<docs::DocQueryRow> offerRows()
{
    // The number has to match as a whole, while the two captions ending in % belong to rows that
    // find a part of the text.
    return {docs::DocQueryRow{.name = "Edit1",
                              .caption = "单据编号",
                              .column = "djbh",
                              .match = docs::QueryMatch::Equals,
                              .upperCase = true},
            docs::DocQueryRow{.name = "Edit2", .caption = "备注%", .column = "bz", .match = docs::QueryMatch::Contains},
            docs::DocQueryRow{
                .name = "Edit3", .caption = "兑换商品说明%", .column = "sm", .match = docs::QueryMatch::Contains}};
}

QList<docs::DocQueryRow> periodRows()
{
    return {docs::dateRangeRow("DateTimePicker1", "DateTimePicker2", "开始日期", "ksrq"),
            docs::dateRangeRow("DateTimePicker5", "DateTimePicker6", "结束日期", "jsrq")};
}

} // namespace

const DocKind &pointsGoodsKind()
{
    // pointsGoodsFamily is handed over by name and not called: its own initializer calls
    // pointsGoodsKind, and entering this function again while the static is still being built
    // would be undefined behaviour.
    static const DocKind k = [] {
        DocKind k = docs::withEditWindowClass(kindOf({.code = "jfdhsp",
                                                      .name = "积分兑换商品",
                                                      .prefix = "PJ",
                                                      .module = "销售管理",
                                                      .rights = "05b2f4",
                                                      .documentWord = "积分兑换商品单",
                                                      .posted = false}),
                                              sp_jfdhspgladd_frm, pointsGoodsFamily);
        k.helpTopic = QStringLiteral("销售管理\\客户积分\\积分兑换商品管理");
        return k;
    }();
    return k;
}

// Builds a fresh configuration on each call: first the header fields, then the line grid, whose
// default fields and columns are trimmed, renamed and reordered in place. The column steps depend
// on their order, because the position of 数量 is looked up after the earlier removals.
DocEditConfig pointsGoodsEditConfig()
{
    const DocKind &kind = pointsGoodsKind();
    DocEditConfig c;
    c.kind = kind;
    c.captionAdd = QStringLiteral("添加") + kind.name;
    c.captionUpdate = QStringLiteral("修改") + kind.name;
    c.captionLook = QStringLiteral("查看") + kind.name;
    c.party = docs::PartyRole::partner();
    HeaderField number = docs::headerField(QStringLiteral("Edit6"), QStringLiteral("单据编号"), QStringLiteral("djbh"),
                                           FieldKind::Number, 1);
    HeaderField description = docs::headerField(QStringLiteral("Edit99"), QStringLiteral("兑换商品说明"),
                                                QStringLiteral("sm"), FieldKind::Text, 1);
    // The same item name stands in the settings row that pointsGoodsSettings puts first; keep the
    // two equal.
    description.item = QStringLiteral("sm");
    description.width = 200;
    HeaderField points = docs::headerField(QStringLiteral("Edit30"), QStringLiteral("所需积分"), QStringLiteral("jf"),
                                           FieldKind::PositiveNumber, 2);
    points.alwaysRequired = true;
    const QList<HeaderField> period = docs::periodFields(1);
    // The period fields are read by index, so periodFields has to return at least two entries.
    c.fields = {
        number,
        description,
        period[0],
        period[1],
        points,
        docs::headerField(QStringLiteral("Edit10"), QStringLiteral("备注"), QStringLiteral("bz"), FieldKind::Text, 2)};
    c.totalColumn.clear(); // the header has no total
    c.lines.kind = kind;
    c.lines.scheme = docs::LineScheme::specialPrice();
    c.lines.discountColumn = false;
    c.lines.sourceLink = false;
    c.lines.stockPrice = false;
    c.lines.negativeAllowed = false;
    // Price source "6" and the quantity "1" below repeat the defaults set in pointsGoodsSettings;
    // a change belongs in both places.
    c.lines.defaultPriceSource = QStringLiteral("6");
    c.lines.defaultQuantity = QStringLiteral("1");
    c.lines.goodsPickerMode = 2;
    const QString itemNumber = QStringLiteral("wldwlh");
    // wldwlh is taken out of the fields and of the columns alike, so that no column is left naming
    // a field that no longer exists.
    c.lines.fields.removeIf([&itemNumber](const docs::DocLineField &f) { return f.name == itemNumber; });
    c.lines.columns.removeIf([&itemNumber](const docs::DocLineColumn &f) { return f.field == itemNumber; });
    for (docs::DocLineField &f : c.lines.fields) {
        if (f.name == QLatin1String("dj"))
            f.label = QStringLiteral("原价");
        else if (f.name == QLatin1String("je"))
            f.label = QStringLiteral("原金额");
    }
    // the regular price and amount come from the goods and the quantity:
    // shown after the barcode, not typed
    QList<docs::DocLineColumn> priceColumns;
    // Copies are collected before the originals are removed, in the order the grid had them.
    // Appending them again further down is what moves them to the end.
    for (const docs::DocLineColumn &col : c.lines.columns) {
        if (col.field == QLatin1String("dj") || col.field == QLatin1String("je")) {
            priceColumns << col;
            priceColumns.last().title =
                col.field == QLatin1String("dj") ? QStringLiteral("原价") : QStringLiteral("原金额");
            priceColumns.last().readOnly = true;
        }
    }
    c.lines.columns.removeIf([](const docs::DocLineColumn &col) {
        return col.field == QLatin1String("dj") || col.field == QLatin1String("je");
    });
    // Index of 数量 in the list that no longer holds dj and je. If there is no such column, find_if
    // returns the end, the index equals the size and the move below is skipped.
    const qsizetype unit = std::find_if(c.lines.columns.cbegin(), c.lines.columns.cend(),
                                        [](const docs::DocLineColumn &col) { return col.field == QLatin1String("sl"); })
                           - c.lines.columns.cbegin();
    if (unit < c.lines.columns.size()) { // 单位 right after 数量
        const auto at =
            std::find_if(c.lines.columns.begin(), c.lines.columns.end(),
                         [](const docs::DocLineColumn &col) { return col.field == QLatin1String("spdwmc"); });
        if (at != c.lines.columns.end()) {
            // The column is copied first because erase invalidates the iterator. With 数量 at index
            // 4 and 单位 at index 6, the erase leaves 数量 at 4 and the insert puts 单位 at 5.
            const docs::DocLineColumn u = *at;
            c.lines.columns.erase(at);
            c.lines.columns.insert(unit + 1, u);
        }
    }
    c.lines.columns << priceColumns;
    const QString n = QStringLiteral("N");
    c.fixedColumns = {{QStringLiteral("sfsh"), n}, {QStringLiteral("sfzf"), n}};
    c.askNegative = false;
    return c;
}

const docs::DocColumns &pointsGoodsHeaderColumns()
{
    // Each entry gives the column name, its title and its width; jf also gets a number format.
    // There is no completed flag among them, which is why the picker clears its doneColumn.
    static const docs::DocColumns c = {
        {"djbh", "单据编号", 105}, {"sm", "兑换商品说明", 150}, {"ksrq", "开始日期", 130}, {"jsrq", "结束日期", 130},
        {"jf", "所需积分", 70, C}, {"sfsh", "审核", 40},        {"shrxm", "审核人", 50},   {"sfzf", "作废", 40},
        {"zfrxm", "作废人", 50},   {"czyxm", "操作员", 50},     {"czrq", "操作日期", 110}, {"shrq", "审核日期", 110},
        {"zfrq", "作废日期", 110}, {"bz", "备注", 150}};
    return c;
}

const docs::DocColumns &pointsGoodsLineColumns()
{
    // dj and je carry the titles 原价 and 原金额 here too, matching the edit window, which renames them
    // separately.
    static const docs::DocColumns c = docs::goodsColumns()
                                      + docs::DocColumns{{"sl", "数量", 70, docs::ColumnFormat::Quantity, true},
                                                         {"dj", "原价", 70, docs::ColumnFormat::Price},
                                                         {"je", "原金额", 70, docs::ColumnFormat::Amount, true},
                                                         {"sptxm", "条码", 110},
                                                         {"bz", "备注", 150}};
    return c;
}

docs::DocQueryConfig pointsGoodsQuery()
{
    docs::DocQueryConfig c = docs::queryOver(pointsGoodsKind());
    c.rows = offerRows();
    c.rows << docs::flagQueryRows() << periodRows();
    c.runningCaption = QStringLiteral("赠品状态");
    return c;
}

docs::DocQueryConfig pointsGoodsPickerQuery()
{
    docs::DocQueryConfig c = docs::queryOver(pointsGoodsKind());
    // The same running condition also filters the picker's list when it opens, so a query there
    // stays within the running offers.
    c.fixedCondition = docs::runningCondition();
    c.rows = offerRows() + periodRows();
    return c;
}

docs::DocSettingsConfig pointsGoodsSettings()
{
    docs::StandardSettings s;
    s.prefix = pointsGoodsKind().settingsPrefix;
    s.helpTopic = pointsGoodsKind().helpTopic;
    s.partner = false;
    s.defaultPrice = QStringLiteral("6");
    s.discount = false;
    docs::DocSettingsConfig c = docs::standardSettings(s);
    // no staff: the description's required flag first
    c.rows.removeIf([](const docs::DocSettingsRow &r) { return r.item == QLatin1String("jbr"); });
    // Prepending makes this the first row; its item "sm" is the name the description field of the
    // edit window carries.
    c.rows.prepend(docs::DocSettingsRow{.item = "sm",
                                        .kind = docs::SettingKind::Flag,
                                        .caption = "兑换商品说明",
                                        .requiredName = "CheckBox1",
                                        .requiredCaption = "兑换商品说明"});
    // Quantity rows are found by kind, not by name, and get the default "1", the same as
    // defaultQuantity in the edit configuration.
    for (docs::DocSettingsRow &r : c.rows)
        if (r.kind == docs::SettingKind::Quantity) {
            r.defaultValue = QStringLiteral("1");
            r.aboveZero = true;
        }
    return c;
}

const docs::DocFamily &pointsGoodsFamily()
{
    // Calling pointsGoodsKind from here is fine because that static never calls back into the
    // family while it is being built.
    static const docs::DocFamily f = [] {
        docs::DocFamily f = docs::familyOf(pointsGoodsKind(), QStringLiteral("jcxx_jfdhspgl"));
        f.headerColumns = pointsGoodsHeaderColumns();
        f.lineColumns = pointsGoodsLineColumns();
        f.edit = pointsGoodsEditConfig;
        f.query = pointsGoodsQuery();
        f.settings = pointsGoodsSettings();
        // 设计 opens the designer even when the lines cannot be read
        f.list.designDespiteLines = true;
        // seven titles with 原价, no stock price, a 记录数 row skipped; a
        // negative quantity is left to the line post, which refuses it
        f.import = {QStringLiteral("sp_djdr_jfdhsp_frm"),
                    QStringLiteral("积分兑换商品.xls"),
                    true,
                    false,
                    false,
                    false,
                    QStringLiteral("原价")};
        // Comes last, so that the descriptor handed over already holds the columns, query,
        // settings and import.
        return docs::withWindowClasses<Tsp_jfdhspglfind_frm, Tsp_jfdhspglsz_frm, Tsp_djdr_jfdhsp_frm>(f,
                                                                                                      sp_jfdhspgl_frm);
    }();
    return f;
}

// Returns the message to show, or an empty string when the text is accepted; count is written just
// in that case and keeps its old value on a refusal. With negatives forbidden, "-2.5" is refused
// as negative; with negatives allowed, it is refused as not whole. " 3 " is trimmed and gives 3.
QString exchangeCountRefusal(const QString &typed, bool negativeAllowed, int &count)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return QStringLiteral("数量不能为空!");
    // a negative number is refused as negative before it is checked as whole
    bool number = false;
    if (!negativeAllowed && t.toDouble(&number) < 0 && number)
        return QStringLiteral("数量不能小于零!");
    bool whole = false;
    // toInt also fails on "2.0" and on values outside the int range such as "3000000000", so these
    // get the same message as letters.
    const int v = t.toInt(&whole);
    if (!whole)
        return QStringLiteral("您输入的不是整数类型的数量!");
    count = v;
    return {};
}

void registerPointsGoodsPicker()
{
    // The lambda captures nothing: the picker pointer is a global and the calling window arrives
    // as the argument, so the registration can outlive any window.
    docs::registerLinePicker(QStringLiteral("积分兑换"), [](docs::DocEditWindow *window) {
        docs::openSourcePicker(sp_jfdhspglselect_frm, window);
    });
}

} // namespace qv::sales

namespace {

// Runs while the base class of `picker` is still being constructed, so liv_bs and liv_sl do not
// exist yet. The pointer may be stored here, as askTimes does, but the members must not be touched
// until the lambda runs later.
qv::docs::SourcePickerConfig pointsPickerConfig(Tsp_jfdhspglselect_frm *picker)
{
    using namespace qv::sales;
    qv::docs::SourcePickerConfig c = qv::docs::sourcePickerOf(pointsGoodsFamily());
    c.windowName = QStringLiteral("sp_jfdhspglselect_frm");
    c.iniSection = QStringLiteral("jfdhspgl");
    c.doneColumn.clear();
    c.stepKind = nullptr;
    // The blanks around "where" keep the condition separate from the statement text it is joined
    // to.
    c.listCondition = QStringLiteral(" where ") + qv::docs::runningCondition();
    c.allFailure = qv::OnFailure::message(QStringLiteral("查询时出现错误!"));
    c.keepsList = true;
    c.makeQueryDialog = qv::docs::pickerQueryOf<Tsp_jfdhspglselectfind_frm>();
    c.wholeDocument.headerPoints = QStringLiteral("jf");
    c.wholeDocument.linePoints = QStringLiteral("jf");
    c.wholeDocument.stampColumn = QStringLiteral("str_time");
    // Fixed values for the lines taken over: the price is 0 and the discount factor 1, since the
    // offer is paid for in points and not at its 原价.
    c.wholeDocument.lineValues = {
        {QStringLiteral("dj"), 0.0}, {QStringLiteral("zk"), 1.0}, {QStringLiteral("xslb"), 3}};
    // Returns the confirmed count, or nullopt when the prompt was left without confirming, so a
    // cancel cannot be confused with a number. Without a target window negative counts are
    // refused.
    c.wholeDocument.askTimes = [picker](QWidget *parent, qv::docs::DocEditWindow *target) -> std::optional<int> {
        // the sign rule follows the calling window: a negative count only
        // into lines that take negative quantities (the shipment)
        const bool negative = target && target->config().lines.negativeAllowed;
        // The picker can be used repeatedly, so a "Y" from an earlier prompt has to be cleared;
        // otherwise leaving this one would pass as a confirmation.
        picker->liv_bs = QStringLiteral("N");
        auto *prompt = new Tsp_jfdhspglselect_sl_frm(picker, negative, parent);
        qv::showModal(prompt);
        // The prompt can be deleted before the answer is read, because SpeedButton1Click stored it
        // in the picker.
        delete prompt;
        if (picker->liv_bs != QLatin1String("Y"))
            return std::nullopt;
        return picker->liv_sl;
    };
    return c;
}

} // namespace

// `this` is passed before the object is complete, which works because pointsPickerConfig merely
// stores it.
Tsp_jfdhspglselect_frm::Tsp_jfdhspglselect_frm(QWidget *parent) : SourcePicker(pointsPickerConfig(this), parent) {}

Tsp_jfdhspglselect_sl_frm::Tsp_jfdhspglselect_sl_frm(Tsp_jfdhspglselect_frm *picker, bool negativeAllowed,
                                                     QWidget *parent)
    : QDialog(parent), m_picker(picker), m_negativeAllowed(negativeAllowed)
{
    setObjectName(QStringLiteral("sp_jfdhspglselect_sl_frm"));
    setWindowTitle(QStringLiteral("请输入数量"));
    auto *lay = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("数量"), this));
    Edit1 = new QLineEdit(QStringLiteral("1"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(Edit1);
    lay->addLayout(row);
    auto *bar = new QWidget(this);
    // The layout installs itself on `bar`, which then owns it, so no pointer is kept.
    new QHBoxLayout(bar);
    QToolButton *ok = qv::addToolButton(bar, "SpeedButton1", "确定&Y");
    QToolButton *quit = qv::addToolButton(bar, "SpeedButton2", "退出&Q");
    lay->addWidget(bar);
    connect(ok, &QToolButton::clicked, this, &Tsp_jfdhspglselect_sl_frm::SpeedButton1Click);
    // Leaving this way does not touch the picker, so liv_bs stays "N" and askTimes reports no
    // count.
    connect(quit, &QToolButton::clicked, this, &QDialog::reject);
    // The buttons are tool buttons, which QDialog does not treat as default buttons, so Enter has
    // to be connected by hand.
    connect(Edit1, &QLineEdit::returnPressed, this, &Tsp_jfdhspglselect_sl_frm::SpeedButton1Click);
    // With the preset 1 selected, the first digit typed replaces it.
    Edit1->selectAll();
    Edit1->setFocus();
}

// Confirms the count. A refused text shows the message and leaves the dialog open with the focus
// back in the input and the picker unchanged.
void Tsp_jfdhspglselect_sl_frm::SpeedButton1Click()
{
    int count = 0;
    const QString refusal = qv::sales::exchangeCountRefusal(Edit1->text(), m_negativeAllowed, count);
    if (!refusal.isEmpty()) {
        qv::showInfo(refusal, this);
        Edit1->setFocus();
        return;
    }
    // The answer is stored before accept() closes the dialog, because the caller reads it from the
    // picker once the prompt is gone.
    m_picker->liv_bs = QStringLiteral("Y");
    m_picker->liv_sl = count;
    accept();
}

// Reads the finished family, so this dialog must not be constructed from within the family's own
// initializer.
Tsp_djdr_jfdhsp_frm::Tsp_djdr_jfdhsp_frm(QWidget *parent)
    : DocImportDialog(qv::sales::pointsGoodsFamily().import, parent)
{}
