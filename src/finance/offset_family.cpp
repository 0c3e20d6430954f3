/*
 * Describes the work of offsetting approved advances against documents, once for both sides, with
 * an OffsetSide supplying what differs between payments and receipts. The kind, editor, list,
 * query and settings are built from that side and put together into one family. A list button
 * checks the listed row, then runs a row action on the stored row; 冲款 goes on to open the editor,
 * whose save passes only the lines to the database. The flag sfone marks a finished advance and is
 * read by the list, the query and the actions alike. Many callbacks keep a reference or pointer to
 * the side, so it must outlive the family.
 */
#include "finance/offset_family.h"

#include "documents/doc_row_action.h"
#include "documents/doc_settlement_part.h"
#include "documents/doc_standard_rows.h"
#include "documents/doc_state.h"
#include "documents/doc_window_answers.h"
#include "finance/sp_yfcyfgl.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "shell/cur_sz.h"
#include "shell/login_context.h"

#include <algorithm>

namespace qv::finance {

using docs::ColumnFormat;
using docs::DocCheck;
using docs::DocColumns;
using docs::DocListWindow;
using docs::ListTool;

namespace {

/// The advances of the side as the list shows them.
const QString kAdvances = QStringLiteral("lx = :lx and sfsh = 'Y' and sfzf = 'N'");

/// A refusal raised by the database (its own text) becomes the operator's
/// message; anything else stays a database failure.
template <class F> auto refusingDb(F &&run)
{
    // Returning the call's own result lets one wrapper serve callables of any return type, void
    // included.
    try {
        return run();
    } catch (const qv::DbError &e) {
        // P0001 is the state PostgreSQL gives a plain RAISE EXCEPTION, so the message is a text
        // written in a routine rather than a server error.
        if (e.sqlState == QLatin1String("P0001"))
            throw qv::Refusal(e.message);
        throw;
    }
}

// Goes through the text form, so a number and an edited string are read the same way, then rounds
// to the amount format. Both sides of a comparison need this rounding, or digits that are not
// shown could decide it.
double rounded(const QVariant &v) { return qv::roundByMask(qv::parseNumber(v.toString()), cur_sz.je); }

/// The save's total check: the lines together use the advance partly or
/// wholly, never more and never in the other direction.
DocCheck totalCheck(const OffsetSide &side)
{
    DocCheck c;
    c.at = DocCheck::At::Lines;
    // Both texts are made up front, so the check below holds plain strings and no reference to the
    // side.
    const QString above = QStringLiteral("本次冲款金额不能大于") + side.totalWord() + QStringLiteral("!");
    const QString below = QStringLiteral("本次冲款金额不能小于") + side.totalWord() + QStringLiteral("!");
    c.run = [above, below](QSqlDatabase, docs::DocDraft &draft, const docs::DocAnswerer &) -> std::optional<qv::Refusal> {
        // Edit70 holds the advance's total. With 100, line sums from 0 to 100 pass, while 120 and
        // -5 are refused. With -100, sums from -100 to 0 pass, while -120 and 5 are refused. With
        // 0, only a sum of 0 passes.
        const double t = rounded(draft.value(QStringLiteral("Edit70")));
        double sum = 0;
        for (const QVariantMap &line : std::as_const(draft.lines))
            sum += line.value(QStringLiteral("bckje")).toDouble();
        // Rounded once, after adding: 0.1 + 0.2 gives slightly more than 0.3 in binary and would
        // otherwise exceed an advance of exactly 0.3.
        const double s = qv::roundByMask(sum, cur_sz.je);
        if (t >= 0 && s < 0)
            return qv::Refusal(QStringLiteral("本次冲款金额不能小于零!"));
        if (t >= 0 && s > t)
            return qv::Refusal(above);
        if (t < 0 && s > 0)
            return qv::Refusal(QStringLiteral("本次冲款金额不能大于零!"));
        if (t < 0 && s < t)
            return qv::Refusal(below);
        return std::nullopt;
    };
    return c;
}

/// The question on a line that applies nothing.
DocCheck zeroQuestion(const QString &question)
{
    DocCheck c;
    c.at = DocCheck::At::Questions;
    c.run = [question](QSqlDatabase, docs::DocDraft &draft,
                       const docs::DocAnswerer &answer) -> std::optional<qv::Refusal> {
        bool zero = false;
        // One zero line is enough, and the question comes once however many there are. An empty
        // amount converts to 0 and counts too; a draft without lines asks nothing.
        for (const QVariantMap &line : std::as_const(draft.lines))
            zero = zero || line.value(QStringLiteral("bckje")).toDouble() == 0;
        // A missing answerer counts as a no. The refusal has an empty text because the operator
        // has just answered the question and needs no further message.
        if (zero && !(answer && answer({QStringLiteral("zeroSettled"), question})))
            return qv::Refusal(QString());
        return std::nullopt;
    };
    return c;
}

/// The advance checks of 冲款 and 完成 on `row`; the refusal or empty.
QString advanceRefusal(const OffsetSide &side, const QVariantMap &row)
{
    // The type is tested first, so a voucher of another type gets that text even when it is also
    // unapproved or void.
    if (row.value(QStringLiteral("lx")).toString() != side.voucher->advance())
        return side.wrongTypeText();
    if (row.value(QStringLiteral("sfsh")).toString() == QLatin1String("N"))
        return QStringLiteral("此单据还没有审核!");
    if (row.value(QStringLiteral("sfzf")).toString() == QLatin1String("Y"))
        return QStringLiteral("此单据已经作废!");
    return {};
}

// Carries just the fields the refusals read. A refusal that looks at another field needs it added
// here, otherwise it finds an empty value when run from the list.
QVariantMap listedRow(DocListWindow *list)
{
    qv::Dataset *h = list->headerQuery();
    QVariantMap row;
    for (const QString &f : {QStringLiteral("lx"), QStringLiteral("sfsh"), QStringLiteral("sfzf"), QStringLiteral("sfone")})
        row.insert(f, h->str(f));
    return row;
}

/// 完成: the advance marked finished, its offsets as they are.
docs::DocRowAction finishAction(const OffsetSide &side)
{
    docs::DocRowAction a;
    a.none = QStringLiteral("没有选中数据!");
    a.failure = QStringLiteral("处理数据时出现错误!");
    a.refusal = [&side](const QVariantMap &row) {
        const QString why = advanceRefusal(side, row);
        // An empty result means the action may go on, so an unfinished advance leaves here with
        // the empty text. Only one that passed the checks and has sfone "Y" reaches the last
        // message.
        if (!why.isEmpty() || row.value(QStringLiteral("sfone")).toString() != QLatin1String("Y"))
            return why;
        return QStringLiteral("此单据已经处于完成状态了!");
    };
    a.question = [](const QVariantMap &) { return QStringLiteral("真的要标识此单据为完成状态吗?"); };
    a.run = [&side](QSqlDatabase db, const QVariantMap &row) {
        // The row action's caller holds the transaction, and the call is told so.
        finishOffsets(db, side, row.value(QStringLiteral("djbh")).toString(), OffsetCall::InCallersTransaction);
    };
    return a;
}

/// 删除: every offset of the advance taken back. From the list, `list`
/// shows the offsets it is asked about.
docs::DocRowAction removeAction(const OffsetSide &side, DocListWindow *list)
{
    // The question below captures v by reference. That refers to the voucher side itself and not
    // to this local name, so it stays valid after the function returns as long as the side does.
    const VoucherSide &v = *side.voucher;
    docs::DocRowAction a;
    a.none = QStringLiteral("没有要删除的数据!");
    a.failure = QStringLiteral("删除数据时出现错误!");
    a.refusal = [](const QVariantMap &row) {
        return row.value(QStringLiteral("sfsh")).toString() == QLatin1String("N")
                   ? QStringLiteral("未审核的单据不能删除!")
                   : QString();
    };
    a.beforeQuestion = [list, &side](docs::DocStepContext &ctx) {
        // Reads the lines of the current advance first, so the operator sees what the question is
        // about. Without a list there is nothing to show.
        if (list)
            list->get_mx();
        // Asks only whether a row exists, hence the constant and the limit. The table name cannot
        // be a bound parameter and is quoted into the text instead.
        const bool any =
            qv::exec(ctx.db,
                     QStringLiteral("select 1 from %1 where djbh = :d limit 1").arg(qv::quoteIdent(side.offsetTable)),
                     {{QStringLiteral("d"), ctx.djbh}})
                .next();
        // Thrown rather than returned as false, because a bool could not carry the text.
        if (!any)
            throw qv::Refusal(QStringLiteral("此单据没有冲款,不用删除!"));
        return true;
    };
    a.question = [&v](const QVariantMap &) {
        return QStringLiteral("删除单据,相关") + v.documentWord + QStringLiteral("的") + v.verb
               + QStringLiteral("款金额将会相应的调整,真的要删除吗?");
    };
    a.run = [&side](QSqlDatabase db, const QVariantMap &row) {
        removeOffsets(db, side, row.value(QStringLiteral("djbh")).toString(), OffsetCall::InCallersTransaction);
    };
    return a;
}

/// `action` on the advance `djbh` through the state service's row actions.
docs::DocListStep rowStep(const OffsetSide &side, const QString &tool, docs::DocRowAction (*action)(const OffsetSide &),
                          const QString &sfone, bool removesLines)
{
    docs::DocListStep step;
    step.tool = tool;
    step.run = [&side, action](QSqlDatabase db, const qv::LoginContext &login, const QString &djbh,
                               const docs::DocAnswerer &answer) {
        // The action and the kind are built anew for each run. The kind from offsetKind has no
        // window opener, which a step without a window does not need.
        return docs::runRowAction(db, login, offsetKind(side), djbh, action(side), answer);
    };
    // Finishing is declared with "Y" and deletion with "N", the latter also with removesLines set.
    step.column = QStringLiteral("sfone");
    step.value = sfone;
    step.removesLines = removesLines;
    return step;
}

// Gives removeAction the one-argument form that rowStep's function pointer takes.
docs::DocRowAction removeWithoutList(const OffsetSide &side)
{
    return removeAction(side, nullptr);
}

} // namespace

qv::DocKind offsetKind(const OffsetSide &side)
{
    const VoucherSide &v = *side.voucher;
    // the advances' own vouchers with the offsets as their lines; nothing posts
    qv::DocKind k = kindOf({.code = side.kindCode, .name = side.title, .prefix = v.prefix,
                            .module = QStringLiteral("财务管理"), .rights = side.rightNode, .documentWord = v.name,
                            .tables = v.code, .posted = false});
    // Set after kindOf, which knows only the voucher's own tables; from here on a "line" of this
    // kind is an offset.
    k.lineTable = side.offsetTable;
    // Swaps the last four characters for the editor's ending: sp_yfcyfgl_frm would become
    // sp_yfcyfglck_frm. It relies on the list window's name ending in _frm.
    k.editWindow = k.listWindow.chopped(4) + QStringLiteral("ck_frm"); // 冲款 changes, nothing adds
    // The same pairs guard the list's tools: k1 is the 冲款 button and k5 is N60, so a change here
    // belongs there as well.
    k.approveRight = side.right(QStringLiteral("k1"));                 // 冲款
    k.printRight = side.right(QStringLiteral("k5"));
    return k;
}

docs::DocEditConfig offsetEditConfig(const OffsetSide &side)
{
    const VoucherSide &v = *side.voucher;
    const qv::DocKind kind = offsetKind(side);
    // Starts from the common partner editor; the statements below replace what differs for an
    // offset.
    docs::DocEditConfig c = docs::partnerEditConfig(kind, docs::PartyRole::partner(), v.word(QStringLiteral("日期")));
    c.captionUpdate = QStringLiteral("冲款");
    c.captionLook = QStringLiteral("查看") + side.title;
    c.fields = voucherHeaderFields(v);
    for (docs::HeaderField &f : c.fields)
        if (f.name == QLatin1String("Edit70")) {
            // This is the field totalCheck compares with, so it gets the name used in that check's
            // messages and is shown without a condition.
            f.caption = side.totalWord();
            f.shownWhen = {};
        }
    c.fixedColumns.clear();

    docs::SettlementPartConfig lines = voucherLinesConfig(v, kind);
    lines.advanceValue.clear(); // an advance is what takes these lines
    lines.importer = side.importer();
    const QString bckje = QStringLiteral("本次冲款金额");
    for (docs::DocLineColumn &col : lines.columns)
        if (col.field == QLatin1String("bckje"))
            col.title = bckje;
    // The same text is handed to zeroQuestion below, so the wording is kept in one place.
    lines.save.zeroAmount =
        QStringLiteral("存在着一些") + v.documentWord + QStringLiteral("的") + bckje + QStringLiteral("等于零,是否真的要保存?");
    // Built from the finished settings, so changes to lines belong above this point.
    c.otherLines = docs::settlementLines(lines);
    // 导入 ends without a word on a refused pending line; the picker and the ellipsis tell it
    c.quietPendingRefusal = docs::LineAction::Import;
    // the lines' numbers and dates, then the total against the advance, then the question
    const QList<DocCheck> settled = docs::settlementChecks(lines, c.fields);
    // Takes over only the checks of the lines stage. A check of another stage is left out, and the
    // zero question is added separately below.
    for (const DocCheck &check : settled)
        if (check.at == DocCheck::At::Lines)
            c.checks << check;
    c.checks << totalCheck(side) << zeroQuestion(lines.save.zeroAmount);
    // only the offsets change, and the database writes them
    c.readOnlyHeader = true;
    // Keeps a pointer to the side, since the save runs long after this function has returned. Only
    // the number and the lines are passed on, and a refusal raised by the routine reaches the
    // operator as its own text.
    c.writeDocument = [s = &side](QSqlDatabase db, const docs::DocDraft &draft) {
        refusingDb([&] { return saveOffsets(db, *s, draft.djbh, draft.lines); });
    };
    return c;
}

namespace {

/// The advances' criteria: the voucher list's without the kind and the
/// state flags, the offset date range and 执行情况 on sfone.
docs::DocQueryConfig offsetQuery(const OffsetSide &side, const qv::DocKind &kind)
{
    docs::DocQueryConfig q = docs::queryOver(kind);
    // The %1 stays open here; fixedValues supplies the one value that belongs to it.
    q.fixedCondition = QStringLiteral("lx = :%1 and sfsh = 'Y' and sfzf = 'N'");
    q.fixedValues = {side.voucher->advance()};
    q.rows = voucherQuery(*side.voucher, kind).rows;
    // The fixed condition already pins the type and both flags, so criteria on them could only
    // repeat it or find nothing.
    q.rows.removeIf([](const docs::DocQueryRow &r) {
        return r.name == QLatin1String("ComboBox75") || r.column == QLatin1String("sfsh") ||
               r.column == QLatin1String("sfzf");
    });
    // 单据类型 follows 原始单号, before the order and source numbers
    const auto isRow = [](const char *name) {
        return [name](const docs::DocQueryRow &r) { return r.name == QLatin1String(name); };
    };
    const auto kindRow = std::find_if(q.rows.cbegin(), q.rows.cend(), isRow("ComboBox76"));
    const auto original = std::find_if(q.rows.cbegin(), q.rows.cend(), isRow("Edit69"));
    // Both rows must be present, or the order stays as it is. With Edit69 at 3 and ComboBox76 at
    // 7, move(7, 4) puts the type directly behind the number. The target index counts on
    // ComboBox76 standing behind Edit69 beforehand.
    if (kindRow != q.rows.cend() && original != q.rows.cend())
        q.rows.move(kindRow - q.rows.cbegin(), original - q.rows.cbegin() + 1);
    q.rows << docs::dateRangeRow("DateTimePicker5", "DateTimePicker6", "冲款日期", "ckrq");
    q.executionColumn = QStringLiteral("sfone");
    q.executionAfter = QStringLiteral("Edit77"); // between 源单单号% and 交易币别
    q.datesOfTheYear = true;
    return q;
}

/// One key: print after saving ("2") or nothing (no row).
docs::DocSettingsConfig offsetSettings(const OffsetSide &side, const qv::DocKind &kind)
{
    docs::DocSettingsConfig settings;
    settings.prefix = kind.settingsPrefix;
    settings.helpTopic = kind.helpTopic;
    // The third entry of an option is the value it stands for, so defaultValue has to be one of
    // those; "3" selects 无操作.
    settings.rows = {{.item = "bcwdjh", .kind = docs::SettingKind::Choice, .caption = "保存完单据后",
                      .widget = "GroupBox5", .label = "保存完单据后", .defaultValue = "3",
                      .options = {{"RadioButton11", "打印", "2"}, {"RadioButton12", "无操作", "3"}}}};
    return settings;
}

} // namespace

docs::DocFamily offsetFamily(const OffsetSide &side, const OffsetWindows &windows)
{
    const VoucherSide &v = *side.voucher;
    qv::DocKind kind = offsetKind(side);
    // Set before familyOf takes the kind, because offsetApply opens the editor through the kind
    // its list holds.
    kind.openEditWindow = windows.openEditWindow;
    docs::DocFamily f = docs::familyOf(kind, side.menuAction);

    DocColumns header = voucherListColumns(v);
    for (docs::DocColumn &c : header) {
        if (c.field == QLatin1String("ze"))
            c.title = side.totalWord();
    }
    // the advances show their currency between the type and the total
    const auto currency = std::find_if(header.cbegin(), header.cend(),
                                       [](const docs::DocColumn &c) { return c.field == QLatin1String("bbmc"); });
    if (currency != header.cend()) {
        // Copied out first: the iterator points into header, which the next statement replaces.
        const docs::DocColumn bbmc = *currency;
        header = docs::withColumnAfter(docs::withoutColumns(header, {bbmc.field}), QStringLiteral("lx"), bbmc);
    }
    // The offset's state goes directly behind the total. With ze at index 5 the four columns land
    // at 6 to 9, and raising the index before each insert keeps their order. The voucher columns
    // must contain ze, since the position is counted from it.
    int at = 0;
    while (at < header.size() && header[at].field != QLatin1String("ze"))
        ++at;
    const DocColumns offsetState = {{"ycje", "已冲金额", 70, ColumnFormat::Amount, true},
                                    {"sfone", "已完成", 40},
                                    {"ckrxm", "冲款员", 50},
                                    {"ckrq", "冲款日期", 110}};
    for (const docs::DocColumn &c : offsetState)
        header.insert(++at, c);
    f.headerColumns = header;
    DocColumns lines = voucherSettledColumns(v);
    for (docs::DocColumn &c : lines)
        if (c.field == QLatin1String("bckje"))
            c.title = "本次冲款金额";
    f.lineColumns = lines;

    f.list.goodsLines = false;
    f.list.rowHighlight = true;
    f.list.settingsPair = QStringLiteral("k8");
    f.list.gridPair = QStringLiteral("k9");
    f.list.capitalTotal.lineField = QStringLiteral("bckje");
    f.list.capitalTotal.headerField = QStringLiteral("ze");
    // Names YMemo500 to YMemo516, both ends included.
    for (int i = 500; i <= 516; ++i)
        f.list.capitalTotal.hiddenWithoutLines << QStringLiteral("YMemo%1").arg(i);
    // 打印 ends without a word, also when the offsets cannot be read
    f.list.printLinesFailure.clear();
    f.list.printFailure = qv::OnFailure::ignored();
    f.list.headerCondition = kAdvances;
    // Supplies the :lx that kAdvances leaves open. The opening query embeds the same condition and
    // so needs the same value.
    f.list.headerParams = {{QStringLiteral("lx"), side.voucher->advance()}};
    f.list.rightsNode = side.rightNode;
    // the window opens on the newest unfinished advances
    f.list.openingSql = QStringLiteral("select * from %1 where %2 and sfone = 'N' order by id desc limit 100")
                            .arg(qv::quoteIdent(kind.headerTable), kAdvances);
    // finished advances blue, the others in the grid's font
    f.list.headerColour = [](const qv::Dataset *h, int row) {
        // The lookup gives a negative index when the field is missing; the row then gets an
        // invalid QColor, like an unfinished one.
        const int i = h->fieldIndex(QStringLiteral("sfone"));
        return i >= 0 && h->valueAt(row, i).toString() == QLatin1String("Y") ? QColor(Qt::blue) : QColor();
    };
    // The handlers below outlive this call. Capturing this pointer by value keeps them independent
    // of the function's own reference parameter.
    const OffsetSide *s = &side;
    // Each entry gives the tool's name, its caption, its right and its handler. An empty handler
    // means that this family adds no action of its own to the tool. Those with a handler lead to
    // the functions at the end.
    f.list.tools = {
        {QStringLiteral("SpeedButton66"), QStringLiteral("最近&U"), QStringLiteral("k4"), {}},
        {QStringLiteral("SpeedButton1"), QStringLiteral("全部&A"), QStringLiteral("k4"), {}},
        {QStringLiteral("SpeedButton10"), QStringLiteral("未完成&R"), QStringLiteral("k4"),
         [s](DocListWindow *l) { offsetUnfinished(*s, l); }},
        {QStringLiteral("SpeedButton3"), QStringLiteral("冲款&E"), QStringLiteral("k1"),
         [s](DocListWindow *l) { offsetApply(*s, l); }},
        {QStringLiteral("SpeedButton33"), QStringLiteral("完成&B"), QStringLiteral("k2"),
         [s](DocListWindow *l) { offsetFinish(*s, l); }},
        {QStringLiteral("SpeedButton4"), QStringLiteral("删除&D"), QStringLiteral("k3"),
         [s](DocListWindow *l) { offsetRemove(*s, l); }},
        {QStringLiteral("SpeedButton5"), QStringLiteral("查询&F"), QStringLiteral("k4"), {}},
        {QStringLiteral("SpeedButton82"), QStringLiteral("查看&V"), QStringLiteral("k4"), {}},
        {QStringLiteral("N60"), {}, QStringLiteral("k5"), {}},
        {QStringLiteral("N61"), {}, QStringLiteral("k6"), {}},
        {QStringLiteral("N611"), {}, QStringLiteral("k6"), {}},
        {QStringLiteral("SpeedButton9"), {}, {}, {}},
        {QStringLiteral("N62"), {}, QStringLiteral("k7"), {}},
        {QStringLiteral("N63"), {}, QStringLiteral("k7"), {}},
        {QStringLiteral("SpeedButton78"), {}, {}, {}},
        {QStringLiteral("SpeedButton12"), QStringLiteral("设置&H"), QStringLiteral("k8"), {}},
        {QStringLiteral("N7"), {}, QStringLiteral("k9"), {}},
        {QStringLiteral("N9"), {}, QStringLiteral("k9"), {}},
        {QStringLiteral("SpeedButton_wgl"), {}, {}, {}},
    };
    f.edit = [s] { return offsetEditConfig(*s); };
    // an offset is saved over an approved advance of the side's voucher
    // family; its lines name the documents of the voucher's table
    f.model.over = v.code;
    f.model.overValues = {{QStringLiteral("ComboBox75"), v.advance()}};
    f.model.linesName = v.documentTable.mid(3).chopped(1); // sp_cgjhb: cgjh
    // The same two buttons as in the list's tools, here as steps that run without a window: they
    // get a connection, a login and an answerer, and the deletion skips reading the lines into a
    // list.
    f.model.steps = {rowStep(side, QStringLiteral("SpeedButton33"), &finishAction, QStringLiteral("Y"), false),
                     rowStep(side, QStringLiteral("SpeedButton4"), &removeWithoutList, QStringLiteral("N"), true)};
    f.query = offsetQuery(side, kind);
    f.settings = offsetSettings(side, kind);
    f.openList = windows.openList;
    f.makeQueryDialog = windows.makeQueryDialog;
    f.makeSettingsDialog = windows.makeSettingsDialog;
    return f;
}

const docs::DocFamily &offsetPaymentFamily()
{
    // Built on the first call and kept for the program's life, so callers may hold the reference.
    // The windows are given in the order editor, list, query dialog, settings dialog.
    static const docs::DocFamily f =
        offsetFamily(offsetPaymentSide(), {docs::editWindowOf(sp_yfcyfglck_frm), docs::mdiWindowOf(sp_yfcyfgl_frm),
                                           docs::queryDialogOf<Tsp_yfcyfglfind_frm>(),
                                           docs::settingsDialogOf<Tsp_yfcyfglsz_frm>()});
    return f;
}

const docs::DocFamily &offsetReceiptFamily()
{
    // Differs from the payment family only in its side and its four windows; whatever both share
    // belongs in offsetFamily.
    static const docs::DocFamily f =
        offsetFamily(offsetReceiptSide(), {docs::editWindowOf(sp_yscysglck_frm), docs::mdiWindowOf(sp_yscysgl_frm),
                                           docs::queryDialogOf<Tsp_yscysglfind_frm>(),
                                           docs::settingsDialogOf<Tsp_yscysglsz_frm>()});
    return f;
}

// --- the list's handlers --------------------------------------------------------------

void offsetUnfinished(const OffsetSide &side, DocListWindow *list)
{
    // The opening query without its limit of 100, so every unfinished advance of the side is
    // listed, newest first.
    list->reopenHeader(QStringLiteral("select * from %1 where %2 and sfone = 'N' order by id desc")
                           .arg(qv::quoteIdent(list->kind().headerTable), kAdvances),
                       {{QStringLiteral("lx"), side.voucher->advance()}});
}

namespace {

/// Runs `action` on the list's current advance: the row as listed checked
/// first, then the state service on the stored row; its message shown, the
/// row shown as stored when it went through.
bool runListAction(DocListWindow *list, const docs::DocRowAction &action)
{
    qv::Dataset *h = list->headerQuery();
    if (!h->isOpen() || h->isEmpty()) {
        qv::showInfo(action.none, list);
        return false;
    }
    // Spares a server call when the listed row already rules the action out. The list may be out
    // of date, so passing here does not settle it; the stored row decides.
    if (const QString why = action.refusal(listedRow(list)); !why.isEmpty()) {
        qv::showInfo(why, list);
        return false;
    }
    const QString djbh = h->str(QStringLiteral("djbh"));
    const docs::DocStepResult r =
        docs::runRowAction(qv::conn(), qv::currentLogin(), list->kind(), djbh, action, docs::windowAnswerer(list));
    if (!r.message.isEmpty())
        qv::showInfo(r.message, list);
    // An action without run is only a gate, as in offsetApply: nothing was written, so the row is
    // not shown anew and the result says whether the operator may go on.
    if (!r.done || !action.run)
        return r.done;
    // Cleared before showSaved, so it no longer names this advance when the row is shown again
    // with its changed offsets.
    list->last_mx_djbh.clear();
    list->showSaved(djbh);
    return true;
}

} // namespace

void offsetApply(const OffsetSide &side, DocListWindow *list)
{
    // No run is set: this action only checks and asks, and the change itself happens later in the
    // editor's save.
    docs::DocRowAction a;
    a.none = QStringLiteral("没有选中数据!");
    a.failure = QStringLiteral("处理数据时出现错误!");
    a.refusal = [&side](const QVariantMap &row) { return advanceRefusal(side, row); };
    a.beforeQuestion = [](docs::DocStepContext &ctx) {
        // An unfinished advance passes at once; the question is put only for a finished one, and
        // its answer decides.
        return ctx.row.value(QStringLiteral("sfone")).toString() != QLatin1String("Y")
               || ctx.ask({QStringLiteral("offsetFinished"), QStringLiteral("此单据已经完成冲款了,还要修改冲款吗?")});
    };
    if (!runListAction(list, a))
        return;
    // Opening the window can fail on its own after the checks went through; the operator then gets
    // the action's general failure text.
    try {
        list->kind().openEditWindow(QStringLiteral("update"), list->headerQuery(), nullptr, list);
    } catch (const std::exception &) {
        qv::showInfo(a.failure, list);
    }
}

void offsetFinish(const OffsetSide &side, DocListWindow *list)
{
    // The result is not needed, since runListAction has already shown the message and the row.
    runListAction(list, finishAction(side));
}

void offsetRemove(const OffsetSide &side, DocListWindow *list)
{
    // Passes the list along, unlike the step in the model, so its lines are read before the
    // question.
    runListAction(list, removeAction(side, list));
}

} // namespace qv::finance
