-- The shipped print template of the sales exchange list ("sp_xshhgl_frm"):
-- the shipment's initial template with its memos, titled for the exchange and
-- its date. Header fields from "主", lines from "明细"; the company name in
-- YMemo100, its telephone and fax in YMemo38 and YMemo62, the total in capital
-- figures in YMemo88; the line price and amount cells and the total are
-- YMemo30, YMemo31 and YMemo41, emptied for a customer who gets notes without
-- prices (bdr).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_xshhgl_frm', '销售换货管理', convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
  from (select replace(replace(convert_from(r.mrbb, 'UTF8'),
                               '"text": "销售出货单"', '"text": "销售换货单"'),
                       '出货日期', '换货日期') as tpl
          from sp_reportb as r where r.bbbh = 'sp_xschgl_frm') as t
 where not exists (select 1 from sp_reportb as x where x.bbbh = 'sp_xshhgl_frm');
