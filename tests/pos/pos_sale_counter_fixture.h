#pragma once
// The sale window ready to open at the counter: this computer is POS 01 of
// shop S1 with its evening shift open, the sale dialogs and tools
// registered, 删行 on Ctrl+P (the window's one hot key) and the
// administrator "00000" (password "adm") logged in.
#include "pos_local_fixture.h"

#include "platform/core/password.h"
#include "pos/pos_sale_dialogs.h"
#include "pos/pos_sale_tools.h"
#include "pos/sp_posxs.h"
#include "shell/cur_user.h"

#include <memory>

class SaleCounterTest : public PosIdentityTest {
protected:
    /// The sale window, on `parent` (the main window, as the program opens
    /// it) or on its own; shown, or left for the test to show.
    std::unique_ptr<Tsp_posxs_frm> openSale(QWidget *parent = nullptr, bool shown = true)
    {
        if (!m_counterReady)
            readyCounter();
        auto w = std::make_unique<Tsp_posxs_frm>(parent);
        EXPECT_TRUE(w->isOpened()) << rec().texts().join('|').toStdString();
        if (!shown)
            return w;
        w->show();
        qvtest::pump();
        EXPECT_EQ(w->hotKeyCount(), 1);
        return w;
    }

private:
    bool m_counterReady = false;
    void readyCounter()
    {
        m_counterReady = true;
        qv::pos::registerSaleDialogs();
        qv::pos::registerSaleTools();
        setCounterIdentity();
        run("insert into sp_ckb (ckbh, ckmc) values ('01', '主仓');"
            "update sp_pos_anszb set kjj = '16464', kjj_ch = 'Ctrl+P' where ansz = '删行'");
        openCounterShift();
        // The administrator opens the window without rights to check.
        cur_user = {QStringLiteral("00000"), QStringLiteral("管理员"), QString()};
        run("delete from sp_czyb where czybh = '00000';"
            "insert into sp_czyb (czybh, czyxm, czymm, czyqx) values ('00000', '管理员', '"
            + qv::hashPassword(QStringLiteral("adm")) + "', '')");
    }
};
