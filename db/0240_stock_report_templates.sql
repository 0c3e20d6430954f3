-- The shipped print templates of the stock document reports: the detail and
-- summary of other receipts, other issues, adjustments and transfers, laid
-- out by report_window_template (routines/report_templates.sql).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_sprkmx_frm', '其它入库明细表', 'landscape', 297, 'sumwqsje', $c$[
  ["djbh", "单据编号", 24, ""], ["kdrq", "入库日期", 18, "yyyy-mm-dd"], ["ckmc", "入库仓库", 18, ""],
  ["rklb", "入库类别", 16, ""], ["spbh", "商品编号", 20, ""], ["spmc", "商品名称", 30, ""], ["spgg", "商品规格", 16, ""],
  ["spdwmc", "单位", 10, ""], ["sl", "数量", 14, "0.##"], ["dj", "单价", 15, "0.00"], ["je", "金额", 17, "0.00"],
  ["sumwqsje", "未去税金额", 20, "0.00"], ["sumyqsje", "已去税金额", 20, "0.00"], ["sumsl", "库存数量", 16, "0.##"],
  ["kcdwmc", "库存单位", 13, ""]]$c$),
('sp_spckmx_frm', '其它出库明细表', 'landscape', 297, 'sumwqsje', $c$[
  ["djbh", "单据编号", 24, ""], ["kdrq", "出库日期", 18, "yyyy-mm-dd"], ["ckmc", "出库仓库", 18, ""],
  ["cklb", "出库类别", 16, ""], ["spbh", "商品编号", 20, ""], ["spmc", "商品名称", 30, ""], ["spgg", "商品规格", 16, ""],
  ["spdwmc", "单位", 10, ""], ["sl", "数量", 14, "0.##"], ["dj", "单价", 15, "0.00"], ["je", "金额", 17, "0.00"],
  ["sumwqsje", "未去税金额", 20, "0.00"], ["sumyqsje", "已去税金额", 20, "0.00"], ["sumsl", "库存数量", 16, "0.##"],
  ["kcdwmc", "库存单位", 13, ""]]$c$),
('sp_sprkhz_frm', '其它入库汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["spbh", "商品编号", 25, ""], ["spmc", "商品名称", 40, ""], ["spgg", "商品规格", 20, ""],
  ["spdwmc", "库存单位", 14, ""], ["sumsl", "库存数量", 20, "0.##"], ["avgwqsdj", "未去税单价", 17, "0.00"],
  ["sumwqsje", "未去税金额", 20, "0.00"], ["avgyqsdj", "已去税单价", 17, "0.00"],
  ["sumyqsje", "已去税金额", 17, "0.00"]]$c$),
('sp_spckhz_frm', '其它出库汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["spbh", "商品编号", 25, ""], ["spmc", "商品名称", 40, ""], ["spgg", "商品规格", 20, ""],
  ["spdwmc", "库存单位", 14, ""], ["sumsl", "库存数量", 20, "0.##"], ["avgwqsdj", "未去税单价", 17, "0.00"],
  ["sumwqsje", "未去税金额", 20, "0.00"], ["avgyqsdj", "已去税单价", 17, "0.00"],
  ["sumyqsje", "已去税金额", 17, "0.00"]]$c$),
('sp_kctzmx_frm', '库存调整明细表', 'landscape', 297, 'je', $c$[
  ["djbh", "单据编号", 26, ""], ["kdrq", "调整日期", 20, "yyyy-mm-dd"], ["ckmc", "调整仓库", 22, ""],
  ["kctzyy", "库存调整原因", 26, ""], ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 36, ""],
  ["spgg", "商品规格", 20, ""], ["spdwmc", "单位", 12, ""], ["sl", "数量", 16, "0.##"], ["dj", "单价", 17, "0.00"],
  ["je", "金额", 20, "0.00"], ["sumsl", "库存数量", 18, "0.##"], ["kcdwmc", "库存单位", 12, ""]]$c$),
('sp_spdbmx_frm', '商品调拨明细表', 'landscape', 297, 'je', $c$[
  ["djbh", "单据编号", 26, ""], ["kdrq", "调拨日期", 20, "yyyy-mm-dd"], ["ckmc", "出库仓库", 22, ""],
  ["rkckmc", "入库仓库", 26, ""], ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 36, ""],
  ["spgg", "商品规格", 20, ""], ["spdwmc", "单位", 12, ""], ["sl", "数量", 16, "0.##"], ["dj", "单价", 17, "0.00"],
  ["je", "金额", 20, "0.00"], ["sumsl", "库存数量", 18, "0.##"], ["kcdwmc", "库存单位", 12, ""]]$c$),
('sp_kctzhz_frm', '库存调整汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["spbh", "商品编号", 28, ""], ["spmc", "商品名称", 50, ""], ["spgg", "商品规格", 26, ""],
  ["spdwmc", "库存单位", 16, ""], ["sumsl", "库存数量", 24, "0.##"], ["avgwqsdj", "单价", 22, "0.00"],
  ["sumwqsje", "金额", 24, "0.00"]]$c$),
('sp_spdbhz_frm', '商品调拨汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["spbh", "商品编号", 28, ""], ["spmc", "商品名称", 50, ""], ["spgg", "商品规格", 26, ""],
  ["spdwmc", "库存单位", 16, ""], ["sumsl", "库存数量", 24, "0.##"], ["avgwqsdj", "单价", 22, "0.00"],
  ["sumwqsje", "金额", 24, "0.00"]]$c$)
) as k(bbbh, bbmc, orientation, paper_width, total_field, cols)
cross join lateral (select report_window_template(k.bbmc, k.orientation, k.paper_width, k.total_field,
                                                  k.cols::jsonb) as tpl) as t
where not exists (select 1 from sp_reportb as x where x.bbbh = k.bbbh);

-- The reports select documents by date.
create index if not exists sp_sprkb_kdrq on sp_sprkb (kdrq);
create index if not exists sp_spckb_kdrq on sp_spckb (kdrq);
create index if not exists sp_kctzb_kdrq on sp_kctzb (kdrq);
create index if not exists sp_spdbb_kdrq on sp_spdbb (kdrq);
