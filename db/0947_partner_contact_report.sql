-- The shipped template of 往来单位-联系人打印: each partner of the list ("明细")
-- with its own contacts below it ("主", a detail band of the partners'
-- rows linked by wldwbh).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_wldw_frmlxr', '往来单位-联系人', convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (select $tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "A4", "width": 210, "height": 297, "orientation": "portrait", "margins": [10, 10, 10, 10]},
  "bands": [
    {"type": "pageHeader", "name": "PageHeader1", "height": 18, "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": 190, "h": 8, "font": {"size": 14, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo1", "x": 0, "y": 8, "w": 190, "h": 8, "text": "往来单位联系人", "font": {"size": 13, "bold": true}, "halign": "center"}
    ]},
    {"type": "data", "name": "PartnerData1", "height": 8, "dataset": "明细", "objects": [
      {"type": "text", "name": "Partner1", "x": 0, "y": 1, "w": 30, "h": 6, "text": "[明细.\"wldwbh\"]", "font": {"bold": true}, "wordWrap": false},
      {"type": "text", "name": "Partner2", "x": 30, "y": 1, "w": 70, "h": 6, "text": "[明细.\"wldwmc\"]", "font": {"bold": true}, "wordWrap": false},
      {"type": "text", "name": "Partner3", "x": 100, "y": 1, "w": 35, "h": 6, "text": "[明细.\"dh\"]", "wordWrap": false},
      {"type": "text", "name": "Partner4", "x": 135, "y": 1, "w": 55, "h": 6, "text": "[明细.\"dz\"]", "wordWrap": false},
      {"type": "line", "name": "PartnerLine1", "x": 0, "y": 7.5, "w": 190, "h": 0}
    ]},
    {"type": "data", "name": "ContactData1", "height": 6, "dataset": "主", "master": "明细", "link": "wldwbh", "objects": [
      {"type": "text", "name": "Contact1", "x": 8, "y": 0, "w": 24, "h": 6, "text": "[主.\"xm\"]", "wordWrap": false},
      {"type": "text", "name": "Contact2", "x": 32, "y": 0, "w": 26, "h": 6, "text": "[主.\"bm\"]", "wordWrap": false},
      {"type": "text", "name": "Contact3", "x": 58, "y": 0, "w": 22, "h": 6, "text": "[主.\"zw\"]", "wordWrap": false},
      {"type": "text", "name": "Contact4", "x": 80, "y": 0, "w": 32, "h": 6, "text": "[主.\"lxdh\"]", "wordWrap": false},
      {"type": "text", "name": "Contact5", "x": 112, "y": 0, "w": 32, "h": 6, "text": "[主.\"shouji\"]", "wordWrap": false},
      {"type": "text", "name": "Contact6", "x": 144, "y": 0, "w": 46, "h": 6, "text": "[主.\"e_mail\"]", "wordWrap": false}
    ]},
    {"type": "pageFooter", "name": "PageFooter1", "height": 8, "objects": [
      {"type": "text", "name": "Memo95", "x": 0, "y": 1, "w": 18, "h": 5, "text": "操作员："},
      {"type": "text", "name": "YMemo18", "x": 18, "y": 1, "w": 40, "h": 5},
      {"type": "text", "name": "PageNumber", "x": 120, "y": 1, "w": 70, "h": 5, "text": "第[PAGE#]页 共[TOTALPAGES#]页", "halign": "right"}
    ]}
  ]
}$tpl$ as tpl) as t
where not exists (select 1 from sp_reportb r where r.bbbh = 'sp_wldw_frmlxr');
