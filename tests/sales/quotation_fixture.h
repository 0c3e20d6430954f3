/*
 * Prepares a database with customers and goods, and writes quotations straight into the header
 * table sp_xsbjb and the line table sp_xsbjjlb. SetUp() fixes the global number formats and
 * inserts the master rows, which saveQuotation() then relies on: it copies names and units from
 * sp_spb and always quotes to K01. The header goes in first with a zero total, the lines follow,
 * and the total is summed from them at the end.
 */
#pragma once
// An account set with a customer (two contacts), two goods and helpers that
// write sales quotations the way the save does.
#include "shell/cur_sz.h"
#include "support/admin_fixture.h"

#include "platform/db/db.h"

#include <QString>
#include <QStringList>

#include <vector>

class QuotationDb : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // The formats live in the global cur_sz, so they are set anew for each test rather than
        // inherited from an earlier one.
        cur_sz.sl = QStringLiteral("0.##");
        cur_sz.z_sl = QStringLiteral("0.00");
        cur_sz.dj = QStringLiteral("0.00");
        cur_sz.je = QStringLiteral("0.00");
        cur_sz.common = QStringLiteral("0.##");
        run(QStringLiteral(
            "insert into sp_dwb (dwmc) values ('瓶'), ('箱');"
            "insert into sp_wldwb (wldwbh, wldwmc, ty, dz, zk) values ('K01', '东方商贸', 'N', '河东路2号', 0.95),"
            " ('K02', '西城超市', 'N', '', null);"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj, spbj, spsj, spty) values"
            " ('G1', '可乐', '瓶', 2.1, 2.6, 3, 3.5, 'N'), ('G2', '雪碧', '瓶', 1.5, 1.8, 2, 2.5, 'N');"));
    }

    QString value(const QString &sql) { return qv::scalar(db(), sql).toString(); }

    // Figures are strings that the SQL casts to numeric, which keeps decimals such as 0.95 exact.
    struct Line {
        QString spbh;
        QString sl;
        QString dj;
        QString zk = QStringLiteral("1");
        QString ddsl = QStringLiteral("0");
    };

    /// A saved quotation of customer K01 with `lines` (je = sl × zk × dj);
    /// returns the line ids in order.
    std::vector<qint64> saveQuotation(const QString &djbh, const std::vector<Line> &lines,
                                      const QString &flags = QStringLiteral("NNN"))
    {
        // The flags are read by position as sfsh, sfzf, sfone. Anything but "Y", including a
        // missing character, counts as "N", so "Y" alone means Y, N, N.
        qv::exec(db(),
                 QStringLiteral("insert into sp_xsbjb (djbh, kdrq, czrq, wldwbh, wldwmc, jbrbh, jbrxm, lxr_xm, lxr_bh,"
                                " hsl, jzfs, bbmc, ze, sfsh, sfzf, sfone)"
                                " values (:d, '2026-12-01', '2026-12-01 09:00', 'K01', '东方商贸', '', '', '', '',"
                                " 17, '月结', '', 0, :h, :z, :o)"),
                 {{"d", djbh},
                  {"h", flags.mid(0, 1) == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N")},
                  {"z", flags.mid(1, 1) == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N")},
                  {"o", flags.mid(2, 1) == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N")}});
        std::vector<qint64> ids;
        for (const Line &l : lines) {
            // The row is selected from sp_spb, so spbh must name an existing article, otherwise
            // nothing is inserted and no id comes back. With sl 10, zk 0.95 and dj 3, je becomes
            // 28.50; G1 gets the wldwlh LH-G1.
            QSqlQuery q = qv::exec(
                db(),
                QStringLiteral("insert into sp_xsbjjlb (djbh, spbh, spmc, spdwmc, sl, dj, zk, je, ddsl, wldwlh)"
                               " select :d, spbh, spmc, spdwmc, cast(:sl as numeric), cast(:dj as numeric),"
                               " cast(:zk as numeric), round(cast(:sl as numeric) * cast(:zk as numeric)"
                               " * cast(:dj as numeric), 2), cast(:dd as numeric), 'LH-' || spbh"
                               " from sp_spb where spbh = :s returning id"),
                {{"d", djbh}, {"s", l.spbh}, {"sl", l.sl}, {"dj", l.dj}, {"zk", l.zk}, {"dd", l.ddsl}});
            q.next();
            ids.push_back(q.value(0).toLongLong());
        }
        // Summing the stored je keeps the header equal to its rounded lines; coalesce gives 0 for
        // a quotation without lines.
        run(QStringLiteral("update sp_xsbjb set ze = (select coalesce(sum(je), 0) from sp_xsbjjlb where djbh = '%1')"
                           " where djbh = '%1'")
                .arg(djbh));
        return ids;
    }
};
