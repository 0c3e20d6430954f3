#pragma once
// An account set for the document service without windows: a warehouse with
// stock of one goods, staff, suppliers and customers (stopped ones, a contact,
// points and stored value), the registers of the header lists, every module's
// families registered, and a document of any registered family typed the way
// a batch job types it (draftOf) and saved through the service.
#include "support/admin_fixture.h"

#include "documents/doc_draft.h"
#include "documents/doc_family.h"
#include "documents/doc_state.h"

#include <QDate>

#include <vector>

void qv_register_all_windows();

/// The codes of the registered families, every module's windows registered once.
inline std::vector<QString> registeredFamilyCodes()
{
    static const bool registered = (qv_register_all_windows(), true);
    (void)registered;
    std::vector<QString> out;
    for (const qv::docs::DocFamily *f : qv::docs::registeredFamilies())
        out.push_back(f->kind.code);
    return out;
}

class DocServiceDb : public qvtest::AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registeredFamilyCodes();
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓库'), ('02', '门店仓');"
            "insert into sp_spb (spbh, spmc, spdwmc, spjj, spsj) values ('G1', '可乐', '瓶', 2, 3), ('G2', '雪碧', "
            "'瓶', 1, 2);"
            "insert into sp_ryb (rybh, ryxm, ryty) values ('R01', '李四', 'N'), ('R02', '王五', 'Y');"
            "insert into sp_jzfsb (jzfs) values ('月结');"
            "insert into sp_bbyhlb (bbmc, bwb, hl) values ('人民币', 'Y', 1);"
            "insert into sp_zffsb (zffs) values ('现金');"
            "insert into sp_zhxxb (zhmc) values ('工行');"
            "insert into sp_bmb (bmbh, bmmc) values ('00000001', '采购部');"
            "insert into sp_wldwb (wldwbh, wldwmc, czkh, xsch_y, ty) values ('P01', '往来甲', 'N', 'N', 'N'),"
            " ('P02', '停用往来', 'N', 'N', 'Y'), ('K02', '储值客户', 'Y', 'N', 'N');"
            "insert into sp_wldw_lxrb (wldwbh, xm) values ('P01', '张三'), ('P02', '赵六');"
            "insert into sp_wldw_hysyjeb (wldwbh, hysyje) values ('K02', 5);"
            "insert into sp_wldw_jfb (wldwbh, kyjf) values ('P01', 450);"
            "insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values ('01', 'G1', 100, 2);");
    }

    QString value(const QString &sql) { return rows(sql).value(0); }

    static const qv::docs::DocFamily &family(const QString &code)
    {
        const qv::docs::DocFamily *f = qv::docs::findFamily(code);
        EXPECT_NE(f, nullptr) << code.toStdString();
        return *f;
    }

    /// One line of `sl` bottles of `spbh` at 2, in the family's line columns.
    static QVariantMap line(const qv::docs::DocEditConfig &c, const QString &spbh, double sl)
    {
        const QVariantMap all{{"spbh", spbh},   {"spmc", spbh},
                              {"spdwmc", "瓶"}, {"sl", QString::number(sl)},
                              {"dj", "2"},      {"je", QString::number(sl * 2)},
                              {"zk", "1"},      {"mz", "2"},
                              // a stocktake line: none booked, `sl` counted
                              {"kcsl", "0"},    {"pdsl", QString::number(sl)},
                              {"sysl", QString::number(sl)}};
        QVariantMap out;
        for (const QString &column : qv::docs::lineColumnsOf(c.lines))
            if (all.contains(column))
                out.insert(column, all.value(column));
        return out;
    }

    /// A document of family `c` as a batch job types it: today's date, staff
    /// R01, partner P01, the warehouse, `paid` money paid or received with
    /// it (when the kind books a voucher), one line of 3 bottles of G1 at 2;
    /// a document without goods lines none, its total 4.
    static qv::docs::DocDraft draftOf(const qv::docs::DocEditConfig &c, const QString &paid = {})
    {
        using qv::docs::FieldKind;
        qv::docs::DocDraft d;
        int warehouses = 0;
        for (const qv::docs::HeaderField &f : c.fields) {
            QString v;
            switch (f.kind) {
            case FieldKind::Date:
                v = QDate::currentDate().toString(Qt::ISODate);
                break;
            case FieldKind::Staff:
                v = QStringLiteral("R01");
                break;
            case FieldKind::PositiveNumber: // points and the like: above zero
                v = QStringLiteral("1");
                break;
            case FieldKind::Party:
                v = QStringLiteral("P01");
                break;
            case FieldKind::Register:
                // the lines' warehouse holds the stock; a second warehouse is another
                if (!f.codeColumn.isEmpty())
                    v = warehouses++ == 0 ? QStringLiteral("主仓库") : QStringLiteral("门店仓");
                else if (f.alwaysRequired && !f.items.isEmpty()) // a required choice (the stocktake's type)
                    v = f.items.first();
                break;
            case FieldKind::Choice: // a required choice (a goods promotion's kind): the first
                if (f.alwaysRequired && !f.items.isEmpty())
                    v = f.items.first();
                break;
            case FieldKind::Money:
                if (f.column == QLatin1String("cxyje") && c.kind.voucher)
                    v = paid;
                else if (f.money == qv::docs::MoneyRule::Total) // the total of a document without lines
                    v = QStringLiteral("4");
                break;
            default:
                break;
            }
            d.values.insert(f.name, v);
        }
        // a document without goods lines goes by its typed total
        if (!c.otherLines)
            d.lines = {line(c, QStringLiteral("G1"), 3)};
        // a second line set takes the same line (into its own warehouse)
        if (c.lines2.on)
            d.lines2 = d.lines;
        return d;
    }

    /// Saves `draft` of family `code` through the service (every question
    /// answered Yes); its number, or empty after a refusal (failing the test).
    QString save(const QString &code, qv::docs::DocDraft draft)
    {
        const std::optional<qv::Refusal> r = qv::docs::saveDraft(db(), qv::currentLogin(), family(code).edit(), draft,
                                                                 qv::docs::tableAnswerer({}, true));
        EXPECT_FALSE(r) << (r ? r->text.toStdString() + " at " + r->field.toStdString() : std::string());
        return r ? QString() : draft.djbh;
    }
};
