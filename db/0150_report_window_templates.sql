-- The shipped print templates of the quotation and receipt report windows:
-- the company name (YMemo100) and the report's title over the column
-- titles, the report rows from "明细" by field name, the total of the
-- report's main amount, and the operator who prints (YMemo18) with the page
-- number at the foot. Each key lists its columns as [field, title, width,
-- format]; the columns stand side by side from the left margin.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_xsbjmx_frm', '销售报价明细表', 'landscape', 297, 'sumwqsje', $c$[
  ["djbh", "单据编号", 24, ""], ["kdrq", "报价日期", 18, "yyyy-mm-dd"], ["wldwmc", "客户名称", 30, ""],
  ["spbh", "商品编号", 22, ""], ["spmc", "商品名称", 30, ""], ["spgg", "商品规格", 18, ""],
  ["spdwmc", "单位", 10, ""], ["sl", "数量", 15, "0.##"], ["dj", "单价", 16, "0.00"], ["je", "金额", 18, "0.00"],
  ["sumwqsje", "未去税金额", 22, "0.00"], ["sumyqsje", "已去税金额", 22, "0.00"],
  ["sumsl", "库存数量", 18, "0.##"], ["kcdwmc", "库存单位", 12, ""]]$c$),
('sp_xsbjhz_frm', '销售报价汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["spbh", "商品编号", 25, ""], ["spmc", "商品名称", 40, ""], ["spgg", "商品规格", 20, ""],
  ["spdwmc", "库存单位", 14, ""], ["sumsl", "库存数量", 20, "0.##"], ["avgwqsdj", "未去税单价", 17, "0.00"],
  ["sumwqsje", "未去税金额", 20, "0.00"], ["avgyqsdj", "已去税单价", 17, "0.00"],
  ["sumyqsje", "已去税金额", 17, "0.00"]]$c$),
('sp_skdmx_frm', '收款单明细表', 'landscape', 297, 'bckje', $c$[
  ["djbh", "单据编号", 26, ""], ["kdrq", "收款日期", 20, "yyyy-mm-dd"], ["wldwbh", "往来单位编号", 20, ""],
  ["wldwmc", "往来单位名称", 35, ""], ["lx", "收款类型", 16, ""], ["zffs", "支付方式", 18, ""],
  ["djdh", "销售单据", 26, ""], ["ze", "出货金额", 20, "0.00"], ["yje", "已收金额", 20, "0.00"],
  ["wje", "未收金额", 20, "0.00"], ["bckje", "本次收款金额", 22, "0.00"], ["hsje", "还剩金额", 20, "0.00"],
  ["bz", "备注", 14, ""]]$c$),
('sp_skdhz_frm', '收款单汇总表', 'portrait', 210, 'sumwqsje', $c$[
  ["wldwbh", "往来单位编号", 40, ""], ["wldwmc", "往来单位名称", 100, ""], ["sumwqsje", "收款金额", 50, "0.00"]]$c$)
) as k(bbbh, bbmc, orientation, paper_width, total_field, cols)
cross join lateral (
  select string_agg(format('      {"type": "text", "name": "Title%s", "x": %s, "y": 24, "w": %s, "h": 7, "text": %s,'
                           ' "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"}',
                           c.n, c.x, c.w, to_json(c.title)), E',\n' order by c.n) as titles,
         string_agg(format('      {"type": "text", "name": "Cell%s", "x": %s, "y": 0, "w": %s, "h": 6, "text": %s,'
                           ' "frame": "LTRB", "wordWrap": false%s}',
                           c.n, c.x, c.w, to_json('[' || c.field || ']'),
                           case when c.fmt = '' then ''
                                when c.fmt like 'y%' then format(', "format": %s', to_json(c.fmt))
                                else format(', "format": %s, "halign": "right"', to_json(c.fmt)) end),
                    E',\n' order by c.n) as cells
  from (select e.n, e.v ->> 0 as field, e.v ->> 1 as title, (e.v ->> 2)::numeric as w, e.v ->> 3 as fmt,
               coalesce(sum((e.v ->> 2)::numeric) over (order by e.n rows between unbounded preceding and 1 preceding), 0) as x
          from jsonb_array_elements(k.cols::jsonb) with ordinality as e(v, n)) as c
) as parts
cross join lateral (select format($tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "A4", "width": 210, "height": 297, "orientation": "%3$s", "margins": [10, 10, 10, 10]},
  "bands": [
    {"type": "pageHeader", "name": "PageHeader1", "height": 31, "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": %4$s, "h": 8, "font": {"size": 14, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo1", "x": 0, "y": 9, "w": %4$s, "h": 8, "text": "%5$s", "font": {"size": 13, "bold": true}, "halign": "center"},
%6$s
    ]},
    {"type": "data", "name": "DetailData1", "height": 6, "dataset": "明细", "objects": [
%7$s
    ]},
    {"type": "summary", "name": "ReportSummary1", "height": 8, "objects": [
      {"type": "text", "name": "Memo90", "x": 0, "y": 1, "w": 22, "h": 6, "text": "合计金额："},
      {"type": "text", "name": "Memo91", "x": 22, "y": 1, "w": 40, "h": 6, "text": "[SUM(%8$s)]", "format": "0.00"}
    ]},
    {"type": "pageFooter", "name": "PageFooter1", "height": 8, "objects": [
      {"type": "text", "name": "Memo95", "x": 0, "y": 1, "w": 18, "h": 5, "text": "制表人："},
      {"type": "text", "name": "YMemo18", "x": 18, "y": 1, "w": 50, "h": 5},
      {"type": "text", "name": "PageNumber", "x": 70, "y": 1, "w": %9$s, "h": 5, "text": "第[PAGE#]页 共[TOTALPAGES#]页", "halign": "right"}
    ]}
  ]
}$tpl$, null, null, k.orientation,
        k.paper_width - 20, k.bbmc, parts.titles, parts.cells, k.total_field, k.paper_width - 90) as tpl) as t
where not exists (select 1 from sp_reportb as x where x.bbbh = k.bbbh);
