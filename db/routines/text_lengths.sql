-- Binds the text columns listed in qv_text_lengths (0940_text_lengths.sql) to
-- their lengths: one check constraint "<table>_<column>_len" per column,
-- char_length(column) <= len, added where it is missing and the column exists
-- (a table of a later script is bound once its script ran). The constraints
-- leave the column's type alone, so citext keeps comparing, matching and
-- indexing case-insensitively.
--
-- Before a table is bound, a row holding a longer text is copied whole into
-- qv_text_overflow and the text cut to its bound: the upgrade of an older
-- account set loses nothing and fails on nothing. While it cuts, the
-- transaction-local setting qv.text_lengths_cut is 'on', so a trigger that
-- refuses any change of a stored column can let exactly the cut through. One statement per table
-- finds whether it has such rows; one alter table adds all its constraints
-- with one scan.
create or replace function text_lengths_apply() returns void
language plpgsql as $$
declare
  t record;
  too_long text;
  adds text;
  found_long boolean;
begin
  for t in
    select l.tbl,
           array_agg(l.col order by l.col) as cols,
           array_agg(l.len order by l.col) as lens
      from qv_text_lengths as l
      join pg_attribute as a
        on a.attrelid = to_regclass(quote_ident(l.tbl)) and a.attname = l.col
       and a.attnum > 0 and not a.attisdropped
     where not exists (select 1 from pg_constraint as k
                        where k.conrelid = a.attrelid
                          and k.conname = l.tbl || '_' || l.col || '_len')
     group by l.tbl
     order by l.tbl
  loop
    too_long := '';
    adds := '';
    for i in 1 .. array_length(t.cols, 1) loop
      too_long := too_long || case when i > 1 then ' or ' else '' end
               || format('char_length(%I::text) > %s', t.cols[i], t.lens[i]);
      adds := adds || case when i > 1 then ', ' else '' end
           || format('add constraint %I check (char_length(%I::text) <= %s)',
                     t.tbl || '_' || t.cols[i] || '_len', t.cols[i], t.lens[i]);
    end loop;
    execute format('select exists (select 1 from %I where %s)', t.tbl, too_long) into found_long;
    if found_long then
      -- a trigger that keeps a column fixed once stored lets this cut through
      -- (routines/stocktake_scope.sql), and only while it runs
      perform set_config('qv.text_lengths_cut', 'on', true);
      for i in 1 .. array_length(t.cols, 1) loop
        execute format('insert into qv_text_overflow (tbl, col, len, row_data)'
                       ' select %L, %L, %s, to_jsonb(r) from %I as r where char_length(r.%I::text) > %s',
                       t.tbl, t.cols[i], t.lens[i], t.tbl, t.cols[i], t.lens[i]);
        execute format('update %I set %I = left(%I::text, %s) where char_length(%I::text) > %s',
                       t.tbl, t.cols[i], t.cols[i], t.lens[i], t.cols[i], t.lens[i]);
      end loop;
      perform set_config('qv.text_lengths_cut', 'off', true);
    end if;
    execute format('alter table %I %s', t.tbl, adds);
  end loop;
end;
$$;
