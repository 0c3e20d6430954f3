-- The shipped print template of the receipt voucher list ("sp_skdgl_frm"):
-- one voucher per print, its header fields from "主", the settled documents
-- from "明细". The company name goes into YMemo100 and the total in capital
-- figures into YMemo88. The lines' titles, cells and their sum are the memos
-- YMemo500 to YMemo516, which the list hides for a voucher without lines (an
-- advance), whose total then prints from the header.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_skdgl_frm', '收款单管理', convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (select $tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "A4", "width": 210, "height": 297, "orientation": "portrait", "margins": [10, 10, 10, 10]},
  "bands": [
    {"type": "pageHeader", "name": "PageHeader1", "height": 51, "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": 190, "h": 8, "font": {"size": 14, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo1", "x": 0, "y": 8, "w": 190, "h": 8, "text": "收款单", "font": {"size": 13, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo2", "x": 0, "y": 18, "w": 22, "h": 6, "text": "单据编号："},
      {"type": "text", "name": "Memo3", "x": 22, "y": 18, "w": 73, "h": 6, "text": "[主.\"单据编号\"]", "wordWrap": false},
      {"type": "text", "name": "Memo4", "x": 95, "y": 18, "w": 22, "h": 6, "text": "收款日期："},
      {"type": "text", "name": "Memo5", "x": 117, "y": 18, "w": 73, "h": 6, "text": "[主.\"收款日期\"]", "wordWrap": false, "format": "yyyy-mm-dd"},
      {"type": "text", "name": "Memo6", "x": 0, "y": 24, "w": 22, "h": 6, "text": "往来单位："},
      {"type": "text", "name": "Memo7", "x": 22, "y": 24, "w": 73, "h": 6, "text": "[主.\"往来单位名称\"]", "wordWrap": false},
      {"type": "text", "name": "Memo8", "x": 95, "y": 24, "w": 22, "h": 6, "text": "经办人："},
      {"type": "text", "name": "Memo9", "x": 117, "y": 24, "w": 73, "h": 6, "text": "[主.\"经办人\"]", "wordWrap": false},
      {"type": "text", "name": "Memo10", "x": 0, "y": 30, "w": 22, "h": 6, "text": "收款类型："},
      {"type": "text", "name": "Memo11", "x": 22, "y": 30, "w": 73, "h": 6, "text": "[主.\"收款类型\"]", "wordWrap": false},
      {"type": "text", "name": "Memo12", "x": 95, "y": 30, "w": 22, "h": 6, "text": "总额："},
      {"type": "text", "name": "Memo13", "x": 117, "y": 30, "w": 73, "h": 6, "text": "[主.\"总额\"]", "wordWrap": false, "format": "0.00"},
      {"type": "text", "name": "Memo14", "x": 0, "y": 36, "w": 22, "h": 6, "text": "支付方式："},
      {"type": "text", "name": "Memo15", "x": 22, "y": 36, "w": 73, "h": 6, "text": "[主.\"支付方式\"]", "wordWrap": false},
      {"type": "text", "name": "Memo16", "x": 95, "y": 36, "w": 22, "h": 6, "text": "帐户名称："},
      {"type": "text", "name": "Memo17", "x": 117, "y": 36, "w": 73, "h": 6, "text": "[主.\"帐户名称\"]", "wordWrap": false},
      {"type": "text", "name": "YMemo500", "x": 0, "y": 44, "w": 30, "h": 7, "text": "销售单据", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo501", "x": 30, "y": 44, "w": 22, "h": 7, "text": "出货日期", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo502", "x": 52, "y": 44, "w": 22, "h": 7, "text": "出货金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo503", "x": 74, "y": 44, "w": 22, "h": 7, "text": "已收金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo504", "x": 96, "y": 44, "w": 22, "h": 7, "text": "未收金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo505", "x": 118, "y": 44, "w": 24, "h": 7, "text": "本次收款金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo506", "x": 142, "y": 44, "w": 22, "h": 7, "text": "还剩金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo507", "x": 164, "y": 44, "w": 26, "h": 7, "text": "备注", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"}
    ]},
    {"type": "data", "name": "DetailData1", "height": 6, "dataset": "明细", "objects": [
      {"type": "text", "name": "YMemo508", "x": 0, "y": 0, "w": 30, "h": 6, "text": "[销售单据]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "YMemo509", "x": 30, "y": 0, "w": 22, "h": 6, "text": "[出货日期]", "frame": "LTRB", "wordWrap": false, "format": "yyyy-mm-dd"},
      {"type": "text", "name": "YMemo510", "x": 52, "y": 0, "w": 22, "h": 6, "text": "[出货金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo511", "x": 74, "y": 0, "w": 22, "h": 6, "text": "[已收金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo512", "x": 96, "y": 0, "w": 22, "h": 6, "text": "[未收金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo513", "x": 118, "y": 0, "w": 24, "h": 6, "text": "[本次收款金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo514", "x": 142, "y": 0, "w": 22, "h": 6, "text": "[还剩金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo515", "x": 164, "y": 0, "w": 26, "h": 6, "text": "[备注]", "frame": "LTRB", "wordWrap": false}
    ]},
    {"type": "summary", "name": "ReportSummary1", "height": 20, "objects": [
      {"type": "text", "name": "Memo90", "x": 0, "y": 1, "w": 30, "h": 6, "text": "本次收款合计："},
      {"type": "text", "name": "YMemo516", "x": 30, "y": 1, "w": 40, "h": 6, "text": "[SUM(本次收款金额)]", "format": "0.00"},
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
}$tpl$ as tpl) as t
where not exists (select 1 from sp_reportb r where r.bbbh = 'sp_skdgl_frm');
