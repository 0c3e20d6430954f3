#include "finance/offset_family.h"

#include "documents/doc_settlement_part.h"
#include "documents/doc_standard_rows.h"
#include "documents/doc_state.h"
#include "finance/sp_yfcyfgl.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "shell/cur_sz.h"

#include <deque>

namespace qv::finance {

using docs::ColumnFormat;
using docs::DocCheck;
using docs::DocColumns;
using docs::DocListWindow;
using docs::ListTool;

namespace {

/// `text` as UTF-8 that lives as long as the program (the columns hold C strings).
const char *kept(const QString &text)
{
    static std::deque<QByteArray> store;
    return store.emplace_back(text.toUtf8()).constData();
}

/// The advances of the side as the list shows them.
const QString kAdvances = QStringLiteral("lx = :lx and sfsh = 'Y' and sfzf = 'N'");

/// A refusal raised by the database (its own text) becomes the operator's
/// message; anything else stays a database failure.
template <class F> auto refusingDb(F &&run)
{
    try {
        return run();
    } catch (const qv::DbError &e) {
        if (e.sqlState == QLatin1String("P0001"))
            throw qv::Refusal(e.message);
        throw;
    }
}

double rounded(const QVariant &v) { return qv::roundByMask(qv::parseNumber(v.toString()), cur_sz.je); }

/// The save's total check: the lines together use the advance partly or
/// wholly, never more and never in the other direction.
DocCheck totalCheck(const OffsetSide &side)
{
    DocCheck c;
    c.at = DocCheck::At::Lines;
    const QString above = QStringLiteral("本次冲款金额不能大于") + side.totalWord() + QStringLiteral("!");
    const QString below = QStringLiteral("本次冲款金额不能小于") + side.totalWord() + QStringLiteral("!");
    c.run = [above, below](QSqlDatabase, docs::DocDraft &draft, const docs::DocAnswerer &) -> std::optional<qv::Refusal> {
        const double t = rounded(draft.value(QStringLiteral("Edit70")));
        double sum = 0;
        for (const QVariantMap &line : std::as_const(draft.lines))
            sum += line.value(QStringLiteral("bckje")).toDouble();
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
        for (const QVariantMap &line : std::as_const(draft.lines))
            zero = zero || line.value(QStringLiteral("bckje")).toDouble() == 0;
        if (zero && !(answer && answer({QStringLiteral("zeroSettled"), question})))
            return qv::Refusal(QString());
        return std::nullopt;
    };
    return c;
}

/// The list's current advance read again; empty when it is gone.
QVariantMap freshRow(const OffsetSide &side, DocListWindow *list)
{
    return docs::readHeaderRow(qv::conn(), side.voucher->headerTable,
                               list->headerQuery()->str(QStringLiteral("djbh")));
}

/// The advance checks of 冲款 and 完成 on `row`; the refusal or empty.
QString advanceRefusal(const OffsetSide &side, const QVariantMap &row)
{
    if (row.value(QStringLiteral("lx")).toString() != side.voucher->advance())
        return side.wrongTypeText();
    if (row.value(QStringLiteral("sfsh")).toString() == QLatin1String("N"))
        return QStringLiteral("此单据还没有审核!");
    if (row.value(QStringLiteral("sfzf")).toString() == QLatin1String("Y"))
        return QStringLiteral("此单据已经作废!");
    return {};
}

QVariantMap listedRow(DocListWindow *list)
{
    qv::Dataset *h = list->headerQuery();
    QVariantMap row;
    for (const QString &f : {QStringLiteral("lx"), QStringLiteral("sfsh"), QStringLiteral("sfzf"), QStringLiteral("sfone")})
        row.insert(f, h->str(f));
    return row;
}

/// Runs a step of the list on the database; its refusal or failure shown.
void runListStep(DocListWindow *list, const QString &failure, const std::function<void()> &step)
{
    try {
        refusingDb([&] {
            step();
            return 0;
        });
    } catch (const qv::Refusal &r) {
        qv::showInfo(r.text, list);
        return;
    } catch (const qv::DbError &e) {
        if (e.connectionLost())
            qv::ensureConnected();
        qv::showInfo(failure, list);
        return;
    }
    const QString djbh = list->headerQuery()->str(QStringLiteral("djbh"));
    list->last_mx_djbh.clear();
    list->showSaved(djbh);
}

} // namespace

qv::DocKind offsetKind(const OffsetSide &side)
{
    const VoucherSide &v = *side.voucher;
    qv::DocKind k;
    k.code = side.kindCode;
    k.name = side.title;
    k.prefix = v.prefix;
    k.headerTable = v.headerTable;
    k.lineTable = side.offsetTable;
    k.settingsPrefix = side.settingsPrefix;
    k.listWindow = side.listWindow;
    k.editWindow = k.listWindow.chopped(4) + QStringLiteral("ck_frm");
    k.approveRight = side.right(QStringLiteral("k1"));
    k.printRight = side.right(QStringLiteral("k5"));
    k.linesLayoutKey = side.linesLayoutKey;
    k.helpTopic = QStringLiteral("财务管理\\") + side.title + QLatin1Char('\\') + side.title + QStringLiteral("管理");
    k.documentWord = v.name;
    return k;
}

docs::DocEditConfig offsetEditConfig(const OffsetSide &side)
{
    const VoucherSide &v = *side.voucher;
    const qv::DocKind kind = offsetKind(side);
    docs::DocEditConfig c = docs::partnerEditConfig(kind, docs::PartyRole::partner(), v.word(QStringLiteral("日期")));
    c.captionUpdate = QStringLiteral("冲款");
    c.captionLook = QStringLiteral("查看") + side.title;
    c.fields = voucherHeaderFields(v);
    for (docs::HeaderField &f : c.fields)
        if (f.name == QLatin1String("Edit70")) {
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
    lines.save.zeroAmount =
        QStringLiteral("存在着一些") + v.documentWord + QStringLiteral("的") + bckje + QStringLiteral("等于零,是否真的要保存?");
    c.otherLines = docs::settlementLines(lines);
    // the lines' numbers and dates, then the total against the advance, then the question
    const QList<DocCheck> settled = docs::settlementChecks(lines, c.fields);
    for (const DocCheck &check : settled)
        if (check.at == DocCheck::At::Lines)
            c.checks << check;
    c.checks << totalCheck(side) << zeroQuestion(lines.save.zeroAmount);
    // only the offsets change, and the database writes them
    c.readOnlyHeader = true;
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
    q.fixedCondition = QStringLiteral("lx = :%1 and sfsh = 'Y' and sfzf = 'N'");
    q.fixedValues = {side.voucher->advance()};
    q.rows = voucherQuery(*side.voucher, kind).rows;
    q.rows.removeIf([](const docs::DocQueryRow &r) {
        return r.name == QLatin1String("ComboBox75") || r.column == QLatin1String("sfsh") ||
               r.column == QLatin1String("sfzf");
    });
    q.rows << docs::dateRangeRow("DateTimePicker5", "DateTimePicker6", "冲款日期", "ckrq");
    q.executionColumn = QStringLiteral("sfone");
    q.datesOfTheYear = true;
    return q;
}

/// One key: print after saving ("2") or nothing (no row).
docs::DocSettingsConfig offsetSettings(const OffsetSide &side, const qv::DocKind &kind)
{
    docs::DocSettingsConfig settings;
    settings.prefix = side.settingsPrefix;
    settings.helpTopic = kind.helpTopic;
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
    kind.openEditWindow = windows.openEditWindow;
    docs::DocFamily f = docs::familyOf(kind, side.menuAction);

    DocColumns header = voucherListColumns(v);
    for (docs::DocColumn &c : header) {
        if (QLatin1String(c.field) == QLatin1String("ze"))
            c.title = kept(side.totalWord());
    }
    int at = 0;
    while (at < header.size() && QLatin1String(header[at].field) != QLatin1String("ze"))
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
        if (QLatin1String(c.field) == QLatin1String("bckje"))
            c.title = "本次冲款金额";
    f.lineColumns = lines;

    f.list.goodsLines = false;
    f.list.settingsPair = QStringLiteral("k8");
    f.list.gridPair = QStringLiteral("k9");
    f.list.capitalTotal.lineField = QStringLiteral("bckje");
    f.list.capitalTotal.headerField = QStringLiteral("ze");
    for (int i = 500; i <= 516; ++i)
        f.list.capitalTotal.hiddenWithoutLines << QStringLiteral("YMemo%1").arg(i);
    f.list.headerCondition = kAdvances;
    f.list.headerParams = {{QStringLiteral("lx"), side.voucher->advance()}};
    f.list.rightsNode = side.rightNode;
    // the window opens on the newest unfinished advances
    f.list.openingSql = QStringLiteral("select * from %1 where %2 and sfone = 'N' order by id desc limit 100")
                            .arg(qv::quoteIdent(side.voucher->headerTable), kAdvances);
    // finished advances blue, the others in the grid's font
    f.list.headerColour = [](const qv::Dataset *h, int row) {
        const int i = h->fieldIndex(QStringLiteral("sfone"));
        return i >= 0 && h->valueAt(row, i).toString() == QLatin1String("Y") ? QColor(Qt::blue) : QColor();
    };
    const OffsetSide *s = &side;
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
    f.query = offsetQuery(side, kind);
    f.settings = offsetSettings(side, kind);
    f.openList = windows.openList;
    f.makeQueryDialog = windows.makeQueryDialog;
    f.makeSettingsDialog = windows.makeSettingsDialog;
    return f;
}

const docs::DocFamily &offsetPaymentFamily()
{
    static const docs::DocFamily f =
        offsetFamily(offsetPaymentSide(), {docs::editWindowOf(sp_yfcyfglck_frm), docs::mdiWindowOf(sp_yfcyfgl_frm),
                                           docs::queryDialogOf<Tsp_yfcyfglfind_frm>(),
                                           docs::settingsDialogOf<Tsp_yfcyfglsz_frm>()});
    return f;
}

const docs::DocFamily &offsetReceiptFamily()
{
    static const docs::DocFamily f =
        offsetFamily(offsetReceiptSide(), {docs::editWindowOf(sp_yscysglck_frm), docs::mdiWindowOf(sp_yscysgl_frm),
                                           docs::queryDialogOf<Tsp_yscysglfind_frm>(),
                                           docs::settingsDialogOf<Tsp_yscysglsz_frm>()});
    return f;
}

// --- the list's handlers --------------------------------------------------------------

void offsetUnfinished(const OffsetSide &side, DocListWindow *list)
{
    list->reopenHeader(QStringLiteral("select * from %1 where %2 and sfone = 'N' order by id desc")
                           .arg(qv::quoteIdent(side.voucher->headerTable), kAdvances),
                       {{QStringLiteral("lx"), side.voucher->advance()}});
}

void offsetApply(const OffsetSide &side, DocListWindow *list)
{
    qv::Dataset *h = list->headerQuery();
    if (!h->isOpen() || h->isEmpty()) {
        qv::showInfo(QStringLiteral("没有选中数据!"), list);
        return;
    }
    try {
        QString why = advanceRefusal(side, listedRow(list));
        if (why.isEmpty()) {
            const QVariantMap fresh = freshRow(side, list);
            if (fresh.isEmpty())
                why = QStringLiteral("没有选中数据!");
            else
                why = advanceRefusal(side, fresh);
            if (why.isEmpty() && fresh.value(QStringLiteral("sfone")).toString() == QLatin1String("Y") &&
                !qv::askYesNo(QStringLiteral("此单据已经完成冲款了,还要修改冲款吗?"), list))
                return;
        }
        if (!why.isEmpty()) {
            qv::showInfo(why, list);
            return;
        }
        list->kind().openEditWindow(QStringLiteral("update"), h, nullptr, list);
    } catch (const std::exception &) {
        qv::showInfo(QStringLiteral("处理数据时出现错误!"), list);
    }
}

void offsetFinish(const OffsetSide &side, DocListWindow *list)
{
    qv::Dataset *h = list->headerQuery();
    if (!h->isOpen() || h->isEmpty()) {
        qv::showInfo(QStringLiteral("没有选中数据!"), list);
        return;
    }
    auto refusal = [&side](const QVariantMap &row) {
        const QString why = advanceRefusal(side, row);
        if (!why.isEmpty() || row.value(QStringLiteral("sfone")).toString() != QLatin1String("Y"))
            return why;
        return QStringLiteral("此单据已经处于完成状态了!");
    };
    QString why = refusal(listedRow(list));
    if (why.isEmpty()) {
        QVariantMap fresh;
        try {
            fresh = freshRow(side, list);
        } catch (const qv::DbError &) {
            qv::showInfo(QStringLiteral("处理数据时出现错误!"), list);
            return;
        }
        why = fresh.isEmpty() ? QStringLiteral("没有选中数据!") : refusal(fresh);
    }
    if (!why.isEmpty()) {
        qv::showInfo(why, list);
        return;
    }
    if (!qv::askYesNo(QStringLiteral("真的要标识此单据为完成状态吗?"), list))
        return;
    const QString djbh = h->str(QStringLiteral("djbh"));
    runListStep(list, QStringLiteral("处理数据时出现错误!"), [&] { finishOffsets(qv::conn(), side, djbh); });
}

void offsetRemove(const OffsetSide &side, DocListWindow *list)
{
    qv::Dataset *h = list->headerQuery();
    if (!h->isOpen() || h->isEmpty()) {
        qv::showInfo(QStringLiteral("没有要删除的数据!"), list);
        return;
    }
    const QString unapproved = QStringLiteral("未审核的单据不能删除!");
    if (h->str(QStringLiteral("sfsh")) == QLatin1String("N")) {
        qv::showInfo(unapproved, list);
        return;
    }
    try {
        const QVariantMap fresh = freshRow(side, list);
        if (fresh.isEmpty()) {
            qv::showInfo(QStringLiteral("没有要删除的数据!"), list);
            return;
        }
        if (fresh.value(QStringLiteral("sfsh")).toString() == QLatin1String("N")) {
            qv::showInfo(unapproved, list);
            return;
        }
        list->get_mx();
    } catch (const qv::DbError &) {
        qv::showInfo(QStringLiteral("删除数据时出现错误!"), list);
        return;
    }
    if (list->lineQuery()->isEmpty()) {
        qv::showInfo(QStringLiteral("此单据没有冲款,不用删除!"), list);
        return;
    }
    const VoucherSide &v = *side.voucher;
    if (!qv::askYesNo(QStringLiteral("删除单据,相关") + v.documentWord + QStringLiteral("的") + v.verb +
                          QStringLiteral("款金额将会相应的调整,真的要删除吗?"),
                      list))
        return;
    const QString djbh = h->str(QStringLiteral("djbh"));
    runListStep(list, QStringLiteral("删除数据时出现错误!"), [&] { removeOffsets(qv::conn(), side, djbh); });
}

} // namespace qv::finance
