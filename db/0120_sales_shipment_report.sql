-- The shipped print template of the sales shipment list ("sp_xschgl_frm"):
-- the document layout of the purchase order's initial template with the
-- customer's captions, the issuing warehouse and the money received. Header
-- fields from "主", lines from "明细"; the company name in YMemo100, its
-- telephone and fax in YMemo38 and YMemo62, the total in capital figures in
-- YMemo88. The line price and amount cells and the total are the memos
-- YMemo30, YMemo31 and YMemo41, so that a customer who gets delivery notes
-- without prices (bdr) can be printed with them emptied.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_xschgl_frm', '销售出货管理', convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
  from (select replace(replace(replace(replace(replace(replace(replace(replace(replace(
                 convert_from(r.mrbb, 'UTF8'),
                 '"text": "采购订单"', '"text": "销售出货单"'),
                 '订单日期', '出货日期'),
                 '供应商', '客户'),
                 '计划到货：', '出库仓库：'),
                 '"text": "[主.\"计划到货日期\"]", "wordWrap": false, "format": "yyyy-mm-dd"}',
                 '"text": "[主.\"出库仓库\"]", "wordWrap": false}'),
                 '付款金额', '收款金额'),
                 '"name": "Cell6"', '"name": "YMemo30"'),
                 '"name": "Cell8"', '"name": "YMemo31"'),
                 '"name": "Memo91"', '"name": "YMemo41"') as tpl
          from sp_reportb as r where r.bbbh = 'sp_cgddgl_frm') as t
 where not exists (select 1 from sp_reportb as x where x.bbbh = 'sp_xschgl_frm');
