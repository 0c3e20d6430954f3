#pragma once
// The extra barcode register over four goods (one disabled) and two stored
// barcodes, with the register and its edit window at hand.
#include "goods_fixture.h"

#include "goods/sp_spselect.h"
#include "goods/sp_txm.h"
#include "goods/sp_txmadd.h"
#include "shell/sp_public_unit.h"

class BarcodeFixture : public GoodsFixture {
protected:
    void SetUp() override
    {
        GoodsFixture::SetUp();
        cur_user.czybh = QStringLiteral("00000");
        m_pick = goods_pick;
        m_sql = tssx_sql;
        goods_pick = {};
        goods_pick.sp_dj = QStringLiteral("6");
        qv::execScript(db(), QStringLiteral(
            "insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc, spcbj, spjj, spbj, spzdbj,"
            " sppfj, spsj, spty) values"
            " ('SP0001', '可乐', '330ml', '690001', '个', '00000001', '饮料', 1.5, 2, 3, 2.8, 2.5, 3.5, 'N'),"
            " ('SP0002', '雪碧', '500ml', '690002', '个', '00000001', '饮料', 1, 1.2, 2, 1.8, 1.6, 4.25, 'N'),"
            " ('SP0003', '停用水', '', '690003', '箱', '00000001', '饮料', 1, 1, 1, 1, 1, 1, 'Y'),"
            " ('SP0004', '果汁', '1L', '690004', '个', '00000001', '饮料', 4, 5, 6, 6, 6, 8, 'N');"
            "insert into sp_sp_sptxmb (spbh, sptxm, czyxm) values ('SP0002', '770099', '李四'),"
            " ('SP0004', 'AbC9', '李四');"));
    }
    void TearDown() override
    {
        delete edit;
        edit = nullptr;
        delete reg;
        reg = nullptr;
        freeSpselect();
        goods_pick = m_pick;
        tssx_sql = m_sql;
        GoodsFixture::TearDown();
    }

    Tsp_txm_frm *openRegister()
    {
        delete edit;
        edit = nullptr;
        delete reg;
        reg = new Tsp_txm_frm;
        sp_txm_frm = reg;
        return reg;
    }
    /// The edit window in `mode` over the register's list, shown as FormShow leaves it.
    Tsp_txmadd_frm *openEdit(const QString &mode)
    {
        if (!reg)
            openRegister();
        delete edit;
        edit = new Tsp_txmadd_frm(reg);
        edit->lx = mode;
        edit->ADOQuery_gd_temp = &reg->ADOQuery1;
        edit->FormShow();
        return edit;
    }
    /// Types a goods number into a new line (the line check runs), then the barcode.
    bool addLine(const QString &spbh, const QString &sptxm)
    {
        qv::Dataset &ds = edit->ClientDataSet1;
        ds.append();
        ds.setValue(QStringLiteral("spbh"), spbh);
        if (!edit->postLine())
            return false;
        ds.edit();
        ds.setValue(QStringLiteral("sptxm"), sptxm);
        return edit->postLine();
    }
    /// "spbh=sptxm" of the stored rows, oldest first.
    QStringList stored()
    {
        QStringList out;
        QSqlQuery q = qv::exec(db(), QStringLiteral("select spbh || '=' || sptxm from sp_sp_sptxmb order by id"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    /// The values of `field` in the register's list, in its order.
    QStringList listed(const QString &field)
    {
        QStringList out;
        qv::Dataset &ds = reg->ADOQuery1;
        const int f = ds.fieldIndex(field);
        for (int i = 0; i < ds.recordCount(); ++i)
            out << ds.textAt(i, f);
        return out;
    }

    Tsp_txm_frm *reg = nullptr;
    Tsp_txmadd_frm *edit = nullptr;

private:
    Tsp_spbs m_pick;
    std::array<QString, 8> m_sql;
};
