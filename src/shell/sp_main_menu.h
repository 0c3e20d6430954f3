#pragma once
// MainMenu1 and ActionList1 as data: every row is one menu item, in menu order.
//
//   A(path, action, caption, kind)  the first menu item of an action: declares
//                                   the action, its caption and how it opens
//                                   (Mdi: an MDI child; Modal: a modal dialog;
//                                   Command: a small command of the main window)
//   B(path, action)                 a further menu item bound to an action
//                                   declared above (one handler, one window)
//   S(path)                         a separator
//   W(path)                         the window menu (lists the open children)
//
// `path` is the top-level group and the sub-groups, separated by "/".
// The main window builds its QActions, its menu bar and the handlers named
// <action>Execute from this table.
#define QV_MAIN_MENU(A, B, S, W) \
    A("基础信息/人员", jcxx_ryxx, "人员信息", Mdi) \
    A("基础信息/人员", jcxx_bmxx, "部门信息", Mdi) \
    A("基础信息/往来单位", jcxx_wldwxx, "往来单位信息", Mdi) \
    A("基础信息/往来单位", jcxx_dqxx, "地区信息", Mdi) \
    A("基础信息/往来单位", jcxx_hyxx, "行业信息", Mdi) \
    A("基础信息/往来单位", jcxx_jzfs, "结帐方式", Mdi) \
    A("基础信息/往来单位", jcxx_bbyhl, "币别与汇率", Mdi) \
    A("基础信息/往来单位", jcxx_wldwly, "往来单位来源", Mdi) \
    A("基础信息/往来单位", jcxx_wldwfl, "往来单位分类", Mdi) \
    A("基础信息/往来单位", jcxx_hydj, "会员等级", Mdi) \
    A("基础信息/商品", jcxx_spxx, "商品信息", Mdi) \
    A("基础信息/商品", jcxx_spflxx, "商品分类信息", Mdi) \
    A("基础信息/商品", jcxx_spdwxx, "商品单位信息", Mdi) \
    A("基础信息/商品", jcxx_txm, "条码信息", Mdi) \
    A("基础信息/仓库", jcxx_ckxx, "仓库信息", Mdi) \
    A("基础信息/财务", jcxx_zffs, "支付方式", Mdi) \
    A("基础信息/财务", jcxx_zhxx, "帐户信息", Mdi) \
    A("采购管理/采购申请", cggl_cgsqgl, "采购申请管理", Mdi) \
    A("采购管理/采购申请", cggl_cgsqmx, "采购申请明细表", Mdi) \
    A("采购管理/采购申请", cggl_cgsqhz, "采购申请汇总表", Mdi) \
    A("采购管理/采购申请", cggl_cgsqzxmx, "采购申请执行明细表", Mdi) \
    A("采购管理/采购订单", cggl_cgddgl, "采购订单管理", Mdi) \
    A("采购管理/采购订单", cggl_cgddrbb, "采购订单日报表", Mdi) \
    A("采购管理/采购订单", cggl_cgddybb, "采购订单月报表", Mdi) \
    A("采购管理/采购订单", cggl_cgddmx, "采购订单明细表", Mdi) \
    A("采购管理/采购订单", cggl_cgddhz, "采购订单汇总表", Mdi) \
    A("采购管理/采购订单", cggl_cgddzxmx, "采购订单执行明细表", Mdi) \
    A("采购管理/采购进货", cggl_cgjhgl, "采购进货管理", Mdi) \
    A("采购管理/采购进货", cggl_cgjhrbb, "采购进货日报表", Mdi) \
    A("采购管理/采购进货", cggl_cgjhybb, "采购进货月报表", Mdi) \
    A("采购管理/采购进货", cggl_cgjhmx, "采购进货明细表", Mdi) \
    A("采购管理/采购进货", cggl_cgjhhz, "采购进货汇总表", Mdi) \
    A("采购管理/采购进货", cggl_cgjhzxmx, "采购进货执行明细表", Mdi) \
    A("采购管理/采购退货", cggl_cgthgl, "采购退货管理", Mdi) \
    A("采购管理/采购退货", cggl_cgthmx, "采购退货明细表", Mdi) \
    A("采购管理/采购退货", cggl_cgthhz, "采购退货汇总表", Mdi) \
    A("采购管理/采购换货", cggl_cghhgl, "采购换货管理", Mdi) \
    A("采购管理/采购换货", cggl_cghhmx, "采购换货明细表", Mdi) \
    A("采购管理/采购换货", cggl_cghhhz, "采购换货汇总表", Mdi) \
    A("采购管理/采购付款", cwgl_fkdgl, "付款单管理", Mdi) \
    A("采购管理/采购付款", cwgl_fkdmx, "付款单明细表", Mdi) \
    A("采购管理/采购付款", cwgl_fkdhz, "付款单汇总表", Mdi) \
    A("采购管理/采购付款", cwgl_yfcyfgl, "预付冲应付管理", Mdi) \
    A("采购管理/采购付款", cwgl_yfcyfmx, "预付冲应付明细表", Mdi) \
    A("采购管理/采购付款", cwgl_yfcyfhz, "预付冲应付汇总表", Mdi) \
    A("采购管理/采购付款", cwgl_gysdzmx, "供应商对帐明细表", Mdi) \
    A("采购管理/采购付款", cwgl_cgdjfkfxb, "采购单据付款分析表", Mdi) \
    A("采购管理/采购付款", cwgl_cgdjyfklb, "采购单据应付款列表", Mdi) \
    A("采购管理/采购付款", cwgl_cgdddjfkfxb, "采购订单订金付款分析表", Mdi) \
    A("采购管理/采购进退换货统计", cggl_cgjthhrbb, "采购进退换货日报表", Mdi) \
    A("采购管理/采购进退换货统计", cggl_cgjthhybb, "采购进退换货月报表", Mdi) \
    A("采购管理/采购进退换货统计", cggl_cgjthhmx, "采购进退换货明细表", Mdi) \
    A("采购管理/采购进退换货统计", cggl_cgjthhhz, "采购进退换货汇总表", Mdi) \
    A("采购管理/采购分析", cggl_spcgjhfxb, "商品采购计划分析表", Mdi) \
    A("采购管理/采购分析", cggl_spcgjgfxb, "商品采购价格分析表", Mdi) \
    A("采购管理/采购分析", cggl_splscgjgb, "商品历史采购价格表", Mdi) \
    A("采购管理/采购分析", cggl_gysjyfxb, "供应商交易分析表", Mdi) \
    A("销售管理/销售报价", xsgl_xsbjgl, "销售报价管理", Mdi) \
    A("销售管理/销售报价", xsgl_xsbjmx, "销售报价明细表", Mdi) \
    A("销售管理/销售报价", xsgl_xsbjhz, "销售报价汇总表", Mdi) \
    A("销售管理/销售报价", xsgl_xsbjzxmx, "销售报价执行明细表", Mdi) \
    A("销售管理/销售订单", xsgl_xsddgl, "销售订单管理", Mdi) \
    A("销售管理/销售订单", xsgl_xsddrbb, "销售订单日报表", Mdi) \
    A("销售管理/销售订单", xsgl_xsddybb, "销售订单月报表", Mdi) \
    A("销售管理/销售订单", xsgl_xsddmx, "销售订单明细表", Mdi) \
    A("销售管理/销售订单", xsgl_xsddhz, "销售订单汇总表", Mdi) \
    A("销售管理/销售订单", xsgl_xsddzxmx, "销售订单执行明细表", Mdi) \
    A("销售管理/销售出货", xsgl_xschgl, "销售出货管理", Mdi) \
    A("销售管理/销售出货", xsgl_xschrbb, "销售出货日报表", Mdi) \
    A("销售管理/销售出货", xsgl_xschybb, "销售出货月报表", Mdi) \
    A("销售管理/销售出货", xsgl_xschmx, "销售出货明细表", Mdi) \
    A("销售管理/销售出货", xsgl_xschhz, "销售出货汇总表", Mdi) \
    A("销售管理/销售出货", xsgl_xschzxmx, "销售出货执行明细表", Mdi) \
    A("销售管理/销售退货", xsgl_xsthgl, "销售退货管理", Mdi) \
    A("销售管理/销售退货", xsgl_xsthmx, "销售退货明细表", Mdi) \
    A("销售管理/销售退货", xsgl_xsthhz, "销售退货汇总表", Mdi) \
    A("销售管理/销售换货", xsgl_xshhgl, "销售换货管理", Mdi) \
    A("销售管理/销售换货", xsgl_xshhmx, "销售换货明细表", Mdi) \
    A("销售管理/销售换货", xsgl_xshhhz, "销售换货汇总表", Mdi) \
    A("销售管理/销售收款", cwgl_skdgl, "收款单管理", Mdi) \
    A("销售管理/销售收款", cwgl_skdmx, "收款单明细表", Mdi) \
    A("销售管理/销售收款", cwgl_skdhz, "收款单汇总表", Mdi) \
    A("销售管理/销售收款", cwgl_yscysgl, "预收冲应收管理", Mdi) \
    A("销售管理/销售收款", cwgl_yscysmx, "预收冲应收明细表", Mdi) \
    A("销售管理/销售收款", cwgl_yscyshz, "预收冲应收汇总表", Mdi) \
    A("销售管理/销售收款", cwgl_khdzmx, "客户对帐明细表", Mdi) \
    A("销售管理/销售收款", cwgl_xsdjskfxb, "销售单据收款分析表", Mdi) \
    A("销售管理/销售收款", cwgl_xsdjysklb, "销售单据应收款列表", Mdi) \
    A("销售管理/销售收款", cwgl_xsdddjskfxb, "销售订单订金收款分析表", Mdi) \
    A("销售管理/客户充值", xsgl_khczgl, "客户充值管理", Mdi) \
    A("销售管理/客户充值", xsgl_khyegl, "客户余额管理", Mdi) \
    A("销售管理/客户充值", xsgl_khczyxflslsb, "客户充值与消费历史流水表", Mdi) \
    A("销售管理/客户积分", xsgl_jfgl, "客户积分管理", Mdi) \
    A("销售管理/客户积分", xsgl_jftz, "客户积分调整", Mdi) \
    A("销售管理/客户积分", xsgl_jflslsb, "客户积分历史流水表", Mdi) \
    A("销售管理/客户积分", jcxx_jfdhspgl, "积分兑换商品管理", Mdi) \
    A("销售管理/客户积分", jcxx_jfdhspmx, "积分兑换商品明细表", Mdi) \
    A("销售管理/客户积分", jcxx_jxzdjfdhspb, "进行中的积分兑换商品表", Mdi) \
    A("销售管理/销售出退换货统计", xsgl_xscthhrbb, "销售出退换货日报表", Mdi) \
    A("销售管理/销售出退换货统计", xsgl_xscthhybb, "销售出退换货月报表", Mdi) \
    A("销售管理/销售出退换货统计", xsgl_xscthhmx, "销售出退换货明细表", Mdi) \
    A("销售管理/销售出退换货统计", xsgl_xscthhhz, "销售出退换货汇总表", Mdi) \
    A("销售管理/销售排行榜", xsgl_spxslphb, "商品销售量排行榜", Mdi) \
    A("销售管理/销售排行榜", xsgl_spxsephb, "商品销售额排行榜", Mdi) \
    A("销售管理/销售排行榜", xsgl_spxslrphb, "商品销售利润排行榜", Mdi) \
    A("销售管理/销售排行榜", xsgl_khxsephb, "客户销售额排行榜", Mdi) \
    A("销售管理/销售排行榜", xsgl_khxslrphb, "客户销售利润排行榜", Mdi) \
    A("销售管理/销售分析", xsgl_spxsmx, "商品销售明细表", Mdi) \
    A("销售管理/销售分析", xsgl_spxshz, "商品销售汇总表", Mdi) \
    A("销售管理/销售分析", xsgl_khxsmx, "客户销售明细表", Mdi) \
    A("销售管理/销售分析", xsgl_khxshz, "客户销售汇总表", Mdi) \
    A("销售管理/销售分析", xsgl_spxsjgfxb, "商品销售价格分析表", Mdi) \
    A("销售管理/销售分析", xsgl_splsxsjgb, "商品历史销售价格表", Mdi) \
    A("销售管理/销售分析", xsgl_khjyfxb, "客户交易分析表", Mdi) \
    A("销售管理/销售业绩分析", xsgl_ywyyjmx, "业务员业绩明细表", Mdi) \
    A("销售管理/销售业绩分析", xsgl_ywyyjhz, "业务员业绩汇总表", Mdi) \
    A("销售管理/销售业绩分析", xsgl_bmyjmx, "部门业绩明细表", Mdi) \
    A("销售管理/销售业绩分析", xsgl_bmyjhz, "部门业绩汇总表", Mdi) \
    A("销售管理/POS管理", xsgl_bcmc, "班次信息", Mdi) \
    A("销售管理/POS管理", xsgl_sdxx, "商店信息", Mdi) \
    A("销售管理/POS管理", xsgl_qbpossz, "POS设置", Modal) \
    A("销售管理/POS管理", xsgl_possz, "本机POS设置", Modal) \
    A("销售管理/POS管理", xsgl_poskb, "本机POS开班", Mdi) \
    A("销售管理/POS管理", xsgl_posxs, "本机POS销售", Modal) \
    A("销售管理/POS管理", xsgl_posjb, "本机POS交班", Mdi) \
    A("销售管理/POS管理", xsgl_posgl, "本机POS销售单", Mdi) \
    A("销售管理/POS管理", xsgl_poshyczgl, "本机POS充值单", Mdi) \
    A("销售管理/POS管理", xsgl_qbposkb, "全部POS开班", Mdi) \
    A("销售管理/POS管理", xsgl_qbposjb, "全部POS交班", Mdi) \
    A("销售管理/POS管理", xsgl_qbposgl, "全部POS销售单", Mdi) \
    A("销售管理/POS管理", xsgl_qbposhyczgl, "全部POS充值单", Mdi) \
    A("销售管理/POS商品管理/赠品", xsgl_zpgl, "赠品管理", Mdi) \
    A("销售管理/POS商品管理/赠品", xsgl_zpmx, "赠品明细表", Mdi) \
    A("销售管理/POS商品管理/赠品", xsgl_jxzdzpb, "进行中的赠品表", Mdi) \
    A("销售管理/POS商品管理/购物卷", xsgl_gwjgl, "购物卷管理", Mdi) \
    A("销售管理/POS商品管理/购物卷", xsgl_gwjmx, "购物卷明细表", Mdi) \
    A("销售管理/POS商品管理/购物卷", xsgl_jxzdgwjb, "进行中的购物卷表", Mdi) \
    A("销售管理/POS商品管理/特价商品", xsgl_tjspgl, "特价商品管理", Mdi) \
    A("销售管理/POS商品管理/特价商品", xsgl_tjspmx, "特价商品明细表", Mdi) \
    A("销售管理/POS商品管理/特价商品", xsgl_jxzdtjspb, "进行中的特价商品表", Mdi) \
    A("销售管理/POS商品管理/商品促销", xsgl_spcxgl, "商品促销管理", Mdi) \
    A("销售管理/POS商品管理/商品促销", xsgl_spcxmx, "商品促销明细表", Mdi) \
    A("销售管理/POS商品管理/商品促销", xsgl_jxzdspcxb, "进行中的商品促销表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_posxsspmxb, "本机POS销售商品明细表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_posxssphzb, "本机POS销售商品汇总表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_posxsskmxb, "本机POS销售收款明细表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_posxsskhzb, "本机POS销售收款汇总表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_posczskmxb, "本机POS充值收款明细表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_posczskhzb, "本机POS充值收款汇总表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_qbposxsspmxb, "全部POS销售商品明细表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_qbposxssphzb, "全部POS销售商品汇总表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_qbposxsskmxb, "全部POS销售收款明细表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_qbposxsskhzb, "全部POS销售收款汇总表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_qbposczskmxb, "全部POS充值收款明细表", Mdi) \
    A("销售管理/POS明细与汇总", xsgl_qbposczskhzb, "全部POS充值收款汇总表", Mdi) \
    A("销售管理/POS业绩分析", xsgl_syyyjmxb, "收银员业绩明细表", Mdi) \
    A("销售管理/POS业绩分析", xsgl_syyyjhzb, "收银员业绩汇总表", Mdi) \
    A("销售管理/POS业绩分析", xsgl_sdyjmxb, "商店业绩明细表", Mdi) \
    A("销售管理/POS业绩分析", xsgl_sdyjhzb, "商店业绩汇总表", Mdi) \
    A("库存管理/领料单", kcgl_lldgl, "领料单管理", Mdi) \
    A("库存管理/领料单", kcgl_lldmxb, "领料单明细表", Mdi) \
    A("库存管理/领料单", kcgl_lldhzb, "领料单汇总表", Mdi) \
    A("库存管理/领料归还单", kcgl_llghdgl, "领料归还单管理", Mdi) \
    A("库存管理/领料归还单", kcgl_llghdmxb, "领料归还单明细表", Mdi) \
    A("库存管理/领料归还单", kcgl_llghdhzb, "领料归还单汇总表", Mdi) \
    A("库存管理/生产入库", kcgl_scrkgl, "生产入库管理", Mdi) \
    A("库存管理/生产入库", kcgl_scrkmxb, "生产入库明细表", Mdi) \
    A("库存管理/生产入库", kcgl_scrkhzb, "生产入库汇总表", Mdi) \
    A("库存管理/领用单", kcgl_lydgl, "领用单管理", Mdi) \
    A("库存管理/领用单", kcgl_lydmxb, "领用单明细表", Mdi) \
    A("库存管理/领用单", kcgl_lydhzb, "领用单汇总表", Mdi) \
    A("库存管理/领用归还单", kcgl_lyghdgl, "领用归还单管理", Mdi) \
    A("库存管理/领用归还单", kcgl_lyghdmxb, "领用归还单明细表", Mdi) \
    A("库存管理/领用归还单", kcgl_lyghdhzb, "领用归还单汇总表", Mdi) \
    A("库存管理/外发加工出库", kcgl_wfjgckgl, "外发加工出库管理", Mdi) \
    A("库存管理/外发加工出库", kcgl_wfjgckmxb, "外发加工出库明细表", Mdi) \
    A("库存管理/外发加工出库", kcgl_wfjgckhzb, "外发加工出库汇总表", Mdi) \
    A("库存管理/外发加工入库", kcgl_wfjgrkgl, "外发加工入库管理", Mdi) \
    A("库存管理/外发加工入库", kcgl_wfjgrkmxb, "外发加工入库明细表", Mdi) \
    A("库存管理/外发加工入库", kcgl_wfjgrkhzb, "外发加工入库汇总表", Mdi) \
    A("库存管理/商品调拨", kcgl_spdbgl, "商品调拨管理", Mdi) \
    A("库存管理/商品调拨", kcgl_spdbmx, "商品调拨明细表", Mdi) \
    A("库存管理/商品调拨", kcgl_spdbhz, "商品调拨汇总表", Mdi) \
    A("库存管理/库存调整", kcgl_kctzgl, "库存调整管理", Mdi) \
    A("库存管理/库存调整", kcgl_kctzmxb, "库存调整明细表", Mdi) \
    A("库存管理/库存调整", kcgl_kctzhzb, "库存调整汇总表", Mdi) \
    A("库存管理/库存调整", kcgl_kctzyy, "库存调整原因", Mdi) \
    A("库存管理/商品盘点", kcgl_pdkqygb, "盘点开启与关闭", Mdi) \
    A("库存管理/商品盘点", kcgl_sppdgl, "商品盘点管理", Mdi) \
    A("库存管理/商品盘点", kcgl_sppdmxb, "商品盘点明细表", Mdi) \
    A("库存管理/商品盘点", kcgl_sppdhzb, "商品盘点汇总表", Mdi) \
    A("库存管理/借入单", kcgl_jrdgl, "借入单管理", Mdi) \
    A("库存管理/借入单", kcgl_jrdmxb, "借入单明细表", Mdi) \
    A("库存管理/借入单", kcgl_jrdhzb, "借入单汇总表", Mdi) \
    A("库存管理/借入归还单", kcgl_jrghdgl, "借入归还单管理", Mdi) \
    A("库存管理/借入归还单", kcgl_jrghdmxb, "借入归还单明细表", Mdi) \
    A("库存管理/借入归还单", kcgl_jrghdhzb, "借入归还单汇总表", Mdi) \
    A("库存管理/借出单", kcgl_jcdgl, "借出单管理", Mdi) \
    A("库存管理/借出单", kcgl_jcdmxb, "借出单明细表", Mdi) \
    A("库存管理/借出单", kcgl_jcdhzb, "借出单汇总表", Mdi) \
    A("库存管理/借出归还单", kcgl_jcghdgl, "借出归还单管理", Mdi) \
    A("库存管理/借出归还单", kcgl_jcghdmxb, "借出归还单明细表", Mdi) \
    A("库存管理/借出归还单", kcgl_jcghdhzb, "借出归还单汇总表", Mdi) \
    A("库存管理/赠送单", kcgl_zsdgl, "赠送单管理", Mdi) \
    A("库存管理/赠送单", kcgl_zsdmxb, "赠送单明细表", Mdi) \
    A("库存管理/赠送单", kcgl_zsdhzb, "赠送单汇总表", Mdi) \
    A("库存管理/获赠单", kcgl_hzdgl, "获赠单管理", Mdi) \
    A("库存管理/获赠单", kcgl_hzdmxb, "获赠单明细表", Mdi) \
    A("库存管理/获赠单", kcgl_hzdhzb, "获赠单汇总表", Mdi) \
    A("库存管理/组装与拆卸", kcgl_zzycxgl, "组装与拆卸管理", Mdi) \
    A("库存管理/组装与拆卸", kcgl_zzycxmxb, "组装与拆卸明细表", Mdi) \
    A("库存管理/组装与拆卸", kcgl_zzycxhzb, "组装与拆卸汇总表", Mdi) \
    A("库存管理/组装与拆卸", kcgl_spgzb, "商品构造表", Mdi) \
    A("库存管理/其它入库", kcgl_sprkgl, "其它入库管理", Mdi) \
    A("库存管理/其它入库", kcgl_sprkmxb, "其它入库明细表", Mdi) \
    A("库存管理/其它入库", kcgl_sprkhzb, "其它入库汇总表", Mdi) \
    A("库存管理/其它入库", kcgl_rklb, "入库类别", Mdi) \
    A("库存管理/其它出库", kcgl_spckgl, "其它出库管理", Mdi) \
    A("库存管理/其它出库", kcgl_spckmxb, "其它出库明细表", Mdi) \
    A("库存管理/其它出库", kcgl_spckhzb, "其它出库汇总表", Mdi) \
    A("库存管理/其它出库", kcgl_cklb, "出库类别", Mdi) \
    S("库存管理") \
    A("库存管理", kcgl_spkc, "商品库存信息", Mdi) \
    A("库存管理", kcgl_spkccbfxb, "商品库存成本分析表", Mdi) \
    A("库存管理", kcgl_kcbj, "库存报警信息", Mdi) \
    A("库存管理", kcgl_spkclsls, "商品库存历史流水表", Mdi) \
    B("财务管理/收款单", cwgl_skdgl) \
    B("财务管理/收款单", cwgl_skdmx) \
    B("财务管理/收款单", cwgl_skdhz) \
    B("财务管理/付款单", cwgl_fkdgl) \
    B("财务管理/付款单", cwgl_fkdmx) \
    B("财务管理/付款单", cwgl_fkdhz) \
    B("财务管理/预收冲应收", cwgl_yscysgl) \
    B("财务管理/预收冲应收", cwgl_yscysmx) \
    B("财务管理/预收冲应收", cwgl_yscyshz) \
    B("财务管理/预付冲应付", cwgl_yfcyfgl) \
    B("财务管理/预付冲应付", cwgl_yfcyfmx) \
    B("财务管理/预付冲应付", cwgl_yfcyfhz) \
    S("财务管理") \
    B("财务管理", cwgl_khdzmx) \
    B("财务管理", cwgl_xsdjskfxb) \
    B("财务管理", cwgl_xsdjysklb) \
    B("财务管理", cwgl_xsdddjskfxb) \
    B("财务管理", cwgl_gysdzmx) \
    B("财务管理", cwgl_cgdjfkfxb) \
    B("财务管理", cwgl_cgdjyfklb) \
    B("财务管理", cwgl_cgdddjfkfxb) \
    A("财务管理", cwgl_jyfxbb, "经营分析报表", Mdi) \
    A("系统设置", xtsz_sjqk, "数据清空设置", Mdi) \
    A("系统设置", xtsz_xtcssz, "系统初始设置", Modal) \
    A("系统设置", xtsz_qxsz, "权限设置", Mdi) \
    A("系统设置", xtsz_czrz, "操作日志", Mdi) \
    A("辅助设置", fzsz_mmxg, "修改密码", Modal) \
    A("辅助设置", fzsz_zxdl, "重新登录", Command) \
    S("辅助设置") \
    A("辅助设置", fzsz_jsq, "计算器", Command) \
    A("辅助设置", fzsz_jsb, "记事本", Command) \
    S("辅助设置") \
    A("辅助设置", fzsz_lxwm, "联系我们", Modal) \
    A("辅助设置", fzsz_xtwz, "系统网站", Command) \
    W("已开窗体") \
    A("帮助文件", fzsz_help, "帮助文件", Command)

