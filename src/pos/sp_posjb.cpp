#include "pos/sp_posjb.h"

#include "documents/doc_draft.h"
#include "documents/doc_state.h"
#include "documents/doc_window_answers.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "pos/pos_lists.h"
#include "pos/pos_shifts.h"
#include "pos/sp_posjbadd.h"
#include "shell/handler_guard.h"
#include "shell/sp_pos_identity.h"
#include "shell/sp_public_unit.h"

#include <functional>
#include <memory>

namespace qv::pos {

using docs::ColumnFormat;
using docs::DocListWindow;
using docs::ListTool;

namespace {

const QString kIdentityFailed = QStringLiteral("获取本机POS信息时出现错误!");
const QString kApproveFailed = QStringLiteral("审核数据时出现错误,可能是数据库连接中断引起的!");
const QString kReverseFailed = QStringLiteral("反审数据时出现错误,可能是数据库连接中断引起的!");
const QString kLinesFailed = QStringLiteral("查询明细信息时出现错误!");
/// The rows of this computer's shop and POS number.

bool thisPos(ShiftScope scope) { return scope == ShiftScope::ThisPos; }

QString captionOf(ShiftScope scope)
{
    return thisPos(scope) ? QStringLiteral("本机POS交班") : QStringLiteral("全部POS交班");
}

qv::DocKind handoverKind(ShiftScope scope)
{
    const QString node = thisPos(scope) ? QStringLiteral("05b3f8") : QStringLiteral("05b3g3");
    const QString code = thisPos(scope) ? QStringLiteral("posjb") : QStringLiteral("qbposjb");
    // the shifts' tables and windows follow the counter, not the code; no
    // settings, no line layout, no import
    qv::DocKind k = kindOf({.code = code, .name = captionOf(scope), .prefix = {}, .module = QStringLiteral("销售管理"),
                            .rights = node, .documentWord = QStringLiteral("交班"), .tables = QStringLiteral("poskb"),
                            .posted = false});
    k.lineTable = QStringLiteral("sp_poskbmxb");
    k.listWindow = QStringLiteral("Tsp_%1_frm").arg(code);
    k.editWindow = QStringLiteral("Tsp_%1add_frm").arg(code);
    k.importWindow.clear();
    k.settingsPrefix.clear();
    k.linesLayoutKey.clear();
    k.approveRight = node + QStringLiteral("k4z");
    k.printRight = node + QStringLiteral("k6z");
    k.helpTopic = QStringLiteral("销售管理\\POS管理\\") + captionOf(scope);
    return k;
}

docs::DocColumns headerColumns(ShiftScope scope)
{
    const ColumnFormat A = ColumnFormat::Amount;
    return {{"sdbh", "商店编号", 80},
            {"sdmc", "商店名称", 120},
            {"posjh", "POS机号", 60},
            {"bcrq", "班次日期", 70},
            {"bcmc", "班次名称", 80},
            {"je", "开班零钱", 70, A, true},
            {"hjje", "合计金额", 70, A, true},
            {"jm", "减免金额", 70, A, true},
            {"ys", "应收金额", 70, A, true},
            {"ss", "盘点金额", 70, A, true},
            {"cy", thisPos(scope) ? "差异金额" : "差异总额", 70, A, true},
            {"gxyblq", "给下一班零钱", 100, A, true},
            {"jbbs", "是否交班", 60},
            {"jbyxm", "交班员", 50},
            {"cj_jbrq", "交班日期", 110},
            {"kbyxm", "开班员", 60},
            {"kssj", "班次开始时间", 80},
            {"jssj", "班次结束时间", 80},
            {"sfsh", "审核", 40},
            {"shrxm", "审核人", 50},
            {"shrq", "审核日期", 110},
            {"cj_kbrq", "开班日期", 110}};
}

docs::DocColumns lineColumns()
{
    const ColumnFormat A = ColumnFormat::Amount;
    return {{"sklb", "收款类别", 100},       {"hjje", "合计金额", 70, A, true}, {"jm", "减免金额", 70, A, true},
            {"ys", "应收金额", 70, A, true}, {"ss", "盘点金额", 70, A, true},  {"cy", "差异金额", 70, A, true},
            {"cyyy", "差异原因", 350}};
}

docs::DocQueryConfig handoverQuery(ShiftScope scope)
{
    using docs::QueryMatch;
    docs::DocQueryConfig q;
    q.headerTable = QStringLiteral("sp_poskbb");
    q.lineTable = QStringLiteral("sp_poskbmxb");
    if (!thisPos(scope)) {
        QStringList posNumbers;
        for (int i = 1; i <= 99; ++i)
            posNumbers << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        q.rows = {shopQueryRow(QStringLiteral("Edit1")),
                  {.name = "Edit2", .caption = "商店名称%", .column = "sdmc", .match = QueryMatch::Contains},
                  {.name = "ComboBox1", .caption = "POS机号", .column = "posjh", .items = posNumbers}};
    }
    docs::DocQueryRow shift{.name = "ComboBox11", .caption = "班次名称", .column = "bcmc"};
    if (thisPos(scope)) // this computer's shifts, as its identity holds them when the dialog is made
        shift.listItems = [] {
            QStringList names;
            for (const QString &n : {access_pos.bcmc01, access_pos.bcmc02, access_pos.bcmc03, access_pos.bcmc04})
                if (!n.isEmpty())
                    names << n;
            return names;
        };
    else
        shift.listSql = QStringLiteral("select bcmc from sp_bcmcb order by bcmc");
    q.rows += {shift,
               {.name = "ComboBox3", .caption = "是否交班", .column = "jbbs", .items = {"Y", "N"}},
               {.name = "DateTimePicker1", .caption = "班次日期", .column = "bcrq", .match = QueryMatch::DateRange,
                .toName = "DateTimePicker2"}};
    return q;
}

/// The current shift's id; 0 (after `none`) without a row.
qint64 currentShift(DocListWindow *list, const QString &none)
{
    qv::Dataset *h = list->headerQuery();
    if (!h->isOpen() || h->isEmpty() || h->currentRow() < 0) {
        qv::showInfo(none, list);
        return 0;
    }
    return h->value(QStringLiteral("id")).toLongLong();
}

/// The shift as stored now in the list (gone: the list is read again).
void showShift(DocListWindow *list, qint64 id)
{
    if (!list->showSaved(QString::number(id)))
        list->SpeedButton66Click();
}

void runDialog(DocListWindow *list, ShiftScope scope, const QString &mode)
{
    std::unique_ptr<Tsp_posjbadd_frm> w(thisPos(scope) ? new Tsp_posjbadd_frm(qv::modalParent())
                                                       : new Tsp_qbposjbadd_frm(qv::modalParent()));
    w->lx = mode;
    w->ADOQuery_gd_temp = list->headerQuery();
    if (w->FormShow())
        qv::showModal(w.get());
}

using ShiftCall = void (*)(QSqlDatabase, qint64);

/// One of the list's steps on a shift: its checks, its question, the step
/// itself (which checks again on its locked row) and the message of a
/// database failure.
struct ShiftStep {
    ShiftCall check;
    QString question;
    ShiftCall step;
    QString failed;
};

const ShiftStep &deletion()
{
    static const ShiftStep s{&checkHandoverDeletable, QStringLiteral("真的要删除这条数据吗?"), &deleteHandover,
                             kHandoverDeleteFailed};
    return s;
}
const ShiftStep &approval()
{
    static const ShiftStep s{&checkHandoverApprovable, kApproveQuestion, &approveHandover, kApproveFailed};
    return s;
}
const ShiftStep &reversal()
{
    static const ShiftStep s{&checkHandoverReversible, kReverseQuestion, &reverseHandover, kReverseFailed};
    return s;
}

/// Runs `step` on shift `id`; a refusal or failure comes back as the
/// message. `beforeQuestion` (when set) runs after the checks; its failure
/// stops the step with "查询明细信息时出现错误!".
docs::DocStepResult runShiftStep(QSqlDatabase db, qint64 id, const ShiftStep &step, const docs::DocAnswerer &answer,
                                 const std::function<void()> &beforeQuestion = {})
{
    docs::DocStepResult r;
    try {
        step.check(db, id);
    } catch (const qv::Refusal &e) {
        r.message = e.text;
        return r;
    } catch (const qv::DbError &) {
        qv::ensureConnected();
        r.message = step.failed;
        return r;
    }
    if (beforeQuestion) {
        try {
            beforeQuestion();
        } catch (const std::exception &) {
            qv::ensureConnected();
            r.message = kLinesFailed;
            return r;
        }
    }
    if (!(answer && answer({docs::questions::confirm, step.question}))) {
        r.declined = docs::questions::confirm;
        return r;
    }
    try {
        step.step(db, id);
        r.done = true;
    } catch (const qv::Refusal &e) {
        r.message = e.text;
    } catch (const qv::DbError &) {
        qv::ensureConnected();
        r.message = step.failed;
    }
    return r;
}

/// The list's step on a shift, declared for callers without the window.
docs::DocListStep shiftStep(const char *tool, const ShiftStep &step, const char *column, const char *value)
{
    docs::DocListStep s;
    s.tool = QString::fromLatin1(tool);
    s.run = [&step](QSqlDatabase db, const qv::LoginContext &, const QString &id, const docs::DocAnswerer &answer) {
        return runShiftStep(db, id.toLongLong(), step, answer);
    };
    s.column = QString::fromLatin1(column);
    s.value = QString::fromLatin1(value);
    return s;
}

/// A shift without the counter's windows: opened (sdbh … bcrq, bcmc and the
/// float je from draft.columns) and handed over with draft.lines (sklb,
/// hjje, jm, ys, ss, cyyy; none: the takings proposed), each in its own
/// transaction as at the counter. The shift's id comes back as the number.
docs::DocModelPath handoverModel()
{
    docs::DocModelPath m;
    m.headerColumns = {QStringLiteral("sdbh"), QStringLiteral("sdmc"), QStringLiteral("posjh"),
                       QStringLiteral("bcrq"), QStringLiteral("bcmc"), QStringLiteral("je")};
    m.lineColumns = {QStringLiteral("sklb"), QStringLiteral("hjje"), QStringLiteral("jm"),
                     QStringLiteral("ys"),   QStringLiteral("ss"),   QStringLiteral("cyyy")};
    m.save = [](QSqlDatabase db, const qv::LoginContext &, docs::DocDraft &draft,
                const docs::DocAnswerer &) -> std::optional<qv::Refusal> {
        const QVariantMap &h = draft.columns;
        const auto text = [&h](const char *column) { return h.value(QString::fromLatin1(column)).toString(); };
        try {
            const ShiftOpening opening{
                text("sdbh"), text("sdmc"), text("posjh"), QDate::fromString(text("bcrq"), Qt::ISODate), text("bcmc"),
                {},           {},           text("je")};
            const qint64 id = openShift(db, opening, ShiftScope::ThisPos);
            QList<HandoverLine> lines;
            for (const QVariantMap &l : std::as_const(draft.lines)) {
                const auto amount = [&l](const char *column) {
                    return l.value(QString::fromLatin1(column)).toDouble();
                };
                lines << HandoverLine{l.value(QStringLiteral("sklb")).toString(),
                                      amount("hjje"),
                                      amount("jm"),
                                      amount("ys"),
                                      amount("ss"),
                                      0,
                                      l.value(QStringLiteral("cyyy")).toString()};
            }
            if (lines.isEmpty())
                lines = proposedHandoverLines(db, id);
            saveHandover(db, id, lines, QStringLiteral("0"));
            draft.djbh = QString::number(id);
        } catch (const qv::Refusal &r) {
            return r;
        }
        return std::nullopt;
    };
    // 审核, 反审 and 删除 (the handover) as the list runs them
    m.steps = {shiftStep("SpeedButton60", approval(), "sfsh", "Y"), shiftStep("SpeedButton7", reversal(), "sfsh", "N"),
               shiftStep("SpeedButton4", deletion(), "jbbs", "N")};
    m.steps.last().removesLines = true;
    return m;
}

docs::DocFamily makeFamily(ShiftScope scope)
{
    docs::DocFamily f = docs::familyOf(handoverKind(scope), thisPos(scope) ? QStringLiteral("xsgl_posjb")
                                                                           : QStringLiteral("xsgl_qbposjb"));
    const QString name = thisPos(scope) ? QStringLiteral("sp_posjb") : QStringLiteral("sp_qbposjb");
    f.listName = name + QStringLiteral("_frm");
    f.listCaption = captionOf(scope);
    f.queryName = name + QStringLiteral("find_frm");
    f.headerColumns = headerColumns(scope);
    f.lineColumns = lineColumns();
    // printed, not shown; the handing-over operator's number has no label
    f.list.fieldLabels = {{QStringLiteral("kbybh"), QStringLiteral("开班员编号")}};
    f.query = handoverQuery(scope);
    f.settings.helpTopic = f.kind.helpTopic;
    f.model = handoverModel();
    f.list.goodsLines = false;
    f.list.linesName = QStringLiteral("收款类别");
    f.list.keyColumn = QStringLiteral("id");
    // every line of a handover carries the shift's id: they stand by payment type
    f.list.lineOrder = QStringLiteral("sklb");
    f.list.capitalTotal.lineField = QStringLiteral("ss");
    f.list.capitalTotal.headerField = QStringLiteral("ss");
    f.list.rightsNode = thisPos(scope) ? QStringLiteral("05b3f8") : QStringLiteral("05b3g3");
    // all POS: a failing 全部 reaches the error display; this POS ignores it
    if (!thisPos(scope))
        f.list.allFailure = qv::OnFailure::errorDisplay();
    // approved blue, handed over green, open shifts in the grid's font
    f.list.headerColour = [](const qv::Dataset *h, int row) {
        const auto flag = [h, row](const char *field) {
            const int i = h->fieldIndex(QString::fromLatin1(field));
            return i >= 0 && h->valueAt(row, i).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
        };
        if (flag("sfsh"))
            return QColor(Qt::blue);
        if (flag("jbbs"))
            return QColor(Qt::darkGreen);
        return QColor();
    };
    f.list.tools = {
        {QStringLiteral("SpeedButton66"), QStringLiteral("最近&U"), QStringLiteral("k3"), {}},
        {QStringLiteral("SpeedButton1"), QStringLiteral("全部&A"), QStringLiteral("k3"), {}},
        {QStringLiteral("SpeedButton2"), QStringLiteral("交班&N"), QStringLiteral("k1"),
         [scope](DocListWindow *l) { handOverCurrent(l, scope); }},
        {QStringLiteral("SpeedButton4"), QStringLiteral("删除&D"), QStringLiteral("k2"),
         [](DocListWindow *l) { deleteCurrentHandover(l); }},
        {QStringLiteral("SpeedButton5"), QStringLiteral("查询&F"), QStringLiteral("k3"), {}},
        {QStringLiteral("SpeedButton82"), QStringLiteral("查看&V"), QStringLiteral("k3"),
         [scope](DocListWindow *l) { lookAtCurrent(l, scope); }},
        {QStringLiteral("SpeedButton60"), QStringLiteral("审核&W"), QStringLiteral("k4"),
         [](DocListWindow *l) { approveCurrent(l); }},
        {QStringLiteral("SpeedButton7"), QStringLiteral("反审&X"), QStringLiteral("k5"),
         [](DocListWindow *l) { reverseCurrent(l); }},
        {QStringLiteral("N60"), {}, QStringLiteral("k6"), {}},
        {QStringLiteral("N61"), {}, QStringLiteral("k7"), {}},
        {QStringLiteral("N611"), {}, QStringLiteral("k7"), {}},
        {QStringLiteral("SpeedButton9"), {}, {}, {}},
        {QStringLiteral("N62"), {}, QStringLiteral("k8"), {}},
        {QStringLiteral("N63"), {}, QStringLiteral("k8"), {}},
        {QStringLiteral("SpeedButton78"), {}, {}, {}},
        {QStringLiteral("N7"), {}, QStringLiteral("k9"), {}},
        {QStringLiteral("N9"), {}, QStringLiteral("k9"), {}},
        {QStringLiteral("SpeedButton_wgl"), {}, {}, {}},
    };
    // no 设置; 网格列 is k9
    f.list.settingsPair = QStringLiteral("k9");
    f.list.gridPair = QStringLiteral("k9");
    if (thisPos(scope)) {
        // this computer's shop and POS as they are at each 最近, 全部 and 确定
        limitToThisPos(f.list);
        f.query = thisPosQuery(f.query);
        // this computer's identity is read before the window opens
        f.openList = [] {
            if (!load_pos_settings()) {
                qv::showInfo(kIdentityFailed);
                return;
            }
            MdiChild::showOrActivate(sp_posjb_frm);
        };
    } else {
        f.openList = docs::mdiWindowOf(sp_qbposjb_frm);
    }
    return f;
}

} // namespace

const docs::DocFamily &handoverFamily(ShiftScope scope)
{
    static const docs::DocFamily here = makeFamily(ShiftScope::ThisPos);
    static const docs::DocFamily any = makeFamily(ShiftScope::AllPos);
    return thisPos(scope) ? here : any;
}


void handOverCurrent(DocListWindow *list, ShiftScope scope)
{
    const qint64 id = currentShift(list, kNoShiftChosen);
    if (!id)
        return;
    // the row read again and the dialog opened: a refusal shows its text
    // and the row as stored now; a failure goes as the list's openings go
    // (without a word) and leaves the list as it is; the dialog tells what
    // fails in its saving
    try {
        checkHandoverAllowed(qv::conn(), id);
        runDialog(list, scope, QStringLiteral("add"));
    } catch (const qv::Refusal &r) {
        qv::showInfo(r.text, list);
    } catch (const std::exception &e) {
        qv::reportFailure(e, list, handoverFamily(scope).list.openFailure);
        return;
    }
    showShift(list, id);
}

void lookAtCurrent(DocListWindow *list, ShiftScope scope)
{
    if (!currentShift(list, QStringLiteral("没有要查看的数据!")))
        return;
    qv::runReporting(list, handoverFamily(scope).list.openFailure,
                     [&] { runDialog(list, scope, QStringLiteral("look")); });
}

namespace {

/// A step on the list's current shift: the checks before the question,
/// the lines read again where `refreshLines` (审核 and 反审 show the lines
/// they act on), the question, the step itself (which checks again on its
/// locked row); the shift is shown as stored afterwards, whatever happened
/// to it meanwhile.
void stepCurrent(DocListWindow *list, const QString &none, const ShiftStep &step, bool refreshLines)
{
    const qint64 id = currentShift(list, none);
    if (!id)
        return;
    std::function<void()> readLines;
    if (refreshLines)
        readLines = [list] {
            list->last_mx_djbh.clear();
            list->get_mx();
        };
    const docs::DocStepResult r = runShiftStep(qv::conn(), id, step, docs::windowAnswerer(list), readLines);
    if (!r.message.isEmpty())
        qv::showInfo(r.message, list);
    showShift(list, id);
}

} // namespace

void deleteCurrentHandover(DocListWindow *list) { stepCurrent(list, kNothingToDelete, deletion(), false); }

void approveCurrent(DocListWindow *list) { stepCurrent(list, kNothingToApprove, approval(), true); }

void reverseCurrent(DocListWindow *list) { stepCurrent(list, kNothingToReverse, reversal(), true); }

} // namespace qv::pos

void qv_register_pos_handover_lists()
{
    qv::docs::registerFamily(qv::pos::handoverFamily(qv::pos::ShiftScope::ThisPos));
    qv::docs::registerFamily(qv::pos::handoverFamily(qv::pos::ShiftScope::AllPos));
}
