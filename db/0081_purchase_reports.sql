-- The shipped print templates of the three purchase document lists: one
-- document per print, its header fields from "主" (the list's current row, by
-- the header grid's column titles), its lines from "明细" (by the lines grid's
-- titles), the total in capital figures in YMemo88 and, on the order, the
-- company's telephone and fax in YMemo38 and YMemo62.
-- The three share one layout; each list brings its page-header height, its
-- title, its date caption, its own header rows and where the column titles
-- stand (%1$s … %5$s of the layout).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_cgjhgl_frm', '采购进货管理', 44, '采购进货单', '进货日期', $rows$
      {"type": "text", "name": "Memo10", "x": 0, "y": 30, "w": 22, "h": 6, "text": "入库仓库："},
      {"type": "text", "name": "Memo11", "x": 22, "y": 30, "w": 73, "h": 6, "text": "[主.\"入库仓库\"]", "wordWrap": false},
      {"type": "text", "name": "Memo12", "x": 95, "y": 30, "w": 22, "h": 6, "text": "付款金额："},
      {"type": "text", "name": "Memo13", "x": 117, "y": 30, "w": 73, "h": 6, "text": "[主.\"付款金额\"]", "wordWrap": false, "format": "0.00"},$rows$, 37),
('sp_cgddgl_frm', '采购订单管理', 50, '采购订单', '订单日期', $rows$
      {"type": "text", "name": "Memo10", "x": 0, "y": 30, "w": 22, "h": 6, "text": "计划到货："},
      {"type": "text", "name": "Memo11", "x": 22, "y": 30, "w": 73, "h": 6, "text": "[主.\"计划到货日期\"]", "wordWrap": false, "format": "yyyy-mm-dd"},
      {"type": "text", "name": "Memo12", "x": 95, "y": 30, "w": 22, "h": 6, "text": "付款金额："},
      {"type": "text", "name": "Memo13", "x": 117, "y": 30, "w": 73, "h": 6, "text": "[主.\"付款金额\"]", "wordWrap": false, "format": "0.00"},
      {"type": "text", "name": "Memo14", "x": 0, "y": 36, "w": 22, "h": 6, "text": "电话："},
      {"type": "text", "name": "YMemo38", "x": 22, "y": 36, "w": 73, "h": 6},
      {"type": "text", "name": "Memo15", "x": 95, "y": 36, "w": 22, "h": 6, "text": "传真："},
      {"type": "text", "name": "YMemo62", "x": 117, "y": 36, "w": 73, "h": 6},$rows$, 43),
('sp_cgsqgl_frm', '采购申请管理', 44, '采购申请单', '申请日期', $rows$
      {"type": "text", "name": "Memo10", "x": 0, "y": 30, "w": 22, "h": 6, "text": "申请部门："},
      {"type": "text", "name": "Memo11", "x": 22, "y": 30, "w": 73, "h": 6, "text": "[主.\"申请部门\"]", "wordWrap": false},
      {"type": "text", "name": "Memo12", "x": 95, "y": 30, "w": 22, "h": 6, "text": "计划到货："},
      {"type": "text", "name": "Memo13", "x": 117, "y": 30, "w": 73, "h": 6, "text": "[主.\"计划到货日期\"]", "wordWrap": false, "format": "yyyy-mm-dd"},$rows$, 37)
) as k(bbbh, bbmc, height, title, date_caption, header_rows, title_y)
cross join lateral (select format($tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "A4", "width": 210, "height": 297, "orientation": "portrait", "margins": [10, 10, 10, 10]},
  "bands": [
    {"type": "pageHeader", "name": "PageHeader1", "height": %1$s, "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": 190, "h": 8, "font": {"size": 14, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo1", "x": 0, "y": 8, "w": 190, "h": 8, "text": "%2$s", "font": {"size": 13, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo2", "x": 0, "y": 18, "w": 22, "h": 6, "text": "单据编号："},
      {"type": "text", "name": "Memo3", "x": 22, "y": 18, "w": 73, "h": 6, "text": "[主.\"单据编号\"]", "wordWrap": false},
      {"type": "text", "name": "Memo4", "x": 95, "y": 18, "w": 22, "h": 6, "text": "%3$s："},
      {"type": "text", "name": "Memo5", "x": 117, "y": 18, "w": 73, "h": 6, "text": "[主.\"%3$s\"]", "wordWrap": false, "format": "yyyy-mm-dd"},
      {"type": "text", "name": "Memo6", "x": 0, "y": 24, "w": 22, "h": 6, "text": "供应商："},
      {"type": "text", "name": "Memo7", "x": 22, "y": 24, "w": 73, "h": 6, "text": "[主.\"供应商名称\"]", "wordWrap": false},
      {"type": "text", "name": "Memo8", "x": 95, "y": 24, "w": 22, "h": 6, "text": "经办人："},
      {"type": "text", "name": "Memo9", "x": 117, "y": 24, "w": 73, "h": 6, "text": "[主.\"经办人\"]", "wordWrap": false},
%4$s
      {"type": "text", "name": "Title1", "x": 0, "y": %5$s, "w": 25.3, "h": 7, "text": "商品编号", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title2", "x": 25.3, "y": %5$s, "w": 48.6, "h": 7, "text": "商品名称", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title3", "x": 73.9, "y": %5$s, "w": 25.3, "h": 7, "text": "商品规格", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title4", "x": 99.2, "y": %5$s, "w": 12.7, "h": 7, "text": "单位", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title5", "x": 111.9, "y": %5$s, "w": 19.0, "h": 7, "text": "数量", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title6", "x": 130.9, "y": %5$s, "w": 19.0, "h": 7, "text": "单价", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title7", "x": 149.9, "y": %5$s, "w": 14.8, "h": 7, "text": "折扣", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title8", "x": 164.7, "y": %5$s, "w": 25.3, "h": 7, "text": "金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"}
    ]},
    {"type": "data", "name": "DetailData1", "height": 6, "dataset": "明细", "objects": [
      {"type": "text", "name": "Cell1", "x": 0, "y": 0, "w": 25.3, "h": 6, "text": "[商品编号]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "Cell2", "x": 25.3, "y": 0, "w": 48.6, "h": 6, "text": "[商品名称]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "Cell3", "x": 73.9, "y": 0, "w": 25.3, "h": 6, "text": "[商品规格]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "Cell4", "x": 99.2, "y": 0, "w": 12.7, "h": 6, "text": "[单位]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "Cell5", "x": 111.9, "y": 0, "w": 19.0, "h": 6, "text": "[数量]", "frame": "LTRB", "wordWrap": false, "format": "0.##", "halign": "right"},
      {"type": "text", "name": "Cell6", "x": 130.9, "y": 0, "w": 19.0, "h": 6, "text": "[单价]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "Cell7", "x": 149.9, "y": 0, "w": 14.8, "h": 6, "text": "[折扣]", "frame": "LTRB", "wordWrap": false, "format": "0.##", "halign": "right"},
      {"type": "text", "name": "Cell8", "x": 164.7, "y": 0, "w": 25.3, "h": 6, "text": "[金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"}
    ]},
    {"type": "summary", "name": "ReportSummary1", "height": 20, "objects": [
      {"type": "text", "name": "Memo90", "x": 0, "y": 1, "w": 30, "h": 6, "text": "合计金额："},
      {"type": "text", "name": "Memo91", "x": 30, "y": 1, "w": 40, "h": 6, "text": "[SUM(金额)]", "format": "0.00"},
      {"type": "text", "name": "Memo92", "x": 75, "y": 1, "w": 25, "h": 6, "text": "大写金额："},
      {"type": "text", "name": "YMemo88", "x": 100, "y": 1, "w": 90, "h": 6},
      {"type": "text", "name": "Memo93", "x": 0, "y": 8, "w": 16, "h": 6, "text": "备注："},
      {"type": "text", "name": "Memo94", "x": 16, "y": 8, "w": 174, "h": 6, "text": "[主.\"备注\"]"}
    ]},
    {"type": "pageFooter", "name": "PageFooter1", "height": 8, "objects": [
      {"type": "text", "name": "Memo95", "x": 0, "y": 1, "w": 18, "h": 5, "text": "操作员："},
      {"type": "text", "name": "Memo96", "x": 18, "y": 1, "w": 40, "h": 5, "text": "[主.\"操作员\"]"},
      {"type": "text", "name": "Memo97", "x": 60, "y": 1, "w": 18, "h": 5, "text": "审核人："},
      {"type": "text", "name": "Memo98", "x": 78, "y": 1, "w": 40, "h": 5, "text": "[主.\"审核人\"]"},
      {"type": "text", "name": "PageNumber", "x": 120, "y": 1, "w": 70, "h": 5, "text": "第[PAGE#]页 共[TOTALPAGES#]页", "halign": "right"}
    ]}
  ]
}$tpl$, k.height, k.title, k.date_caption, trim(both E'\n' from k.header_rows), k.title_y) as tpl) as t
where not exists (select 1 from sp_reportb r where r.bbbh = k.bbbh);
