-- The shipped print templates of the advance offset reports of both sides,
-- laid out by report_window_template (routines/report_templates.sql).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_yfcyfmx_frm', '预付冲应付明细表', 'landscape', 297, 'bckje', $c$[
  ["wldwbh", "往来单位编号", 20, ""], ["wldwmc", "往来单位名称", 35, ""], ["djbh", "单据编号", 26, ""],
  ["kdrq", "付款日期", 20, "yyyy-mm-dd"], ["yze", "预付款总额", 20, "0.00"], ["ycje", "已冲金额", 20, "0.00"],
  ["djdh", "采购单据", 26, ""], ["ze", "进货金额", 20, "0.00"], ["yje", "已付金额", 20, "0.00"],
  ["wje", "未付金额", 20, "0.00"], ["bckje", "本次冲款金额", 22, "0.00"], ["hsje", "还剩金额", 20, "0.00"],
  ["ckrq", "冲款日期", 20, "yyyy-mm-dd"]]$c$),
('sp_yscysmx_frm', '预收冲应收明细表', 'landscape', 297, 'bckje', $c$[
  ["wldwbh", "往来单位编号", 20, ""], ["wldwmc", "往来单位名称", 35, ""], ["djbh", "单据编号", 26, ""],
  ["kdrq", "收款日期", 20, "yyyy-mm-dd"], ["yze", "预收款总额", 20, "0.00"], ["ycje", "已冲金额", 20, "0.00"],
  ["djdh", "销售单据", 26, ""], ["ze", "出货金额", 20, "0.00"], ["yje", "已收金额", 20, "0.00"],
  ["wje", "未收金额", 20, "0.00"], ["bckje", "本次冲款金额", 22, "0.00"], ["hsje", "还剩金额", 20, "0.00"],
  ["ckrq", "冲款日期", 20, "yyyy-mm-dd"]]$c$),
('sp_yfcyfhz_frm', '预付冲应付汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["wldwbh", "往来单位编号", 36, ""], ["wldwmc", "往来单位名称", 80, ""],
  ["sumwqsje", "预付款金额", 37, "0.00"], ["sumwqsycje", "已冲金额", 37, "0.00"]]$c$),
('sp_yscyshz_frm', '预收冲应收汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["wldwbh", "往来单位编号", 36, ""], ["wldwmc", "往来单位名称", 80, ""],
  ["sumwqsje", "预收款金额", 37, "0.00"], ["sumwqsycje", "已冲金额", 37, "0.00"]]$c$)
) as k(bbbh, bbmc, orientation, paper_width, total_field, cols)
cross join lateral (select report_window_template(k.bbmc, k.orientation, k.paper_width, k.total_field,
                                                  k.cols::jsonb) as tpl) as t
where not exists (select 1 from sp_reportb as x where x.bbbh = k.bbbh);

-- The offset reports select advances by the date their offsets last changed.
create index if not exists sp_fkdb_ckrq on sp_fkdb (ckrq);
create index if not exists sp_skdb_ckrq on sp_skdb (ckrq);
