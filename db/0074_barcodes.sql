-- Extra barcodes: one barcode names one goods (and one combination of the
-- per-warehouse attribute values). citext makes the uniqueness blind to
-- letter case, as the barcode boxes that look the codes up are.
create unique index sp_sp_sptxmb_sptxm_unique on sp_sp_sptxmb (sptxm);

-- The two shipped templates of the barcode register: the barcode list and
-- the labels, one 60 x 40 mm label per page (a label-printer roll). Both read
-- the list's fields by the grid's column titles (条码, 单价, 商品名称 …).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, '条码信息', convert_to(k.tpl, 'UTF8'), convert_to(k.tpl, 'UTF8')
from (values
('sp_txm_frm', $tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "A4", "width": 210, "height": 297, "orientation": "portrait", "margins": [10, 10, 10, 10]},
  "bands": [
    {"type": "pageHeader", "name": "PageHeader1", "height": 24, "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": 190, "h": 8, "font": {"size": 14, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo1", "x": 0, "y": 8, "w": 190, "h": 7, "text": "条码信息", "font": {"size": 12, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Title1", "x": 0, "y": 17, "w": 28, "h": 7, "text": "商品编号", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title2", "x": 28, "y": 17, "w": 50, "h": 7, "text": "商品名称", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title3", "x": 78, "y": 17, "w": 30, "h": 7, "text": "商品规格", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title4", "x": 108, "y": 17, "w": 18, "h": 7, "text": "库存单位", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title5", "x": 126, "y": 17, "w": 44, "h": 7, "text": "条码", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"},
      {"type": "text", "name": "Title6", "x": 170, "y": 17, "w": 20, "h": 7, "text": "单价", "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"}
    ]},
    {"type": "data", "name": "DetailData1", "height": 6, "dataset": "明细", "objects": [
      {"type": "text", "name": "Cell1", "x": 0, "y": 0, "w": 28, "h": 6, "text": "[商品编号]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "Cell2", "x": 28, "y": 0, "w": 50, "h": 6, "text": "[商品名称]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "Cell3", "x": 78, "y": 0, "w": 30, "h": 6, "text": "[商品规格]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "Cell4", "x": 108, "y": 0, "w": 18, "h": 6, "text": "[库存单位]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "Cell5", "x": 126, "y": 0, "w": 44, "h": 6, "text": "[条码]", "frame": "LTRB", "wordWrap": false},
      {"type": "text", "name": "Cell6", "x": 170, "y": 0, "w": 20, "h": 6, "text": "[单价]", "format": "0.00", "halign": "right", "frame": "LTRB", "wordWrap": false}
    ]},
    {"type": "pageFooter", "name": "PageFooter1", "height": 8, "objects": [
      {"type": "text", "name": "Memo2", "x": 0, "y": 2, "w": 16, "h": 5, "text": "操作员:"},
      {"type": "text", "name": "YMemo18", "x": 16, "y": 2, "w": 40, "h": 5},
      {"type": "text", "name": "PageNumber", "x": 60, "y": 2, "w": 70, "h": 5, "text": "第[PAGE#]页 共[TOTALPAGES#]页", "halign": "center"}
    ]}
  ]
}$tpl$),
('sp_txm_frm_bq', $tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "Custom", "width": 60, "height": 40, "orientation": "portrait", "margins": [2, 2, 2, 2]},
  "bands": [
    {"type": "data", "name": "DetailData1", "height": 36, "dataset": "明细", "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": 56, "h": 4, "font": {"size": 7}, "halign": "center", "wordWrap": false},
      {"type": "text", "name": "Memo1", "x": 0, "y": 4, "w": 56, "h": 5, "text": "[商品名称]", "font": {"size": 10, "bold": true}, "halign": "center", "wordWrap": false},
      {"type": "text", "name": "Memo2", "x": 0, "y": 9, "w": 56, "h": 4, "text": "规格:[商品规格]  单位:[库存单位]", "font": {"size": 7}, "halign": "center", "wordWrap": false},
      {"type": "barcode", "name": "Barcode1", "x": 3, "y": 13.5, "w": 50, "h": 15, "field": "条码", "barcode": "code128", "showText": true},
      {"type": "text", "name": "Memo3", "x": 0, "y": 29.5, "w": 56, "h": 6, "text": "单价:[单价]", "format": "0.00", "font": {"size": 11, "bold": true}, "halign": "center", "wordWrap": false}
    ]}
  ]
}$tpl$)
) as k(bbbh, tpl)
where not exists (select 1 from sp_reportb r where r.bbbh = k.bbbh);
