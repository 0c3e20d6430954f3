-- The shipped print templates of the payment voucher reports, laid out by
-- report_window_template (routines/report_templates.sql).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_fkdmx_frm', '付款单明细表', 'landscape', 297, 'bckje', $c$[
  ["djbh", "单据编号", 26, ""], ["kdrq", "付款日期", 20, "yyyy-mm-dd"], ["wldwbh", "往来单位编号", 20, ""],
  ["wldwmc", "往来单位名称", 35, ""], ["lx", "付款类型", 16, ""], ["zffs", "支付方式", 18, ""],
  ["djdh", "采购单据", 26, ""], ["ze", "进货金额", 20, "0.00"], ["yje", "已付金额", 20, "0.00"],
  ["wje", "未付金额", 20, "0.00"], ["bckje", "本次付款金额", 22, "0.00"], ["hsje", "还剩金额", 20, "0.00"],
  ["bz", "备注", 14, ""]]$c$),
('sp_fkdhz_frm', '付款单汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["wldwbh", "往来单位编号", 40, ""], ["wldwmc", "往来单位名称", 100, ""], ["sumwqsje", "付款金额", 50, "0.00"]]$c$)
) as k(bbbh, bbmc, orientation, paper_width, total_field, cols)
cross join lateral (select report_window_template(k.bbmc, k.orientation, k.paper_width, k.total_field,
                                                  k.cols::jsonb) as tpl) as t
where not exists (select 1 from sp_reportb as x where x.bbbh = k.bbbh);

-- The voucher reports select vouchers by date.
create index if not exists sp_fkdb_kdrq on sp_fkdb (kdrq);
create index if not exists sp_skdb_kdrq on sp_skdb (kdrq);
