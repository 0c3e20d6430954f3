-- The shipped print template of the sales return list ("sp_xsthgl_frm"): the
-- shipment's initial template worded for goods coming back and money paid
-- back, the customer's number and the payment due date where the shipment
-- prints the company's telephone and fax. Header fields from "主", lines from
-- "明细"; the company name in YMemo100, the total in capital figures in
-- YMemo88; the line price and amount cells and the total are YMemo30, YMemo31
-- and YMemo41, emptied for a customer who gets notes without prices (bdr).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_xsthgl_frm', '销售退货管理', convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
  from (select replace(replace(replace(replace(replace(replace(replace(
                 convert_from(r.mrbb, 'UTF8'),
                 '"text": "销售出货单"', '"text": "销售退货单"'),
                 '出货日期', '退货日期'),
                 '出库仓库', '入库仓库'),
                 '收款金额', '付款金额'),
                 '"text": "电话："', '"text": "客户单号："'),
                 '"name": "YMemo38", "x": 22, "y": 36, "w": 73, "h": 6}',
                 '"name": "Memo16", "x": 22, "y": 36, "w": 73, "h": 6, "text": "[主.\"客户单号\"]", "wordWrap": false}'),
                 '"text": "传真："', '"text": "付款期限："') as tpl0
          from sp_reportb as r where r.bbbh = 'sp_xschgl_frm') as s
 cross join lateral (select replace(s.tpl0, '"name": "YMemo62", "x": 117, "y": 36, "w": 73, "h": 6}',
                                    '"name": "Memo17", "x": 117, "y": 36, "w": 73, "h": 6, "text": "[主.\"付款期限\"]", "wordWrap": false, "format": "yyyy-mm-dd"}')
                            as tpl) as t
 where not exists (select 1 from sp_reportb as x where x.bbbh = 'sp_xsthgl_frm');
