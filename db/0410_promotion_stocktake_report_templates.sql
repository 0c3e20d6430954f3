-- The shipped print templates of the promotion reports (the detail and the
-- running-now list of gifts, vouchers, special prices, goods promotions and
-- points-exchange goods) and of the stocktake detail and summary, laid out
-- by report_window_template (routines/report_templates.sql).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_tjspmx_frm', '特价商品明细表', 'landscape', 297, 'je', $c$[
  ["djbh", "单据编号", 26, ""], ["ksrq", "开始日期", 20, "yyyy-mm-dd"], ["jsrq", "结束日期", 20, "yyyy-mm-dd"],
  ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 34, ""], ["spgg", "商品规格", 18, ""], ["spdwmc", "单位", 10, ""],
  ["sl", "数量", 14, "0.##"], ["ydj", "原价", 16, "0.00"], ["dj", "特价", 16, "0.00"], ["je", "特价金额", 20, "0.00"],
  ["yhe", "优惠额", 18, "0.00"], ["sfsh", "审核", 10, ""], ["sfzf", "作废", 10, ""], ["bz", "备注", 23, ""]]$c$),
('sp_jxzdtjspb_frm', '进行中的特价商品表', 'landscape', 297, 'je', $c$[
  ["djbh", "单据编号", 26, ""], ["ksrq", "开始日期", 20, "yyyy-mm-dd"], ["jsrq", "结束日期", 20, "yyyy-mm-dd"],
  ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 34, ""], ["spgg", "商品规格", 18, ""], ["spdwmc", "单位", 10, ""],
  ["sl", "数量", 14, "0.##"], ["ydj", "原价", 16, "0.00"], ["dj", "特价", 16, "0.00"], ["je", "特价金额", 20, "0.00"],
  ["yhe", "优惠额", 18, "0.00"], ["bz", "备注", 43, ""]]$c$),
('sp_spcxmx_frm', '商品促销明细表', 'landscape', 297, 'je', $c$[
  ["djbh", "单据编号", 26, ""], ["cxlx", "促销类型", 18, ""], ["ksrq", "开始日期", 20, "yyyy-mm-dd"],
  ["jsrq", "结束日期", 20, "yyyy-mm-dd"], ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 34, ""],
  ["spdwmc", "单位", 10, ""], ["sl", "数量", 14, "0.##"], ["ydj", "原价", 16, "0.00"], ["dj", "促销价", 16, "0.00"],
  ["je", "促销金额", 20, "0.00"], ["yhe", "优惠额", 18, "0.00"], ["sfsh", "审核", 10, ""], ["sfzf", "作废", 10, ""],
  ["bz", "备注", 23, ""]]$c$),
('sp_jxzdspcxb_frm', '进行中的商品促销表', 'landscape', 297, 'je', $c$[
  ["djbh", "单据编号", 26, ""], ["cxlx", "促销类型", 18, ""], ["ksrq", "开始日期", 20, "yyyy-mm-dd"],
  ["jsrq", "结束日期", 20, "yyyy-mm-dd"], ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 34, ""],
  ["spdwmc", "单位", 10, ""], ["sl", "数量", 14, "0.##"], ["ydj", "原价", 16, "0.00"], ["dj", "促销价", 16, "0.00"],
  ["je", "促销金额", 20, "0.00"], ["yhe", "优惠额", 18, "0.00"], ["bz", "备注", 43, ""]]$c$),
('sp_jfdhspmx_frm', '积分兑换商品明细表', 'landscape', 297, 'je', $c$[
  ["djbh", "单据编号", 26, ""], ["sm", "兑换商品说明", 34, ""], ["jf", "所需积分", 16, "0.##"],
  ["ksrq", "开始日期", 20, "yyyy-mm-dd"], ["jsrq", "结束日期", 20, "yyyy-mm-dd"], ["spbh", "商品编号", 22, ""],
  ["spmc", "商品名称", 34, ""], ["spdwmc", "单位", 10, ""], ["sl", "数量", 14, "0.##"], ["dj", "原价", 16, "0.00"],
  ["je", "原金额", 20, "0.00"], ["sfsh", "审核", 10, ""], ["sfzf", "作废", 10, ""], ["bz", "备注", 25, ""]]$c$),
('sp_jxzdjfdhspb_frm', '进行中的积分兑换商品表', 'landscape', 297, 'je', $c$[
  ["djbh", "单据编号", 26, ""], ["sm", "兑换商品说明", 34, ""], ["jf", "所需积分", 16, "0.##"],
  ["ksrq", "开始日期", 20, "yyyy-mm-dd"], ["jsrq", "结束日期", 20, "yyyy-mm-dd"], ["spbh", "商品编号", 22, ""],
  ["spmc", "商品名称", 34, ""], ["spdwmc", "单位", 10, ""], ["sl", "数量", 14, "0.##"], ["dj", "原价", 16, "0.00"],
  ["je", "原金额", 20, "0.00"], ["bz", "备注", 45, ""]]$c$),
('sp_zpmx_frm', '赠品明细表', 'landscape', 297, 'sl', $c$[
  ["djbh", "单据编号", 26, ""], ["sm", "赠品说明", 40, ""], ["ksrq", "开始日期", 20, "yyyy-mm-dd"],
  ["jsrq", "结束日期", 20, "yyyy-mm-dd"], ["je", "起步金额", 18, "0.00"], ["djzs", "叠加赠送", 14, ""],
  ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 36, ""], ["spdwmc", "单位", 10, ""], ["sl", "数量", 14, "0.##"],
  ["sfsh", "审核", 10, ""], ["sfzf", "作废", 10, ""], ["bz", "备注", 37, ""]]$c$),
('sp_jxzdzpb_frm', '进行中的赠品表', 'landscape', 297, 'sl', $c$[
  ["djbh", "单据编号", 26, ""], ["sm", "赠品说明", 40, ""], ["ksrq", "开始日期", 20, "yyyy-mm-dd"],
  ["jsrq", "结束日期", 20, "yyyy-mm-dd"], ["je", "起步金额", 18, "0.00"], ["djzs", "叠加赠送", 14, ""],
  ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 36, ""], ["spdwmc", "单位", 10, ""], ["sl", "数量", 14, "0.##"],
  ["bz", "备注", 57, ""]]$c$),
('sp_gwjmx_frm', '购物卷明细表', 'landscape', 297, 'mz', $c$[
  ["djbh", "单据编号", 26, ""], ["sm", "购物卷说明", 44, ""], ["ksrq", "开始日期", 22, "yyyy-mm-dd"],
  ["jsrq", "结束日期", 22, "yyyy-mm-dd"], ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 40, ""],
  ["spdwmc", "单位", 10, ""], ["mz", "面值", 18, "0.00"], ["sfsh", "审核", 10, ""], ["sfzf", "作废", 10, ""],
  ["bz", "备注", 53, ""]]$c$),
('sp_jxzdgwjb_frm', '进行中的购物卷表', 'landscape', 297, 'mz', $c$[
  ["djbh", "单据编号", 26, ""], ["sm", "购物卷说明", 44, ""], ["ksrq", "开始日期", 22, "yyyy-mm-dd"],
  ["jsrq", "结束日期", 22, "yyyy-mm-dd"], ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 40, ""],
  ["spdwmc", "单位", 10, ""], ["mz", "面值", 18, "0.00"], ["bz", "备注", 73, ""]]$c$),
('sp_sppdmx_frm', '商品盘点明细表', 'landscape', 297, 'pdje', $c$[
  ["djbh", "单据编号", 24, ""], ["kdrq", "盘点日期", 18, "yyyy-mm-dd"], ["ckmc", "盘点仓库", 18, ""],
  ["spbh", "商品编号", 20, ""], ["spmc", "商品名称", 32, ""], ["spgg", "商品规格", 16, ""], ["spdwmc", "单位", 10, ""],
  ["kcsl", "库存数量", 16, "0.##"], ["pdsl", "盘点数量", 16, "0.##"], ["sysl", "损溢数量", 16, "0.##"],
  ["dj", "单价", 15, "0.00"], ["kcje", "库存金额", 18, "0.00"], ["pdje", "盘点金额", 18, "0.00"],
  ["syje", "损溢金额", 18, "0.00"], ["bz", "备注", 22, ""]]$c$),
('sp_sppdhz_frm', '商品盘点汇总表', 'landscape', 297, 'sumpdje', $c$[
  ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 40, ""], ["spgg", "商品规格", 20, ""],
  ["spdwmc", "库存单位", 14, ""], ["sumkcsl", "库存数量", 20, "0.##"], ["sumpdsl", "盘点数量", 20, "0.##"],
  ["sumsysl", "损溢数量", 20, "0.##"], ["sumkcje", "库存金额", 22, "0.00"], ["sumpdje", "盘点金额", 22, "0.00"],
  ["sumsyje", "损溢金额", 22, "0.00"], ["sptxm", "条码", 35, ""]]$c$)
) as k(bbbh, bbmc, orientation, paper_width, total_field, cols)
cross join lateral (select report_window_template(k.bbmc, k.orientation, k.paper_width, k.total_field,
                                                  k.cols::jsonb) as tpl) as t
where not exists (select 1 from sp_reportb as x where x.bbbh = k.bbbh);

-- The detail reports select promotions by their periods (stocktakes by date
-- through sp_sppdb_kdrq, made with their table).
create index if not exists sp_tjspb_ksrq on sp_tjspb (ksrq);
create index if not exists sp_spcxb_ksrq on sp_spcxb (ksrq);
create index if not exists sp_zpb_ksrq on sp_zpb (ksrq);
create index if not exists sp_gwjb_ksrq on sp_gwjb (ksrq);
create index if not exists sp_jfdhspb_ksrq on sp_jfdhspb (ksrq);
