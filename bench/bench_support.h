#pragma once
// Shared by the benchmark programs: a throw-away PostgreSQL instance in a
// folder with one empty database on it; for the programs that drive the
// document windows, an account set seeded by set-based SQL, an operator who
// answers every question and round-trip counting.
#include "documents/doc_lines.h"
#include "login/login_state.h"
#include "platform/core/messages.h"
#include "platform/core/phase_clock.h"
#include "platform/db/db.h"
#include "platform/db/localcluster.h"
#include "platform/db/prepared.h"
#include "platform/db/scripts.h"
#include "shell/cur_user.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace qvbench {

/// Starts an instance in `folder` and creates `database`; null (after a line
/// on stderr) when either fails.
inline std::unique_ptr<qv::LocalCluster> startDatabase(const QString &folder, const QString &database)
{
    auto cluster = std::make_unique<qv::LocalCluster>(folder, 5432);
    cluster->setThrowAway(true);
    if (!cluster->start()) {
        std::fprintf(stderr, "cannot start PostgreSQL: %s\n", qPrintable(cluster->error()));
        return nullptr;
    }
    try {
        {
            QSqlDatabase admin = qv::openPg(QStringLiteral("admin"), cluster->params(QStringLiteral("postgres")));
            qv::execScript(admin, QStringLiteral("create database ") + database);
        }
        qv::closeConnection(QStringLiteral("admin"));
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "cannot create the benchmark database: %s\n", qPrintable(e.message));
        cluster->stop();
        return nullptr;
    }
    return cluster;
}

/// The main block of a benchmark program after its application object:
/// `setUp` gets a scratch folder in /tmp for its instance (false ends the
/// program with 1), the registered benchmarks run, then `tearDown`, which
/// also runs after a failed `setUp` (so it stops only what was started).
inline int runOnScratchDatabase(int &argc, char **argv, const std::function<bool(const QString &)> &setUp,
                                const std::function<void()> &tearDown)
{
    // --help and a wrong flag end the program here, before an instance exists
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir folder(QStringLiteral("/tmp/qvbench-XXXXXX"));
    if (!folder.isValid())
        return 1;
    if (!setUp(folder.path())) {
        tearDown(); // a set-up that failed half-way may have started the instance
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tearDown();
    return 0;
}

/// The operator of the window benchmarks: reads every message, answers Yes,
/// never waits on a window (a modal window is rejected at once, or handed to
/// `onModal` when a benchmark sets it: it works the window and returns its result).
class Operator : public qv::MessageService {
public:
    void info(const QString &text, QWidget *) override { lastInfo += text + QLatin1Char(' '); }
    bool question(const QString &, const QString &, bool, QWidget *) override { return true; }
    int exec(QDialog *dialog) override { return onModal ? onModal(dialog) : 0; }
    std::function<int(QDialog *)> onModal;
    void error(const QString &text, QWidget *) override { lastInfo += text + QLatin1Char(' '); }
    QString lastInfo;
};
inline Operator *g_operator = nullptr;

/// The instance of an account-set benchmark.
inline std::unique_ptr<qv::LocalCluster> g_cluster;

/// The account set's connection.
inline QSqlDatabase db() { return qv::conn(qv::kConnAccountSet); }

/// Starts an instance in `folder`, creates `database` as an account set (every
/// script of db/), runs `seed` (statements separated by ';'), then loads the
/// settings and logs in as 00000 the way the login does. False after a line on
/// stderr.
inline bool prepareAccountSet(const QString &folder, const QString &database, const QString &seed)
{
    g_cluster = startDatabase(folder, database);
    if (!g_cluster)
        return false;
    try {
        QSqlDatabase c = qv::openPg(qv::kConnAccountSet, g_cluster->params(database));
        qv::applyScripts(c, QStringLiteral(QV_SOURCE_DIR "/db"));
        // one statement at a time: a multi-statement text reports only its first result
        for (const QString &statement : seed.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            qv::execScript(c, statement);
        qv::login::load_global_settings(c);
        cur_user.czybh = QStringLiteral("00000");
        cur_user.czyxm = QStringLiteral("系统管理员");
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "cannot prepare the database: %s\n", qPrintable(e.message));
        return false;
    }
    return true;
}

/// The whole main of a window benchmark on account set `database` seeded by
/// `seed`: an offscreen application (unless a platform is set), the operator,
/// `check` once (false ends the run with 1 before any benchmark), the
/// registered benchmarks, then the instance stopped.
inline int runAccountSetBenchmarks(int argc, char **argv, const QString &database, const QString &seed,
                                   const std::function<bool()> &check = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto op = std::make_unique<Operator>();
    g_operator = op.get();
    qv::installMessageService(std::move(op));
    return runOnScratchDatabase(
        argc, argv,
        [&](const QString &folder) { return prepareAccountSet(folder, database, seed) && (!check || check()); },
        [] {
            qv::closeConnection(qv::kConnAccountSet);
            if (g_cluster)
                g_cluster->stop();
        });
}

/// Round trips to the server counted in laps: lap() gives those since the
/// last lap (or since construction).
class RoundTrips {
public:
    quint64 lap()
    {
        const quint64 now = qv::roundTrips();
        const quint64 n = now - m_start;
        m_start = now;
        return n;
    }

private:
    quint64 m_start = qv::roundTrips();
};

// --- the same rows: (a) and (b) compared once per run --------------------------------

/// What one path left in one row of one table: the row before the path (empty
/// when the path inserted it) and after it (empty when the path deleted it).
struct RowChange {
    QJsonObject before, after;
};
/// table -> the row's key (its primary key's values) -> the change.
using RowChanges = QMap<QString, QMap<QString, RowChange>>;

/// Every public table records its row changes in qvbench_rows while the
/// check runs (a trigger per table, dropped again by stopRowCapture).
inline void startRowCapture(QSqlDatabase c)
{
    qv::execScript(c, QStringLiteral(
        "create table if not exists qvbench_rows (n bigserial primary key, t text, o jsonb, nw jsonb);"
        "create or replace function qvbench_capture() returns trigger language plpgsql as $f$"
        " begin"
        "  insert into qvbench_rows (t, o, nw) values (tg_table_name,"
        "   case when tg_op <> 'INSERT' then to_jsonb(old) end, case when tg_op <> 'DELETE' then to_jsonb(new) end);"
        "  return null;"
        " end $f$;"
        "do $d$ declare r record; begin"
        " for r in select c.relname from pg_class as c"
        "  where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p') and not c.relispartition"
        "   and c.relname <> 'qvbench_rows' loop"
        "  execute format('create or replace trigger zz_qvbench after insert or update or delete on %I"
        "   for each row execute function qvbench_capture()', r.relname);"
        " end loop; end $d$"));
}

inline void stopRowCapture(QSqlDatabase c)
{
    qv::execScript(c, QStringLiteral(
        "do $d$ declare r record; begin"
        " for r in select distinct c.relname from pg_trigger as g join pg_class as c on c.oid = g.tgrelid"
        "  where g.tgname = 'zz_qvbench' loop"
        "  execute format('drop trigger zz_qvbench on %I', r.relname);"
        " end loop; end $d$;"
        "drop table if exists qvbench_rows; drop function if exists qvbench_capture()"));
}

/// The primary key's columns of every public table.
inline QMap<QString, QStringList> primaryKeys(QSqlDatabase c)
{
    QMap<QString, QStringList> out;
    QSqlQuery q = qv::exec(c, QStringLiteral(
        "select c.relname::text, a.attname::text from pg_index as i join pg_class as c on c.oid = i.indrelid"
        " join pg_attribute as a on a.attrelid = c.oid and a.attnum = any(i.indkey)"
        " where i.indisprimary and c.relnamespace = 'public'::regnamespace order by 1, a.attnum"));
    while (q.next())
        out[q.value(0).toString()] << q.value(1).toString();
    return out;
}

/// The row changes recorded since the last call, folded per row (first
/// image before, last image after), and the record emptied.
inline RowChanges takeRowChanges(QSqlDatabase c)
{
    const QMap<QString, QStringList> keys = primaryKeys(c);
    RowChanges out;
    QSqlQuery q = qv::exec(c, QStringLiteral("select n, t, o::text, nw::text from qvbench_rows order by n"));
    while (q.next()) {
        const QString table = q.value(1).toString();
        const QJsonObject before = QJsonDocument::fromJson(q.value(2).toString().toUtf8()).object();
        const QJsonObject after = QJsonDocument::fromJson(q.value(3).toString().toUtf8()).object();
        const QJsonObject &row = after.isEmpty() ? before : after;
        QJsonObject key;
        for (const QString &k : keys.value(table))
            key.insert(k, row.value(k));
        // a table without a primary key: every change is a row of its own
        const QString id = keys.contains(table) ? QString::fromUtf8(QJsonDocument(key).toJson(QJsonDocument::Compact))
                                                : q.value(0).toString();
        auto &rows = out[table];
        if (!rows.contains(id))
            rows.insert(id, {before, after});
        else
            rows[id].after = after;
    }
    qv::exec(c, QStringLiteral("truncate qvbench_rows"));
    return out;
}

/// Puts back what `changes` changed: rows written are deleted by their key,
/// the rows before are inserted again (triggers and checks off meanwhile).
inline void undoRowChanges(QSqlDatabase c, const RowChanges &changes)
{
    const QMap<QString, QStringList> keys = primaryKeys(c);
    qv::exec(c, QStringLiteral("set session_replication_role = replica"));
    for (auto [table, rows] : changes.asKeyValueRange()) {
        QJsonArray written, before;
        for (const RowChange &r : rows) {
            if (!r.after.isEmpty())
                written.append(r.after);
            if (!r.before.isEmpty())
                before.append(r.before);
        }
        const QString t = qv::quoteIdent(table);
        QStringList match;
        for (const QString &k : keys.value(table))
            match << QStringLiteral("t.%1 is not distinct from r.%1").arg(qv::quoteIdent(k));
        if (match.isEmpty())
            match << QStringLiteral("to_jsonb(t.*) = to_jsonb(r.*)");
        if (!written.isEmpty())
            qv::exec(c, QStringLiteral("delete from %1 as t using jsonb_populate_recordset(null::%1, cast(:j as jsonb)) as r"
                                       " where %2").arg(t, match.join(QStringLiteral(" and "))),
                     {{"j", QString::fromUtf8(QJsonDocument(written).toJson(QJsonDocument::Compact))}});
        if (!before.isEmpty())
            qv::exec(c, QStringLiteral("insert into %1 overriding system value"
                                       " select * from jsonb_populate_recordset(null::%1, cast(:j as jsonb))").arg(t),
                     {{"j", QString::fromUtf8(QJsonDocument(before).toJson(QJsonDocument::Compact))}});
    }
    qv::exec(c, QStringLiteral("set session_replication_role = default"));
}

/// Columns left out of the comparison: the rows' ids, document numbers and
/// the document's own keys, and every time stamp.
inline QSet<QString> ignoredColumns(QSqlDatabase c, const QString &table)
{
    QSet<QString> out{QStringLiteral("id"),   QStringLiteral("djbh"), QStringLiteral("dh"),
                      QStringLiteral("cwdh"), QStringLiteral("yddh"), QStringLiteral("submit_key")};
    QSqlQuery q = qv::exec(c, QStringLiteral(
        "select a.attname::text from pg_attribute as a where a.attrelid = to_regclass(:t) and a.attnum > 0"
        " and format_type(a.atttypid, null) in ('timestamp without time zone', 'timestamp with time zone',"
        " 'time without time zone', 'time with time zone')"),
        {{"t", table}});
    while (q.next())
        out.insert(q.value(0).toString());
    return out;
}

/// The rows of one table as compared: what happened to the row ("new",
/// "changed", "deleted") and its image without the ignored columns. A row
/// written back unchanged is left out.
inline QList<QJsonObject> comparedRows(const QMap<QString, RowChange> &rows, const QSet<QString> &ignored)
{
    QList<QJsonObject> out;
    for (const RowChange &r : rows) {
        if (r.before == r.after)
            continue;
        QJsonObject image = r.after.isEmpty() ? r.before : r.after;
        for (const QString &k : ignored)
            image.remove(k);
        image.insert(QStringLiteral("(row)"), r.before.isEmpty() ? QStringLiteral("new")
                                              : r.after.isEmpty() ? QStringLiteral("deleted")
                                                                  : QStringLiteral("changed"));
        out << image;
    }
    return out;
}

/// The sorted values of `column` over `rows`, as text.
inline QStringList columnValues(const QList<QJsonObject> &rows, const QString &column)
{
    QStringList out;
    for (const QJsonObject &r : rows) {
        const QJsonValue v = r.value(column);
        out << (v.isNull() || v.isUndefined() ? QStringLiteral("null")
                : v.isDouble()                ? QString::number(v.toDouble(), 'g', 15)
                : v.isString()                ? QLatin1Char('"') + v.toString() + QLatin1Char('"')
                                              : QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)));
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// The differences between what (a) and (b) left, one line per table and
/// column; empty when both left the same rows.
inline QStringList rowDifferences(QSqlDatabase c, const RowChanges &program, const RowChanges &floor)
{
    QStringList out;
    QSet<QString> tables;
    for (const QString &t : program.keys())
        tables.insert(t);
    for (const QString &t : floor.keys())
        tables.insert(t);
    QStringList sorted(tables.begin(), tables.end());
    std::sort(sorted.begin(), sorted.end());
    for (const QString &table : sorted) {
        const QSet<QString> ignored = ignoredColumns(c, table);
        const QList<QJsonObject> a = comparedRows(program.value(table), ignored);
        const QList<QJsonObject> b = comparedRows(floor.value(table), ignored);
        QSet<QString> columns;
        for (const QJsonObject &r : a + b)
            for (const QString &k : r.keys())
                columns.insert(k);
        QStringList names(columns.begin(), columns.end());
        std::sort(names.begin(), names.end());
        bool differs = false;
        for (const QString &column : names) {
            const QStringList va = columnValues(a, column), vb = columnValues(b, column);
            if (va == vb)
                continue;
            differs = true;
            const auto shown = [](const QStringList &v) {
                return (v.size() > 6 ? v.mid(0, 6) << QStringLiteral("…") : v).join(QStringLiteral(", "));
            };
            out << QStringLiteral("%1.%2: program [%3], floor [%4]").arg(table, column, shown(va), shown(vb));
        }
        if (!differs) {
            // the same values per column, paired otherwise in the rows
            QStringList ra, rb;
            for (const QJsonObject &r : a)
                ra << QString::fromUtf8(QJsonDocument(r).toJson(QJsonDocument::Compact));
            for (const QJsonObject &r : b)
                rb << QString::fromUtf8(QJsonDocument(r).toJson(QJsonDocument::Compact));
            std::sort(ra.begin(), ra.end());
            std::sort(rb.begin(), rb.end());
            if (ra != rb)
                out << QStringLiteral("%1: the same values, in other rows").arg(table);
        }
    }
    return out;
}

/// Runs (a) `program` and (b) `floor` from the same rows (what (a) wrote is
/// put back before (b) runs) and compares what each left in every table it
/// touched; false, with each differing table and column on stderr, when they
/// differ. `what` names the document. (b)'s rows stay.
inline bool sameRows(const QString &what, const std::function<bool()> &program, const std::function<void()> &floor)
{
    QSqlDatabase c = db();
    QStringList differences;
    try {
        startRowCapture(c);
        qv::exec(c, QStringLiteral("truncate qvbench_rows"));
        if (!program()) {
            std::fprintf(stderr, "the %s for the row check was not saved and approved: %s\n", qPrintable(what),
                         qPrintable(g_operator ? g_operator->lastInfo : QString()));
            stopRowCapture(c);
            return false;
        }
        const RowChanges a = takeRowChanges(c);
        undoRowChanges(c, a);
        floor();
        const RowChanges b = takeRowChanges(c);
        stopRowCapture(c);
        differences = rowDifferences(c, a, b);
        int rows = 0;
        for (const auto &t : a)
            rows += int(t.size());
        std::fprintf(stderr, "row check (%s): %lld tables, %d rows; %s\n", qPrintable(what), qlonglong(a.size()), rows,
                     differences.isEmpty() ? "the floor leaves the same rows" : "the floor leaves OTHER rows:");
    } catch (const qv::DbError &e) {
        std::fprintf(stderr, "the row check failed: %s\n", qPrintable(e.message));
        return false;
    }
    for (const QString &d : differences)
        std::fprintf(stderr, "  %s\n", qPrintable(d));
    return differences.isEmpty();
}

/// Goods of the i-th benchmark document: goods spread over the register.
inline QString goodsOf(int iteration, int line)
{
    return QStringLiteral("SP%1").arg((iteration * 37 + line * 491) % 10000 + 1, 5, 10, QLatin1Char('0'));
}

/// The goods of the i-th document of `lineCount` lines.
inline QStringList documentGoods(int iteration, int lineCount)
{
    QStringList goods;
    for (int i = 0; i < lineCount; ++i)
        goods << goodsOf(iteration, i);
    return goods;
}

/// The goods of the floor's i-th document of `lineCount` lines (other goods
/// than the window runs take).
inline QStringList floorGoods(int iteration, int lineCount) { return documentGoods(iteration + 100000, lineCount); }

/// The line counts of the save-and-approve benchmarks: `--lines=1,20,200`
/// (taken out of the arguments), else `fallback`.
inline std::vector<int> lineCounts(int &argc, char **argv, std::vector<int> fallback = {1, 20, 200})
{
    std::vector<int> out;
    const QByteArray flag("--lines=");
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (!arg.startsWith(flag))
            continue;
        for (const QByteArray &n : arg.mid(flag.size()).split(','))
            if (const int v = n.toInt(); v > 0)
                out.push_back(v);
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    if (out.empty())
        out = std::move(fallback);
    return out;
}

/// What a family's save-and-approve benchmark declares around the loop.
template <class List, class Edit> struct SaveApprove {
    QString word;                             ///< "receipt": the error's word
    std::function<void(Edit &)> fillHeader;   ///< partner and warehouse, before the lines
    std::function<void(Edit &)> fillMoney;    ///< after the lines (money boxes); may be empty
    std::function<bool(List &)> approve;      ///< the list's approval of its current row
    std::function<bool(List &)> approvedWell; ///< what the approval must have left; may be empty
    /// The floor: the rows (a) leaves for a document of `goods` (one line
    /// each), written by hand in one transaction.
    std::function<void(const QStringList &goods)> floor;
    /// Windows the frames show from a declaration (no class of their own):
    /// the list and a new edit window in mode add; empty: List() and
    /// Edit("add").
    std::function<std::unique_ptr<List>()> newList{};
    std::function<std::unique_ptr<Edit>()> newEdit{};
};

/// The list window of `f`.
template <class List, class Edit> std::unique_ptr<List> listWindow(const SaveApprove<List, Edit> &f)
{
    if (f.newList)
        return f.newList();
    if constexpr (std::is_default_constructible_v<List>)
        return std::make_unique<List>();
    else
        return nullptr;
}

/// A new edit window of `f` in mode add.
template <class List, class Edit> std::unique_ptr<Edit> addWindow(const SaveApprove<List, Edit> &f)
{
    if (f.newEdit)
        return f.newEdit();
    if constexpr (std::is_constructible_v<Edit, QString>)
        return std::make_unique<Edit>(QStringLiteral("add"));
    else
        return nullptr;
}

/// `floor` run once, timed in milliseconds. What the program left to read
/// on the connection (the rest of a list's result) is read first, untimed:
/// it is not the floor's work.
inline double timedFloor(const std::function<void()> &floor)
{
    qv::scalar(db(), QStringLiteral("select 1"));
    QElapsedTimer t;
    t.start();
    floor();
    return double(t.nsecsElapsed()) / 1e6;
}

/// A new document of `goods` typed into a new edit window over `list`
/// (header, one line per goods item, money), or null when the window did not
/// open.
template <class List, class Edit>
std::unique_ptr<Edit> typeDocument(List &list, const SaveApprove<List, Edit> &f, const QStringList &goods)
{
    std::unique_ptr<Edit> window = addWindow(f);
    if (!window)
        return nullptr;
    window->ADOQuery_gd_temp = list.headerQuery();
    window->list = &list;
    if (!window->FormShow())
        return nullptr;
    f.fillHeader(*window);
    qv::docs::DocLines *lines = window->lines();
    for (const QString &g : goods) {
        lines->codeBox()->setText(g);
        lines->SpeedButton7Click();
    }
    if (f.fillMoney)
        f.fillMoney(*window);
    return window;
}

/// Whether the document of `lineCount` lines in `window` was approved the
/// way `f` expects, after 保存 and the list's approval.
template <class List, class Edit>
bool approvedWell(Edit &window, List &list, const SaveApprove<List, Edit> &f, bool approved, int lineCount)
{
    return approved && window.lines()->lines()->recordCount() == lineCount && (!f.approvedWell || f.approvedWell(list));
}

/// The check of the run: a document of three lines saved and approved
/// through the windows, then the floor on the same goods from the same rows;
/// both must leave the same rows (sameRows).
template <class List, class Edit> bool sameRowsSaveApprove(const SaveApprove<List, Edit> &f)
{
    std::unique_ptr<List> list = listWindow(f);
    list->SpeedButton66Click();
    const QStringList goods = documentGoods(900000, 3);
    std::unique_ptr<Edit> window = typeDocument(*list, f, goods);
    if (!window) {
        std::fprintf(stderr, "the window did not open: %s\n", qPrintable(g_operator->lastInfo));
        return false;
    }
    return sameRows(
        f.word,
        [&] {
            window->SpeedButton2Click();
            return approvedWell(*window, *list, f, f.approve(*list), int(goods.size()));
        },
        [&] { f.floor(goods); });
}

/// (a) the program's path: a document entered in the edit window (header and
/// the goods typed into the goods box, not timed), then 保存 and 审核 as the
/// edit window and the list window's approval run them, with the list on
/// 最近 (`all` false) or 全部. Round trips of the last save and approval are
/// reported as counters.
template <class List, class Edit> void saveApprove(benchmark::State &state, bool all, const SaveApprove<List, Edit> &f)
{
    const int lineCount = int(state.range(0));
    std::unique_ptr<List> list = listWindow(f);
    if (all)
        list->SpeedButton1Click();
    else
        list->SpeedButton66Click();
    static int iteration = 0; // distinct goods across the runs
    static int floorIteration = 0;
    quint64 saveTrips = 0, approveTrips = 0;
    RoundTrips trips;
    // the phases of the program's path and the floor, measured in the same run
    QMap<QString, double> phases;
    double floorMs = 0, programMs = 0;
    int done = 0;
    QElapsedTimer program;
    qv::PhaseClock::setOn(true);
    qv::PhaseClock::take();
    for (auto _ : state) {
        state.PauseTiming(); // the window and the typing are the operator's time
        std::unique_ptr<Edit> window = typeDocument(*list, f, documentGoods(iteration, lineCount));
        if (!window) {
            state.SkipWithError(qPrintable(QStringLiteral("the window did not open: ") + g_operator->lastInfo));
            break;
        }
        qv::PhaseClock::take(); // the typing's phases are not the operator's wait
        state.ResumeTiming();
        trips.lap();
        program.start();
        window->SpeedButton2Click();
        saveTrips = trips.lap();
        const bool ok = f.approve(*list);
        programMs += double(program.nsecsElapsed()) / 1e6;
        approveTrips = trips.lap();
        if (!approvedWell(*window, *list, f, ok, lineCount)) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the %1 was not saved and approved: ").arg(f.word) + g_operator->lastInfo));
            break;
        }
        state.PauseTiming();
        for (auto [phase, ms] : qv::PhaseClock::take().asKeyValueRange())
            phases[phase] += ms;
        window.reset();
        if (f.floor) {
            const QStringList goods = floorGoods(floorIteration++, lineCount);
            floorMs += timedFloor([&] { f.floor(goods); });
        }
        state.ResumeTiming();
        ++iteration;
        ++done;
    }
    qv::PhaseClock::setOn(false);
    state.counters["trips_save"] = double(saveTrips);
    state.counters["trips_approve"] = double(approveTrips);
    if (done > 0) {
        // milliseconds per document of each phase, and the floor's
        for (auto [phase, ms] : phases.asKeyValueRange())
            state.counters[QString(phase).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString()] = ms / done;
        if (floorMs > 0)
            state.counters["floor"] = floorMs / done;
    }
    if (floorMs > 0)
        state.counters["ratio"] = programMs / floorMs;
}

/// Registers (a) of `plan` at each line count, with the list on 最近
/// (BM_SaveApproveRecent) and on 全部 (BM_SaveApproveAll), and the floor
/// alone (BM_SaveApproveSql). Counters: the round trips of the last save and
/// approval, milliseconds per document of each phase and of the floor.
/// `kind`, when given, ends the names of a program's second plan
/// (BM_SaveApproveRecent_jcd).
template <class List, class Edit>
void registerSaveApprove(const SaveApprove<List, Edit> &plan, const std::vector<int> &lines, const std::string &kind = {})
{
    const std::string tail = kind.empty() ? std::string() : "_" + kind;
    for (const bool all : {false, true}) {
        auto *b = benchmark::RegisterBenchmark((std::string(all ? "BM_SaveApproveAll" : "BM_SaveApproveRecent") + tail).c_str(),
                                               [&plan, all](benchmark::State &state) { saveApprove(state, all, plan); });
        for (const int n : lines)
            b->Arg(n);
        b->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();
    }
    auto *floor = benchmark::RegisterBenchmark(("BM_SaveApproveSql" + tail).c_str(), [&plan](benchmark::State &state) {
        static int iteration = 1000000; // other goods than the runs above
        for (auto _ : state) {
            state.PauseTiming();
            const QStringList goods = floorGoods(iteration++, int(state.range(0)));
            state.ResumeTiming();
            plan.floor(goods);
        }
    });
    for (const int n : lines)
        floor->Arg(n);
    floor->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();
}

} // namespace qvbench
