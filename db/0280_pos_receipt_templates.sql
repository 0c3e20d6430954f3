-- The shipped receipts of the counter, on 80 mm roll paper (the page ends
-- after what it prints): the sale receipt (its lines from "明细" by the sale
-- lines' own field names) and the member recharge receipt. Both open with the
-- company name, the receipt's title, its number, the cashier and the time;
-- each brings the height of that title band and the rest of its objects and
-- bands (%1$s … %3$s of the layout). The program fills the named texts
-- YMemo… after the commit (src/pos/pos_receipt.cpp); everything else is the
-- template's own.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_posxs_frm', 'POS销售小票', '销售小票', 29, $rest$
      {"type": "text", "name": "Memo5", "x": 0, "y": 23, "w": 30, "h": 5, "text": "商品名称", "font": {"size": 8, "bold": true}, "frame": "TB"},
      {"type": "text", "name": "Memo6", "x": 30, "y": 23, "w": 12, "h": 5, "text": "数量", "font": {"size": 8, "bold": true}, "halign": "right", "frame": "TB"},
      {"type": "text", "name": "Memo7", "x": 42, "y": 23, "w": 14, "h": 5, "text": "单价", "font": {"size": 8, "bold": true}, "halign": "right", "frame": "TB"},
      {"type": "text", "name": "Memo8", "x": 56, "y": 23, "w": 18, "h": 5, "text": "金额", "font": {"size": 8, "bold": true}, "halign": "right", "frame": "TB"}
    ]},
    {"type": "data", "name": "DetailData1", "height": 4.5, "dataset": "明细", "objects": [
      {"type": "text", "name": "Cell1", "x": 0, "y": 0, "w": 30, "h": 4.5, "text": "[spmc]", "font": {"size": 8}, "wordWrap": false},
      {"type": "text", "name": "Cell2", "x": 30, "y": 0, "w": 12, "h": 4.5, "text": "[sl]", "font": {"size": 8}, "format": "0.##", "halign": "right", "wordWrap": false},
      {"type": "text", "name": "Cell3", "x": 42, "y": 0, "w": 14, "h": 4.5, "text": "[dj]", "font": {"size": 8}, "format": "0.00", "halign": "right", "wordWrap": false},
      {"type": "text", "name": "Cell4", "x": 56, "y": 0, "w": 18, "h": 4.5, "text": "[je]", "font": {"size": 8}, "format": "0.00", "halign": "right", "wordWrap": false}
    ]},
    {"type": "summary", "name": "ReportSummary1", "height": 42, "objects": [
      {"type": "text", "name": "Memo10", "x": 0, "y": 1, "w": 18, "h": 4.5, "text": "合计数量：", "font": {"size": 8}, "frame": "T"},
      {"type": "text", "name": "YMemo24", "x": 18, "y": 1, "w": 19, "h": 4.5, "font": {"size": 8}, "frame": "T"},
      {"type": "text", "name": "Memo11", "x": 37, "y": 1, "w": 18, "h": 4.5, "text": "合计金额：", "font": {"size": 8}, "frame": "T"},
      {"type": "text", "name": "YMemo25", "x": 55, "y": 1, "w": 19, "h": 4.5, "font": {"size": 8}, "halign": "right", "frame": "T"},
      {"type": "text", "name": "Memo12", "x": 0, "y": 6, "w": 18, "h": 4.5, "text": "应收金额：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo26", "x": 18, "y": 6, "w": 19, "h": 4.5, "font": {"size": 8}},
      {"type": "text", "name": "Memo13", "x": 37, "y": 6, "w": 18, "h": 4.5, "text": "实收金额：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo27", "x": 55, "y": 6, "w": 19, "h": 4.5, "font": {"size": 8}, "halign": "right"},
      {"type": "text", "name": "Memo14", "x": 37, "y": 10.5, "w": 18, "h": 4.5, "text": "找零金额：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo28", "x": 55, "y": 10.5, "w": 19, "h": 4.5, "font": {"size": 8}, "halign": "right"},
      {"type": "text", "name": "Memo15", "x": 0, "y": 16, "w": 18, "h": 4.5, "text": "会员卡号：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo11", "x": 18, "y": 16, "w": 56, "h": 4.5, "font": {"size": 8}, "wordWrap": false},
      {"type": "text", "name": "Memo16", "x": 0, "y": 20.5, "w": 18, "h": 4.5, "text": "卡内余额：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo16", "x": 18, "y": 20.5, "w": 19, "h": 4.5, "font": {"size": 8}},
      {"type": "text", "name": "Memo17", "x": 37, "y": 20.5, "w": 18, "h": 4.5, "text": "可用积分：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo20", "x": 55, "y": 20.5, "w": 19, "h": 4.5, "font": {"size": 8}, "halign": "right"},
      {"type": "text", "name": "Memo18", "x": 0, "y": 28, "w": 74, "h": 5, "text": "谢谢惠顾，欢迎再次光临！", "font": {"size": 8}, "halign": "center", "frame": "T"}
    ]}$rest$),
('sp_posxs_hycz_frm', 'POS会员充值小票', '会员充值小票', 60, $rest$
      {"type": "text", "name": "Memo5", "x": 0, "y": 23, "w": 18, "h": 4.5, "text": "客户名称：", "font": {"size": 8}, "frame": "T"},
      {"type": "text", "name": "YMemo14", "x": 18, "y": 23, "w": 56, "h": 4.5, "font": {"size": 8}, "frame": "T", "wordWrap": false},
      {"type": "text", "name": "Memo6", "x": 0, "y": 27.5, "w": 18, "h": 4.5, "text": "会员卡号：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo11", "x": 18, "y": 27.5, "w": 56, "h": 4.5, "font": {"size": 8}, "wordWrap": false},
      {"type": "text", "name": "Memo7", "x": 0, "y": 32, "w": 18, "h": 4.5, "text": "充值金额：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo24", "x": 18, "y": 32, "w": 19, "h": 4.5, "font": {"size": 8}},
      {"type": "text", "name": "Memo8", "x": 37, "y": 32, "w": 18, "h": 4.5, "text": "赠送金额：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo25", "x": 55, "y": 32, "w": 19, "h": 4.5, "font": {"size": 8}, "halign": "right"},
      {"type": "text", "name": "Memo9", "x": 0, "y": 36.5, "w": 18, "h": 4.5, "text": "卡内余额：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo16", "x": 18, "y": 36.5, "w": 19, "h": 4.5, "font": {"size": 8}},
      {"type": "text", "name": "Memo10", "x": 37, "y": 36.5, "w": 18, "h": 4.5, "text": "可用积分：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo20", "x": 55, "y": 36.5, "w": 19, "h": 4.5, "font": {"size": 8}, "halign": "right"},
      {"type": "text", "name": "Memo11", "x": 0, "y": 44, "w": 74, "h": 5, "text": "谢谢惠顾，欢迎再次光临！", "font": {"size": 8}, "halign": "center", "frame": "T"}
    ]}$rest$)
) as k(bbbh, bbmc, title, height, rest)
cross join lateral (select format($tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "80x200", "width": 80, "height": 200, "orientation": "portrait", "margins": [3, 3, 3, 3], "roll": true},
  "bands": [
    {"type": "reportTitle", "name": "ReportTitle1", "height": %2$s, "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": 74, "h": 6, "font": {"size": 11, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo1", "x": 0, "y": 6, "w": 74, "h": 5, "text": "%1$s", "font": {"size": 9}, "halign": "center"},
      {"type": "text", "name": "Memo2", "x": 0, "y": 12, "w": 14, "h": 4.5, "text": "单号：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo22", "x": 14, "y": 12, "w": 60, "h": 4.5, "font": {"size": 8}, "wordWrap": false},
      {"type": "text", "name": "Memo3", "x": 0, "y": 16.5, "w": 14, "h": 4.5, "text": "收银员：", "font": {"size": 8}},
      {"type": "text", "name": "YMemo23", "x": 14, "y": 16.5, "w": 22, "h": 4.5, "font": {"size": 8}, "wordWrap": false},
      {"type": "text", "name": "Memo4", "x": 36, "y": 16.5, "w": 38, "h": 4.5, "text": "[DATE] [TIME]", "font": {"size": 8}, "halign": "right", "wordWrap": false},
%3$s
  ]
}$tpl$, k.title, k.height, trim(both E'\n' from k.rest)) as tpl) as t
where not exists (select 1 from sp_reportb as r where r.bbbh = k.bbbh);
