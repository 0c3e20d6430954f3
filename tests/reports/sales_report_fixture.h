#pragma once
// A report test over the shipment tables: the hardware goods, currencies
// 人民币 (1) and 美元 (7), the regions 华东 and 上海 below it, the industries
// 零售 and 批发, customers K1 (华东, 零售) and K2 (neither), and documents written straight into sp_xschb and sp_xschjlb.
#include "reports/report_fixture.h"

#include "platform/db/db.h"
#include "registers/tree_register.h"

/// A shipment-table document: number (its prefix is its kind), flags ("YN":
/// approved, not void), customer, currency, tax rate, the salesmen of slots
/// 1 and 2 ("number/name"), department, total and received money,
/// warehouse and date (unset: today).
struct SalesDoc {
    const char *djbh;
    const char *flags = "YN";
    const char *wldwbh = "K1";
    const char *wldwmc = "一号客户";
    const char *bbmc = "人民币";
    QVariant hsl = 0;
    const char *slot1 = "";
    const char *slot2 = "";
    const char *bmbh = "";
    const char *bmmc = "";
    double ze = 0, cxyje = 0;
    const char *ckmc = "总仓";
    QDateTime kdrq = {};
};

class SalesReportFixture : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        hardwareGoods();
        run("insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1), ('美元', 'N', 7);"
            "insert into sp_dqb (dqbh, dqmc) values ('00000001', '华东'), ('000000010001', '上海');"
            "insert into sp_hyb (hybh, hymc) values ('00000002', '零售'), ('00000003', '批发');"
            "insert into sp_wldwb (wldwbh, wldwmc, ty, dqbh, dqmc, hybh, hymc) values"
            " ('K1', '一号客户', 'N', '00000001', '华东', '00000002', '零售'), ('K2', '二号客户', 'N', '', '', '', '');");
        login();
    }

    /// `h` with lines "spbh/unit/sl/dj/je[/cbj]" (an empty sl: none).
    void doc(const SalesDoc &h, const QStringList &lines)
    {
        const QStringList s1 = QString::fromUtf8(h.slot1).split(QLatin1Char('/'));
        const QStringList s2 = QString::fromUtf8(h.slot2).split(QLatin1Char('/'));
        qv::exec(db(),
                 QStringLiteral("insert into sp_xschb (djbh, kdrq, wldwbh, wldwmc, bbmc, hsl, ckmc, sfsh, sfzf, zrbh,"
                                " zrxm, kfybh, kfyxm, bmbh, bmmc, ze, cxyje) values (:d, :k, :w, :m, :b,"
                                " cast(:h as numeric), :c, :s, :z, :r1, :n1, :r2, :n2, :bb, :bm, :e, :p)"),
                 {{"d", QString::fromLatin1(h.djbh)},
                  {"k", h.kdrq.isValid() ? h.kdrq : today.startOfDay()},
                  {"w", QString::fromUtf8(h.wldwbh)},
                  {"m", QString::fromUtf8(h.wldwmc)},
                  {"b", QString::fromUtf8(h.bbmc)},
                  {"h", h.hsl},
                  {"c", QString::fromUtf8(h.ckmc)},
                  {"s", QString::fromLatin1(h.flags).left(1)},
                  {"z", QString::fromLatin1(h.flags).mid(1, 1)},
                  {"r1", s1.value(0, QStringLiteral(""))},
                  {"n1", s1.value(1, QStringLiteral(""))},
                  {"r2", s2.value(0, QStringLiteral(""))},
                  {"n2", s2.value(1, QStringLiteral(""))},
                  {"bb", QString::fromLatin1(h.bmbh)},
                  {"bm", QString::fromUtf8(h.bmmc)},
                  {"e", h.ze},
                  {"p", h.cxyje}});
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('/'));
            qv::exec(db(),
                     QStringLiteral("insert into sp_xschjlb (djbh, spbh, spmc, spflbh, spdwmc, sl, dj, je, cbj)"
                                    " select :d, spbh, spmc, spflbh, :u, cast(:sl as numeric), cast(:dj as numeric),"
                                    " cast(:je as numeric), cast(:c as numeric) from sp_spb where spbh = :s"),
                     {{"d", QString::fromLatin1(h.djbh)}, {"s", p[0]}, {"u", p[1]}, {"sl", p[2].isEmpty() ? QVariant() : QVariant(p[2])}, {"dj", p[3]},
                      {"je", p[4]}, {"c", p.size() > 5 ? QVariant(p[5]) : QVariant()}});
        }
    }

    /// Picks the node `code` ("0000": the root) with the ▼ of the region or
    /// industry box `box` of `w`'s query dialog, then runs 确定.
    void pickAndRun(ReportWindow *w, const char *box, const char *code)
    {
        ReportQueryDialog *d = w->queryDialog();
        rec().onModal = [code](QDialog *dlg) {
            auto *p = qobject_cast<qv::TreeRegisterPicker *>(dlg);
            if (!p)
                return 0;
            p->frame()->selectCode(QString::fromLatin1(code));
            p->SpeedButton6Click();
            return 1;
        };
        d->pickerClick(QString::fromLatin1(box));
        rec().onModal = nullptr;
        d->SpeedButton1Click();
    }

    static QString footer(ReportWindow *w, const char *field)
    {
        qv::DataGridColumn *c = w->DBGridEh1->columnByField(QString::fromLatin1(field));
        return c ? w->DBGridEh1->footerText(c->index(), 1) : QStringLiteral("<none>");
    }
};

