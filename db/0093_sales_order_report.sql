-- The shipped print template of the sales order list ("sp_xsddgl_frm"): the
-- one document layout of the purchase lists, taken from the purchase order's
-- initial template with the customer's captions, the delivery deadline, the
-- money received, the deposit and the customer's order number in place of
-- the supplier's rows. Header fields from "主", lines from "明细", the
-- company name in YMemo100 and the total in capital figures in YMemo88.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_xsddgl_frm', '销售订单管理', convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
  from (select replace(replace(replace(replace(replace(replace(replace(replace(
                 convert_from(r.mrbb, 'UTF8'),
                 '采购订单', '销售订单'),
                 '供应商', '客户'),
                 '计划到货：', '出货期限：'),
                 '计划到货日期', '出货期限'),
                 '付款金额', '收款金额'),
                 '"text": "电话："', '"text": "所需订金："'),
                 '"name": "YMemo38", "x": 22, "y": 36, "w": 73, "h": 6}',
                 '"name": "Memo16", "x": 22, "y": 36, "w": 73, "h": 6, "text": "[主.\"所需订金\"]", "wordWrap": false, "format": "0.00"}'),
                 '"text": "传真："', '"text": "客户单号："') as tpl0
          from sp_reportb as r where r.bbbh = 'sp_cgddgl_frm') as s
 cross join lateral (select replace(s.tpl0, '"name": "YMemo62", "x": 117, "y": 36, "w": 73, "h": 6}',
                                    '"name": "Memo17", "x": 117, "y": 36, "w": 73, "h": 6, "text": "[主.\"客户单号\"]", "wordWrap": false}')
                            as tpl) as t
 where not exists (select 1 from sp_reportb as x where x.bbbh = 'sp_xsddgl_frm');
