// Other stock issues (KC) on an account set with 10 000 goods in stock and
// 100 000 older issues (one line each): (a) an issue of 1, 20 or 200 lines
// (`--lines=1,20,200`) entered, saved and approved through the program's own
// edit window, list window and approval, the list on 最近 and on 全部, and an
// approval with its reversal of a 200-line issue through the posting
// functions alone; (b) the same row changes written by hand in one
// transaction, the floor for (a). (a) reports the round trips of a save and of
// an approval, the milliseconds of each phase and of the floor per document,
// and its ratio to the floor measured in the same run. (c) A material
// requisition (KS) of 1, 20 or 200 lines approved and reversed through the
// step service (runStep), and one of 200 lines through lld_sh and lld_fs
// alone, against the same stock, history, line records and flags written by
// hand in one transaction each, in the same run. (d) A 借出单 of 20 and 200
// lines approved and reversed through jcd_sh and jcd_fs, beside the same rows
// written by hand; and one of 1, 20 or 200 lines saved and approved through
// its edit and list windows as (a), against its own floor. (e) A material
// requisition (KS) of 1, 20 or 200 lines saved and approved the same way,
// beside its floor written by hand. (f) The material requisition list's query
// dialog with a warehouse list and a date range over 100 000 requisitions,
// 确定 until the list holds its rows, beside the same rows read by a
// hand-written select in the same run.
#include "bench_support.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_list_window.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_questions.h"
#include "documents/doc_state.h"
#include "documents/doc_window_answers.h"
#include "platform/dataset/dataset.h"
#include "stock/partner_stock.h"
#include "stock/sp_spckgl.h"
#include "stock/slips.h"
#include "stock/sp_spckgladd.h"
#include "stock/stock_moves.h"
#include "shell/checked_date_edit.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

using qvbench::db;

const QString kDatabase = QStringLiteral("qv_bench_stock");

// 10 000 goods with stock in warehouse 01, an issue category, 100 000 issues
// of one line each.
const QString kSeed = QStringLiteral(
    "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
    "insert into sp_cklbb (cklb) values ('领用');"
    "insert into sp_spb (spbh, spmc, spdwmc, spjj, spcbj, spsj, sppfj, spbj, spzdbj)"
    " select 'SP' || lpad(g::text, 5, '0'), '商品' || g, '个', (g % 300) / 10.0 + 1, (g % 300) / 10.0 + 1,"
    "  (g % 300) / 10.0 + 3, (g % 300) / 10.0 + 3, (g % 300) / 10.0 + 3, (g % 300) / 10.0 + 3"
    " from generate_series(1, 10000) g;"
    "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj)"
    " select '01', 'SP' || lpad(g::text, 5, '0'), 1000000, (g % 300) / 10.0 + 1 from generate_series(1, 10000) g;"
    "insert into sp_spckb (djbh, kdrq, czrq, ckbh, ckmc, cklb, ze, sfsh, sfzf)"
    " select 'KC' || to_char(date '2026-01-01' + g / 400, 'YYMMDD') || lpad((g % 400)::text, 4, '0'),"
    "  date '2026-01-01' + g / 400, date '2026-01-01' + g / 400, '01', '主仓库', '领用', g % 97 + 3, 'N', 'N'"
    " from generate_series(1, 100000) g;"
    "insert into sp_spckjlb (djbh, spbh, spmc, spdwmc, sl, dj, je)"
    " select 'KC' || to_char(date '2026-01-01' + g / 400, 'YYMMDD') || lpad((g % 400)::text, 4, '0'),"
    "  'SP' || lpad((g % 10000 + 1)::text, 5, '0'), '商品' || (g % 10000 + 1), '个', 1, g % 97 + 3, g % 97 + 3"
    " from generate_series(1, 100000) g;"
    "insert into sp_lldb (djbh, kdrq, czrq, ckbh, ckmc, bmbh, bmmc, ze, sfsh, sfzf)"
    " select 'KS' || to_char(date '2025-01-01' + g / 200, 'YYMMDD') || lpad((g % 200)::text, 4, '0'),"
    "  date '2025-01-01' + g / 200, date '2025-01-01' + g / 200, '0' || (g % 4 + 1), (array['主仓库', '二仓',"
    "  '三仓', '四仓'])[g % 4 + 1], '00000001', '车间', g % 97 + 3, 'N', 'N'"
    " from generate_series(1, 100000) g;"
    "insert into sp_kdszb (gjz, mc, sz) values ('spckgl_sl', '数量', '1'), ('lldgl_sl', '数量', '1'), ('jcdgl_sl', '数量', '1');"
    "analyze;");

void floorIssue(const qv::DocKind &kind, const QString &category, const QStringList &goods);

// (a) the program's path through the issue windows.
const qvbench::SaveApprove<Tsp_spckgl_frm, Tsp_spckgladd_frm> kIssue{
    QStringLiteral("issue"),
    [](Tsp_spckgladd_frm &w) {
        w.findChild<QComboBox *>(QStringLiteral("ComboBox120"))->setEditText(QStringLiteral("主仓库"));
        w.findChild<QComboBox *>(QStringLiteral("ComboBox13"))->setEditText(QStringLiteral("领用"));
    },
    {},
    [](Tsp_spckgl_frm &list) {
        return qv::docs::runDocStep(qv::stock::otherIssueKind(), qv::docs::DocStep::Approve, list.headerQuery(),
                                    &list);
    },
    [](Tsp_spckgl_frm &list) { return list.headerQuery()->str(QStringLiteral("sfsh")) == QLatin1String("Y"); },
    [](const QStringList &goods) { floorIssue(qv::stock::otherIssueKind(), QStringLiteral("领用"), goods); }};

// The approval of an issue of `djbh` (header `head`, lines `lines`) from
// warehouse 01 by hand: stock, history (document word `word`), the lines'
// posting record and the approval flags.
void postIssueFloor(QSqlDatabase c, const QString &head, const QString &lines, const QString &word,
                    const QString &djbh)
{
    const QVariantMap d{{"d", djbh}, {"t", word}};
    qv::exec(c, QStringLiteral("update sp_spkcb as k set kcsl = k.kcsl - l.sl, cksl = k.cksl + l.sl"
                               " from %1 as l where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh")
                    .arg(lines),
             d);
    qv::exec(c, QStringLiteral(
                    "insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl, rksl, cksl,"
                    " ykcdj, hkcdj)"
                    " select '01', '主仓库', :t, :d, current_date, '审核', l.spbh, k.kcsl + l.sl, k.kcsl,"
                    " 0, l.sl, k.kcdj, k.kcdj"
                    " from %1 as l join sp_spkcb as k on k.ckbh = '01' and k.spbh = l.spbh"
                    " where l.djbh = :d")
                    .arg(lines),
             d);
    qv::exec(c, QStringLiteral("update %1 as l set gz_kcsl = l.sl, gz_ykcdj = k.kcdj, gz_hkcdj = k.kcdj,"
                               " gz_hkcsl = k.kcsl from sp_spkcb as k"
                               " where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh")
                    .arg(lines),
             d);
    qv::exec(c, QStringLiteral("update %1 set sfsh = 'Y', shrbh = '00000', shrxm = '系统管理员',"
                               " shrq = clock_timestamp() where djbh = :d")
                    .arg(head),
             d);
}

// (b) the floor: the rows (a) leaves behind for an issue of `kind` from
// warehouse 01 (with the category `category` and the partner's document
// number when the kind keeps them), written by hand in one transaction:
// number, header, lines, stock, history and the approval flags.
void floorIssue(const qv::DocKind &kind, const QString &category, const QStringList &goods)
{
    QSqlDatabase c = db();
    qv::Transaction tx(c);
    const QString djbh = kind.drawNumber(c);
    const QString head = qv::quoteIdent(kind.headerTable), lines = qv::quoteIdent(kind.lineTable);
    const QVariantMap d{{"d", djbh}, {"k", category}, {"t", kind.name}};
    const QString categoryColumns = category.isEmpty() ? QString() : QStringLiteral(", cklb, wldwdh");
    const QString categoryValues = category.isEmpty() ? QString() : QStringLiteral(", :k, ''");
    qv::exec(c, QStringLiteral("insert into %1 (djbh, kdrq, czrq, ckbh, ckmc, ze, czybh, czyxm, sfsh, sfzf, bbmc, bz,"
                               " cz, dz, jbrbh, jbrxm, jzfs, lxr_bm, lxr_lxdh, lxr_shouji, shouji, wldwbh, wldwmc,"
                               " yb%2)"
                               " values (:d, current_date, clock_timestamp(), '01', '主仓库', 0, '00000',"
                               " '系统管理员', 'N', 'N', '', '', '', '', '', '', '', '', '', '', '', '', '', ''%3)")
                    .arg(head, categoryColumns, categoryValues),
             d);
    qv::exec(c,
             QStringLiteral("insert into %1 (djbh, spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, sl, dj, je)"
                            " select :d, s.spbh, s.spmc, s.spgg, s.sptxm, s.spdwmc, s.spflbh, s.spflmc, 1, s.spsj, s.spsj"
                            " from sp_spb as s where s.spbh = any(string_to_array(:g, ',')::citext[])")
                 .arg(lines),
             {{"d", djbh}, {"g", goods.join(QLatin1Char(','))}});
    qv::exec(c, QStringLiteral("update %1 set ze = (select sum(je) from %2 where djbh = :d) where djbh = :d")
                    .arg(head, lines),
             d);
    postIssueFloor(c, head, lines, kind.name, djbh);
    tx.commit();
}

// (d) a 借出单 through the windows the frames show from its family, and its
// floor: the rows that save and approval leave, written by hand.
const qv::docs::DocFamily &lendingFamily()
{
    static const qv::docs::DocFamily f = qv::stock::partnerStockFamily(*qv::stock::partnerStockMove("jcd"));
    return f;
}

const qvbench::SaveApprove<qv::docs::DocListWindow, qv::docs::DocEditWindow> kLending{
    QStringLiteral("借出单"),
    [](qv::docs::DocEditWindow &w) {
        w.findChild<QComboBox *>(QStringLiteral("ComboBox120"))->setEditText(QStringLiteral("主仓库"));
    },
    {},
    [](qv::docs::DocListWindow &list) {
        return qv::docs::runDocStep(lendingFamily().kind, qv::docs::DocStep::Approve, list.headerQuery(), &list);
    },
    [](qv::docs::DocListWindow &list) { return list.headerQuery()->str(QStringLiteral("sfsh")) == QLatin1String("Y"); },
    [](const QStringList &goods) { floorIssue(lendingFamily().kind, QString(), goods); },
    [] { return std::make_unique<qv::docs::DocListWindow>(lendingFamily()); },
    [] { return std::make_unique<qv::docs::DocEditWindow>(lendingFamily().edit(), QStringLiteral("add")); }};


// A document of kind `kind` numbered `djbh` from warehouse 01 with one line
// of 2 of each of `lines` goods (header and lines tables sp_<kind>b, sp_<kind>jlb).
void stockDocument(const QString &kind, const QString &djbh, int lines)
{
    QSqlDatabase c = db();
    qv::Transaction tx(c);
    qv::exec(c, QStringLiteral("insert into %1 (djbh, kdrq, ckbh, ckmc, ze) values (:d, current_date, '01', '主仓库', 0)")
                    .arg(qv::quoteIdent(QStringLiteral("sp_%1b").arg(kind))),
             {{"d", djbh}});
    qv::exec(c, QStringLiteral("insert into %1 (djbh, spbh, spmc, spdwmc, sl, dj, je)"
                               " select :d, spbh, spmc, spdwmc, 2, spsj, 2 * spsj from sp_spb"
                               " where spbh = any(string_to_array(:g, ',')::citext[])")
                    .arg(qv::quoteIdent(QStringLiteral("sp_%1jlb").arg(kind))),
             {{"d", djbh}, {"g", qvbench::floorGoods(2000000, lines).join(QLatin1Char(','))}});
    tx.commit();
}

// A document of range(0) lines of kind `kind` approved and reversed through
// its posting functions <kind>_sh and <kind>_fs alone, each in its own
// transaction; the round trips of both as a counter.
void BM_PostingApproveReverse(benchmark::State &state, const char *kind, const char *djbh)
{
    QSqlDatabase c = db();
    const QString k = QString::fromLatin1(kind), d = QString::fromLatin1(djbh) + QString::number(state.range(0));
    stockDocument(k, d, int(state.range(0)));
    qvbench::RoundTrips trips;
    for (auto _ : state) {
        trips.lap();
        for (const char *step : {"_sh", "_fs"}) {
            qv::Transaction tx(c);
            qv::callPosting(c, k + QLatin1String(step), {d});
            tx.commit();
        }
        state.counters["trips"] = double(trips.lap());
    }
}
BENCHMARK_CAPTURE(BM_PostingApproveReverse, spck, "spck", "KC99123100")
    ->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostingApproveReverse, jcd, "jcd", "KD99123100")
    ->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

// The floor of the 借出单's approval and reversal: the rows jcd_sh and jcd_fs
// change (stock, history, the lines' posting record, the header's state),
// written by hand in one transaction each.
void BM_LendingApproveReverseFloor(benchmark::State &state)
{
    QSqlDatabase c = db();
    const QString d = QStringLiteral("KD99123199") + QString::number(state.range(0));
    stockDocument(QStringLiteral("jcd"), d, int(state.range(0)));
    qvbench::RoundTrips trips;
    for (auto _ : state) {
        trips.lap();
        for (int sign : {-1, 1}) {
            qv::Transaction tx(c);
            const QVariantMap p{{"d", d}, {"s", sign}};
            qv::exec(c, QStringLiteral("select id from sp_jcdb where djbh = :d for update"), {{"d", d}});
            qv::exec(c, QStringLiteral("update sp_spkcb as k set kcsl = k.kcsl + :s * l.sl,"
                                       " cksl = k.cksl - least(:s, 0) * l.sl, rksl = k.rksl + greatest(:s, 0) * l.sl"
                                       " from sp_jcdjlb as l where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
                     p);
            qv::exec(c, QStringLiteral(
                            "insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl, rksl, cksl,"
                            " ykcdj, hkcdj)"
                            " select '01', '主仓库', '借出单', :d, current_date, case when :s < 0 then '审核' else '反审'"
                            " end, l.spbh, k.kcsl - :s * l.sl, k.kcsl, greatest(:s, 0) * l.sl, -least(:s, 0) * l.sl,"
                            " k.kcdj, k.kcdj"
                            " from sp_jcdjlb as l join sp_spkcb as k on k.ckbh = '01' and k.spbh = l.spbh"
                            " where l.djbh = :d"),
                     p);
            qv::exec(c, QStringLiteral("update sp_jcdjlb as l set gz_kcsl = case when :s < 0 then l.sl end,"
                                       " gz_ykcdj = k.kcdj, gz_hkcdj = k.kcdj, gz_hkcsl = k.kcsl from sp_spkcb as k"
                                       " where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
                     p);
            qv::exec(c, QStringLiteral("update sp_jcdb set sfsh = case when :s < 0 then 'Y' else 'N' end"
                                       " where djbh = :d"),
                     p);
            tx.commit();
        }
        state.counters["trips"] = double(trips.lap());
    }
}
BENCHMARK(BM_LendingApproveReverseFloor)
    ->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

// (c) a material requisition: its kind and a saved KS of `lines` lines of 2
// each, taken from the floor's goods of `iteration`.
const qv::DocKind &requisitionKind()
{
    static const qv::DocKind k = qv::stock::slipKind(qv::stock::slips()[0]);
    return k;
}

QString requisition(int iteration, int lines)
{
    QSqlDatabase c = db();
    qv::Transaction tx(c);
    const QString djbh = requisitionKind().drawNumber(c);
    qv::exec(c, QStringLiteral("insert into sp_lldb (djbh, kdrq, ckbh, ckmc, bmbh, bmmc, ze) values"
                               " (:d, current_date, '01', '主仓库', '', '', 0)"),
             {{"d", djbh}});
    qv::exec(c, QStringLiteral("insert into sp_lldjlb (djbh, spbh, spmc, spdwmc, sl, dj, je)"
                               " select :d, spbh, spmc, spdwmc, 2, spjj, 2 * spjj from sp_spb"
                               " where spbh = any(string_to_array(:g, ',')::citext[])"),
             {{"d", djbh}, {"g", qvbench::floorGoods(3000000 + iteration, lines).join(QLatin1Char(','))}});
    tx.commit();
    return djbh;
}

// Approval and reversal through the step service; trips of one approval.
void BM_RequisitionStepApproveReverse(benchmark::State &state)
{
    QSqlDatabase c = db();
    const QString djbh = requisition(int(state.range(0)), int(state.range(0)));
    const qv::docs::DocAnswerer yes = qv::docs::tableAnswerer({}, true);
    qvbench::RoundTrips trips;
    for (auto _ : state) {
        trips.lap();
        if (!qv::docs::runStep(c, qv::currentLogin(), requisitionKind(), qv::docs::DocStep::Approve, djbh, yes).done)
            state.SkipWithError("approval refused");
        state.counters["approval_trips"] = double(trips.lap());
        if (!qv::docs::runStep(c, qv::currentLogin(), requisitionKind(), qv::docs::DocStep::Reverse, djbh, yes).done)
            state.SkipWithError("reversal refused");
        state.counters["reversal_trips"] = double(trips.lap());
    }
}
BENCHMARK(BM_RequisitionStepApproveReverse)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

// The same through lld_sh and lld_fs alone, each in its own transaction.
void BM_RequisitionFunctionsApproveReverse(benchmark::State &state)
{
    QSqlDatabase c = db();
    const QString djbh = requisition(1000 + int(state.range(0)), int(state.range(0)));
    qvbench::RoundTrips trips;
    for (auto _ : state) {
        trips.lap();
        for (const char *proc : {"lld_sh", "lld_fs"}) {
            qv::Transaction tx(c);
            qv::callPosting(c, QString::fromLatin1(proc), {djbh});
            tx.commit();
        }
        state.counters["trips"] = double(trips.lap());
    }
}
BENCHMARK(BM_RequisitionFunctionsApproveReverse)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

// The floor: what approval and reversal change, by hand in one transaction each.
void BM_RequisitionFloorApproveReverse(benchmark::State &state)
{
    QSqlDatabase c = db();
    const QString djbh = requisition(2000 + int(state.range(0)), int(state.range(0)));
    for (auto _ : state) {
        {
            qv::Transaction tx(c);
            qv::exec(c, QStringLiteral("select id from sp_lldb where djbh = :d for update"), {{"d", djbh}});
            qv::exec(c, QStringLiteral("update sp_spkcb as k set kcsl = k.kcsl - l.sl, cksl = k.cksl + l.sl"
                                       " from sp_lldjlb as l where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
                     {{"d", djbh}});
            qv::exec(c, QStringLiteral(
                            "insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl, rksl, cksl,"
                            " ykcdj, hkcdj)"
                            " select '01', '主仓库', '领料单', :d, current_date, '审核', l.spbh, k.kcsl + l.sl, k.kcsl,"
                            " 0, l.sl, k.kcdj, k.kcdj"
                            " from sp_lldjlb as l join sp_spkcb as k on k.ckbh = '01' and k.spbh = l.spbh"
                            " where l.djbh = :d"),
                     {{"d", djbh}});
            qv::exec(c, QStringLiteral("update sp_lldjlb as l set gz_kcsl = l.sl, gz_ykcdj = k.kcdj, gz_hkcdj = k.kcdj,"
                                       " gz_hkcsl = k.kcsl from sp_spkcb as k"
                                       " where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
                     {{"d", djbh}});
            qv::exec(c, QStringLiteral("update sp_lldb set sfsh = 'Y', shrbh = '00000', shrxm = '系统管理员',"
                                       " shrq = clock_timestamp() where djbh = :d"),
                     {{"d", djbh}});
            tx.commit();
        }
        {
            qv::Transaction tx(c);
            qv::exec(c, QStringLiteral("select id from sp_lldb where djbh = :d for update"), {{"d", djbh}});
            qv::exec(c, QStringLiteral("update sp_spkcb as k set kcsl = k.kcsl + l.gz_kcsl, cksl = k.cksl - l.gz_kcsl"
                                       " from sp_lldjlb as l where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
                     {{"d", djbh}});
            qv::exec(c, QStringLiteral(
                            "insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl, rksl, cksl,"
                            " ykcdj, hkcdj)"
                            " select '01', '主仓库', '领料单', :d, current_date, '反审', l.spbh, k.kcsl - l.gz_kcsl,"
                            " k.kcsl, l.gz_kcsl, 0, k.kcdj, k.kcdj"
                            " from sp_lldjlb as l join sp_spkcb as k on k.ckbh = '01' and k.spbh = l.spbh"
                            " where l.djbh = :d"),
                     {{"d", djbh}});
            qv::exec(c, QStringLiteral("update sp_lldjlb set gz_kcsl = null, gz_ykcdj = null, gz_hkcdj = null,"
                                       " gz_hkcsl = null where djbh = :d"),
                     {{"d", djbh}});
            qv::exec(c, QStringLiteral("update sp_lldb set sfsh = 'N', shrbh = null, shrxm = null, shrq = null"
                                       " where djbh = :d"),
                     {{"d", djbh}});
            tx.commit();
        }
    }
}
BENCHMARK(BM_RequisitionFloorApproveReverse)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

// (e) the material requisition saved and approved through the frame's
// windows, and its floor: number, header, lines, stock, history, the lines'
// posting record and the approval, by hand in one transaction.
void floorRequisition(const QStringList &goods)
{
    QSqlDatabase c = db();
    qv::Transaction tx(c);
    const QString djbh = requisitionKind().drawNumber(c);
    qv::exec(c, QStringLiteral("insert into sp_lldb (djbh, kdrq, czrq, jbrbh, jbrxm, bmbh, bmmc, ckbh, ckmc, bz, ze,"
                               " czybh, czyxm, sfsh, sfzf)"
                               " values (:d, current_date, clock_timestamp(), '', '', null, '', '01', '主仓库', '', 0,"
                               " '00000', '系统管理员', 'N', 'N')"),
             {{"d", djbh}});
    qv::exec(c, QStringLiteral("insert into sp_lldjlb (djbh, spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, sl, dj, je)"
                               " select :d, s.spbh, s.spmc, s.spgg, s.sptxm, s.spdwmc, s.spflbh, s.spflmc, 1, s.spjj,"
                               " s.spjj from sp_spb as s where s.spbh = any(string_to_array(:g, ',')::citext[])"),
             {{"d", djbh}, {"g", goods.join(QLatin1Char(','))}});
    qv::exec(c, QStringLiteral("update sp_lldb set ze = (select sum(je) from sp_lldjlb where djbh = :d) where djbh = :d"),
             {{"d", djbh}});
    postIssueFloor(c, QStringLiteral("sp_lldb"), QStringLiteral("sp_lldjlb"), QStringLiteral("领料单"), djbh);
    tx.commit();
}

const qvbench::SaveApprove<qv::docs::DocListWindow, qv::docs::DocEditWindow> kRequisition{
    QStringLiteral("material requisition"),
    [](qv::docs::DocEditWindow &w) {
        w.findChild<QComboBox *>(QStringLiteral("ComboBox120"))->setEditText(QStringLiteral("主仓库"));
    },
    {},
    [](qv::docs::DocListWindow &list) {
        return qv::docs::runDocStep(requisitionKind(), qv::docs::DocStep::Approve, list.headerQuery(), &list);
    },
    [](qv::docs::DocListWindow &list) {
        return list.headerQuery()->str(QStringLiteral("sfsh")) == QLatin1String("Y");
    },
    floorRequisition,
    [] { return std::make_unique<qv::docs::DocListWindow>(qv::stock::slipFamily(qv::stock::slips()[0])); },
    [] {
        auto w = std::make_unique<qv::docs::DocEditWindow>(qv::stock::slipEditConfig(qv::stock::slips()[0]),
                                                           QStringLiteral("add"));
        w->lx = QStringLiteral("add");
        return w;
    }};

// (f) 确定 of the requisition list's query dialog: two of four warehouses and
// one quarter (about 9 000 of the 100 000 requisitions), until the list holds
// the rows; the floor reads the same rows by a hand-written select.
void BM_RequisitionQuery(benchmark::State &state)
{
    const qv::docs::DocFamily family = qv::stock::slipFamily(qv::stock::slips()[0]);
    qv::docs::DocListWindow list(family);
    qv::docs::DocQueryDialog dialog(family.queryName, family.query,
                                    [&list](const QString &sql, const QVariantMap &params) {
                                        list.reopenHeader(sql, params);
                                    });
    dialog.clearBoxes();
    dialog.comboBox(QStringLiteral("ComboBox120"))->setEditText(QStringLiteral("/主仓库/三仓/"));
    for (const auto &[box, date] : {std::pair{"DateTimePicker1", QDate(2025, 4, 1)},
                                    std::pair{"DateTimePicker2", QDate(2025, 6, 30)}}) {
        dialog.dateBox(QString::fromLatin1(box))->setDate(date);
        dialog.dateBox(QString::fromLatin1(box))->setChecked(true);
    }
    double programMs = 0, floorMs = 0;
    int rows = 0, floorRows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!dialog.SpeedButton1Click()) {
            state.SkipWithError("the query was refused");
            break;
        }
        rows = list.headerQuery()->recordCount();
        programMs += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        floorMs += qvbench::timedFloor([&] {
            QSqlQuery q = qv::exec(db(), QStringLiteral("select * from sp_lldb where (ckmc = :a or ckmc = :b)"
                                                        " and kdrq >= :f and kdrq < :t order by id desc"),
                                   {{"a", QStringLiteral("主仓库")}, {"b", QStringLiteral("三仓")},
                                    {"f", QDateTime(QDate(2025, 4, 1), QTime(0, 0))},
                                    {"t", QDateTime(QDate(2025, 7, 1), QTime(0, 0))}});
            const int columns = q.record().count();
            floorRows = 0;
            while (q.next()) {
                for (int i = 0; i < columns; ++i)
                    q.value(i);
                ++floorRows;
            }
        });
        state.ResumeTiming();
    }
    if (rows != floorRows)
        state.SkipWithError("the dialog and the floor read different rows");
    state.counters["rows"] = rows;
    if (floorMs > 0) {
        state.counters["floor"] = floorMs / double(state.iterations());
        state.counters["ratio"] = programMs / floorMs;
    }
}
BENCHMARK(BM_RequisitionQuery)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const std::vector<int> lines = qvbench::lineCounts(argc, argv);
    qvbench::registerSaveApprove(kIssue, lines);
    qvbench::registerSaveApprove(kLending, lines, "jcd");
    qvbench::registerSaveApprove(kRequisition, lines, "lld");
    return qvbench::runAccountSetBenchmarks(argc, argv, kDatabase, kSeed, [] {
        qv::stock::registerPartnerStockFamilies();
        return qvbench::sameRowsSaveApprove(kIssue) && qvbench::sameRowsSaveApprove(kLending)
               && qvbench::sameRowsSaveApprove(kRequisition);
    });
}
