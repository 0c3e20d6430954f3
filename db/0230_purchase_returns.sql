-- Purchase returns (CT) and exchanges (CH): documents of the receipt tables
-- sp_cgjhb / sp_cgjhjlb that send goods back out of the header's warehouse.
-- A line taken from a receipt names its line (yddh, ydid); approval books the
-- returned (thsl) or exchanged (hhsl) quantity there and keeps the receipt's
-- done flag (sfone, sftwo). The step functions cgth_sh/_fs/_zf and
-- cghh_sh/_fs/_zf are generated from the rows below (routines/posting_kinds.sql).

-- A kind whose lines book on sources of one number prefix only: a line whose
-- yddh names a document of another prefix books nothing (a return naming
-- another return, or an exchange, in the shared tables).
alter table doc_postings add column if not exists src_prefix text check (src_prefix ~ '^[A-Z]{2}$');

insert into doc_postings (kind, prefix, head, lines, djlx, sign, src_head, src_lines, src_done, src_flag,
                          line_cost, member_step, voucher, src_prefix) values
  ('cgth', 'CT', 'sp_cgjhb', 'sp_cgjhjlb', '采购退货', -1, 'sp_cgjhb', 'sp_cgjhjlb', 'thsl', 'sfone',
   null, null, 'fkd_remove_auto', 'CJ'),
  ('cghh', 'CH', 'sp_cgjhb', 'sp_cgjhjlb', '采购换货', -1, 'sp_cgjhb', 'sp_cgjhjlb', 'hhsl', 'sftwo',
   null, null, 'fkd_remove_auto', 'CJ');
insert into doc_posting_legs (kind, n, warehouse, warehouse_name, sign, missing) values
  ('cgth', 1, 'ckbh', 'ckmc', -1, '出库仓库不能为空!'),
  ('cghh', 1, 'ckbh', 'ckmc', -1, '出库仓库不能为空!');

-- the sales returns and exchanges answer shipments only
update doc_postings set src_prefix = 'XC' where kind in ('xsth', 'xshh');

-- The shipped print templates of the two lists: the purchase receipt's
-- layout worded for goods going back and money coming back. Header fields
-- from "主", lines from "明细", the company in YMemo100, the total in capital
-- figures in YMemo88.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
  from (values ('sp_cgthgl_frm', '采购退货管理', '采购退货单', '退货日期'),
               ('sp_cghhgl_frm', '采购换货管理', '采购换货单', '换货日期'))
       as k(bbbh, bbmc, title, date_caption)
 cross join (select convert_from(r.mrbb, 'UTF8') as tpl0 from sp_reportb as r where r.bbbh = 'sp_cgjhgl_frm') as s
 cross join lateral (select replace(replace(replace(replace(
          s.tpl0,
          '"text": "采购进货单"', format('"text": "%s"', k.title)),
          '进货日期', k.date_caption),
          '入库仓库', '出库仓库'),
          '付款金额', '收款金额') as tpl) as t
 where not exists (select 1 from sp_reportb as x where x.bbbh = k.bbbh);
