#pragma once
// An account set for the sales documents: goods sold by the bottle and by
// the case of 12, staff, the registers of the header, customers with their
// salesmen, department and contacts, and helpers that write quotations and
// orders the way the save does and post them through the posting functions.
#include "shell/cur_sz.h"
#include "shell/picker_context.h"
#include "support/admin_fixture.h"
#include "support/source_picker_ui.h"
#include "support/ui.h"

#include "documents/doc_draft.h"
#include "documents/doc_edit_window.h"
#include "documents/doc_lines.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

/// One approval of a saved document of the shipment tables: `sl` bottles of
/// G1 (stock 100) worth `ze` with its money.
struct ShipmentTableMoneyCase {
    const char *name;
    const char *sl, *ze, *cxyje, *jfzfje;
    bool switchOff;       ///< the family's <prefix>cw row with bt "N"
    const char *approved; ///< the document's state after approval
    const char *voucher;  ///< the voucher with its line, empty: none
};

class SalesDb : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        run(QStringLiteral(
            "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj, spsj, spzk, spbdz) values"
            " ('G1', '可乐', '瓶', 2.1, 2.6, 3.5, 0.9, 'N'), ('G2', '雪碧', '瓶', 1.5, 1.8, 2.5, 0.8, 'Y');"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12);"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N'), ('R02', '王五', 'Y'),"
            " ('Y1', '业务甲', 'N'), ('Y2', '业务乙', 'N');"
            "insert into sp_jzfsb (jzfs) values ('月结'), ('现金');"
            "insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_zffsb (zffs) values ('现金');"
            "insert into sp_zhxxb (zhmc) values ('工行');"
            "insert into sp_bmb (bmbh, bmmc) values ('00000001', '销售部');"
            "insert into sp_wldwb (wldwbh, wldwmc, dz, yb, dh, shouji, cz, zk, hsl, jzfs, bbmc, ty,"
            " zrbh, zrxm, kfybh, kfyxm, gdybh, gdyxm, ywybh, ywyxm, bmbh, bmmc) values"
            " ('K01', '大华商店', '北京路1号', '100000', '010-1', '139', '010-2', 0.95, 13, '月结', '人民币', 'N',"
            "  'Y1', '业务甲', 'Y2', '业务乙', '', '', '', '', '00000001', '销售部'),"
            " ('K02', '停用客户', '', '', '', '', '', null, null, '', '', 'Y', '', '', '', '', '', '', '', '', '', ''),"
            " ('K03', '远方客户', '', '', '', '', '', null, null, '', '', 'N', '', '', '', '', '', '', '', '', '', '');"
            "insert into sp_wldw_lxrb (wldwbh, xm, bm, lxdh, shouji) values"
            " ('K01', '张三', '采购', '88', '137'), ('K03', '赵六', '仓库', '77', '136');"));
    }

    struct Line {
        QString spbh;
        QString unit;
        QString sl;
        QString je;
        QString yddh = {};
        QVariant ydid = {};
    };

    /// A saved document of `table` ("sp_xsbj", "sp_xsdd"): header row with
    /// total `ze` and lines; returns the ids of the lines in order.
    std::vector<qint64> saveDoc(const QString &table, const QString &djbh, const std::vector<Line> &lines,
                                const QString &wldwbh = QStringLiteral("K01"))
    {
        double ze = 0;
        for (const Line &l : lines)
            ze += l.je.toDouble();
        qv::exec(db(),
                 QStringLiteral("insert into %1b (djbh, kdrq, wldwbh, wldwmc, ze) values"
                                " (:d, '2026-12-01', :w, (select wldwmc from sp_wldwb where wldwbh = :w),"
                                " cast(:ze as numeric))")
                     .arg(table),
                 {{"d", djbh}, {"w", wldwbh}, {"ze", QString::number(ze)}});
        std::vector<qint64> ids;
        const bool linked = table == QLatin1String("sp_xsdd");
        for (const Line &l : lines) {
            QSqlQuery q = qv::exec(
                db(),
                QStringLiteral("insert into %1jlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je%2)"
                               " values (:d, :s, (select spmc from sp_spb where spbh = :s), :u, cast(:sl as numeric),"
                               " cast(:je as numeric) / nullif(cast(:sl as numeric), 0), 1, cast(:je as numeric)%3)"
                               " returning id")
                    .arg(table, linked ? QStringLiteral(", yddh, ydid") : QString(),
                         linked ? QStringLiteral(", :yddh, :ydid") : QString()),
                {{"d", djbh},
                 {"s", l.spbh},
                 {"u", l.unit},
                 {"sl", l.sl},
                 {"je", l.je},
                 {"yddh", l.yddh},
                 {"ydid", l.ydid.isValid() ? l.ydid : QVariant(QMetaType(QMetaType::LongLong))}});
            q.next();
            ids.push_back(q.value(0).toLongLong());
        }
        return ids;
    }

    /// The number formats the picker tests read their figures in; no goods panel.
    static void pickerFormats()
    {
        cur_sz.spxjl = 0;
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.z_sl = QStringLiteral("0.00");
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.##");
    }

    /// A source document for the line pickers: `table` ("sp_xsbj", "sp_xsdd")
    /// of K01 in state `flags` (sfsh, sfzf) with lines {goods, sl, dj, zk,
    /// executed}, the executed quantity in `executedColumn`, the customer's
    /// article number "KH-" + goods and remark `remark` on every line; the
    /// header carries a contact and terms. Returns the line ids.
    std::vector<qint64> sourceDoc(const QString &table, const QString &executedColumn, const QString &remark,
                                  const QString &djbh, const QString &flags,
                                  const std::vector<std::array<const char *, 5>> &lines)
    {
        std::vector<Line> rows;
        for (const auto &l : lines) {
            const double je = QString::fromLatin1(l[1]).toDouble() * QString::fromLatin1(l[2]).toDouble()
                              * QString::fromLatin1(l[3]).toDouble();
            rows.push_back({QString::fromLatin1(l[0]), QStringLiteral("瓶"), QString::fromLatin1(l[1]),
                            QString::number(je, 'f', 2)});
        }
        const auto ids = saveDoc(table, djbh, rows);
        for (size_t i = 0; i < ids.size(); ++i)
            qv::exec(db(),
                     QStringLiteral("update %1jlb set dj = cast(:dj as numeric), zk = cast(:zk as numeric),"
                                    " %2 = cast(:ex as numeric), wldwlh = 'KH-' || spbh, bz = :bz where id = :id")
                         .arg(table, executedColumn),
                     {{"dj", QString::fromLatin1(lines[i][2])},
                      {"zk", QString::fromLatin1(lines[i][3])},
                      {"ex", QString::fromLatin1(lines[i][4])},
                      {"bz", remark},
                      {"id", ids[i]}});
        qv::exec(db(),
                 QStringLiteral("update %1b set sfsh = :h, sfzf = :z, sfone = 'N', hsl = 9, jzfs = '现金',"
                                " bbmc = '美元', lxr_bh = '7', lxr_xm = '钱七', lxr_bm = '财务', lxr_lxdh = '66',"
                                " lxr_shouji = '135' where djbh = :d")
                     .arg(table),
                 {{"h", flags.left(1)}, {"z", flags.mid(1, 1)}, {"d", djbh}});
        return ids;
    }

    /// The text of box `name` of `window` (a line edit or a combo box).
    static QString box(QWidget &window, const char *name) { return qvtest::boxText(window, name); }

    /// A new edit window of class `Window` in mode "add", shown.
    template <class Window> std::unique_ptr<Window> addWindow() { return qvtest::addWindow<Window>(rec()); }

    /// Runs the line source `action` of `window` with `script` in its picker
    /// of class `Picker`; the lines' article-number look-up is off while the
    /// picker is shown and on again afterwards.
    template <class Picker>
    void inSourcePicker(qv::docs::DocEditWindow &window, const char *action,
                        const std::function<void(Picker &)> &script)
    {
        qvtest::inSourcePicker<Picker>(rec(), window, action, script);
    }

    /// Takes the first line of source document `djbh` through the picker of
    /// line source `action`, 省略已完成 set to `skipDone`: "sl/je" of the new
    /// line (which names its source and carries the article number), or the
    /// refusal shown when no line came.
    template <class Picker>
    QString takeFirstLine(qv::docs::DocEditWindow &window, const char *action, const QString &djbh, bool skipDone)
    {
        qv::Dataset *lines = window.lines()->lines();
        const int before = lines->recordCount();
        rec().clear();
        inSourcePicker<Picker>(window, action, [&](Picker &p) {
            ASSERT_TRUE(p.ADOQuery1.locate(QStringLiteral("djbh"), {djbh}));
            p.CheckBox2->setChecked(skipDone);
            p.SpeedButton55Click();
        });
        if (lines->recordCount() == before)
            return rec().texts().join(QLatin1Char('|'));
        EXPECT_EQ(lines->recordCount(), before + 1) << rec().texts().join('|').toStdString();
        lines->last();
        EXPECT_EQ(lines->str(QStringLiteral("yddh")), djbh);
        EXPECT_EQ(lines->str(QStringLiteral("wldwlh")), QStringLiteral("KH-") + lines->str(QStringLiteral("spbh")));
        return lines->text(QStringLiteral("sl")) + QLatin1Char('/') + lines->text(QStringLiteral("je"));
    }

    /// Runs one posting function in its own transaction; returns "" on success,
    /// else the operator's message (the transaction is then rolled back).
    QString post(const QString &proc, const QString &djbh, QSqlDatabase on = {})
    {
        QSqlDatabase c = on.isValid() ? on : db();
        qv::Transaction tx(c);
        try {
            qv::callPosting(c, proc, {djbh});
        } catch (const qv::ProcError &e) {
            return e.text;
        }
        tx.commit();
        return {};
    }

    QString value(const QString &sql) { return qv::scalar(db(), sql).toString(); }

    /// A settings row of the sales order (gjz xsddgl_<item>).
    void setting(const QString &item, const QString &bt, const QString &sz, const QVariant &cs = {})
    {
        qv::exec(db(), QStringLiteral("delete from sp_kdszb where gjz = :g"), {{"g", QStringLiteral("xsddgl_") + item}});
        qv::exec(db(), QStringLiteral("insert into sp_kdszb (gjz, mc, bt, sz, cs) values (:g, :g, :bt, :sz, :cs)"),
                 {{"g", QStringLiteral("xsddgl_") + item},
                  {"bt", bt},
                  {"sz", sz},
                  {"cs", cs.isValid() ? cs : QVariant(QMetaType(QMetaType::QString))}});
    }

    /// A saved document `djbh` of the shipment tables (a shipment, a return)
    /// of K01 from or into warehouse 01, with the header's money and one line
    /// of `sl` 瓶 of G1 at `dj` worth `ze`.
    void shipmentTableDoc(const QString &djbh, const QString &sl, const QString &dj, const QString &ze,
                          const QString &cxyje, const QString &jfzfje)
    {
        qv::exec(db(),
                 QStringLiteral("insert into sp_xschb (djbh, kdrq, ckbh, ckmc, wldwbh, wldwmc, dz, zffs, zhmc, bbmc,"
                                " czkh, ze, cxyje, jfzfje) values (:djbh, '2026-12-01', '01', '主仓库', 'K01',"
                                " '大华商店', '北京路1号', '现金', '工行', '人民币', 'N', cast(:ze as numeric),"
                                " cast(:cx as numeric), cast(:jf as numeric))"),
                 {{"djbh", djbh}, {"ze", ze}, {"cx", cxyje}, {"jf", jfzfje}});
        qv::exec(db(),
                 QStringLiteral("insert into sp_xschjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je) values"
                                " (:djbh, 'G1', '可乐', '瓶', cast(:sl as numeric), cast(:dj as numeric), 1,"
                                " cast(:ze as numeric))"),
                 {{"djbh", djbh}, {"sl", sl}, {"dj", dj}, {"ze", ze}});
    }
    /// The figures the shipment-table tests read, staff and stock warnings
    /// off, points worth 1 per 100 and payable, stock of G1 (100) and G2 (50)
    /// in warehouse 01, K01 with points and K04 paying from a stored value of 30.
    void membersAndStock()
    {
        pickerFormats();
        cur_sz.xsyj = 0;
        cur_sz.spfkcstx = 0;
        cur_sz.jf_kyyzf_xschb = QStringLiteral("N");
        cur_sz.jf_kyyzf_jf = QStringLiteral("100"); // 100 points are worth 1
        cur_sz.jf_kyyzf_je = QStringLiteral("1");
        partner_filter = Tgl_bs{};
        run(QStringLiteral(
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2), ('01', 'G2', 50, 1);"
            "insert into sp_wldw_jfb (wldwbh, kyjf) values ('K01', 100000);"
            "delete from sp_szb where gjz = 'jf_kyyzf';"
            "insert into sp_szb (gjz, sz, mc) values ('jf_kyyzf', 1, '111100;1');"
            "insert into sp_wldwb (wldwbh, wldwmc, czkh, xsch_y, ty) values ('K04', '储值客户', 'Y', 'N', 'N');"
            "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('K04', 30);"));
    }

    /// An approved or saved (`flags`) shipment from warehouse 01 to K01 for
    /// the pickers of returns and exchanges, with lines {goods, sl, dj, zk,
    /// executed}, the executed quantity in `executedColumn` (thsl, hhsl); the line ids.
    std::vector<qint64> answeredShipment(const QString &executedColumn, const QString &djbh, const QString &flags,
                                         const std::vector<std::array<const char *, 5>> &lines)
    {
        const auto ids = sourceDoc(QStringLiteral("sp_xsch"), executedColumn, QStringLiteral("出货"), djbh, flags, lines);
        qv::exec(db(), QStringLiteral("update sp_xschb set ckbh = '01', ckmc = '主仓库' where djbh = :d"),
                 {{"d", djbh}});
        return ids;
    }

    /// A document of the shipment tables as typed: date, warehouse, customer,
    /// money (Edit70) and points (Edit30), and lines {goods, sl, dj, xslb}.
    static qv::docs::DocDraft shipmentTableDraft(const QString &warehouse, const QString &customer,
                                                 const QString &money, const QString &points,
                                                 const std::vector<std::array<const char *, 4>> &lines)
    {
        qv::docs::DocDraft d;
        d.values = {{"DateTimePicker1", QStringLiteral("2026-12-14")},
                    {"ComboBox120", warehouse},
                    {"Edit3", customer},
                    {"Edit70", money},
                    {"Edit30", points}};
        for (const auto &l : lines) {
            const double sl = QString::fromLatin1(l[1]).toDouble(), dj = QString::fromLatin1(l[2]).toDouble();
            d.lines << QVariantMap{{"spbh", QString::fromLatin1(l[0])},
                                   {"spmc", QString::fromLatin1(l[0])},
                                   {"spdwmc", QStringLiteral("瓶")},
                                   {"sl", sl},
                                   {"dj", dj},
                                   {"zk", 1},
                                   {"je", sl * dj},
                                   {"xslb", QString::fromLatin1(l[3]).toInt()},
                                   {"jf", 0}};
        }
        return d;
    }

    /// Document `djbh` of the shipment tables: its flags, yje, sfcw, whether
    /// it names a voucher, and the stock of G1.
    QString shipmentTableState(const QString &djbh)
    {
        return qv::scalar(db(),
                          QStringLiteral("select h.sfsh || h.sfzf || '|' || trim_scale(h.yje) || '|' || h.sfcw || '|'"
                                         " || (coalesce(h.cwdh, '') <> '') || '|'"
                                         " || (select trim_scale(kcsl) from sp_spkcb where spbh = 'G1')"
                                         " from sp_xschb as h where h.djbh = :d"),
                          {{"d", djbh}})
            .toString();
    }

    /// The receipt vouchers with their lines.
    QStringList receiptVouchers()
    {
        return rows(QStringLiteral(
            "select v.lx, v.djlx, trim_scale(v.ze), v.sfsh, v.yddh, v.wldwbh, v.zffs, l.dh, trim_scale(l.ze),"
            " trim_scale(l.yje), trim_scale(l.wje), trim_scale(l.bckje), trim_scale(l.hsje)"
            " from sp_skdb as v join sp_skdjlb as l on l.djbh = v.djbh order by v.djbh"));
    }

    /// The list's money switch `gjz` (xschgl_cw, xsthgl_cw) worded `mc`, on or off.
    void moneySwitch(const QString &gjz, const QString &mc, const QString &bt)
    {
        qv::exec(db(), QStringLiteral("delete from sp_kdszb where gjz = :g"), {{"g", gjz}});
        qv::exec(db(), QStringLiteral("insert into sp_kdszb (gjz, mc, bt) values (:g, :mc, :bt)"),
                 {{"g", gjz}, {"mc", mc}, {"bt", bt}});
    }
};
