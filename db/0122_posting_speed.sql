-- Postings without a source link skip the booking on sources: an approval
-- whose lines name no source line has nothing to book, and a reversal or void
-- of such a document has nothing to take back (what a line booked is kept in
-- its gz_ydsl). One cheap look at the lines replaces the five statements the
-- booking would otherwise plan and run.

create or replace function doc_book_sources(p_lines text, p_djbh text, p_src_head text, p_src_lines text,
                                 p_done_col text, p_sign integer, p_flag_col text default 'sfone')
returns void
language plpgsql as $$
declare
  locked text[];
  done_before text[];
  open_line text;
  booked text;
  bad record;
  linked boolean;
begin
  perform doc_check_table(p_lines, 'lines');
  perform doc_check_table(p_src_head, 'head', p_flag_col);
  perform doc_check_table(p_src_lines, 'lines', p_done_col);
  if not doc_table_columns(p_lines) @> '{gz_ydsl,ydid,yddh}' then
    raise exception '表名"%"不正确!', p_lines;
  end if;
  -- nothing to book or take back when no line names a source line or holds
  -- a booked quantity
  execute format('select exists (select 1 from %I as l where l.djbh = $1::citext'
                 ' and (l.ydid is not null or l.gz_ydsl is not null))', p_lines)
    into linked using p_djbh;
  if not linked then
    return;
  end if;
  -- a source line still open: the executed quantity has not reached the line
  -- quantity (negative lines the other way)
  open_line := format('((coalesce(s.sl, 0) >= 0 and s.%1$I < coalesce(s.sl, 0))'
                      ' or (coalesce(s.sl, 0) < 0 and s.%1$I > s.sl))', p_done_col);
  -- what the lines booked, per source line
  booked := format('select l.ydid, l.yddh, sum(l.gz_ydsl) as q from %I as l'
                   ' where l.djbh = $1::citext and l.ydid is not null group by l.ydid, l.yddh', p_lines);

  -- the source headers first, locked in number order
  execute format('select coalesce(array_agg(x.djbh::text order by x.djbh), ''{}'') from'
                 ' (select h.djbh from %1$I as h where h.djbh in (select l.yddh from %2$I as l'
                 '   where l.djbh = $1::citext and l.ydid is not null)'
                 '  order by h.djbh for update of h) as x', p_src_head, p_lines)
    into locked using p_djbh;

  if p_sign > 0 then
    -- a line in another unit than its source line needs both units: the first
    -- line whose unit or source unit no longer exists is refused
    execute format('select true as hit, l.spbh::text as spbh,'
                   '  case when %3$s then l.spdwmc::text else s.spdwmc::text end as dwmc'
                   ' from %1$I as l join %2$I as s on s.id = l.ydid and s.djbh = l.yddh and s.spbh = l.spbh'
                   ' left join sp_spb as g on g.spbh = l.spbh'
                   ' where l.djbh = $1::citext and l.ydid is not null'
                   '  and coalesce(s.spdwmc, '''') <> coalesce(l.spdwmc, '''') and (%3$s or %4$s)'
                   ' order by l.id limit 1', p_lines, p_src_lines,
                   stock_unit_missing_sql('g', 'l.spbh', 'l.spdwmc'), stock_unit_missing_sql('g', 'l.spbh', 's.spdwmc'))
      into bad using p_djbh;
    if bad.hit then
      perform stock_unit_refuse(bad.spbh, bad.dwmc);
    end if;
    -- the quantity in the source line's unit: stock units (as stock_qty) over
    -- the source unit's factor (as stock_unit_factor)
    execute format('update %1$I as t set gz_ydsl = b.q from (select l.id, case'
                   '   when s.id is null then 0'
                   '   when coalesce(s.spdwmc, '''') = coalesce(l.spdwmc, '''') then coalesce(l.sl, 0)'
                   '   else trim_scale(round(trim_scale(round(coalesce(l.sl, 0) * coalesce(lu.sntwo, 1)'
                   '                                          / coalesce(lu.snone, 1), 8))'
                   '                         / coalesce(su.sntwo / su.snone, 1), 8))'
                   '   end as q from %1$I as l'
                   '   left join %2$I as s on s.id = l.ydid and s.djbh = l.yddh and s.spbh = l.spbh'
                   '   left join sp_sp_dwb as lu on lu.spbh = l.spbh and lu.dwmc = l.spdwmc'
                   '   left join sp_sp_dwb as su on su.spbh = s.spbh and su.dwmc = s.spdwmc'
                   '   where l.djbh = $1::citext and l.ydid is not null) as b'
                   ' where t.id = b.id', p_lines, p_src_lines)
      using p_djbh;
    execute format('update %1$I as s set %2$I = s.%2$I + b.q from (%3$s) as b'
                   ' where s.id = b.ydid and s.djbh = b.yddh and b.q <> 0', p_src_lines, p_done_col, booked)
      using p_djbh;
    execute format('update %1$I as h set %2$I = ''Y'' where h.djbh = any ($1::citext[])'
                   ' and h.%2$I is distinct from ''Y'''
                   ' and not exists (select 1 from %3$I as s where s.djbh = h.djbh and %4$s)',
                   p_src_head, p_flag_col, p_src_lines, open_line)
      using locked;
  else
    execute format('select coalesce(array_agg(h.djbh::text), ''{}'') from %1$I as h'
                   ' where h.djbh = any ($1::citext[])'
                   ' and not exists (select 1 from %2$I as s where s.djbh = h.djbh and %3$s)',
                   p_src_head, p_src_lines, open_line)
      into done_before using locked;
    execute format('update %1$I as s set %2$I = s.%2$I - b.q from (%3$s) as b'
                   ' where s.id = b.ydid and s.djbh = b.yddh and b.q <> 0', p_src_lines, p_done_col, booked)
      using p_djbh;
    execute format('update %I set gz_ydsl = null where djbh = $1::citext and gz_ydsl is not null', p_lines)
      using p_djbh;
    execute format('update %1$I as h set %2$I = ''N'' where h.djbh = any ($1::citext[])'
                   ' and exists (select 1 from %3$I as s where s.djbh = h.djbh and %4$s)',
                   p_src_head, p_flag_col, p_src_lines, open_line)
      using done_before;
  end if;
end;
$$;
