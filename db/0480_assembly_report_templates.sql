-- The shipped print templates of the assembly detail and summary reports,
-- laid out by report_window_template (routines/report_templates.sql).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_zzycxmx_frm', '组装与拆卸明细表', 'landscape', 297, 'je', $c$[
  ["djbh", "单据编号", 24, ""], ["kdrq", "发生日期", 18, "yyyy-mm-dd"], ["ckmc", "出库仓库", 18, ""],
  ["rkckmc", "入库仓库", 18, ""], ["spcklx", "商品类型", 16, ""], ["spbh", "商品编号", 20, ""],
  ["spmc", "商品名称", 32, ""], ["spgg", "商品规格", 18, ""], ["spdwmc", "单位", 10, ""], ["sl", "数量", 15, "0.##"],
  ["dj", "单价", 16, "0.00"], ["je", "金额", 18, "0.00"], ["sumsl", "库存数量", 18, "0.##"],
  ["kcdwmc", "库存单位", 12, ""], ["bz", "备注", 14, ""]]$c$),
('sp_zzycxhz_frm', '组装与拆卸汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["spbh", "商品编号", 28, ""], ["spmc", "商品名称", 50, ""], ["spgg", "商品规格", 26, ""],
  ["spdwmc", "库存单位", 16, ""], ["sumsl", "库存数量", 24, "0.##"], ["avgwqsdj", "单价", 22, "0.00"],
  ["sumwqsje", "金额", 24, "0.00"]]$c$)
) as k(bbbh, bbmc, orientation, paper_width, total_field, cols)
cross join lateral (select report_window_template(k.bbmc, k.orientation, k.paper_width, k.total_field,
                                                  k.cols::jsonb) as tpl) as t
where not exists (select 1 from sp_reportb as x where x.bbbh = k.bbbh);

-- The reports select assembly documents by date.
create index if not exists sp_zzycxb_kdrq on sp_zzycxb (kdrq);
