-- The shipped print template of the sales quotation list ("sp_xsbjgl_frm"):
-- the one document layout of the purchase lists, taken from the purchase
-- order's initial template with the customer's captions, and the settlement
-- method and tax rate in place of the planned arrival and the money paid.
-- Header fields from "主", lines from "明细", the company name in YMemo100,
-- its telephone and fax in YMemo38 and YMemo62 and the total in capital
-- figures in YMemo88.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_xsbjgl_frm', '销售报价管理', convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
  from (select replace(replace(replace(replace(replace(replace(replace(replace(
                 convert_from(r.mrbb, 'UTF8'),
                 '"text": "采购订单"', '"text": "销售报价单"'),
                 '订单日期', '报价日期'),
                 '供应商', '客户'),
                 '"text": "计划到货："', '"text": "结帐方式："'),
                 '"text": "[主.\"计划到货日期\"]", "wordWrap": false, "format": "yyyy-mm-dd"}',
                 '"text": "[主.\"结帐方式\"]", "wordWrap": false}'),
                 '"text": "付款金额："', '"text": "税率(%)："'),
                 '"text": "[主.\"付款金额\"]", "wordWrap": false, "format": "0.00"}',
                 '"text": "[主.\"税率(%)\"]", "wordWrap": false}'),
                 '采购订单', '销售报价') as tpl
          from sp_reportb as r where r.bbbh = 'sp_cgddgl_frm') as t
 where not exists (select 1 from sp_reportb as x where x.bbbh = 'sp_xsbjgl_frm');
