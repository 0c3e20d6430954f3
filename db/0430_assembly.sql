-- Assembly and dismantling (KX): one conversion of goods in stock. The goods
-- of the OUT lines (sp_zzycxjlb) leave the OUT warehouse (ckbh), the goods of
-- the IN lines (sp_zzycxjl02b) enter the IN warehouse (rkckbh); the two may
-- be the same. The header keeps no total. Approval records on each line what
-- it posted (gz_kcsl and the cost before and after), so reversal and void
-- take back exactly that. The step functions zzycx_sh/_fs/_zf are generated
-- from the rows below (routines/posting_kinds.sql): a kind with two legs,
-- each moving the lines of its own table, posted in one call.

-- the header: the transfer's, without a total
create table sp_zzycxb (like sp_spdbb including defaults including identity);
alter table sp_zzycxb drop column ze;
alter table sp_zzycxb add primary key (id);
alter table sp_zzycxb add constraint sp_zzycxb_djbh unique (djbh);

-- OUT lines (the goods leaving ckbh) and IN lines (the goods entering
-- rkckbh): the stock documents' lines, the same columns in the same order,
-- recording what approval posted (gz_kcsl, gz_ykcdj, gz_hkcdj, gz_hkcsl)
create table sp_zzycxjlb (like sp_kctzjlb including defaults including identity);
alter table sp_zzycxjlb add primary key (id);
create index sp_zzycxjlb_djbh on sp_zzycxjlb (djbh, id);
create index sp_zzycxjlb_spbh on sp_zzycxjlb (spbh);

create table sp_zzycxjl02b (like sp_zzycxjlb including defaults including identity);
alter table sp_zzycxjl02b add primary key (id);
create index sp_zzycxjl02b_djbh on sp_zzycxjl02b (djbh, id);
create index sp_zzycxjl02b_spbh on sp_zzycxjl02b (spbh);

insert into doc_tables (tablename, role, columns) values
  ('sp_zzycxb', 'head', '{sfsh,sfzf}'),
  ('sp_zzycxjlb', 'lines', '{gz_kcsl}'),
  ('sp_zzycxjl02b', 'lines', '{gz_kcsl}')
on conflict (tablename) do nothing;

do $$
begin
  perform spsx_register_table('sp_zzycxjlb', 'djmx');
  perform spsx_register_table('sp_zzycxjl02b', 'djmx');
end;
$$;

-- A leg may move the lines of a table of its own (null: the kind's lines).
alter table doc_posting_legs add column if not exists lines text references doc_tables;

-- The IN lines enter the cost methods at their price by the zzycx row of
-- sp_spcbjsfsb (shipped "N"); the OUT lines keep the cost.
insert into doc_postings (kind, prefix, head, lines, djlx, sign) values
  ('zzycx', 'KX', 'sp_zzycxb', 'sp_zzycxjlb', '组装与拆卸', 1);
insert into doc_posting_legs (kind, n, warehouse, warehouse_name, sign, missing, lines) values
  ('zzycx', 1, 'ckbh', 'ckmc', -1, '出库仓库不能为空!', 'sp_zzycxjlb'),
  ('zzycx', 2, 'rkckbh', 'rkckmc', 1, '入库仓库不能为空!', 'sp_zzycxjl02b');

-- Data-clearing item.
insert into sp_sjqkb (px, pxbh, bm, qkmc)
select 500, '05', '', '库存管理'
 where not exists (select 1 from sp_sjqkb where pxbh = '05');
insert into sp_sjqkb (px, pxbh, bm, qkmc) values
  (517, '0517', 'sp_zzycxb/sp_zzycxjlb/sp_zzycxjl02b', '组装与拆卸管理');

-- The shipped print template of the list: the transfer's layout worded for
-- the kind, the OUT lines from "明细" and the IN lines from "明细2" in a
-- second band of the same cells; no capital-total memo is filled.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select 'sp_zzycxgl_frm', '组装与拆卸管理', convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
  from (select replace(replace(convert_from(r.mrbb, 'UTF8'), '"text": "商品调拨单"', '"text": "组装与拆卸单"'),
                       '调拨日期', '发生日期')::jsonb as tpl0
          from sp_reportb as r where r.bbbh = 'sp_spdbgl_frm') as s
 cross join lateral (select jsonb_set(s.tpl0, '{bands}', (
          select jsonb_agg(x.band order by x.o, x.k)
            from (select e.band, e.o, 0 as k
                    from jsonb_array_elements(s.tpl0->'bands') with ordinality as e(band, o)
                  union all
                  select jsonb_set(jsonb_set(e.band, '{name}', '"DetailData2"'), '{dataset}', '"明细2"'), e.o, 1
                    from jsonb_array_elements(s.tpl0->'bands') with ordinality as e(band, o)
                   where e.band->>'dataset' = '明细') as x))::text as tpl) as t
 where not exists (select 1 from sp_reportb as x where x.bbbh = 'sp_zzycxgl_frm');
