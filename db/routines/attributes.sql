-- Special attributes as physical columns (tables sp_sp_columnb, sp_tssx_tableb).
-- Each attribute defined in sp_sp_columnb is a column named by its number (zd
-- + four digits) in every table that carries attributes of its entry mode.
-- The tables register themselves with a selection word:
--   sp    attributes entered with the goods record  (the goods table)
--   djmx  every attribute                            (document lines, stock history)
--   djhz  every attribute except those entered per line without warehouse distinction
--   ck    attributes kept per warehouse              (stock rows, extra barcodes)
-- Entry codes of an attribute: 'sp' entered with the goods, '' entered per
-- document line, 'ck' entered per line and kept per warehouse.
-- The column DDL is built here from the attribute's number and type only;
-- no caller ever passes SQL text. The posting functions name the attribute
-- columns in their statements, so every change of the columns makes them
-- again (doc_posting_generate).

-- Entry code of an entry-mode text of sp_sp_columnb.sjlrfs (null when unknown).
create or replace function spsx_entry_code(sjlrfs text) returns text
language sql immutable as $$
  select case sjlrfs
           when '在商品信息中录入' then 'sp'
           when '在单据中录入(仓库不区分)' then ''
           when '在单据中录入(仓库要区分)' then 'ck'
         end
$$;

-- Whether a table registered with `mode` carries attributes of entry code `code`.
create or replace function spsx_selects(mode text, code text) returns boolean
language sql immutable as $$
  select case mode
           when 'sp' then code = 'sp'
           when 'djmx' then true
           when 'djhz' then code <> ''
           when 'ck' then code = 'ck'
           else false
         end
$$;

-- Refuses anything but "zd" followed by four digits.
create or replace function spsx_check_code(zdbh text) returns void
language plpgsql immutable as $$
begin
  if zdbh is null or zdbh !~ '^zd[0-9]{4}$' then
    raise exception '特殊属性编号"%"不正确,必须是zd加四位数字!', coalesce(zdbh, '');
  end if;
end;
$$;

-- Column definition (name and type) of an attribute for ALTER TABLE ... ADD.
create or replace function spsx_column_def(zdbh text, nx text) returns text
language plpgsql immutable as $$
begin
  perform spsx_check_code(zdbh);
  return case nx
    when '数字' then format('%I numeric', zdbh)
    when '文字(100以内)' then format('%I citext check (char_length(%I) <= 100)', zdbh, zdbh)
    when '文字(1000以内)' then format('%I citext check (char_length(%I) <= 1000)', zdbh, zdbh)
    when '日期' then format('%I timestamp(3)', zdbh)
    else null
  end;
end;
$$;

-- Validates the three arguments shared by spsx_cj and spsx_del and returns
-- the column definition.
create or replace function spsx_checked_def(a text, b text, c text) returns text
language plpgsql immutable as $$
declare
  def text := spsx_column_def(a, b);
begin
  if def is null then
    raise exception '没有这个特殊属性类型:%!', coalesce(b, '');
  end if;
  if coalesce(c, '') not in ('sp', '', 'ck') then
    raise exception '没有这个数据录入方式代码:%!', c;
  end if;
  if b = '文字(1000以内)' and c = 'ck' then
    raise exception '数据录入方式为:在单据中录入(仓库要区分)的,特殊属性类型不能选择:文字(1000以内)!';
  end if;
  return def;
end;
$$;

-- Whether a registered table exists and has the column.
create or replace function spsx_has_column(tablename text, col text) returns boolean
language sql stable as $$
  select exists (select 1 from pg_attribute
                  where attrelid = to_regclass(format('%I', tablename))
                    and attname = col and attnum > 0 and not attisdropped)
$$;

-- Comparison form of an attribute column in the stock key. NULL counts as the
-- type's empty value ('' for text, 0 for numbers), as the stock queries match
-- attribute values; a date has no empty value, so NULL is a value of its own.
create or replace function spsx_key_expr(col text, typ text) returns text
language sql immutable as $$
  select case
           when typ = 'citext' then format('coalesce(%I, '''')', col)
           when typ = 'numeric' then format('coalesce(%I, 0)', col)
           else format('coalesce(%I, ''-infinity''::timestamp)', col)
         end
$$;

-- The key expressions of the attribute columns sp_spkcb has now, except `skip`.
create or replace function spsx_stock_key_exprs(skip text default null) returns text
language sql stable as $$
  select coalesce(string_agg(', ' || spsx_key_expr(a.attname, format_type(a.atttypid, null)),
                             '' order by a.attname), '')
    from pg_attribute as a
   where a.attrelid = 'sp_spkcb'::regclass and a.attnum > 0 and not a.attisdropped
     and a.attname ~ '^zd[0-9]{4}$' and a.attname is distinct from skip
$$;

-- One stock row per warehouse, goods and attribute values: rebuilds the unique
-- key over the attribute columns the stock table has now.
create or replace function spsx_rebuild_stock_key() returns void
language plpgsql as $$
begin
  -- dropping an attribute column drops the key with it
  if to_regclass('sp_spkcb_key') is not null then
    drop index sp_spkcb_key;
  end if;
  execute format('create unique index sp_spkcb_key on sp_spkcb (ckbh, spbh%s)', spsx_stock_key_exprs());
end;
$$;

-- After attribute columns were added or dropped: the stock key rebuilt when
-- the stock table's columns changed (p_stock_key), and the posting functions,
-- which name the columns, made again.
create or replace function spsx_columns_changed(p_stock_key boolean) returns void
language plpgsql as $$
begin
  if p_stock_key then
    perform spsx_rebuild_stock_key();
  end if;
  perform doc_posting_generate();
end;
$$;

-- Before an attribute kept per warehouse is dropped, stock rows that differ
-- only in it become one row: quantities are added, cost prices averaged by
-- quantity (the plain average when every quantity is 0).
create or replace function spsx_merge_stock_rows(col text) returns void
language plpgsql as $$
begin
  execute format($q$
    with g as (
      select min(id) as keep_id, array_agg(id) as ids,
             sum(kcsl) as kcsl, sum(qcsl) as qcsl, sum(rksl) as rksl, sum(cksl) as cksl,
             trim_scale(round(case when sum(abs(kcsl)) > 0 then sum(abs(kcsl) * kcdj) / sum(abs(kcsl))
                                   else avg(kcdj) end, 6)) as kcdj,
             trim_scale(round(case when sum(abs(qcsl)) > 0 then sum(abs(qcsl) * qcdj) / sum(abs(qcsl))
                                   else avg(qcdj) end, 6)) as qcdj
        from sp_spkcb
       group by ckbh, spbh%s
      having count(*) > 1
    ), kept as (
      update sp_spkcb as s
         set kcsl = g.kcsl, qcsl = g.qcsl, rksl = g.rksl, cksl = g.cksl, kcdj = g.kcdj, qcdj = g.qcdj
        from g where s.id = g.keep_id
      returning s.id
    )
    delete from sp_spkcb as s using g
     where s.id = any (g.ids) and s.id <> g.keep_id$q$, spsx_stock_key_exprs(col));
end;
$$;

-- Creates the column of a new attribute in every registered table whose
-- selection takes its entry code. a: number (zd0001), b: type (数字,
-- 文字(100以内), 文字(1000以内), 日期), c: entry code ('sp', '', 'ck').
-- Runs inside the caller's transaction, before the definition row is written.
create or replace function spsx_cj(a text, b text, c text) returns integer
language plpgsql as $$
declare
  def text := spsx_checked_def(a, b, c);
  code text := coalesce(c, '');
  t record;
begin
  -- serialises definitions and registrations, so the limit holds and no table misses a column
  lock table sp_tssx_tableb in share row exclusive mode;
  lock table sp_sp_columnb in share row exclusive mode;
  if (select count(*) from sp_sp_columnb where zdbh <> a) >= 20 then
    raise exception '最多创建20个特殊属性!';
  end if;
  for t in select r.tablename from sp_tssx_tableb as r order by r.tablename loop
    if spsx_has_column(t.tablename, a) then
      raise exception '特殊属性编号%已经存在!', a;
    end if;
  end loop;
  for t in select r.tablename from sp_tssx_tableb as r
            where spsx_selects(r.mode, code) and to_regclass(format('%I', r.tablename)) is not null
            order by r.tablename loop
    execute format('alter table %I add column %s', t.tablename, def);
  end loop;
  perform spsx_columns_changed(code = 'ck');
  return 0;
end;
$$;

-- Drops an attribute's column from every registered table that has it (its
-- values are lost). Arguments as spsx_cj.
create or replace function spsx_del(a text, b text, c text) returns integer
language plpgsql as $$
declare
  t record;
  stock_key boolean := spsx_has_column('sp_spkcb', a);
begin
  perform spsx_checked_def(a, b, c);
  lock table sp_tssx_tableb in share row exclusive mode;
  if stock_key then
    perform spsx_merge_stock_rows(a);
  end if;
  for t in select r.tablename from sp_tssx_tableb as r order by r.tablename loop
    if spsx_has_column(t.tablename, a) then
      execute format('alter table %I drop column %I', t.tablename, a);
    end if;
  end loop;
  perform spsx_columns_changed(stock_key);
  return 0;
end;
$$;

-- Registers a table as carrying special attributes and adds the columns of
-- the attributes already defined that its selection takes. A table registers
-- once, with one selection; registering again with the same one is harmless.
-- Only a column added makes the stock key and the posting functions again.
create or replace function spsx_register_table(p_table text, p_mode text) returns integer
language plpgsql as $$
declare
  old_mode text;
  d record;
  added boolean := false;
begin
  if p_table is null or p_table !~ '^[a-z_][a-z0-9_]*$' then
    raise exception '表名"%"不正确!', coalesce(p_table, '');
  end if;
  if to_regclass(format('%I', p_table)) is null then
    raise exception '没有这个表:%!', p_table;
  end if;
  if p_mode is null or p_mode not in ('sp', 'djmx', 'djhz', 'ck') then
    raise exception '没有这个特殊属性选择方式:%!', coalesce(p_mode, '');
  end if;
  lock table sp_tssx_tableb in share row exclusive mode;
  select r.mode into old_mode from sp_tssx_tableb as r where r.tablename = p_table;
  if old_mode is not null and old_mode <> p_mode then
    raise exception '表%已经按%登记了特殊属性!', p_table, old_mode;
  end if;
  insert into sp_tssx_tableb (tablename, mode) values (p_table, p_mode) on conflict do nothing;
  for d in select c.zdbh::text as zdbh, c.nx::text as nx, spsx_entry_code(c.sjlrfs) as code
             from sp_sp_columnb as c order by c.id loop
    if spsx_selects(p_mode, d.code) and not spsx_has_column(p_table, d.zdbh) then
      execute format('alter table %I add column %s', p_table, spsx_column_def(d.zdbh, d.nx));
      added := true;
    end if;
  end loop;
  -- a table that gained no column changes neither the stock key nor the
  -- posting functions (a new account set defines no attribute yet)
  if added then
    perform spsx_columns_changed(p_table = 'sp_spkcb');
  end if;
  return 0;
end;
$$;
