-- Advance offsets: the lines of sp_skdjl02b are read by voucher in line
-- order, as those of sp_fkdjl02b are.
create index if not exists sp_skdjl02b_djbh_id on sp_skdjl02b (djbh, id);

-- The shipped print templates of the offset lists ("sp_yscysgl_frm",
-- "sp_yfcyfgl_frm"): the voucher lists' templates, the advance from "主",
-- the offset lines from "明细", the memos YMemo500 to YMemo516 hidden for an
-- advance without offsets. The voucher's amount prints under the offset
-- list's own caption of it (预收款总额, 预付款总额), the offsets' total under
-- the name of the column it sums (本次冲款合计).
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_yscysgl_frm', '预收冲应收管理', t.tpl, t.tpl
  from (select convert_to(replace(replace(replace(replace(replace(convert_from(r.mrbb, 'UTF8'),
                 '本次收款金额', '本次冲款金额'), '本次收款合计', '本次冲款合计'), '收款单', '预收冲应收'),
                 '"text": "总额："', '"text": "预收款总额："'), '[主.\"总额\"]', '[主.\"预收款总额\"]'),
                 'UTF8') as tpl
          from sp_reportb as r where r.bbbh = 'sp_skdgl_frm') as t
 where not exists (select 1 from sp_reportb r where r.bbbh = 'sp_yscysgl_frm');
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_yfcyfgl_frm', '预付冲应付管理', t.tpl, t.tpl
  from (select convert_to(replace(replace(replace(replace(replace(convert_from(r.mrbb, 'UTF8'),
                 '本次付款金额', '本次冲款金额'), '本次付款合计', '本次冲款合计'), '付款单', '预付冲应付'),
                 '"text": "总额："', '"text": "预付款总额："'), '[主.\"总额\"]', '[主.\"预付款总额\"]'),
                 'UTF8') as tpl
          from sp_reportb as r where r.bbbh = 'sp_fkdgl_frm') as t
 where not exists (select 1 from sp_reportb r where r.bbbh = 'sp_yfcyfgl_frm');
