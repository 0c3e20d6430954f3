-- The shipped print templates of the handover lists ("sp_posjb_frm",
-- "sp_qbposjb_frm"): one shift per print, the shift from "主", its takings
-- per payment type from "明细", the counted total in capital figures in
-- YMemo88.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values ('sp_posjb_frm', '本机POS交班'), ('sp_qbposjb_frm', '全部POS交班')) as k(bbbh, bbmc)
cross join lateral (select replace($tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "A4", "width": 210, "height": 297, "orientation": "portrait", "margins": [10, 10, 10, 10]},
  "bands": [
    {"type": "pageHeader", "name": "PageHeader1", "height": 51, "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": 190, "h": 8, "font": {"size": 14, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo1", "x": 0, "y": 8, "w": 190, "h": 8, "text": "@title@", "font": {"size": 13, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo2", "x": 0, "y": 18, "w": 22, "h": 6, "text": "商店："},
      {"type": "text", "name": "Memo3", "x": 22, "y": 18, "w": 73, "h": 6, "text": "[主.\"商店编号\"] [主.\"商店名称\"]", "wordWrap": false},
      {"type": "text", "name": "Memo4", "x": 95, "y": 18, "w": 22, "h": 6, "text": "POS机号："},
      {"type": "text", "name": "Memo5", "x": 117, "y": 18, "w": 73, "h": 6, "text": "[主.\"POS机号\"]", "wordWrap": false},
      {"type": "text", "name": "Memo6", "x": 0, "y": 24, "w": 22, "h": 6, "text": "班次日期："},
      {"type": "text", "name": "Memo7", "x": 22, "y": 24, "w": 73, "h": 6, "text": "[主.\"班次日期\"]", "wordWrap": false, "format": "yyyy-mm-dd"},
      {"type": "text", "name": "Memo8", "x": 95, "y": 24, "w": 22, "h": 6, "text": "班次名称："},
      {"type": "text", "name": "Memo9", "x": 117, "y": 24, "w": 73, "h": 6, "text": "[主.\"班次名称\"]", "wordWrap": false},
      {"type": "text", "name": "Memo10", "x": 0, "y": 30, "w": 22, "h": 6, "text": "开班零钱："},
      {"type": "text", "name": "Memo11", "x": 22, "y": 30, "w": 73, "h": 6, "text": "[主.\"开班零钱\"]", "wordWrap": false, "format": "0.00"},
      {"type": "text", "name": "Memo12", "x": 95, "y": 30, "w": 30, "h": 6, "text": "给下一班零钱："},
      {"type": "text", "name": "Memo13", "x": 125, "y": 30, "w": 65, "h": 6, "text": "[主.\"给下一班零钱\"]", "wordWrap": false, "format": "0.00"},
      {"type": "text", "name": "Memo14", "x": 0, "y": 36, "w": 22, "h": 6, "text": "交班员："},
      {"type": "text", "name": "Memo15", "x": 22, "y": 36, "w": 73, "h": 6, "text": "[主.\"交班员\"]", "wordWrap": false},
      {"type": "text", "name": "Memo16", "x": 95, "y": 36, "w": 22, "h": 6, "text": "交班日期："},
      {"type": "text", "name": "Memo17", "x": 117, "y": 36, "w": 73, "h": 6, "text": "[主.\"交班日期\"]", "wordWrap": false},
      {"type": "text", "name": "YMemo500", "x": 0, "y": 44, "w": 26, "h": 7, "text": "收款类别", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo501", "x": 26, "y": 44, "w": 22, "h": 7, "text": "合计金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo502", "x": 48, "y": 44, "w": 22, "h": 7, "text": "减免金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo503", "x": 70, "y": 44, "w": 22, "h": 7, "text": "应收金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo504", "x": 92, "y": 44, "w": 22, "h": 7, "text": "盘点金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo505", "x": 114, "y": 44, "w": 22, "h": 7, "text": "差异金额", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "YMemo506", "x": 136, "y": 44, "w": 54, "h": 7, "text": "差异原因", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"}
    ]},
    {"type": "data", "name": "DetailData1", "height": 6, "dataset": "明细", "objects": [
      {"type": "text", "name": "YMemo507", "x": 0, "y": 0, "w": 26, "h": 6, "text": "[收款类别]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "YMemo508", "x": 26, "y": 0, "w": 22, "h": 6, "text": "[合计金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo509", "x": 48, "y": 0, "w": 22, "h": 6, "text": "[减免金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo510", "x": 70, "y": 0, "w": 22, "h": 6, "text": "[应收金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo511", "x": 92, "y": 0, "w": 22, "h": 6, "text": "[盘点金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo512", "x": 114, "y": 0, "w": 22, "h": 6, "text": "[差异金额]", "frame": "LTRB", "wordWrap": false, "format": "0.00", "halign": "right"},
      {"type": "text", "name": "YMemo513", "x": 136, "y": 0, "w": 54, "h": 6, "text": "[差异原因]", "frame": "LTRB", "wordWrap": false}
    ]},
    {"type": "summary", "name": "ReportSummary1", "height": 14, "objects": [
      {"type": "text", "name": "Memo90", "x": 0, "y": 1, "w": 30, "h": 6, "text": "盘点金额合计："},
      {"type": "text", "name": "YMemo514", "x": 30, "y": 1, "w": 40, "h": 6, "text": "[SUM(盘点金额)]", "format": "0.00"},
      {"type": "text", "name": "Memo92", "x": 75, "y": 1, "w": 25, "h": 6, "text": "大写金额："},
      {"type": "text", "name": "YMemo88", "x": 100, "y": 1, "w": 90, "h": 6}
    ]},
    {"type": "pageFooter", "name": "PageFooter1", "height": 8, "objects": [
      {"type": "text", "name": "Memo97", "x": 0, "y": 1, "w": 18, "h": 5, "text": "审核人："},
      {"type": "text", "name": "Memo98", "x": 18, "y": 1, "w": 40, "h": 5, "text": "[主.\"审核人\"]"},
      {"type": "text", "name": "PageNumber", "x": 120, "y": 1, "w": 70, "h": 5, "text": "第[PAGE#]页 共[TOTALPAGES#]页", "halign": "right"}
    ]}
  ]
}$tpl$, '@title@', k.bbmc) as tpl) as t
where not exists (select 1 from sp_reportb r where r.bbbh = k.bbbh);
