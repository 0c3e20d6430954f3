-- The posting core shared by every document family: the list of document
-- tables the shared routines accept, the header lock with its state checks,
-- the booking of executed quantities on source lines, and stock posting.
--
-- Each routine works on all lines of a document at once, in a constant number
-- of statements whatever the line count, and every posting locks in one fixed
-- order: the document's own header, the source headers in number order, then
-- the stock rows in stock-key order (warehouse, goods, attribute values). Two
-- postings therefore never wait on each other crosswise, whether they approve,
-- reverse or void.

---------------------------------------------------------------------------
-- Document tables the shared routines may be told to read and write. A table
-- name or column reaches their dynamic SQL only when it is listed here, and is
-- quoted with %I there. Later families add their tables with their scripts.
--   role 'head'   header table (djbh, sfsh, sfzf); columns: the done flags the
--                 booking of executed quantities may set (sfone, sftwo)
--   role 'lines'  line table (id, djbh, spbh, spdwmc, sl; yddh, ydid and gz_ydsl
--                 when it books on sources; gz_kcsl when it posts stock);
--                 columns: the executed quantities later lines book on it
---------------------------------------------------------------------------
create table doc_tables (
  tablename text primary key check (tablename ~ '^[a-z_][a-z0-9_]*$'),
  role text not null check (role in ('head', 'lines')),
  columns text[] not null default '{}'
    check (array_position(columns, null) is null
           and coalesce(array_to_string(columns, ',') ~ '^([a-z_][a-z0-9_]*)(,[a-z_][a-z0-9_]*)*$', true))
);

insert into doc_tables (tablename, role, columns) values
  ('sp_cgsqb', 'head', '{sfone}'),
  ('sp_cgsqjlb', 'lines', '{ddsl}'),
  ('sp_cgddb', 'head', '{sfone}'),
  ('sp_cgddjlb', 'lines', '{jhsl}'),
  ('sp_cgjhb', 'head', '{sfone,sftwo}'),
  ('sp_cgjhjlb', 'lines', '{thsl,hhsl}');

-- Refuses a table that is not listed with `p_role`, or does not exist, and a
-- column that is not listed for it or that the table lacks.
create function doc_check_table(p_table text, p_role text, p_column text default null) returns void
language plpgsql stable as $$
declare
  listed text[];
begin
  select t.columns into listed from doc_tables as t
   where t.tablename = p_table and t.role = p_role and to_regclass(format('%I', p_table)) is not null;
  if not found then
    raise exception '表名"%"不正确!', coalesce(p_table, '');
  end if;
  if p_column is not null and (not p_column = any (listed) or not spsx_has_column(p_table, p_column)) then
    raise exception '列名"%"不正确!', p_column;
  end if;
end;
$$;

-- The columns a table has now.
create function doc_table_columns(p_table text) returns text[]
language sql stable as $$
  select coalesce(array_agg(a.attname::text), '{}') from pg_attribute as a
   where a.attrelid = to_regclass(format('%I', p_table)) and a.attnum > 0 and not a.attisdropped
$$;

-- Locks the header row of document p_djbh in p_head and checks that the step
-- p_step ('sh' approve, 'fs' reverse, 'zf' void) may run on it; refuses with
-- the operator's message otherwise. Returns the locked row as json.
create function doc_lock_header(p_head text, p_djbh text, p_step text) returns jsonb
language plpgsql as $$
declare
  h jsonb;
begin
  perform doc_check_table(p_head, 'head');
  if p_step is null or p_step not in ('sh', 'fs', 'zf') then
    raise exception '操作"%"不正确!', coalesce(p_step, '');
  end if;
  execute format('select to_jsonb(h) from %I as h where h.djbh = $1::citext for update', p_head)
    into h using p_djbh;
  if h is null then
    raise exception '%', case p_step when 'sh' then '没有要审核的数据!'
                                     when 'fs' then '没有要反审的数据!'
                                     else '没有要作废的数据!' end;
  end if;
  if p_step = 'sh' then
    if h->>'sfsh' = 'Y' then
      raise exception '此单据已经审核过了,不能再审核了!';
    end if;
    if h->>'sfzf' = 'Y' then
      raise exception '此单据已经作废过了,不能再作废了!';
    end if;
  elsif p_step = 'fs' then
    if h->>'sfzf' = 'Y' then
      raise exception '此单据已经作废,不能进行反审操作!';
    end if;
    if coalesce(h->>'sfsh', 'N') <> 'Y' then
      raise exception '此单据还没有审核,不能进行反审操作!';
    end if;
  else
    if h->>'sfzf' = 'Y' then
      raise exception '此单据已经作废过了,不能再作废了!';
    end if;
    if coalesce(h->>'sfsh', 'N') <> 'Y' then
      raise exception '此单据还没有审核,不能作废,如不需要请直接删除!';
    end if;
  end if;
  return h;
end;
$$;

---------------------------------------------------------------------------
-- Units. A line's unit is the goods' stock unit (factor 1) or one of its
-- further units in sp_sp_dwb; a goods item or unit that no longer exists is
-- refused rather than taken as factor 1.
---------------------------------------------------------------------------

-- Refuses a goods item that does not exist, or a unit it does not have.
create function stock_unit_refuse(p_spbh text, p_dwmc text) returns void
language plpgsql stable as $$
begin
  if not exists (select 1 from sp_spb as g where g.spbh = p_spbh::citext) then
    raise exception '商品编号%的商品信息不存在!', coalesce(p_spbh, '');
  end if;
  raise exception '商品编号%的单位%不存在!', p_spbh, coalesce(p_dwmc, '');
end;
$$;

-- SQL condition: the unit `p_unit` (an expression) is none of the goods
-- `p_spbh` (an expression), whose sp_spb row is joined as `p_goods` (NULL when
-- the goods item is gone). Built from the caller's own aliases, never from data.
create function stock_unit_missing_sql(p_goods text, p_spbh text, p_unit text) returns text
language sql immutable as $$
  select format('(%1$s.id is null or (coalesce(%1$s.spdwmc, '''') <> coalesce(%3$s, '''')'
                ' and not exists (select 1 from sp_sp_dwb as u where u.spbh = %2$s and u.dwmc = %3$s)))',
                p_goods, p_spbh, p_unit)
$$;

-- Stock units per unit `dwmc` of the goods (sntwo / snone of sp_sp_dwb); 1 for
-- the goods' own stock unit.
create or replace function stock_unit_factor(p_spbh text, p_dwmc text) returns numeric
language plpgsql stable as $$
declare
  f numeric;
begin
  select u.sntwo / u.snone into f from sp_sp_dwb as u
   where u.spbh = p_spbh::citext and u.dwmc = p_dwmc::citext;
  if found then
    return f;
  end if;
  if exists (select 1 from sp_spb as g where g.spbh = p_spbh::citext
                and coalesce(g.spdwmc, '') = coalesce(p_dwmc, '')::citext) then
    return 1;
  end if;
  perform stock_unit_refuse(p_spbh, p_dwmc);
  return null;
end;
$$;

-- A quantity in unit `dwmc` converted to stock units.
create or replace function stock_qty(p_spbh text, p_dwmc text, p_sl numeric) returns numeric
language plpgsql stable as $$
declare
  u record;
begin
  select d.snone, d.sntwo into u from sp_sp_dwb as d
   where d.spbh = p_spbh::citext and d.dwmc = p_dwmc::citext;
  if found then
    return trim_scale(round(coalesce(p_sl, 0) * u.sntwo / u.snone, 8));
  end if;
  perform stock_unit_factor(p_spbh, p_dwmc);  -- refuses a missing goods item or unit
  return trim_scale(round(coalesce(p_sl, 0), 8));
end;
$$;

---------------------------------------------------------------------------
-- Cost. The method and the kind's flag are read once per posting; the step
-- functions below compute without reading any table, so a posting can run
-- them over its lines in memory.
---------------------------------------------------------------------------

-- Stock cost price after receiving p_qty stock units at p_price each into a
-- row holding p_q0 at p_c0 (p_new: the row did not exist), under method p_m
-- with p_costs telling whether the document kind enters the computed methods.
--   商品成本价 / 商品进价: the goods' cost price spcbj / purchase price spjj;
--   移动平均法: quantity-weighted average of the old stock and the receipt;
--   最新进价法: the receipt's price;
-- the computed methods only for kinds that enter the cost calculation and for
-- goods coming in; otherwise the cost stays (a new row starts at spcbj).
create function stock_cost_next(p_m text, p_costs boolean, p_new boolean, p_q0 numeric, p_c0 numeric,
                                p_qty numeric, p_price numeric, p_spcbj numeric, p_spjj numeric)
returns numeric
language plpgsql immutable as $$
begin
  if p_m = '商品进价' then
    return coalesce(p_spjj, 0);
  end if;
  if p_m in ('移动平均法', '最新进价法') then
    if p_costs and p_qty > 0 then
      if p_m = '最新进价法' or p_q0 <= 0 then
        return trim_scale(round(p_price, 6));
      end if;
      return trim_scale(round((p_q0 * p_c0 + p_qty * p_price) / (p_q0 + p_qty), 6));
    end if;
    if not p_new then
      return p_c0;
    end if;
  end if;
  return coalesce(p_spcbj, 0);
end;
$$;

-- Stock cost price after taking back a movement of p_qty at p_price from a
-- row now holding p_q1 at p_c1. The stored cost before (p_ykcdj) is restored
-- when the row still stands as the posting left it (p_hkcsl, p_hkcdj);
-- otherwise a moving average has a receipt taken out of it, and other methods
-- keep the current cost.
create function stock_cost_back(p_m text, p_costs boolean, p_q1 numeric, p_c1 numeric, p_qty numeric,
                                p_price numeric, p_ykcdj numeric, p_hkcdj numeric, p_hkcsl numeric)
returns numeric
language plpgsql immutable as $$
declare
  v numeric;
begin
  if p_ykcdj is not null and p_q1 = p_hkcsl and p_c1 = p_hkcdj then
    return p_ykcdj;
  end if;
  if p_m = '移动平均法' and p_costs and p_qty > 0 and p_q1 - p_qty > 0 then
    v := (p_q1 * p_c1 - p_qty * p_price) / (p_q1 - p_qty);
    if v >= 0 then
      return trim_scale(round(v, 6));
    end if;
  end if;
  return p_c1;
end;
$$;

-- The single-line forms, for callers outside the posting core.
create or replace function stock_cost_after(p_djh text, p_spbh text, p_new boolean, p_q0 numeric, p_c0 numeric,
                                            p_qty numeric, p_price numeric) returns numeric
language sql stable as $$
  select stock_cost_next(stock_cost_method(), stock_kind_costs(p_djh), p_new, p_q0, p_c0, p_qty, p_price,
                         (select s.spcbj from sp_spb as s where s.spbh = p_spbh::citext),
                         (select s.spjj from sp_spb as s where s.spbh = p_spbh::citext))
$$;

create or replace function stock_cost_undo(p_djh text, p_q1 numeric, p_c1 numeric, p_qty numeric, p_price numeric,
                                           p_ykcdj numeric, p_hkcdj numeric, p_hkcsl numeric) returns numeric
language sql stable as $$
  select stock_cost_back(stock_cost_method(), stock_kind_costs(p_djh), p_q1, p_c1, p_qty, p_price,
                         p_ykcdj, p_hkcdj, p_hkcsl)
$$;

---------------------------------------------------------------------------
-- Executed quantities on source lines.
---------------------------------------------------------------------------

-- Books (p_sign 1) or takes back (p_sign -1) the executed quantities that the
-- lines of document p_djbh (table p_lines) put on their source lines
-- (p_src_lines, column p_done_col, headers p_src_head), and keeps the source
-- headers' done flag p_flag_col: approval sets it when the source became fully
-- executed, reversal clears it when a fully executed source no longer is. A
-- done flag set by hand on a source that was not fully executed is left alone.
-- A line books only on the source line its ydid names when that line belongs
-- to yddh and carries the same goods, converted into the source line's unit;
-- a source line deleted meanwhile is passed over. What was booked is kept in
-- the line's gz_ydsl, and reversal takes back exactly that.
create function doc_book_sources(p_lines text, p_djbh text, p_src_head text, p_src_lines text,
                                 p_done_col text, p_sign integer, p_flag_col text default 'sfone')
returns void
language plpgsql as $$
declare
  locked text[];
  done_before text[];
  open_line text;
  booked text;
  bad record;
begin
  perform doc_check_table(p_lines, 'lines');
  perform doc_check_table(p_src_head, 'head', p_flag_col);
  perform doc_check_table(p_src_lines, 'lines', p_done_col);
  if not doc_table_columns(p_lines) @> '{gz_ydsl,ydid,yddh}' then
    raise exception '表名"%"不正确!', p_lines;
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

---------------------------------------------------------------------------
-- Stock posting.
---------------------------------------------------------------------------

-- Posts the stock of document p_djbh, whose lines are in p_lines, on approval
-- (p_step 'sh') and takes it back on reversal ('fs') and void ('zf').
-- p_legs names the warehouses the lines move goods in, with their signs:
-- a json array of {"ckbh": code, "ckmc": name at the time (used when the
-- warehouse row is gone), "sign": 1 goods come in / -1 goods go out}; a
-- receipt has one leg, a transfer two. p_djh is the kind's key in
-- sp_spcbjsfsb (cost calculation), p_djlx and p_kdrq the kind name and date
-- the history rows carry.
--
-- Approval converts every line into stock units (refusing an empty goods
-- number, a goods item or a unit that no longer exists) and records the
-- quantity in gz_kcsl; reversal and void move back exactly gz_kcsl. When the
-- lines table has gz_ykcdj, gz_hkcdj and gz_hkcsl, the first leg's cost before
-- and after and stock after are recorded there, so that reversal restores the
-- former cost exactly when the stock row still stands as the posting left it.
--
-- Stock rows are kept per warehouse, goods and values of the attributes kept
-- per warehouse (an empty value equals NULL, as in the unique key). Missing
-- rows are created first, then every row the posting touches is locked in
-- stock-key order before any is changed; the cost runs through the lines of
-- each row in line order (approval) or reverse line order (reversal), after
-- the locks. One history row per line and leg, with the line's attributes.
create function stock_post_document(p_lines text, p_djbh text, p_legs jsonb, p_step text,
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

  -- every stock row of the posting locked in key order before any changes
  execute format('with x as (%1$s) select count(*) from (select k.id from sp_spkcb as k'
                 ' where exists (select 1 from x where k.ckbh = x.ckbh and k.spbh = x.spbh%2$s)'
                 ' order by k.ckbh, k.spbh%3$s, k.id for update of k) as locked',
                 moves, match_key, order_key)
    using p_djbh, leg_ckbh, leg_sign, dir;

  -- the movements with the stock rows as locked; the quantity before each
  -- movement is the row's quantity plus the movements before it on that row
  for r in execute format(
      'with x as (%1$s)'
      ' select x.line_id, x.n, x.q, x.move, x.price, x.gz_ykcdj, x.gz_hkcdj, x.gz_hkcsl,'
      '  k.id as row_id, k.kcdj, k.id = any ($5::bigint[]) as is_new, g.spcbj, g.spjj,'
      '  k.kcsl + coalesce(sum(x.move) over (partition by k.id order by x.line_id * $4, x.n'
      '                    rows between unbounded preceding and 1 preceding), 0) as ykcsl'
      ' from x left join lateral (select k.id, k.kcsl, k.kcdj from sp_spkcb as k'
      '   where k.ckbh = x.ckbh and k.spbh = x.spbh%2$s order by k.id limit 1) as k on true'
      ' left join sp_spb as g on g.spbh = x.spbh'
      ' order by k.id, x.line_id * $4, x.n', moves, match_key)
    using p_djbh, leg_ckbh, leg_sign, dir, new_ids loop
    if r.row_id is null then
      -- the row was removed between its creation and the lock (data clearing)
      raise exception '取商品库存记录时出现错误!';
    end if;
    if r.row_id is distinct from cur_row then
      cur_row := r.row_id;
      c := r.kcdj;
      first_move := true;
    end if;
    c0 := c;
    if dir > 0 then
      c := stock_cost_next(m, costs, r.is_new and first_move, r.ykcsl, c0, r.move, r.price, r.spcbj, r.spjj);
    else
      c := stock_cost_back(m, costs, r.ykcsl, c0, -r.move, r.price,
                           case when r.n = 1 then r.gz_ykcdj end, r.gz_hkcdj, r.gz_hkcsl);
    end if;
    first_move := false;
    n := n + 1;
    x_line[n] := r.line_id;
    x_leg[n] := r.n;
    x_row[n] := r.row_id;
    x_q[n] := r.q;
    x_move[n] := r.move;
    x_ykcsl[n] := r.ykcsl;
    x_hkcsl[n] := r.ykcsl + r.move;
    x_ykcdj[n] := c0;
    x_hkcdj[n] := c;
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

---------------------------------------------------------------------------
-- Purchase posting on the core. Called as select cgjh_sh(:a) inside the
-- caller's transaction; 0 is success, a refusal raises the operator's message.
-- Each locks the header row and checks its state itself, and sets the state
-- flag it stands for (sfsh on approval and reversal, sfzf on void), so a
-- second workstation approving the same document waits for the first and is
-- then refused. The caller adds approver or voider and time afterwards.
---------------------------------------------------------------------------

drop function cgjh_post(text, integer, text);

-- Receipt: approval receives every line into the header's warehouse in stock
-- units and books the received quantities on the source orders; reversal and
-- void take back exactly what the approval posted and booked.
create function cgjh_post(p_djbh text, p_step text) returns void
language plpgsql as $$
declare
  h jsonb;
  v_ckbh text;
begin
  if coalesce(p_djbh, '') !~* '^CJ' then
    raise exception '%', case p_step when 'sh' then '没有要审核的数据!'
                                      when 'fs' then '没有要反审的数据!' else '没有要作废的数据!' end;
  end if;
  h := doc_lock_header('sp_cgjhb', p_djbh, p_step);
  v_ckbh := nullif(h->>'ckbh', '');
  if v_ckbh is null then
    raise exception '入库仓库不能为空!';
  end if;
  perform doc_book_sources('sp_cgjhjlb', p_djbh, 'sp_cgddb', 'sp_cgddjlb', 'jhsl',
                           case p_step when 'sh' then 1 else -1 end);
  perform stock_post_document('sp_cgjhjlb', p_djbh,
                              jsonb_build_array(jsonb_build_object('ckbh', v_ckbh, 'ckmc', h->>'ckmc', 'sign', 1)),
                              p_step, 'cgjh', '采购进货', (h->>'kdrq')::timestamp);
end;
$$;

create or replace function cgjh_sh(a text) returns integer
language plpgsql as $$
begin
  perform cgjh_post(a, 'sh');
  update sp_cgjhb set sfsh = 'Y' where djbh = a::citext;
  return 0;
end;
$$;

create or replace function cgjh_fs(a text) returns integer
language plpgsql as $$
begin
  perform cgjh_post(a, 'fs');
  update sp_cgjhb set sfsh = 'N' where djbh = a::citext;
  return 0;
end;
$$;

create or replace function cgjh_zf(a text) returns integer
language plpgsql as $$
begin
  perform cgjh_post(a, 'zf');
  update sp_cgjhb set sfzf = 'Y' where djbh = a::citext;
  return 0;
end;
$$;

-- Order postings move no stock: they keep the ordered quantities of the
-- source requisitions.
create or replace function cgdd_post(p_djbh text, p_sign integer, p_step text) returns void
language plpgsql as $$
begin
  if coalesce(p_djbh, '') !~* '^CD' then
    raise exception '%', case p_step when 'sh' then '没有要审核的数据!'
                                      when 'fs' then '没有要反审的数据!' else '没有要作废的数据!' end;
  end if;
  perform doc_lock_header('sp_cgddb', p_djbh, p_step);
  perform doc_book_sources('sp_cgddjlb', p_djbh, 'sp_cgsqb', 'sp_cgsqjlb', 'ddsl', p_sign);
end;
$$;

-- The routines the core replaces.
drop function purchase_lock_header(text, text, text);
drop function purchase_book_sources(text, text, text, text, text, integer);
drop function purchase_source_done(text, text, text);
drop function stock_row_for_line(text, bigint, text);
drop function stock_history_add(text, bigint, text, text, text, text, timestamp, text,
                                numeric, numeric, numeric, numeric, numeric);
