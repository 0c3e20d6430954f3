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

-- Stock posting reads the movements of a document twice instead of three
-- times: after the missing stock rows are created, the movements are read
-- with the ids of their rows, and those rows are then locked by id, in
-- stock-key order, returning their quantity and cost as locked. The cost and
-- the quantity before each movement run through the movements in memory.
create or replace function stock_post_document(p_lines text, p_djbh text, p_legs jsonb, p_step text,
                                    p_djh text, p_djlx text, p_kdrq timestamp) returns void
language plpgsql as $$
declare
  dir integer;
  v_cz text;
  m text := stock_cost_method();
  costs boolean := stock_kind_costs(p_djh);
  leg_ckbh text[];
  leg_ckmc text[];
  leg_sign integer[];
  line_cols text[];
  cost_cols boolean;
  a record;
  empty text;
  line_key text := '';     -- attribute values of the line, as k_<col>
  match_key text := '';    -- stock row k matches movement x
  order_key text := '';    -- stock key order of row k
  insert_cols text := '';
  insert_vals text := '';
  distinct_key text := '';
  hist_cols text := '';
  hist_vals text := '';
  amount text;
  moves text;
  new_ids bigint[];
  r record;
  cur_row bigint;
  i integer;
  j integer;
  qty numeric;
  row_ids bigint[];
  row_kcsl numeric[];
  row_kcdj numeric[];
  first_move boolean;
  c numeric;
  c0 numeric;
  n integer := 0;
  x_line bigint[] := '{}';
  x_leg integer[] := '{}';
  x_row bigint[] := '{}';
  x_q numeric[] := '{}';
  x_move numeric[] := '{}';
  x_ykcsl numeric[] := '{}';
  x_hkcsl numeric[] := '{}';
  x_ykcdj numeric[] := '{}';
  x_hkcdj numeric[] := '{}';
  x_price numeric[] := '{}';
  x_spcbj numeric[] := '{}';
  x_spjj numeric[] := '{}';
  y_ykcdj numeric[] := '{}';
  y_hkcdj numeric[] := '{}';
  y_hkcsl numeric[] := '{}';
  bad record;
begin
  perform doc_check_table(p_lines, 'lines');
  line_cols := doc_table_columns(p_lines);
  if not 'gz_kcsl' = any (line_cols) then
    raise exception '表名"%"不正确!', p_lines;
  end if;
  dir := case p_step when 'sh' then 1 when 'fs' then -1 when 'zf' then -1 end;
  v_cz := case p_step when 'sh' then '审核' when 'fs' then '反审' when 'zf' then '作废' end;
  if dir is null then
    raise exception '操作"%"不正确!', coalesce(p_step, '');
  end if;

  -- the legs, with the warehouse names as they are now
  select array_agg(e.ckbh order by e.n), array_agg(coalesce(c.ckmc::text, e.ckmc) order by e.n),
         array_agg(e.sign order by e.n)
    into leg_ckbh, leg_ckmc, leg_sign
    from (select nullif(v->>'ckbh', '') as ckbh, v->>'ckmc' as ckmc, (v->>'sign')::integer as sign, o as n
            from jsonb_array_elements(coalesce(p_legs, '[]'::jsonb)) with ordinality as j(v, o)) as e
    left join sp_ckb as c on c.ckbh = e.ckbh::citext;
  if leg_ckbh is null or array_position(leg_ckbh, null) is not null then
    raise exception '仓库不能为空!';
  end if;
  if array_position(leg_sign, null) is not null or exists (select 1 from unnest(leg_sign) as s where abs(s) <> 1) then
    raise exception '仓库的方向不正确!';
  end if;

  cost_cols := line_cols @> '{gz_ykcdj,gz_hkcdj,gz_hkcsl}';

  -- the stock key: the attributes kept per warehouse that the stock table has;
  -- a line table without one of them posts it empty
  for a in select * from stock_attr_columns('sp_spkcb', 'sp_spkcb', 'ck') loop
    empty := case a.typ when 'citext' then '''''::citext'
                        when 'numeric' then '0::numeric'
                        else '''-infinity''::timestamp' end;
    line_key := line_key || case when a.col = any (line_cols)
                                 then format(', l.%I as %I', a.col, 'k_' || a.col)
                                 else format(', null::%s as %I', a.typ, 'k_' || a.col) end;
    match_key := match_key || format(' and coalesce(k.%1$I, %2$s) = coalesce(x.%3$I, %2$s)', a.col, empty, 'k_' || a.col);
    order_key := order_key || format(', coalesce(k.%I, %s)', a.col, empty);
    distinct_key := distinct_key || format(', coalesce(x.%I, %s)', 'k_' || a.col, empty);
    insert_cols := insert_cols || format(', %I', a.col);
    insert_vals := insert_vals || format(', x.%I', 'k_' || a.col);
  end loop;
  -- the history rows carry every attribute of the line
  for a in select * from stock_attr_columns('sp_spkclslsb', p_lines) loop
    hist_cols := hist_cols || format(', %I', a.col);
    hist_vals := hist_vals || format(', l.%I', a.col);
  end loop;

  amount := case
    when line_cols @> '{je,dj,zk}' then 'coalesce(l.je, coalesce(l.sl, 0) * coalesce(l.dj, 0) * coalesce(l.zk, 1))'
    when 'je' = any (line_cols) then 'coalesce(l.je, 0)'
    else '0' end;

  if dir > 0 then
    -- a line that cannot be converted is refused before anything moves
    execute format('select true as hit, l.spbh::text as spbh, l.spdwmc::text as spdwmc from %I as l'
                   ' left join sp_spb as g on g.spbh = l.spbh'
                   ' where l.djbh = $1::citext and (coalesce(l.spbh, '''') = '''' or %s)'
                   ' order by l.id limit 1', p_lines, stock_unit_missing_sql('g', 'l.spbh', 'l.spdwmc'))
      into bad using p_djbh;
    if bad.hit then
      if coalesce(bad.spbh, '') = '' then
        raise exception '商品编号不能为空!';
      end if;
      perform stock_unit_refuse(bad.spbh, bad.spdwmc);
    end if;
  end if;

  -- every movement: one row per line and leg; q is the line's quantity in stock
  -- units as approval records it, move the signed change of the stock row
  moves := format('select l.id as line_id, g.n::integer as n, g.ckbh, l.spbh%1$s, q.q,'
                  ' g.sign * q.q * $4 as move,'
                  ' case when q.q <> 0 then %2$s / q.q else 0 end as price%3$s'
                  ' from %4$I as l'
                  ' cross join lateral (select %5$s) as q'
                  ' cross join unnest($2::citext[], $3::integer[]) with ordinality as g(ckbh, sign, n)'
                  ' where l.djbh = $1::citext%6$s',
                  line_key, amount,
                  case when cost_cols and dir < 0 then ', l.gz_ykcdj, l.gz_hkcdj, l.gz_hkcsl'
                       else ', null::numeric as gz_ykcdj, null::numeric as gz_hkcdj, null::numeric as gz_hkcsl' end,
                  p_lines,
                  case when dir > 0 then
                    'trim_scale(round(coalesce(l.sl, 0) * coalesce(u.sntwo, 1) / coalesce(u.snone, 1), 8)) as q'
                    ' from (select 1) as one left join sp_sp_dwb as u on u.spbh = l.spbh and u.dwmc = l.spdwmc'
                  else 'l.gz_kcsl as q' end,
                  case when dir < 0 then ' and l.gz_kcsl is not null' else '' end);

  -- stock rows that do not exist yet, created in key order
  execute format('with x as (%1$s), ins as ('
                 ' insert into sp_spkcb (ckbh, spbh%2$s)'
                 ' select distinct on (x.ckbh, x.spbh%3$s) x.ckbh, x.spbh%4$s from x'
                 ' where not exists (select 1 from sp_spkcb as k where k.ckbh = x.ckbh and k.spbh = x.spbh%5$s)'
                 ' order by x.ckbh, x.spbh%3$s'
                 ' on conflict do nothing returning id)'
                 ' select coalesce(array_agg(id), ''{}'') from ins',
                 moves, insert_cols, distinct_key, insert_vals, match_key)
    into new_ids using p_djbh, leg_ckbh, leg_sign, dir;

  -- every movement with its stock row, by row and line order (reverse line
  -- order for a reversal); a row removed since its creation (data clearing)
  -- is refused
  for r in execute format(
      'with x as (%1$s)'
      ' select x.line_id, x.n, x.q, x.move, x.price, x.gz_ykcdj, x.gz_hkcdj, x.gz_hkcsl,'
      '  k.id as row_id, g.spcbj, g.spjj'
      ' from x left join lateral (select k.id from sp_spkcb as k'
      '   where k.ckbh = x.ckbh and k.spbh = x.spbh%2$s order by k.id limit 1) as k on true'
      ' left join sp_spb as g on g.spbh = x.spbh'
      ' order by k.id, x.line_id * $4, x.n', moves, match_key)
    using p_djbh, leg_ckbh, leg_sign, dir loop
    if r.row_id is null then
      raise exception '取商品库存记录时出现错误!';
    end if;
    n := n + 1;
    x_line[n] := r.line_id;
    x_leg[n] := r.n;
    x_row[n] := r.row_id;
    x_q[n] := r.q;
    x_move[n] := r.move;
    x_price[n] := r.price;
    x_spcbj[n] := r.spcbj;
    x_spjj[n] := r.spjj;
    y_ykcdj[n] := r.gz_ykcdj;
    y_hkcdj[n] := r.gz_hkcdj;
    y_hkcsl[n] := r.gz_hkcsl;
  end loop;

  -- every stock row of the posting locked in key order before any changes,
  -- with its quantity and cost as locked
  execute format('select coalesce(array_agg(k.id), ''{}''), coalesce(array_agg(k.kcsl), ''{}''),'
                 ' coalesce(array_agg(k.kcdj), ''{}'')'
                 ' from (select k.id, k.kcsl, k.kcdj from sp_spkcb as k where k.id = any ($1::bigint[])'
                 '       order by k.ckbh, k.spbh%1$s, k.id for update of k) as k', order_key)
    into row_ids, row_kcsl, row_kcdj using x_row;

  -- the cost runs through the movements of each row; the quantity before a
  -- movement is the row's quantity plus the movements before it on that row
  for i in 1 .. n loop
    if x_row[i] is distinct from cur_row then
      cur_row := x_row[i];
      j := array_position(row_ids, cur_row);
      if j is null then
        raise exception '取商品库存记录时出现错误!';
      end if;
      qty := row_kcsl[j];
      c := row_kcdj[j];
      first_move := true;
    end if;
    c0 := c;
    if dir > 0 then
      c := stock_cost_next(m, costs, cur_row = any (new_ids) and first_move, qty, c0, x_move[i], x_price[i],
                           x_spcbj[i], x_spjj[i]);
    else
      c := stock_cost_back(m, costs, qty, c0, -x_move[i], x_price[i],
                           case when x_leg[i] = 1 then y_ykcdj[i] end, y_hkcdj[i], y_hkcsl[i]);
    end if;
    first_move := false;
    x_ykcsl[i] := qty;
    qty := qty + x_move[i];
    x_hkcsl[i] := qty;
    x_ykcdj[i] := c0;
    x_hkcdj[i] := c;
  end loop;

  -- the stock rows: quantities from the sum of their movements, the cost from
  -- their last movement; reversal takes back the received or issued quantity
  update sp_spkcb as k
     set kcsl = k.kcsl + s.move, kcdj = s.kcdj, rksl = k.rksl + s.rk, cksl = k.cksl + s.ck
    from (select t.row_id, sum(t.move) as move, (array_agg(t.hkcdj order by t.o desc))[1] as kcdj,
                 sum(dir * greatest(dir * t.move, 0)) as rk, sum(dir * greatest(-dir * t.move, 0)) as ck
            from unnest(x_row, x_move, x_hkcdj) with ordinality as t(row_id, move, hkcdj, o)
           group by t.row_id) as s
   where k.id = s.row_id;

  -- one history row per line and leg, by goods and line order
  execute format('insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl,'
                 ' rksl, cksl, ykcdj, hkcdj%1$s)'
                 ' select ($2::text[])[t.n]::citext, ($3::text[])[t.n]::citext, $4::citext, $5::citext, $6, $7::citext, l.spbh, t.ykcsl, t.hkcsl,'
                 '  greatest(t.move, 0), greatest(-t.move, 0), t.ykcdj, t.hkcdj%2$s'
                 ' from unnest($8::bigint[], $9::integer[], $10::numeric[], $11::numeric[], $12::numeric[],'
                 '             $13::numeric[], $14::numeric[]) as t(line_id, n, move, ykcsl, hkcsl, ykcdj, hkcdj)'
                 ' join %3$I as l on l.id = t.line_id'
                 ' order by l.spbh, t.line_id * $1, t.n', hist_cols, hist_vals, p_lines)
    using dir, leg_ckbh, leg_ckmc, p_djlx, p_djbh, p_kdrq, v_cz,
          x_line, x_leg, x_move, x_ykcsl, x_hkcsl, x_ykcdj, x_hkcdj;

  -- what was posted, on the lines
  if dir > 0 then
    execute format('update %1$I as l set gz_kcsl = t.q%2$s'
                   ' from unnest($1::bigint[], $2::integer[], $3::numeric[], $4::numeric[], $5::numeric[],'
                   '             $6::numeric[]) as t(line_id, n, q, ykcdj, hkcdj, hkcsl)'
                   ' where t.n = 1 and l.id = t.line_id', p_lines,
                   case when cost_cols then ', gz_ykcdj = t.ykcdj, gz_hkcdj = t.hkcdj, gz_hkcsl = t.hkcsl'
                        else '' end)
      using x_line, x_leg, x_q, x_ykcdj, x_hkcdj, x_hkcsl;
  else
    execute format('update %1$I set gz_kcsl = null%2$s where djbh = $1::citext and gz_kcsl is not null',
                   p_lines,
                   case when cost_cols then ', gz_ykcdj = null, gz_hkcdj = null, gz_hkcsl = null' else '' end)
      using p_djbh;
  end if;
end;
$$;
