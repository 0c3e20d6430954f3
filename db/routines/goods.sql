-- Goods routines.

-- Deletes a goods with its side tables. Refused while any other table of the
-- account set names the goods in a column spbh (stock rows, the stock ledger,
-- document lines of every later module), so no document or stock row is left
-- pointing at a goods that no longer exists.
create or replace function sp_goods_delete(p_spbh text) returns integer
language plpgsql as $$
declare
  t record;
  used boolean;
begin
  perform 1 from sp_spb where spbh = p_spbh::citext for update;
  if not found then
    raise exception '没有这个商品,可能已经被删除了!';
  end if;
  for t in select c.table_name::text as name
             from information_schema.columns as c
             join information_schema.tables as tb
               on tb.table_schema = c.table_schema and tb.table_name = c.table_name
            where c.table_schema = current_schema() and c.column_name = 'spbh'
              and tb.table_type = 'BASE TABLE'
              and c.table_name not in ('sp_spb', 'sp_sp_dwb', 'sp_sp_khb', 'sp_sp_gysb',
                                       'sp_sp_sptxmb', 'sp_sp_gqtb') loop
    execute format('select exists (select 1 from %I where spbh = $1)', t.name)
      into used using p_spbh::citext;
    if used then
      raise exception '这个商品已经有库存或单据记录,不能删除!';
    end if;
  end loop;
  delete from sp_sp_khb where spbh = p_spbh::citext;
  delete from sp_sp_gysb where spbh = p_spbh::citext;
  delete from sp_sp_gqtb where spbh = p_spbh::citext;
  delete from sp_sp_sptxmb where spbh = p_spbh::citext;
  delete from sp_sp_dwb where spbh = p_spbh::citext;
  delete from sp_spb where spbh = p_spbh::citext;
  return 0;
end;
$$;
