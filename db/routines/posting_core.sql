-- The posting core shared by every document family: the checks of the tables
-- a routine is told to work on (doc_tables), the state checks of a step, the
-- stock legs, the settled flag, and the entry points that run a part of a
-- posting by table name: doc_lock_header, doc_book_sources and
-- stock_post_document.
--
-- The kinds' step functions (cgjh_sh, xsch_fs, …) and the parts they are made
-- of are generated from the kinds' declarations (doc_postings) by
-- doc_posting_generate (posting_kinds.sql), as static SQL whose plans
-- PostgreSQL keeps; doc_book_sources and stock_post_document run those same
-- generated parts.
--
-- Each part works on all lines of a document at once, in a constant number of
-- statements whatever the line count, and every posting locks in one fixed
-- order: the document's own header, the source headers in number order, the
-- stock rows in stock-key order (warehouse, goods, attribute values), then
-- the customer's member rows and the vouchers the document wrote. Two
-- postings therefore never wait on each other crosswise, whether they
-- approve, reverse or void.

-- Refuses a table that is not listed with `p_role`, or does not exist, and a
-- column that is not listed for it or that the table lacks.
create or replace function doc_check_table(p_table text, p_role text, p_column text default null) returns void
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
create or replace function doc_table_columns(p_table text) returns text[]
language sql stable as $$
  select coalesce(array_agg(a.attname::text), '{}') from pg_attribute as a
   where a.attrelid = to_regclass(format('%I', p_table)) and a.attnum > 0 and not a.attisdropped
$$;

-- The refusal of step p_step ('sh' approve, 'fs' reverse, 'zf' void) on a
-- document that is not there.
create or replace function doc_no_data_text(p_step text) returns text
language sql immutable as $$
  select case p_step when 'sh' then '没有要审核的数据!' when 'fs' then '没有要反审的数据!' else '没有要作废的数据!' end
$$;

-- Refuses step p_step on the locked header row `h` (json; NULL when the
-- document is not there) when the document's state does not allow it.
create or replace function doc_check_step(h jsonb, p_step text) returns void
language plpgsql immutable as $$
begin
  if p_step is null or p_step not in ('sh', 'fs', 'zf') then
    raise exception '操作"%"不正确!', coalesce(p_step, '');
  end if;
  if h is null then
    raise exception '%', doc_no_data_text(p_step);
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
end;
$$;

-- Locks the header row of document p_djbh in p_head and checks that the step
-- p_step may run on it; refuses with the operator's message otherwise.
-- Returns the locked row as json. (The kinds' own step functions lock their
-- header with a statement of their own.)
create or replace function doc_lock_header(p_head text, p_djbh text, p_step text) returns jsonb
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
  perform doc_check_step(h, p_step);
  return h;
end;
$$;

-- 'Y' when the money `p_paid` booked on a document has reached its total
-- `p_ze` (ze >= 0: paid >= ze; ze < 0: paid <= ze), else 'N'. The settled flag
-- sfcw, which the finance reports and the voucher pickers read, is set by this
-- rule in the same statement as every change of the money it follows (yje):
-- by a voucher, by points, or by a voucher taken back.
create or replace function doc_settled(p_ze numeric, p_paid numeric) returns text
language sql immutable as $$
  select case when (coalesce(p_ze, 0) >= 0 and coalesce(p_paid, 0) >= coalesce(p_ze, 0))
                or (coalesce(p_ze, 0) < 0 and coalesce(p_paid, 0) <= coalesce(p_ze, 0)) then 'Y' else 'N' end
$$;

-- The legs of a stock posting, [{"ckbh": …, "ckmc": …, "sign": 1 or -1}, …],
-- as arrays in leg order, with the warehouse names as they are now (the
-- leg's own name for a warehouse that is not in sp_ckb). Refuses a leg without
-- a warehouse or with another sign.
create or replace function stock_legs(p_legs jsonb, out ckbh text[], out ckmc text[], out sign integer[])
language plpgsql stable as $$
begin
  select array_agg(e.ckbh order by e.n), array_agg(coalesce(c.ckmc::text, e.ckmc) order by e.n),
         array_agg(e.sign order by e.n)
    into ckbh, ckmc, sign
    from (select nullif(v->>'ckbh', '') as ckbh, v->>'ckmc' as ckmc, (v->>'sign')::integer as sign, o as n
            from jsonb_array_elements(coalesce(p_legs, '[]'::jsonb)) with ordinality as j(v, o)) as e
    left join sp_ckb as c on c.ckbh = e.ckbh::citext;
  if ckbh is null or array_position(ckbh, null) is not null then
    raise exception '仓库不能为空!';
  end if;
  if array_position(sign, null) is not null or exists (select 1 from unnest(sign) as s where abs(s) <> 1) then
    raise exception '仓库的方向不正确!';
  end if;
end;
$$;

-- Books (p_sign 1) or takes back (p_sign -1) the executed quantities that the
-- lines of document p_djbh (table p_lines) put on their source lines
-- (p_src_lines, column p_done_col, headers p_src_head, done flag p_flag_col),
-- as the kind that declares this booking does it (doc_book_sources__<kind>,
-- posting_kinds.sql). A booking no kind declares is refused.
create or replace function doc_book_sources(p_lines text, p_djbh text, p_src_head text, p_src_lines text,
                                            p_done_col text, p_sign integer, p_flag_col text default 'sfone')
returns void
language plpgsql as $$
declare
  v_kind text;
begin
  perform doc_check_table(p_lines, 'lines');
  perform doc_check_table(p_src_head, 'head', p_flag_col);
  perform doc_check_table(p_src_lines, 'lines', p_done_col);
  select k.kind into v_kind from doc_postings as k
   where k.lines = p_lines and k.src_head = p_src_head and k.src_lines = p_src_lines
     and k.src_done = p_done_col and k.src_flag = p_flag_col
   order by k.kind limit 1;
  if v_kind is null or to_regprocedure(format('%I(text, integer)', 'doc_book_sources__' || v_kind)) is null then
    raise exception '表名"%"不正确!', p_lines;
  end if;
  execute format('select %I($1, $2)', 'doc_book_sources__' || v_kind) using p_djbh, p_sign;
end;
$$;

-- Posts the lines of document p_djbh (table p_lines) to stock on the legs
-- p_legs (stock_legs), by step p_step ('sh' approve, 'fs' reverse, 'zf'
-- void); p_djh names the kind in sp_spcbjsfsb (cost calculation), p_djlx and
-- p_kdrq the kind name and date the history rows carry. A leg may name a line
-- table of its own ("lines"): it then moves that table's lines, and all legs
-- post in the one call. Runs the stock posting generated for the line tables
-- (stock_post_document__<table>…, posting_kinds.sql), which says what it does.
create or replace function stock_post_document(p_lines text, p_djbh text, p_legs jsonb, p_step text,
                                               p_djh text, p_djlx text, p_kdrq timestamp) returns void
language plpgsql as $$
declare
  tables text[];
  fn text;
begin
  perform doc_check_table(p_lines, 'lines');
  select array[p_lines] || coalesce(array_agg(t.lines order by t.o), '{}') into tables
    from (select distinct on (v->>'lines') v->>'lines' as lines, o
            from jsonb_array_elements(coalesce(p_legs, '[]'::jsonb)) with ordinality as j(v, o)
           where v->>'lines' is not null and v->>'lines' <> p_lines
           order by v->>'lines', o) as t;
  fn := 'stock_post_document__' || array_to_string(tables, '__');
  if to_regprocedure(format('%I(text, jsonb, text, text, text, timestamp)', fn)) is null then
    raise exception '表名"%"不正确!', array_to_string(tables, '/');
  end if;
  execute format('select %I($1, $2, $3, $4, $5, $6)', fn)
    using p_djbh, p_legs, p_step, p_djh, p_djlx, p_kdrq;
end;
$$;
