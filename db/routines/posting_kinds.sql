-- The kinds' step functions, made from their declarations.
--
-- A kind that posts is a row of doc_postings (its tables, number prefix,
-- sign, the source it books executed quantities on, the line column that
-- keeps the cost price, its own member step, the routine that removes its
-- automatic voucher) with its stock legs in doc_posting_legs. From these rows
-- doc_posting_generate creates, as static SQL whose plans PostgreSQL keeps:
--   <kind>_sh(a), <kind>_fs(a), <kind>_zf(a)   the functions the program
--       calls (select cgjh_sh(:a) inside the caller's transaction; 0 is
--       success, a refusal raises the operator's message); each runs
--       <kind>_post and sets the state flag it stands for;
--   <kind>_post(p_djbh, p_step)   the step: the header locked and its state
--       checked, the sources booked, the stock posted, the kind's own step,
--       the automatic voucher removed on reversal and void;
--   doc_book_sources__<kind>(p_djbh, p_sign)   the booking on the sources;
--   stock_post_document__<lines>(…)   the stock posting of a line table.
-- A kind that moves money only names the routine that books its money: the
-- voucher sides (voucher_sides) and the rows of doc_money_postings get their
-- entry points from one template (doc_money_entries says which).
-- The texts below are the only text of each: the generator fills in the
-- tables and columns, quoted as identifiers, never data. It runs after the
-- script runner applied anything to an account set (qv_scripts_applied), so
-- a family's script only adds its rows, and when a special attribute adds or
-- drops columns (spsx_cj, spsx_del, spsx_register_table), since the stock
-- posting names the attribute columns.

-- `p_text` with each {{name}} replaced by the text p_vals->>'name'; refuses a
-- marker left without a value.
create or replace function doc_posting_fill(p_text text, p_vals jsonb) returns text
language plpgsql immutable as $$
declare
  v record;
  t text := p_text;
begin
  for v in select e.key, e.value from jsonb_each_text(p_vals) as e loop
    t := replace(t, '{{' || v.key || '}}', v.value);
  end loop;
  if t ~ '\{\{[a-z_]+\}\}' then
    raise exception '过账模板的%没有值!', substring(t from '\{\{[a-z_]+\}\}');
  end if;
  return t;
end;
$$;

---------------------------------------------------------------------------
-- Stock posting of one line table.
--
-- stock_post_document__<lines>(p_djbh, p_legs, p_step, p_djh, p_djlx, p_kdrq)
-- posts every line of document p_djbh on each leg of p_legs (stock_legs);
-- stock_post_document__<lines>__<lines2>… does the same for a document with
-- a line table per leg, each leg naming its table in "lines", in one call:
-- approval ('sh') moves the line's quantity in stock units by the leg's sign
-- (sl converted by the line's unit, or the column line_qty of the kind that
-- posts the table, already in stock units, priced by its line_price column)
-- and records it in the line (gz_kcsl, and the cost before and after in
-- gz_ykcdj, gz_hkcdj and gz_hkcsl where the table has them); reversal ('fs')
-- and void ('zf') take back exactly what approval recorded. p_djh names the
-- kind in sp_spcbjsfsb (cost calculation), p_djlx and p_kdrq the kind name and
-- date the history rows carry.
--
-- A line posts to the stock row of its warehouse, goods and the values of the
-- attributes kept per warehouse (an empty value equals NULL, as in the
-- stock key). The lines are read once; one statement then creates the missing
-- stock rows and locks and reads every row the posting touches, in stock-key
-- order, through the stock key's unique index (insert … on conflict … do
-- update … returning), so the look-up does not depend on the table's
-- statistics. A row created here starts at its starting cost
-- (stock_cost_start), and a row holding nothing at cost 0 is read there, so
-- the cost before a row's first movement is the goods' cost, never 0. The
-- cost runs through the movements of each row in line order
-- (approval) or reverse line order (reversal) in memory; then the rows, one
-- history row per line and leg (by goods and line order, with the line's
-- attributes) and the lines are written.
--
-- A line moving on two legs of its table (the transfer) records its second
-- leg in gz_ykcdj2, gz_hkcdj2 and gz_hkcsl2 where the table has them, so its
-- reversal gives that row back its cost too. Its receiving side takes the
-- cost the goods leave the giving row with (stock_cost_next's p_from): that
-- row's cost as the approval finds it (its starting cost for a row the
-- approval creates); reversal takes the goods out at the cost the giving leg
-- recorded (stock_cost_back).
---------------------------------------------------------------------------
create or replace function doc_posting_stock_template() returns text
language sql immutable as $tpl$ select $text$
create or replace function {{name}}(p_djbh text, p_legs jsonb, p_step text, p_djh text,
                                                                p_djlx text, p_kdrq timestamp) returns void
language plpgsql as $fn$
declare
  dir integer := case p_step when 'sh' then 1 when 'fs' then -1 when 'zf' then -1 end;
  v_cz text := case p_step when 'sh' then '审核' when 'fs' then '反审' when 'zf' then '作废' end;
  m text;
  costs boolean;
  leg_ckbh citext[];
  leg_ckmc text[];
  leg_sign integer[];
  -- the lines, in line order
  leg_lt integer[];
  -- the lines of every line table, by table and line order
  l_lt integer[];
  l_id bigint[];
  l_spbh citext[];
  l_dwmc text[];
  l_bad boolean[];
  l_q numeric[];
  l_price numeric[];
  l_ykcdj numeric[];
  l_hkcdj numeric[];
  l_hkcsl numeric[];
  l_ykcdj2 numeric[];
  l_hkcdj2 numeric[];
  l_hkcsl2 numeric[];
  l_spcbj numeric[];
  l_spjj numeric[];
{{key_decl}}{{hist_decl}}  -- the movements, one per line and leg, by stock row and line order
  x_li integer[];
  x_lt integer[];
  x_rec boolean[];
  x_line bigint[];
  x_leg integer[];
  x_row bigint[];
  x_q numeric[];
  x_move numeric[];
  x_price numeric[];
  x_spcbj numeric[];
  x_spjj numeric[];
  x_kcsl numeric[];
  x_kcdj numeric[];
  x_new boolean[];
  x_from numeric[];
  y_ykcdj numeric[];
  y_hkcdj numeric[];
  y_hkcsl numeric[];
  x_ykcsl numeric[] := '{}';
  x_hkcsl numeric[] := '{}';
  x_ykcdj numeric[] := '{}';
  x_hkcdj numeric[] := '{}';
  bad integer;
  i integer;
  cur_row bigint;
  first_move boolean;
  qty numeric;
  c numeric;
  c0 numeric;
begin
  if dir is null then
    raise exception '操作"%"不正确!', coalesce(p_step, '');
  end if;
  select s.ckbh::citext[], s.ckmc, s.sign into leg_ckbh, leg_ckmc, leg_sign from stock_legs(p_legs) as s;
  -- the line table each leg moves: its "lines", else the first
  select array_agg(case when v->>'lines' is null then 1 else array_position({{tables}}::text[], v->>'lines') end
                   order by o)
    into leg_lt from jsonb_array_elements(p_legs) with ordinality as j(v, o);
  if array_position(leg_lt, null) is not null then
    raise exception '表名"%"不正确!', (select v->>'lines' from jsonb_array_elements(p_legs) as j(v)
                                       where not (v->>'lines') = any ({{tables}}::text[]) limit 1);
  end if;
  m := stock_cost_method();
  costs := stock_kind_costs(p_djh);

  -- the lines: the quantity in stock units as approval records it (reversal:
  -- as approval recorded it), the price per stock unit, the goods' prices
  select array_agg(l.lt order by l.lt, l.id), array_agg(l.id order by l.lt, l.id), array_agg(l.spbh order by l.lt, l.id), array_agg(l.spdwmc::text order by l.lt, l.id),
         array_agg(coalesce(l.spbh, '') = '' or {{unit_missing}} order by l.lt, l.id),
         array_agg(q.q order by l.lt, l.id),
         array_agg(case when q.q <> 0 then {{amount}} / q.q else 0 end order by l.lt, l.id),
         array_agg({{line_ykcdj}} order by l.lt, l.id), array_agg({{line_hkcdj}} order by l.lt, l.id),
         array_agg({{line_hkcsl}} order by l.lt, l.id),
         array_agg({{line_ykcdj2}} order by l.lt, l.id), array_agg({{line_hkcdj2}} order by l.lt, l.id),
         array_agg({{line_hkcsl2}} order by l.lt, l.id),
         array_agg(g.spcbj order by l.lt, l.id), array_agg(g.spjj order by l.lt, l.id){{key_read}}{{hist_read}}
    into l_lt, l_id, l_spbh, l_dwmc, l_bad, l_q, l_price, l_ykcdj, l_hkcdj, l_hkcsl, l_ykcdj2, l_hkcdj2, l_hkcsl2,
         l_spcbj, l_spjj{{key_into}}{{hist_into}}
    from {{lines_from}} as l
    -- the goods row by its unique number, line by line: a join the planner
    -- may turn into a scan of every goods when it guesses many lines
    left join lateral (select g.id, g.spdwmc, g.spcbj, g.spjj from sp_spb as g where g.spbh = l.spbh
                        limit 1) as g on true
    cross join lateral (select case when dir > 0 then {{quantity}} else l.gz_kcsl end as q
                          from (select 1) as one
                          left join sp_sp_dwb as u on u.spbh = l.spbh and u.dwmc = l.spdwmc) as q
   where l.djbh = p_djbh::citext and (dir > 0 or l.gz_kcsl is not null);

  -- a line that cannot be converted is refused before anything moves
  if dir > 0 then
    bad := array_position(l_bad, true);
    if bad is not null then
      if coalesce(l_spbh[bad], '') = '' then
        raise exception '商品编号不能为空!';
      end if;
      perform stock_unit_refuse(l_spbh[bad], l_dwmc[bad]);
    end if;
  end if;
  if l_id is null then
    return;
  end if;

  -- every movement with its stock row: the missing rows created at their
  -- starting cost, every row locked in stock-key order and read as locked
  -- (is_new: created here); a row holding nothing at cost 0 (as an older
  -- posting could leave it) is read at its starting cost too
  with l as (select * from unnest(l_lt, l_id, l_spbh, l_q, l_price, l_ykcdj, l_hkcdj, l_hkcsl, l_ykcdj2, l_hkcdj2,
                                  l_hkcsl2, l_spcbj, l_spjj{{key_args}})
                           with ordinality as l(lt, id, spbh, q, price, ykcdj, hkcdj, hkcsl, ykcdj2, hkcdj2, hkcsl2,
                                                spcbj, spjj{{key_names}}, li)),
       x as (select l.li::integer as li, l.lt, l.id, g.n::integer as n, g.ckbh, l.spbh{{x_key}}, l.q,
                    g.sign * l.q * dir as move, l.price, l.ykcdj, l.hkcdj, l.hkcsl, l.ykcdj2, l.hkcdj2, l.hkcsl2,
                    l.spcbj, l.spjj,
                    g.n = min(g.n) over (partition by l.li) as rec
               from l join unnest(leg_ckbh, leg_sign, leg_lt) with ordinality as g(ckbh, sign, lt, n) on g.lt = l.lt),
       r as (insert into sp_spkcb as k (ckbh, spbh{{key_cols}}, kcdj)
             select distinct on (x.ckbh, x.spbh{{x_key_cmp}}) x.ckbh, x.spbh{{x_key_vals}},
                    stock_cost_start(m, x.spcbj, x.spjj) from x
              order by x.ckbh, x.spbh{{x_key_cmp}}, x.li, x.n
             on conflict (ckbh, spbh{{index_key}}) do update set kcsl = k.kcsl
             returning k.id, k.ckbh, k.spbh{{r_key}}, k.kcsl, k.kcdj, k.xmax = 0 as is_new)
  select array_agg(x.li order by r.id, x.li * dir, x.n), array_agg(x.id order by r.id, x.li * dir, x.n),
         array_agg(x.n order by r.id, x.li * dir, x.n), array_agg(r.id order by r.id, x.li * dir, x.n),
         array_agg(x.q order by r.id, x.li * dir, x.n), array_agg(x.move order by r.id, x.li * dir, x.n),
         array_agg(x.price order by r.id, x.li * dir, x.n), array_agg(x.spcbj order by r.id, x.li * dir, x.n),
         array_agg(x.spjj order by r.id, x.li * dir, x.n), array_agg(r.kcsl order by r.id, x.li * dir, x.n),
         array_agg(case when r.kcsl = 0 and r.kcdj = 0 then stock_cost_start(m, x.spcbj, x.spjj) else r.kcdj end
                   order by r.id, x.li * dir, x.n),
         array_agg(r.is_new order by r.id, x.li * dir, x.n),
         array_agg(case when x.rec then x.ykcdj else x.ykcdj2 end order by r.id, x.li * dir, x.n),
         array_agg(case when x.rec then x.hkcdj else x.hkcdj2 end order by r.id, x.li * dir, x.n),
         array_agg(case when x.rec then x.hkcsl else x.hkcsl2 end order by r.id, x.li * dir, x.n),
         array_agg(x.lt order by r.id, x.li * dir, x.n),
         array_agg(x.rec order by r.id, x.li * dir, x.n)
    into x_li, x_line, x_leg, x_row, x_q, x_move, x_price, x_spcbj, x_spjj, x_kcsl, x_kcdj, x_new,
         y_ykcdj, y_hkcdj, y_hkcsl, x_lt, x_rec
    from x join r on r.ckbh = x.ckbh and r.spbh = x.spbh{{r_match}};
  if coalesce(array_length(x_row, 1), 0)
     <> (select count(*) from unnest(l_lt) as a(lt) join unnest(leg_lt) as b(lt) on b.lt = a.lt) then
    raise exception '取商品库存记录时出现错误!';
  end if;

  -- a line giving on one leg and receiving on another: the cost the goods
  -- leave with, for the receiving movement: the giving row's cost as the
  -- approval finds it (a row it creates holds its starting cost), and on
  -- reversal the cost before that approval recorded on the giving leg
  if array_length(leg_sign, 1) > 1 then
    select array_agg(f.c order by f.o) into x_from
      from (select t.o, case when t.move * dir > 0
                             then min(case when t.move * dir < 0 then case when dir > 0 then t.kcdj else t.ykcdj end
                                      end) over (partition by t.li)
                        end as c
              from unnest(x_li, x_move, x_kcdj, y_ykcdj) with ordinality as t(li, move, kcdj, ykcdj, o)) as f;
  end if;

  -- the cost runs through the movements of each row; the quantity before a
  -- movement is the row's quantity plus the movements before it on that row
  for i in 1 .. array_length(x_row, 1) loop
    if x_row[i] is distinct from cur_row then
      cur_row := x_row[i];
      qty := x_kcsl[i];
      c := x_kcdj[i];
      first_move := true;
    end if;
    c0 := c;
    if dir > 0 then
      c := stock_cost_next(m, costs, x_new[i] and first_move, qty, c0, x_move[i], x_price[i], x_spcbj[i], x_spjj[i],
                           x_from[i]);
    else
      c := stock_cost_back(m, costs, qty, c0, -x_move[i], x_price[i], y_ykcdj[i], y_hkcdj[i], y_hkcsl[i],
                           x_from[i]);
      -- a row given back to nothing never stays at a cost of 0 the goods do
      -- not have (a row an older approval created recorded 0 before it)
      if c = 0 and qty + x_move[i] = 0 then
        c := stock_cost_start(m, x_spcbj[i], x_spjj[i]);
      end if;
    end if;
    first_move := false;
    x_ykcsl[i] := qty;
    qty := qty + x_move[i];
    x_hkcsl[i] := qty;
    x_ykcdj[i] := c0;
    x_hkcdj[i] := c;
  end loop;

  -- the stock rows: quantities from the sum of their movements, the cost from
  -- their last movement; reversal takes back the received or issued quantity.
  -- The rows are locked already; they are reached through their primary key's
  -- conflict (nothing is inserted), so the write does not depend on the
  -- table's statistics either.
  insert into sp_spkcb as k (id, ckbh, spbh, kcsl, kcdj, rksl, cksl)
  select t.row_id, min(leg_ckbh[t.n]), min(l_spbh[t.li]), sum(t.move), (array_agg(t.hkcdj order by t.o desc))[1],
         sum(dir * greatest(dir * t.move, 0)), sum(dir * greatest(-dir * t.move, 0))
    from unnest(x_row, x_move, x_hkcdj, x_leg, x_li) with ordinality as t(row_id, move, hkcdj, n, li, o)
   group by t.row_id
   order by t.row_id
  on conflict (id) do update
     set kcsl = k.kcsl + excluded.kcsl, kcdj = excluded.kcdj, rksl = k.rksl + excluded.rksl,
         cksl = k.cksl + excluded.cksl;

  -- one history row per line and leg, by goods and line order
  insert into sp_spkclslsb (ckbh, ckmc, djlx, djbh, kdrq, cz, spbh, ykcsl, hkcsl, rksl, cksl, ykcdj, hkcdj{{hist_cols}})
  select leg_ckbh[t.n], leg_ckmc[t.n], p_djlx, p_djbh, p_kdrq, v_cz, l_spbh[t.li], t.ykcsl, t.hkcsl,
         greatest(t.move, 0), greatest(-t.move, 0), t.ykcdj, t.hkcdj{{hist_vals}}
    from unnest(x_li, x_line, x_leg, x_move, x_ykcsl, x_hkcsl, x_ykcdj, x_hkcdj)
         as t(li, line_id, n, move, ykcsl, hkcsl, ykcdj, hkcdj)
   order by l_spbh[t.li], t.li * dir, t.n;

  -- what was posted, on the lines (the first leg each line moves on)
{{lines_post}}end;
$fn$;
$text$ $tpl$;

-- The statement that creates the stock posting of line table p_lines, for the
-- attribute columns the tables have now.
create or replace function doc_posting_stock_sql(p_lines text) returns text
language sql stable as $$
  select doc_posting_stock_sql(array[p_lines])
$$;

-- The name of the stock posting of line tables p_tables (a kind whose legs
-- move lines of their own tables posts them all in one call).
create or replace function doc_posting_stock_name(p_tables text[]) returns text
language sql immutable as $$
  select 'stock_post_document__' || array_to_string(p_tables, '__')
$$;

-- The statement that creates the stock posting of line tables p_tables, in
-- one function: each leg moves the lines of its own table (stock_legs'
-- "lines", the first table when it names none), the stock rows of all of
-- them are locked in one key order, written in one statement and their
-- history in another. The tables have the first one's columns.
create or replace function doc_posting_stock_sql(p_tables text[]) returns text
language plpgsql stable as $$
declare
  p_lines text := p_tables[1];
  cols text[] := doc_table_columns(p_tables[1]);
  col_list text;
  lines_from text := '';
  lines_post text := '';
  lines_back text := '';
  tbl text;
  ti integer;
  cost_cols boolean := cols @> '{gz_ykcdj,gz_hkcdj,gz_hkcsl}';
  cost_cols2 boolean := cols @> '{gz_ykcdj,gz_hkcdj,gz_hkcsl,gz_ykcdj2,gz_hkcdj2,gz_hkcsl2}';
  a record;
  empty text;
  v jsonb;
  key_decl text := '';
  key_read text := '';
  key_into text := '';
  key_args text := '';
  key_names text := '';
  x_key text := '';
  x_key_cmp text := '';
  x_key_vals text := '';
  key_cols text := '';
  index_key text := '';
  r_key text := '';
  r_match text := '';
  hist_decl text := '';
  hist_read text := '';
  hist_into text := '';
  hist_cols text := '';
  hist_vals text := '';
  qty_col text;
  price_col text;
begin
  if coalesce(array_length(p_tables, 1), 0) = 0 then
    raise exception '表名""不正确!';
  end if;
  perform doc_check_table(p_lines, 'lines');
  if not 'gz_kcsl' = any (cols) then
    raise exception '表名"%"不正确!', p_lines;
  end if;
  -- the lines of every table with the first table's columns, and what
  -- approval recorded written back to each
  select string_agg(format('%I', c), ', ' order by o) into col_list from unnest(cols) with ordinality as u(c, o);
  for ti in 1 .. array_length(p_tables, 1) loop
    tbl := p_tables[ti];
    perform doc_check_table(tbl, 'lines');
    if not doc_table_columns(tbl) @> cols or tbl !~ '^[a-z_][a-z0-9_]*$' then
      raise exception '表名"%"不正确!', tbl;
    end if;
    lines_from := lines_from || case when ti > 1 then ' union all ' else '' end
                  || format('select %s as lt, %s from %I', ti, col_list, tbl);
    lines_post := lines_post || format(E'    update %I as l set gz_kcsl = t.q{{cost_set}}{{cost_set2}}\n'
                  || E'      from unnest(x_line, x_lt, x_rec, x_q, x_ykcdj, x_hkcdj, x_hkcsl)\n'
                  || E'           as t(line_id, lt, rec, q, ykcdj, hkcdj, hkcsl){{cost_join2}}\n'
                  || E'     where t.rec and t.lt = %s and l.id = t.line_id;\n', tbl, ti);
    lines_back := lines_back || format(E'    update %I set gz_kcsl = null{{cost_null}}{{cost_null2}}'
                  || E' where djbh = p_djbh::citext and gz_kcsl is not null;\n', tbl);
  end loop;
  lines_from := '(' || lines_from || ')';
  lines_post := E'  if dir > 0 then\n' || lines_post || E'  else\n' || lines_back || E'  end if;\n';
  -- a kind posting these lines may name the quantity already in stock units
  -- and the price column (read through the row's json, since kinds are
  -- generated while older scripts still run)
  select to_jsonb(d) ->> 'line_qty', to_jsonb(d) ->> 'line_price' into qty_col, price_col
    from doc_postings as d where d.lines = p_lines order by d.kind limit 1;
  if (qty_col is not null and not qty_col = any (cols)) or (price_col is not null and not price_col = any (cols)) then
    raise exception '列名"%"不正确!', coalesce(qty_col, price_col);
  end if;
  -- the stock key: the attributes kept per warehouse, as the stock table has
  -- them (its unique key is built from the same columns, spsx_rebuild_stock_key);
  -- a line table without one of them posts it empty
  for a in select t.attname::text as col, format_type(t.atttypid, null) as typ from pg_attribute as t
            where t.attrelid = 'sp_spkcb'::regclass and t.attnum > 0 and not t.attisdropped
              and t.attname ~ '^zd[0-9]{4}$'
            order by t.attname loop
    empty := case a.typ when 'citext' then '''''::citext' when 'numeric' then '0::numeric'
                        else '''-infinity''::timestamp' end;
    key_decl := key_decl || format('  %I %s[];' || chr(10), 'lk_' || a.col, a.typ);
    key_read := key_read || case when a.col = any (cols) then format(', array_agg(l.%I order by l.lt, l.id)', a.col)
                                 else format(', array_agg(null::%s order by l.lt, l.id)', a.typ) end;
    key_into := key_into || format(', %I', 'lk_' || a.col);
    key_args := key_args || format(', %I', 'lk_' || a.col);
    key_names := key_names || format(', %I', 'k_' || a.col);
    x_key := x_key || format(', l.%I', 'k_' || a.col);
    x_key_cmp := x_key_cmp || format(', coalesce(x.%I, %s)', 'k_' || a.col, empty);
    x_key_vals := x_key_vals || format(', x.%I', 'k_' || a.col);
    key_cols := key_cols || format(', %I', a.col);
    index_key := index_key || ', ' || spsx_key_expr(a.col, a.typ);
    r_key := r_key || format(', k.%I', a.col);
    r_match := r_match || format(' and coalesce(r.%1$I, %2$s) = coalesce(x.%3$I, %2$s)', a.col, empty, 'k_' || a.col);
  end loop;
  -- the history rows carry every attribute of the line
  for a in select t.attname::text as col, format_type(t.atttypid, null) as typ from pg_attribute as t
            where t.attrelid = 'sp_spkclslsb'::regclass and t.attnum > 0 and not t.attisdropped
              and t.attname ~ '^zd[0-9]{4}$' and t.attname::text = any (cols)
            order by t.attname loop
    hist_decl := hist_decl || format('  %I %s[];' || chr(10), 'lh_' || a.col, a.typ);
    hist_read := hist_read || format(', array_agg(l.%I order by l.lt, l.id)', a.col);
    hist_into := hist_into || format(', %I', 'lh_' || a.col);
    hist_cols := hist_cols || format(', %I', a.col);
    hist_vals := hist_vals || format(', %I[t.li]', 'lh_' || a.col);
  end loop;
  v := jsonb_build_object(
    'name', doc_posting_stock_name(p_tables), 'lines_from', lines_from,
    'tables', quote_literal(p_tables::text),
    'quantity', case when qty_col is not null then format('coalesce(l.%I, 0)', qty_col)
                     else 'trim_scale(round(coalesce(l.sl, 0) * coalesce(u.sntwo, 1) / coalesce(u.snone, 1), 8))' end,
    'unit_missing', case when qty_col is not null then 'false'
                         else stock_unit_missing_sql('g', 'l.spbh', 'l.spdwmc') end,
    'amount', case when price_col is not null then format('coalesce(l.%I, 0) * q.q', price_col)
                   when cols @> '{je,dj,zk}'
                   then 'coalesce(l.je, coalesce(l.sl, 0) * coalesce(l.dj, 0) * coalesce(l.zk, 1))'
                   when 'je' = any (cols) then 'coalesce(l.je, 0)'
                   else '0' end,
    'line_ykcdj', case when cost_cols then 'case when dir < 0 then l.gz_ykcdj end' else 'null::numeric' end,
    'line_hkcdj', case when cost_cols then 'case when dir < 0 then l.gz_hkcdj end' else 'null::numeric' end,
    'line_hkcsl', case when cost_cols then 'case when dir < 0 then l.gz_hkcsl end' else 'null::numeric' end,
    'cost_set', case when cost_cols then ', gz_ykcdj = t.ykcdj, gz_hkcdj = t.hkcdj, gz_hkcsl = t.hkcsl' else '' end,
    'cost_null', case when cost_cols then ', gz_ykcdj = null, gz_hkcdj = null, gz_hkcsl = null' else '' end,
    -- the line's second leg (the transfer's receiving warehouse)
    'line_ykcdj2', case when cost_cols2 then 'case when dir < 0 then l.gz_ykcdj2 end' else 'null::numeric' end,
    'line_hkcdj2', case when cost_cols2 then 'case when dir < 0 then l.gz_hkcdj2 end' else 'null::numeric' end,
    'line_hkcsl2', case when cost_cols2 then 'case when dir < 0 then l.gz_hkcsl2 end' else 'null::numeric' end,
    'cost_set2', case when cost_cols2 then ', gz_ykcdj2 = s.ykcdj, gz_hkcdj2 = s.hkcdj, gz_hkcsl2 = s.hkcsl' else '' end,
    'cost_join2', case when cost_cols2
                       then E'\n      left join unnest(x_line, x_lt, x_rec, x_ykcdj, x_hkcdj, x_hkcsl)\n'
                            || E'           as s(line_id, lt, rec, ykcdj, hkcdj, hkcsl)\n'
                            || E'        on s.line_id = t.line_id and s.lt = t.lt and not s.rec'
                       else '' end,
    'cost_null2', case when cost_cols2 then ', gz_ykcdj2 = null, gz_hkcdj2 = null, gz_hkcsl2 = null' else '' end,
    'key_decl', key_decl, 'key_read', key_read, 'key_into', key_into, 'key_args', key_args,
    'key_names', key_names, 'x_key', x_key, 'x_key_cmp', x_key_cmp, 'x_key_vals', x_key_vals,
    'key_cols', key_cols, 'index_key', index_key, 'r_key', r_key, 'r_match', r_match,
    'hist_decl', hist_decl, 'hist_read', hist_read, 'hist_into', hist_into, 'hist_cols', hist_cols,
    'hist_vals', hist_vals);
  -- the line updates carry the cost columns' markers
  v := v || jsonb_build_object('lines_post',
                               replace(replace(replace(replace(replace(lines_post, '{{cost_set}}', v->>'cost_set'),
                                                                       '{{cost_null}}', v->>'cost_null'),
                                                               '{{cost_set2}}', v->>'cost_set2'),
                                                       '{{cost_null2}}', v->>'cost_null2'),
                                       '{{cost_join2}}', v->>'cost_join2'));
  return doc_posting_fill(doc_posting_stock_template(), v);
end;
$$;

---------------------------------------------------------------------------
-- Booking on sources of one kind.
--
-- doc_book_sources__<kind>(p_djbh, p_sign) books (p_sign 1) or takes back
-- (p_sign -1) the executed quantities that the lines of document p_djbh put
-- on their source lines, and keeps the source headers' done flag: approval
-- sets it when the source became fully executed, reversal clears it when a
-- fully executed source no longer is. A done flag set by hand on a source that
-- was not fully executed is left alone. A line books only on the source line
-- its ydid names when that line belongs to yddh and carries the same goods,
-- converted into the source line's unit; a source line deleted meanwhile is
-- passed over; a kind that declares its sources' number prefix (src_prefix)
-- books only on documents of that prefix. What was booked is kept in the line's gz_ydsl, and reversal
-- takes back exactly that. A document whose lines name no source line and
-- hold no booked quantity books and takes back nothing. The source headers
-- are locked in number order.
---------------------------------------------------------------------------
create or replace function doc_posting_sources_template() returns text
language sql immutable as $tpl$ select $text$
create or replace function doc_book_sources__{{kind}}(p_djbh text, p_sign integer) returns void
language plpgsql as $fn$
declare
  locked text[];
  done_before text[];
  bad record;
begin
  if not exists (select 1 from {{lines}} as l where l.djbh = p_djbh::citext
                    and (l.ydid is not null or l.gz_ydsl is not null)) then
    return;
  end if;
  -- the source headers first, locked in number order
  select coalesce(array_agg(x.djbh::text order by x.djbh), '{}') into locked
    from (select h.djbh from {{src_head}} as h
           where h.djbh in (select l.yddh from {{lines}} as l where l.djbh = p_djbh::citext and l.ydid is not null{{src_match}})
           order by h.djbh for update of h) as x;

  if p_sign > 0 then
    -- a line in another unit than its source line needs both units: the first
    -- line whose unit or source unit no longer exists is refused
    select true as hit, l.spbh::text as spbh,
           case when {{unit_missing_l}} then l.spdwmc::text else s.spdwmc::text end as dwmc
      into bad
      from {{lines}} as l
      join {{src_lines}} as s on s.id = l.ydid and s.djbh = l.yddh and s.spbh = l.spbh{{src_match}}
      left join lateral (select g.id, g.spdwmc from sp_spb as g where g.spbh = l.spbh limit 1) as g on true
     where l.djbh = p_djbh::citext and l.ydid is not null
       and coalesce(s.spdwmc, '') <> coalesce(l.spdwmc, '') and ({{unit_missing_l}} or {{unit_missing_s}})
     order by l.id limit 1;
    if bad.hit then
      perform stock_unit_refuse(bad.spbh, bad.dwmc);
    end if;
    -- the quantity in the source line's unit: stock units (as stock_qty) over
    -- the source unit's factor (as stock_unit_factor)
    update {{lines}} as t set gz_ydsl = b.q
      from (select l.id, case
              when s.id is null then 0
              when coalesce(s.spdwmc, '') = coalesce(l.spdwmc, '') then coalesce(l.sl, 0)
              else trim_scale(round(trim_scale(round(coalesce(l.sl, 0) * coalesce(lu.sntwo, 1)
                                                     / coalesce(lu.snone, 1), 8))
                                    / coalesce(su.sntwo / su.snone, 1), 8))
              end as q
              from {{lines}} as l
              left join {{src_lines}} as s on s.id = l.ydid and s.djbh = l.yddh and s.spbh = l.spbh{{src_match}}
              -- the units by their unique key, line by line (as the goods above)
              left join lateral (select u.sntwo, u.snone from sp_sp_dwb as u
                                  where u.spbh = l.spbh and u.dwmc = l.spdwmc limit 1) as lu on true
              left join lateral (select u.sntwo, u.snone from sp_sp_dwb as u
                                  where u.spbh = s.spbh and u.dwmc = s.spdwmc limit 1) as su on true
             where l.djbh = p_djbh::citext and l.ydid is not null) as b
     where t.id = b.id;
    update {{src_lines}} as s set {{done}} = s.{{done}} + b.q
      from (select l.ydid, l.yddh, sum(l.gz_ydsl) as q from {{lines}} as l
             where l.djbh = p_djbh::citext and l.ydid is not null group by l.ydid, l.yddh) as b
     where s.id = b.ydid and s.djbh = b.yddh and b.q <> 0;
    update {{src_head}} as h set {{flag}} = 'Y'
     where h.djbh = any (locked::citext[]) and h.{{flag}} is distinct from 'Y'
       and not exists (select 1 from {{src_lines}} as s where s.djbh = h.djbh and {{open_line}});
  else
    select coalesce(array_agg(h.djbh::text), '{}') into done_before from {{src_head}} as h
     where h.djbh = any (locked::citext[])
       and not exists (select 1 from {{src_lines}} as s where s.djbh = h.djbh and {{open_line}});
    update {{src_lines}} as s set {{done}} = s.{{done}} - b.q
      from (select l.ydid, l.yddh, sum(l.gz_ydsl) as q from {{lines}} as l
             where l.djbh = p_djbh::citext and l.ydid is not null group by l.ydid, l.yddh) as b
     where s.id = b.ydid and s.djbh = b.yddh and b.q <> 0;
    update {{lines}} set gz_ydsl = null where djbh = p_djbh::citext and gz_ydsl is not null;
    update {{src_head}} as h set {{flag}} = 'N'
     where h.djbh = any (done_before::citext[])
       and exists (select 1 from {{src_lines}} as s where s.djbh = h.djbh and {{open_line}});
  end if;
end;
$fn$;
$text$ $tpl$;

---------------------------------------------------------------------------
-- The step of one kind.
--
-- <kind>_post(p_djbh, p_step): a number without the kind's prefix is not the
-- kind's; the header is locked and the step checked against its state; then,
-- as the kind declares them, each in the fixed lock order: the warehouses the
-- header must name, the lines' goods (approval), the booking on sources, the
-- stock on every leg and the lines' cost price, the kind's own step, and on
-- reversal and void the automatic voucher the approval wrote. A kind whose
-- documents vouchers settle (voucher_side_of its header table) refuses
-- reversal and void first while another voucher or an offset books on the
-- document (voucher_settling_check).
---------------------------------------------------------------------------
create or replace function doc_posting_kind_template() returns text
language sql immutable as $tpl$ select $text$
create or replace function {{kind}}_post(p_djbh text, p_step text) returns void
language plpgsql as $fn$
declare
  h jsonb;
  v_sign integer := case p_step when 'sh' then 1 else -1 end;
begin
  if coalesce(p_djbh, '') !~* {{prefix}} then
    raise exception '%', doc_no_data_text(p_step);
  end if;
  select to_jsonb(d) into h from {{head}} as d where d.djbh = p_djbh::citext for update;
  perform doc_check_step(h, p_step);
{{parts}}end;
$fn$;
{{steps}}$text$ $tpl$;

-- <kind>_sh, <kind>_fs and <kind>_zf: the step, then the state flag it stands
-- for (sfsh 'Y', sfsh 'N', sfzf 'Y').
create or replace function doc_posting_step_template() returns text
language sql immutable as $tpl$ select $text$
create or replace function {{kind}}_{{step}}(a text) returns integer
language plpgsql as $fn$
begin
  perform {{kind}}_post(a, '{{step}}');
  update {{head}} set {{flag}} = '{{value}}' where djbh = a::citext;
  return 0;
end;
$fn$;
$text$ $tpl$;

-- The statement that creates the booking on sources of kind p_kind.
create or replace function doc_posting_sources_sql(p_kind text) returns text
language plpgsql stable as $$
declare
  k record;
  open_line text;
  src_match text := '';
begin
  select * into k from doc_postings as d where d.kind = p_kind;
  -- sources of one number prefix only (read through the row's json, since
  -- kinds are generated while older scripts still run)
  if to_jsonb(k)->>'src_prefix' is not null then
    src_match := format(' and l.yddh::text ~* %L', '^' || (to_jsonb(k)->>'src_prefix'));
  end if;
  perform doc_check_table(k.lines, 'lines');
  perform doc_check_table(k.src_head, 'head', k.src_flag);
  perform doc_check_table(k.src_lines, 'lines', k.src_done);
  if not doc_table_columns(k.lines) @> '{gz_ydsl,ydid,yddh}' then
    raise exception '表名"%"不正确!', k.lines;
  end if;
  -- a source line still open: the executed quantity has not reached the line
  -- quantity (negative lines the other way)
  open_line := format('((coalesce(s.sl, 0) >= 0 and s.%1$I < coalesce(s.sl, 0))'
                      ' or (coalesce(s.sl, 0) < 0 and s.%1$I > s.sl))', k.src_done);
  return doc_posting_fill(doc_posting_sources_template(), jsonb_build_object(
    'kind', k.kind, 'lines', format('%I', k.lines), 'src_head', format('%I', k.src_head),
    'src_lines', format('%I', k.src_lines), 'done', format('%I', k.src_done), 'flag', format('%I', k.src_flag),
    'open_line', open_line, 'src_match', src_match,
    'unit_missing_l', stock_unit_missing_sql('g', 'l.spbh', 'l.spdwmc'),
    'unit_missing_s', stock_unit_missing_sql('g', 'l.spbh', 's.spdwmc')));
end;
$$;

-- The line tables kind p_kind posts: its own, then those its legs name in
-- leg order (read through the row's json, since kinds are generated while
-- older scripts still run).
create or replace function doc_posting_kind_tables(p_kind text) returns text[]
language sql stable as $$
  select array[d.lines] || coalesce((select array_agg(t.lines order by t.n)
                                       from (select distinct on (to_jsonb(l)->>'lines') to_jsonb(l)->>'lines' as lines,
                                                    l.n
                                               from doc_posting_legs as l
                                              where l.kind = d.kind and to_jsonb(l)->>'lines' is not null
                                                and to_jsonb(l)->>'lines' <> d.lines
                                              order by to_jsonb(l)->>'lines', l.n) as t), '{}')
    from doc_postings as d where d.kind = p_kind
$$;

-- The statement that creates the step functions of kind p_kind.
create or replace function doc_posting_kind_sql(p_kind text) returns text
language plpgsql stable as $$
declare
  k record;
  g record;
  head_cols text[];
  legs text := '';
  parts text := '';
  tables text[];
  steps text;
  same_warehouse text;
  i integer;
begin
  select * into k from doc_postings as d where d.kind = p_kind;
  perform doc_check_table(k.head, 'head');
  perform doc_check_table(k.lines, 'lines');
  head_cols := doc_table_columns(k.head);
  tables := doc_posting_kind_tables(k.kind);
  -- money booked on the document by hand stays on a document that goes back
  if voucher_side_of(k.head) is not null then
    parts := parts || format(E'  if v_sign < 0 then\n'
                             || E'    perform voucher_settling_check(%L, p_djbh, h->>\'cwdh\', p_step);\n'
                             || E'  end if;\n', voucher_side_of(k.head));
  end if;
  -- the warehouses the header must name
  for g in select * from doc_posting_legs as l where l.kind = k.kind order by l.n loop
    if not (head_cols @> array[g.warehouse, g.warehouse_name]) then
      raise exception '列名"%"不正确!', g.warehouse;
    end if;
    parts := parts || format(E'  if nullif(h->>%L, \'\') is null then\n'
                             || E'    raise exception \'%%\', %L;\n'
                             || E'  end if;\n', g.warehouse, g.missing);
    legs := legs || case when legs = '' then '' else ', ' end
            || format('jsonb_build_object(''ckbh'', h->>%L, ''ckmc'', h->>%L, ''sign'', %s%s)',
                      g.warehouse, g.warehouse_name, g.sign,
                      case when to_jsonb(g)->>'lines' is not null
                           then format(', ''lines'', %L', to_jsonb(g)->>'lines') else '' end);
  end loop;
  -- legs that must name different warehouses: compared as codes, as the
  -- stock key compares them (letter case ignored); read through the row's
  -- json, since kinds are generated while older scripts still run
  same_warehouse := to_jsonb(k)->>'same_warehouse';
  if same_warehouse is not null then
    parts := parts || format(E'  if (select count(distinct w) <> count(*) from unnest(array[%s]::citext[]) as w) then\n'
                             || E'    raise exception \'%%\', %L;\n'
                             || E'  end if;\n',
                             (select string_agg(format('h->>%L', l.warehouse), ', ' order by l.n)
                                from doc_posting_legs as l where l.kind = k.kind),
                             same_warehouse);
  end if;
  if legs <> '' then
    for i in 1 .. array_length(tables, 1) loop
      perform doc_check_table(tables[i], 'lines');
      parts := parts || format(E'  if v_sign > 0 and exists (select 1 from %I as l where l.djbh = p_djbh::citext\n'
                               || E'                              and coalesce(l.spbh, \'\') = \'\') then\n'
                               || E'    raise exception \'商品编号不能为空!\';\n'
                               || E'  end if;\n', tables[i]);
    end loop;
  end if;
  -- approval refuses the first line (in line order) whose line_min column
  -- is below 0
  if to_jsonb(k)->>'line_min' is not null then
    if not (to_jsonb(k)->>'line_min') = any (doc_table_columns(k.lines)) then
      raise exception '列名"%"不正确!', to_jsonb(k)->>'line_min';
    end if;
    parts := parts || format(E'  if v_sign > 0 and exists (select 1 from %1$I as l where l.djbh = p_djbh::citext and l.%2$I < 0) then\n'
                             || E'    raise exception \'%%\', (select format(%3$L, l.spbh) from %1$I as l\n'
                             || E'                              where l.djbh = p_djbh::citext and l.%2$I < 0 order by l.id limit 1);\n'
                             || E'  end if;\n', k.lines, to_jsonb(k)->>'line_min',
                             coalesce(to_jsonb(k)->>'line_min_refusal', '%s'));
  end if;
  if k.src_head is not null then
    parts := parts || format(E'  perform %I(p_djbh, v_sign);\n', 'doc_book_sources__' || k.kind);
  end if;
  if legs <> '' then
    if k.djlx is null then
      raise exception '单据类型不能为空!';
    end if;
    parts := parts || format(E'  perform %I(p_djbh, jsonb_build_array(%s), p_step, %L, %L,\n'
                             || E'            (h->>\'kdrq\')::timestamp);\n',
                             doc_posting_stock_name(tables), legs, k.kind, k.djlx);
  end if;
  if k.line_cost is not null then
    perform doc_check_table(k.lines, 'lines');
    if not k.line_cost = any (doc_table_columns(k.lines)) then
      raise exception '列名"%"不正确!', k.line_cost;
    end if;
    parts := parts || format(E'  update %I set %I = case when v_sign > 0 then gz_hkcdj end where djbh = p_djbh::citext;\n',
                             k.lines, k.line_cost);
  end if;
  if k.member_step is not null then
    if to_regprocedure(format('%I(text, jsonb, text, text, integer)', k.member_step)) is null then
      raise exception '过程"%"不存在!', k.member_step;
    end if;
    parts := parts || format(E'  perform %I(p_djbh, h, p_step, %L, %s);\n', k.member_step, k.djlx, k.sign);
  end if;
  if k.voucher is not null then
    if to_regprocedure(format('%I(text)', k.voucher)) is null or not 'cwdh' = any (head_cols) then
      raise exception '过程"%"不存在!', k.voucher;
    end if;
    parts := parts || format(E'  if v_sign < 0 and coalesce(h->>\'cwdh\', \'\') <> \'\' then\n'
                             || E'    perform %I(h->>\'cwdh\');\n'
                             || E'    update %I set cwdh = null where djbh = p_djbh::citext;\n'
                             || E'  end if;\n', k.voucher, k.head);
  end if;
  select string_agg(doc_posting_fill(doc_posting_step_template(), jsonb_build_object(
           'kind', k.kind, 'head', format('%I', k.head), 'step', t.step, 'flag', t.flag, 'value', t.value)), ''
           order by t.o)
    into steps
    from (values (1, 'sh', 'sfsh', 'Y'), (2, 'fs', 'sfsh', 'N'), (3, 'zf', 'sfzf', 'Y')) as t(o, step, flag, value);
  return doc_posting_fill(doc_posting_kind_template(), jsonb_build_object(
    'kind', k.kind, 'head', format('%I', k.head), 'prefix', quote_literal('^' || k.prefix), 'parts', parts,
    'steps', steps));
end;
$$;

---------------------------------------------------------------------------
-- Kinds that move money only.
--
-- Their step is a routine of its own over the side's or kind's tables
-- (voucher_step, offset_undo, posxs_hycz_post); each entry point the program
-- and the stock kinds call passes its call on, inside the caller's
-- transaction:
--   a voucher side s (a row of voucher_sides):
--     s_sh(a), s_fs(a), s_zf(a)      voucher_step(s, a, step): a voucher of
--                                    the list stepped; 0 is success
--     s_lock(p_djbh)                 voucher_lock(s, p_djbh)
--     s_take_back(p_djbh)            voucher_take_back(s, p_djbh)
--     s_remove_auto(p_djbh)          voucher_remove_auto(s, p_djbh): the
--                                    voucher a document's approval wrote
--     <offset_kind>_fs(a)            offset_undo(s, a): its advance offsets
--                                    taken back
--   a money kind k (a row of doc_money_postings):
--     k_sh(a), k_fs(a), k_zf(a)      <routine>(a, step)
---------------------------------------------------------------------------
create or replace function doc_money_entry_template() returns text
language sql immutable as $tpl$ select $text$
create or replace function {{name}}({{param}} text) returns {{returns}}
language plpgsql as $fn$
begin
  {{verb}} {{routine}}({{args}});
end;
$fn$;
$text$ $tpl$;

-- The entry points of the money-only kinds: name, parameter, result type,
-- the routine called, its arguments (literals and the parameter) and how
-- many it takes, all text. Read
-- through the rows' json, since kinds are generated while older scripts still
-- run.
create or replace function doc_money_entries()
returns table (name text, param text, returns text, routine text, args text, arity integer)
language sql stable as $$
  select s.side || e.suffix, e.param, e.returns, e.routine,
         format('%L, %s', s.side, e.param) || case when e.step is null then '' else format(', %L', e.step) end,
         case when e.step is null then 2 else 3 end
    from voucher_sides as s
   cross join (values ('_sh', 'a', 'integer', 'voucher_step', 'sh'),
                      ('_fs', 'a', 'integer', 'voucher_step', 'fs'),
                      ('_zf', 'a', 'integer', 'voucher_step', 'zf'),
                      ('_lock', 'p_djbh', 'jsonb', 'voucher_lock', null),
                      ('_take_back', 'p_djbh', 'void', 'voucher_take_back', null),
                      ('_remove_auto', 'p_djbh', 'integer', 'voucher_remove_auto', null))
         as e(suffix, param, returns, routine, step)
  union all
  select to_jsonb(s)->>'offset_kind' || '_fs', 'a', 'integer', 'offset_undo', format('%L, a', s.side), 2
    from voucher_sides as s
   where to_jsonb(s)->>'offset_kind' is not null
  union all
  select k.kind || '_' || t.step, 'a', 'integer', k.routine, format('a, %L', t.step), 2
    from doc_money_postings as k
   cross join (values ('sh'), ('fs'), ('zf')) as t(step)
$$;

-- Creates the entry points of the money-only kinds. The routine each calls
-- must exist with the arguments it is given (the side or nothing, the
-- number, the step) and the entry's result.
create or replace function doc_money_generate() returns void
language plpgsql as $$
declare
  e record;
  sig text;
  f regprocedure;
begin
  if to_regclass('doc_money_postings') is null then
    return;
  end if;
  for e in select * from doc_money_entries() order by 1 loop
    if e.name !~ '^[a-z][a-z0-9_]*$' then
      raise exception '过程"%"不存在!', e.name;
    end if;
    sig := format('%I(%s)', e.routine, array_to_string(array_fill('text'::text, array[e.arity]), ', '));
    f := to_regprocedure(sig);
    if f is null or (select p.prorettype::regtype::text from pg_proc as p where p.oid = f) <> e.returns then
      raise exception '过程"%"不存在!', e.routine;
    end if;
    execute doc_posting_fill(doc_money_entry_template(), jsonb_build_object(
      'name', format('%I', e.name), 'param', e.param, 'returns', e.returns,
      'verb', case when e.returns = 'void' then 'perform' else 'return' end,
      'routine', format('%I', e.routine), 'args', e.args));
  end loop;
end;
$$;

-- Creates the step functions of every declared kind and the stock posting of
-- every line table that posts stock, from the declarations and the columns
-- the tables have now: the money-only kinds first, since stock kinds call
-- the voucher sides' entry points. Does nothing before the declarations exist
-- (while a new account set is being built: the stock kinds name
-- <side>_remove_auto before the voucher sides are rows).
create or replace function doc_posting_generate() returns void
language plpgsql as $$
declare
  t record;
begin
  if to_regclass('doc_postings') is null or to_regclass('voucher_sides') is null then
    return;
  end if;
  perform doc_money_generate();
  for t in select d.tablename from doc_tables as d
            where d.role = 'lines' and to_regclass(format('%I', d.tablename)) is not null
              and 'gz_kcsl' = any (doc_table_columns(d.tablename))
            order by d.tablename loop
    execute doc_posting_stock_sql(t.tablename);
  end loop;
  -- kinds whose legs move line tables of their own
  for t in select distinct d.kind from doc_postings as d join doc_posting_legs as l on l.kind = d.kind
            where to_jsonb(l)->>'lines' is not null and to_jsonb(l)->>'lines' <> d.lines order by d.kind loop
    execute doc_posting_stock_sql(doc_posting_kind_tables(t.kind));
  end loop;
  for t in select d.kind, d.src_head from doc_postings as d order by d.kind loop
    if t.src_head is not null then
      execute doc_posting_sources_sql(t.kind);
    end if;
    execute doc_posting_kind_sql(t.kind);
  end loop;
end;
$$;
