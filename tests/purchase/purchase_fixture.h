#pragma once
// An account set with two warehouses, goods sold by the bottle and by the
// case of 12, and helpers that write purchase documents the way the save does
// and post them through the posting functions.
#include "support/admin_fixture.h"

#include "platform/db/db.h"

#include <QString>
#include <QStringList>

#include <vector>

class PurchaseDb : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        run(QStringLiteral(
            "insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库'), ('02', '门店仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spcbj, spjj) values"
            " ('G1', '可乐', '瓶', 2.1, 2.6), ('G2', '雪碧', '瓶', 1.5, 1.8);"
            "insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('G1', '箱', 1, 12), ('G2', '半打', 2, 12);"));
    }

    struct Line {
        QString spbh;
        QString unit;
        QString sl;
        QString je;
        QString yddh = {};
        QVariant ydid = {};
    };

    /// A saved document of `table` ("sp_cgjh", "sp_cgdd", "sp_cgsq"): header row
    /// and lines; returns the ids of the lines in order.
    std::vector<qint64> saveDoc(const QString &table, const QString &djbh, const std::vector<Line> &lines,
                                const QString &ckbh = QStringLiteral("01"))
    {
        const bool receipt = table == QLatin1String("sp_cgjh");
        if (receipt)
            qv::exec(db(),
                     QStringLiteral("insert into sp_cgjhb (djbh, kdrq, ckbh, ckmc) values"
                                    " (:d, '2026-12-01', :c, (select ckmc from sp_ckb where ckbh = :c))"),
                     {{"d", djbh}, {"c", ckbh}});
        else
            qv::exec(db(), QStringLiteral("insert into %1b (djbh, kdrq) values (:d, '2026-12-01')").arg(table),
                     {{"d", djbh}});
        std::vector<qint64> ids;
        for (const Line &l : lines) {
            const QString link = table == QLatin1String("sp_cgsq") ? QString() : QStringLiteral(", yddh, ydid");
            const QString linkValues = link.isEmpty() ? QString() : QStringLiteral(", :yddh, :ydid");
            QSqlQuery q = qv::exec(
                db(),
                QStringLiteral("insert into %1jlb (djbh, spbh, spdwmc, sl, dj, je%2)"
                               " values (:d, :s, :u, cast(:sl as numeric), cast(:je as numeric) / cast(:sl as numeric),"
                               " cast(:je as numeric)%3) returning id")
                    .arg(table, link, linkValues),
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

    void setCostMethod(const QString &method, const QString &receiptFlag)
    {
        run(QStringLiteral("delete from sp_szb where gjz = 'spcbjsfs'"));
        qv::exec(db(), QStringLiteral("insert into sp_szb (gjz, mc, sz) values ('spcbjsfs', :m, 0)"), {{"m", method}});
        qv::exec(db(), QStringLiteral("update sp_spcbjsfsb set bs = :b where lx = 'spcbjs' and djh = 'cgjh'"),
                 {{"b", receiptFlag}});
    }

    /// Stock rows of a goods: "ckbh=kcsl=kcdj=rksl=cksl".
    QStringList stock(const QString &spbh = QStringLiteral("G1"))
    {
        return stockRows(QStringLiteral("select ckbh, trim_scale(kcsl)::text, trim_scale(kcdj)::text,"
                                        " trim_scale(rksl)::text, trim_scale(cksl)::text"
                                        " from sp_spkcb where spbh = :s order by ckbh, id"),
                         spbh);
    }

    /// Stock history of a goods: "djbh=cz=ykcsl=hkcsl=rksl=cksl=ykcdj=hkcdj".
    QStringList history(const QString &spbh = QStringLiteral("G1"))
    {
        return stockRows(QStringLiteral("select djbh, cz, trim_scale(ykcsl)::text, trim_scale(hkcsl)::text,"
                                        " trim_scale(rksl)::text, trim_scale(cksl)::text, trim_scale(ykcdj)::text,"
                                        " trim_scale(hkcdj)::text from sp_spkclslsb where spbh = :s order by id"),
                         spbh);
    }

    QString value(const QString &sql) { return qv::scalar(db(), sql).toString(); }

private:
    QStringList stockRows(const QString &sql, const QString &spbh)
    {
        return qvtest::rowsOf(db(), sql, {{QStringLiteral("s"), spbh}});
    }
};

/// Documents as the list windows show them: supplier, payment and total on the
/// header.
class PurchaseListDb : public PurchaseDb {
protected:
    /// Sets the header's supplier, payment data, total `ze` and the money paid
    /// on entry `cxyje` (table "sp_cgjhb", "sp_cgddb" or "sp_cgsqb").
    void setPayment(const QString &table, const QString &djbh, const QString &ze, const QString &cxyje)
    {
        const bool paid = table != QLatin1String("sp_cgsqb");
        qv::exec(db(),
                 QStringLiteral("update %1 set ze = cast(:ze as numeric), wldwbh = 'S01', wldwmc = '东方批发',"
                                " dz = '河西路1号', shouji = '13800000000', lxr_xm = '王五', bbmc = '人民币'%2"
                                " where djbh = :d")
                     .arg(table, paid ? QStringLiteral(", cxyje = cast(:x as numeric), zffs = '现金', zhmc = '基本户'")
                                      : QString()),
                 {{"ze", ze}, {"x", cxyje}, {"d", djbh}});
    }
};
