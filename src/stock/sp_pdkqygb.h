#pragma once
// 盘点开启与关闭 (库存管理 › 商品盘点): the warehouses with their stocktake
// state (`sp_ckb.sfpd`, "Y" open, anything else closed), a register list
// with 全部, 开启盘点, 关闭盘点, 帮助 and 退出. The stocktake's scope picker
// accepts only a warehouse opened here.
#include "shell/sp_register_browser.h"

namespace qv::stock {

const RegisterBrowserConfig &stocktakeStateConfig();

/// Opens (`open`) or closes the stocktake of the browser's current warehouse
/// after the operator's confirmation: a conditional update on the warehouse's
/// code, so a state changed at another workstation meanwhile is answered with
/// its message; the row shows the stored state afterwards.
void switchStocktake(RegisterBrowser &browser, bool open);

} // namespace qv::stock

class Tsp_pdkqygb_frm : public qv::RegisterListWindow {
    Q_OBJECT
public:
    Tsp_pdkqygb_frm();
    void SpeedButton2Click(); ///< 开启盘点
    void SpeedButton3Click(); ///< 关闭盘点
};

extern Tsp_pdkqygb_frm *sp_pdkqygb_frm;
