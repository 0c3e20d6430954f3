// Sales shipments on an account set with 10 000 goods in stock and 100 000
// shipments (one line each): (a) a shipment of 1, 20 or 200 lines
// (`--lines=1,20,200`) entered, saved and approved through the program's own
// edit window, list window and approval, with part of the total received (so
// the approval writes the receipt voucher) and a points payment, the list on
// 最近 and on 全部; (b) the same row changes written by hand in one
// transaction, the floor for (a). (a) reports the round trips of a save and of
// an approval, the milliseconds of each phase and of the floor per document,
// and its ratio to the floor measured in the same run.
#include "bench_support.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_window_answers.h"
#include "platform/dataset/dataset.h"
#include "sales/xsch_tables.h"
#include "sales/shipment_kinds.h"
#include "sales/sp_xschgl.h"
#include "sales/sp_xschgladd.h"
#include "shell/sp_numbering.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace {

using qvbench::db;
using qvbench::g_operator;

const QString kDatabase = QStringLiteral("qv_bench_sales");

// Money of every benchmark shipment: received with it, paid with points (100
// points are worth 1). Every goods item sells at 3 or more, so both stay
// below the total of a one-line shipment.
const QString kReceived = QStringLiteral("1");
const QString kPointsPaid = QStringLiteral("0.5");

// 10 000 goods with stock in warehouse 01, customer K1 with points, points
// payment set up, 100 000 shipments of one line each.
const QString kSeed = QStringLiteral(
    "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
    "insert into sp_wldwb (wldwbh, wldwmc, czkh, xsch_y, ty) values ('K1', '客户一', 'N', 'N', 'N');"
    "insert into sp_wldw_jfb (wldwbh, kyjf) values ('K1', 100000000);"
    "delete from sp_szb where gjz = 'jf_kyyzf';"
    // mc "111100;1": 100 points are worth 1 (chr(59): the seed is split at semicolons)
    "insert into sp_szb (gjz, sz, mc) values ('jf_kyyzf', 1, '111100' || chr(59) || '1');"
    "insert into sp_spb (spbh, spmc, spdwmc, spjj, spcbj, spsj, sppfj, spbj, spzdbj)"
    " select 'SP' || lpad(g::text, 5, '0'), '商品' || g, '个', (g % 300) / 10.0 + 1, (g % 300) / 10.0 + 1,"
    "  (g % 300) / 10.0 + 3, (g % 300) / 10.0 + 3, (g % 300) / 10.0 + 3, (g % 300) / 10.0 + 3"
    " from generate_series(1, 10000) g;"
    "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj)"
    " select '01', 'SP' || lpad(g::text, 5, '0'), 1000000, (g % 300) / 10.0 + 1 from generate_series(1, 10000) g;"
    "insert into sp_xschb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, ze, sfsh, sfzf)"
    " select 'XC' || to_char(date '2026-01-01' + g / 400, 'YYMMDD') || lpad((g % 400)::text, 4, '0'),"
    "  date '2026-01-01' + g / 400, date '2026-01-01' + g / 400, '01', '主仓库', 'K1', '客户一', g % 97 + 3,"
    "  'N', 'N'"
    " from generate_series(1, 100000) g;"
    "insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je)"
    " select 'XC' || to_char(date '2026-01-01' + g / 400, 'YYMMDD') || lpad((g % 400)::text, 4, '0'),"
    "  'SP' || lpad((g % 10000 + 1)::text, 5, '0'), '商品' || (g % 10000 + 1), '个', 1, g % 97 + 3, 1, g % 97 + 3"
    " from generate_series(1, 100000) g;"
    "insert into sp_kdszb (gjz, mc, sz) values ('xschgl_sl', '默认数量', '1');"
    "analyze;");

void floorDocument(const QStringList &goods);

// (a) the program's path through the shipment windows, with the money
// received and the points payment typed after the lines.
const qvbench::SaveApprove<Tsp_xschgl_frm, Tsp_xschgladd_frm> kShipment{
    QStringLiteral("shipment"),
    [](Tsp_xschgladd_frm &w) {
        w.findChild<QComboBox *>(QStringLiteral("ComboBox120"))->setEditText(QStringLiteral("主仓库"));
        w.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("K1"));
        w.Edit3Exit();
    },
    [](Tsp_xschgladd_frm &w) {
        w.findChild<QLineEdit *>(QStringLiteral("Edit70"))->setText(kReceived);
        w.findChild<QLineEdit *>(QStringLiteral("Edit30"))->setText(kPointsPaid);
    },
    [](Tsp_xschgl_frm &list) {
        return qv::docs::runDocStep(qv::sales::shipmentKind(), qv::docs::DocStep::Approve, list.headerQuery(), &list);
    },
    // approved, with its receipt voucher and the money received and paid with points
    [](Tsp_xschgl_frm &list) {
        qv::Dataset *h = list.headerQuery();
        return h->str(QStringLiteral("sfsh")) == QLatin1String("Y") && !h->str(QStringLiteral("cwdh")).isEmpty()
               && qAbs(h->value(QStringLiteral("yje")).toDouble() - kReceived.toDouble() - kPointsPaid.toDouble())
                      <= 0.001;
    }, floorDocument};

// (b) the floor: the rows (a) leaves behind, written by hand in one
// transaction: number, header, lines, stock with the lines' cost, history,
// the points spent with their history row, the receipt voucher with its line
// and the shipment's received money, voucher number and approval flags.
void floorDocument(const QStringList &goods)
{
    QSqlDatabase c = db();
    qv::Transaction tx(c);
    const QString djbh = qv::sales::shipmentKind().drawNumber(c);
    qv::exec(c, QStringLiteral(
                    "insert into sp_xschb (djbh, kdrq, czrq, ckbh, ckmc, wldwbh, wldwmc, ze, czybh, czyxm,"
                    " sfsh, sfzf, sfone, sftwo, czkh, xsch_y, cxyje, jfzfje, yje, sfcw, hysyje, bbmc, bmbh, bmmc, bz,"
                    " cz, dz, e_mail, gdybh, gdyxm, jbrbh, jbrxm, jzfs, kfybh, kfyxm, lxr_bm, lxr_lxdh, lxr_shouji,"
                    " shouji, wldwdh, yb, ywybh, ywyxm, zffs, zhmc, zrbh, zrxm)"
                    " values (:d, current_date, clock_timestamp(), '01', '主仓库', 'K1', '客户一', 0, '00000',"
                    " '系统管理员', 'N', 'N', 'N', 'N', 'N', 'N', cast(:cx as numeric), cast(:jf as numeric), 0,"
                    " 'N', 0, '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '',"
                    " '', '', '', '')"),
             {{"d", djbh}, {"cx", kReceived}, {"jf", kPointsPaid}});
    qv::exec(c,
             QStringLiteral(
                 "insert into sp_xschjlb (djbh, spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, sl, dj, zk, je)"
                 " select :d, s.spbh, s.spmc, s.spgg, s.sptxm, s.spdwmc, s.spflbh, s.spflmc, 1, s.spsj, 1, s.spsj"
                 " from sp_spb as s where s.spbh = any(string_to_array(:g, ',')::citext[])"),
             {{"d", djbh}, {"g", goods.join(QLatin1Char(','))}});
    qv::exec(c, QStringLiteral("update sp_xschb set ze = (select sum(je) from sp_xschjlb where djbh = :d)"
                               " where djbh = :d"),
             {{"d", djbh}});
    qv::exec(c, QStringLiteral("update sp_spkcb as k set kcsl = k.kcsl - l.sl, cksl = k.cksl + l.sl"
                               " from sp_xschjlb as l where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
             {{"d", djbh}});
    qv::exec(c, QStringLiteral(
                    "insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl, rksl, cksl,"
                    " ykcdj, hkcdj)"
                    " select '01', '主仓库', '销售出货', :d, current_date, '审核', l.spbh, k.kcsl + l.sl, k.kcsl,"
                    " 0, l.sl, k.kcdj, k.kcdj"
                    " from sp_xschjlb as l join sp_spkcb as k on k.ckbh = '01' and k.spbh = l.spbh"
                    " where l.djbh = :d"),
             {{"d", djbh}});
    qv::exec(c, QStringLiteral("update sp_xschjlb as l set cbj = k.kcdj, gz_kcsl = l.sl, gz_ykcdj = k.kcdj, gz_hkcdj = k.kcdj,"
                               " gz_hkcsl = k.kcsl from sp_spkcb as k"
                               " where l.djbh = :d and k.ckbh = '01' and k.spbh = l.spbh"),
             {{"d", djbh}});
    // 100 points are worth 1
    qv::exec(c, QStringLiteral(
                    "with j as (update sp_wldw_jfb set kyjf = kyjf - cast(:jf as numeric) * 100,"
                    "  yyjf = yyjf + cast(:jf as numeric) * 100 where wldwbh = 'K1' returning kyjf)"
                    " insert into sp_wldw_jflslsb (wldwbh, czrq, djlx, djbh, kdrq, cz, yjf, bcjf, hjf)"
                    " select 'K1', clock_timestamp(), '销售出货', :d, current_date, '审核',"
                    "  j.kyjf + cast(:jf as numeric) * 100, -cast(:jf as numeric) * 100, j.kyjf from j"),
             {{"d", djbh}, {"jf", kPointsPaid}});
    const QString ys = next_doc_number(2, 4, QStringLiteral("YS"), QStringLiteral("YS"), QStringLiteral("收款单"),
                                       QStringLiteral("sp_skdb"), QStringLiteral("djbh"), QDateTime(), c);
    qv::exec(c, QStringLiteral(
                    "insert into sp_skdb (djbh, kdrq, czrq, wldwbh, wldwmc, czybh, czyxm, sfsh, shrbh, shrxm,"
                    " shrq, sfzf, lx, ze, djlx, yddh, bbmc, cz, dz, jbrbh, jbrxm, lxr_bm, lxr_lxdh, lxr_shouji, shouji,"
                    " yb, ysdh, zffs, zhmc)"
                    " values (:ys, current_date, clock_timestamp(), 'K1', '客户一', '00000', '系统管理员', 'Y',"
                    " '00000', '系统管理员', clock_timestamp(), 'N', '应收款', cast(:cx as numeric), '自动生成', :d,"
                    " '', '', '', '', '', '', '', '', '', '', '', '', '')"),
             {{"ys", ys}, {"d", djbh}, {"cx", kReceived}});
    qv::exec(c, QStringLiteral(
                    "insert into sp_skdjlb (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz)"
                    " select :ys, h.djbh, h.kdrq, h.ze, h.jfzfje, h.ze - h.jfzfje, h.cxyje,"
                    "  h.ze - h.jfzfje - h.cxyje, '' from sp_xschb as h where h.djbh = :d"),
             {{"ys", ys}, {"d", djbh}});
    qv::exec(c, QStringLiteral("update sp_xschb set sfsh = 'Y', shrbh = '00000', shrxm = '系统管理员',"
                               " shrq = clock_timestamp(), gz_kyjf = -cast(:jf as numeric) * 100,"
                               " yje = jfzfje + cxyje, cwdh = :ys,"
                               " sfcw = case when jfzfje + cxyje >= ze then 'Y' else 'N' end where djbh = :d"),
             {{"d", djbh}, {"ys", ys}, {"jf", kPointsPaid}});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qvbench::registerSaveApprove(kShipment, qvbench::lineCounts(argc, argv));
    return qvbench::runAccountSetBenchmarks(argc, argv, kDatabase, kSeed,
                                            [] { return qvbench::sameRowsSaveApprove(kShipment); });
}
