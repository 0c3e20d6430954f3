/*
 * Builds the stock data in the test database and plays the part of the document window that opens
 * a picker. SetUp saves tssx_sql, defines the colour attribute, inserts the rows and points
 * target.lines at an in-memory dataset; TearDown puts tssx_sql back before the base class cleans
 * up. A test sets target and header, takes a copy through callerTarget() and hands it to a picker,
 * then reads what was written with at(). listing() turns a result set into short strings that can
 * be compared as a list.
 */
#pragma once
// Stock rows for the stock windows and pickers: two warehouses, goods with
// limits and prices, a per-warehouse attribute 颜色 (zd0001) on the stock
// rows, and a caller's line dataset and pick target the pickers write into.
#include "goods_fixture.h"

#include "platform/core/format.h"
#include "shell/doc_pick_target.h"
#include "shell/sp_public_unit.h"

#include <QLineEdit>

class StockFixture : public GoodsFixture {
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        cur_user.czybh = QStringLiteral("00000");
        cur_sz.je = QStringLiteral("0.00");
        // Copied before define() and login() run, so TearDown restores the value found right after
        // the base set-up, whatever a test does to the global.
        m_sql = tssx_sql;
        target.pricing.priceSource = QStringLiteral("6");
        target.pricing.quantity = QStringLiteral("1");
        target.pricing.discountRule = QStringLiteral("1");
        // The attribute is set up ahead of the inserts because the sp_spkcb insert names the
        // column zd0001.
        qv::callPosting(db(), QStringLiteral("spsx_cj"),
                        {QStringLiteral("zd0001"), QStringLiteral("文字(100以内)"), QStringLiteral("ck")});
        define(QStringLiteral("zd0001"), QStringLiteral("颜色"), QStringLiteral("文字(100以内)"), kTssxWarehouse);
        login();
        // The quantities sit on chosen sides of the limits: SP0001 holds 9 against a lower limit
        // of 10, SP0002 holds 11 between 10 and 12. SP0004 has spbdz 'Y' together with a discount
        // of 0.8, which a picker must not apply. Changing a number here shifts totals expected in
        // several tests.
        qv::execScript(db(), QStringLiteral(
            "insert into sp_ckb (ckbh, ckmc) values ('01', '总仓'), ('02', '分仓');"
            "insert into sp_flb (flbh, flmc) values ('000000010001', '碳酸饮料');"
            "insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spcbj, spjj, spbj, spzdbj,"
            " sppfj, spsj, spzk, spbdz, spty, spkcxx, spkcsx, spms) values"
            " ('SP0001', '可乐', '330ml', '690001', '个', '000000010001', '碳酸饮料', 1.5, 2, 3, 2.8, 2.5, 3.5, 0.9,"
            "  'N', 'N', 10, 0, '罐装'),"
            " ('SP0002', '雪碧', '500ml', '690002', '个', '00000001', '饮料', 1, 1.2, 2, 1.8, 1.6, 3.333, null,"
            "  'N', 'N', 10, 12, ''),"
            " ('SP0003', '停用水', '', '690003', '箱', '00000001', '饮料', 1, 1, 1, 1, 1, 1, null, 'N', 'Y', 5, 0, ''),"
            " ('SP0004', '果汁', '', '690004', '个', '00000001', '饮料', 4, 5, 6, 6, 6, 8, 0.8, 'Y', 'N', 0, 0, '');"
            "insert into sp_sp_sptxmb (spbh, sptxm) values ('SP0002', '770099');"
            // SP0001: 9 in all (4 red + 3 blue in 总仓, 2 red in 分仓); SP0002: 4 + 7 = 11;
            // SP0003: 1 (disabled); SP0004: no lower limit, 0 in stock.
            "insert into sp_spkcb (ckbh, spbh, zd0001, kcsl, kcdj, qcsl, qcdj, rksl, cksl) values"
            " ('01', 'SP0001', '红', 4, 1.6, 10, 1.4, 5, 3),"
            " ('01', 'SP0001', '蓝', 3, 1.8, 0, 0, 3, 0),"
            " ('02', 'SP0001', '红', 2, 2.4, 0, 0, 2, 0),"
            " ('01', 'SP0002', null, 4, 1.1, 0, 0, 4, 0),"
            " ('02', 'SP0002', null, 7, 1.3, 0, 0, 7, 0),"
            " ('02', 'SP0003', null, 1, 1, 0, 0, 1, 0),"
            " ('01', 'SP0004', null, 0, 4, 0, 0, 0, 0);"));
        // String fields keep the exact text a picker wrote, so a test can tell 6.30 from 6.3.
        for (const char *f : {"spbh", "spmc", "spdwmc", "spflbh", "spflmc", "spgg", "sptxm", "sl", "dj", "zk", "je",
                              "bz", "zd0001", "kcsl", "qcsl", "qcdj", "rksl", "cksl", "kcdj", "pdsl", "sysl", "kcje",
                              "pdje", "syje", "qcje", "rkje", "ckje"})
            lines.addField(QString::fromLatin1(f), qv::FieldType::String);
        lines.createDataset();
        // The target holds a pointer, so copies made by callerTarget() still write into this one
        // dataset.
        target.lines = &lines;
    }
    void TearDown() override
    {
        tssx_sql = m_sql;
        GoodsFixture::TearDown();
    }
    /// The caller's target as it stands, its header discount from `header`.
    qv::docs::PickTarget callerTarget()
    {
        // The header text is read at the call, so a later change to header or target needs another
        // callerTarget() and setTarget().
        target.headerDiscount = header.text().trimmed();
        return target;
    }
    QString at(int row, const char *f) { return lines.textAt(row, lines.fieldIndex(QString::fromLatin1(f))); }
    /// The rows of `rows` as "spbh/zd0001=quantity", in their order.
    static QStringList listing(qv::Dataset &rows, const char *qty, bool withWarehouse = false)
    {
        // Walking the rows leaves the cursor on the last one; a test interested in the current row
        // has to read it before calling this.
        QStringList out;
        for (int i = 0; i < rows.recordCount(); ++i) {
            rows.moveTo(i);
            QString s = rows.str(QStringLiteral("spbh"));
            if (withWarehouse)
                s = rows.str(QStringLiteral("ckmc")) + QLatin1Char(':') + s;
            // The colour is added only if the column exists and holds a value, so SP0002 reads
            // "SP0002=11" without a slash.
            if (rows.fieldIndex(QStringLiteral("zd0001")) >= 0 && !rows.str(QStringLiteral("zd0001")).isEmpty())
                s += QLatin1Char('/') + rows.str(QStringLiteral("zd0001"));
            out << s + QLatin1Char('=') + qv::formatFloat(QStringLiteral("0.##"), rows.num(QString::fromLatin1(qty)));
        }
        return out;
    }

    qv::Dataset lines;
    QLineEdit header;
    qv::docs::PickTarget target;

private:
    std::array<QString, 8> m_sql;
};
