-- A document's step (审核 'sh', 反审 'fs', 作废 'zf') as one server call, once
-- the operator has answered the step's questions: the kind's posting
-- function, the approver or voider, the kind's own step, the automatic
-- voucher, and the header row as stored at the end, all in the call's own
-- transaction. The program calls it without a transaction of its own, so the
-- step costs one round trip; a refusal raises the operator's message and
-- leaves nothing written.
--
-- Amounts the step writes are rounded like the program shows them: to
-- p_money->>'scale' decimals, trailing zeros dropped.
--
-- At the end, the save's goods lock (doc_lock_goods) and unit check
-- (doc_unit_missing), which the save runs in the statement that draws the
-- number and writes the document.

-- p_x rounded to the amount format p_money ({"scale": n}).
create or replace function doc_money(p_x numeric, p_money jsonb) returns numeric
language sql immutable as $$
  select trim_scale(round(coalesce(p_x, 0), coalesce((p_money->>'scale')::integer, 2)))
$$;

-- Refuses a name that is not a plain identifier (tables, columns and routines
-- named by a declaration).
create or replace function doc_step_name(p_name text) returns text
language plpgsql immutable as $$
begin
  if p_name is null or p_name !~ '^[a-z_][a-z0-9_]*$' then
    raise exception '名称"%"不正确!', coalesce(p_name, '');
  end if;
  return p_name;
end;
$$;

-- The money paid with points (jfzfje) joins the received amount yje on
-- approval and leaves it on reversal and void, the settled flag following.
-- The shipment table's own step (DocStepExtension::serverStep).
create or replace function sales_points_step(p_head text, p_djbh text, p_step text, p_money jsonb) returns void
language plpgsql as $$
declare
  x numeric;
begin
  perform doc_check_table(p_head, 'head');
  execute format('select (case when $2 = ''sh'' then 1 else -1 end) * doc_money(h.jfzfje, $3)'
                 ' from %I as h where h.djbh = $1::citext', p_head)
    into x using p_djbh, p_step, p_money;
  if doc_money(x, p_money) = 0 then
    return;
  end if;
  begin
    execute format('update %I set yje = yje + $2, sfcw = doc_settled(ze, yje + $2) where djbh = $1::citext', p_head)
      using p_djbh, x;
  exception when lock_not_available then
    raise; -- another session's lock: the client says the database is busy
  when others then
    raise exception '保存已收款时出现错误!';
  end;
end;
$$;

-- Books p_x on the document (the money column and, as the policy says, its
-- settled flag) and names voucher p_cwdh in it.
-- The SET list of that booking on document table alias "s", with the
-- voucher's number and the amount as the expressions given.
create or replace function doc_voucher_book_set(v jsonb, p_cwdh text, p_x text) returns text
language plpgsql immutable as $$
declare
  col text := doc_step_name(v->>'money');
begin
  if not coalesce((v->>'settled')::boolean, false) then
    return format('cwdh = %3$s, %1$I = s.%1$I + %2$s', col, p_x, p_cwdh);
  elsif coalesce((v->>'at_least')::boolean, false) then
    return format('cwdh = %3$s, %1$I = s.%1$I + %2$s,'
                  ' sfcw = case when coalesce(s.ze, 0) <= s.%1$I + %2$s then ''Y'' else ''N'' end',
                  col, p_x, p_cwdh);
  end if;
  return format('cwdh = %3$s, %1$I = s.%1$I + %2$s, sfcw = doc_settled(s.ze, s.%1$I + %2$s)', col, p_x, p_cwdh);
end;
$$;

create or replace function doc_voucher_book(p_head text, p_djbh text, v jsonb, p_cwdh text, p_x numeric)
returns void
language plpgsql as $$
begin
  execute format('update %I as s set %s where s.djbh = $1::citext', p_head, doc_voucher_book_set(v, '$2', '$3'))
    using p_djbh, p_cwdh, p_x;
end;
$$;

-- Approval: the money paid with the document (cxyje) becomes an approved
-- voucher of its own (v: the policy, as the program declares it), numbered
-- in its series at the step's time p_now, and is booked on the document.
-- Nothing when no money shows in the amount format or the switch is off.
-- Returns the document's row as booked (null when no voucher was written);
-- an account set made before that has it returning nothing, which a
-- replacement cannot change.
do $$
begin
  if (select p.prorettype from pg_proc as p
       where p.oid = to_regprocedure('doc_voucher_write(text, text, jsonb, timestamp, text, text, jsonb)'))
     = 'void'::regtype then
    drop function doc_voucher_write(text, text, jsonb, timestamp, text, text, jsonb);
  end if;
end;
$$;
create or replace function doc_voucher_write(p_head text, p_djbh text, v jsonb, p_now timestamp,
                                  p_czybh text, p_czyxm text, p_money jsonb) returns jsonb
language plpgsql as $$
declare
  vhead text := doc_step_name(v->>'head');
  vsign integer := coalesce((v->>'sign')::integer, 1);
  line_naming boolean := coalesce((v->>'line_naming')::boolean, false);
  h jsonb;
  money numeric;
  x numeric;
  ze numeric;
  booked numeric;
  wje numeric;
  bt text;
  lines_cte text := '';
  failed_in text;
  stored jsonb;
begin
  execute format('select to_jsonb(h) from %I as h where h.djbh = $1::citext', p_head) into h using p_djbh;
  money := doc_money((h->>'cxyje')::numeric, p_money);
  x := doc_money(vsign * money, p_money);
  if x = 0 then
    return null;
  end if;
  begin
    select k.bt into bt from sp_kdszb as k where k.gjz = (v->>'switch')::citext limit 1;
  exception when lock_not_available then
    raise;
  when others then
    raise exception '%', v->>'write_failed';
  end;
  if bt = 'N' then
    return null;
  end if;
  ze := doc_money((h->>'ze')::numeric, p_money);
  booked := doc_money((h->>(v->>'money'))::numeric, p_money);
  wje := doc_money(vsign * ze - vsign * booked, p_money);
  if line_naming then
    lines_cte := format(', vl as (insert into %I (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz)'
                        ' select n.djbh, $1, $10, $11, $12, $13, $6, $14, '''' from n)',
                        doc_step_name(v->>'lines'));
  end if;
  -- The number is drawn by the one statement that writes the voucher and
  -- books it: that statement is planned before it runs, so the series'
  -- counter, which other clerks' approvals wait on, stays locked only while
  -- these rows are written and the step commits.
  begin
    execute format(
      'with n as materialized (select d.djbh from doc_number_draw($8, $8, $9, %2$L, 4, $2) as d),'
      ' vh as (insert into %2$I (djbh, kdrq, czrq, jbrbh, jbrxm, ysdh, wldwbh, wldwmc, dz, yb, shouji, zk, dh, cz,'
      ' lxr_bh, lxr_xm, lxr_bm, lxr_lxdh, lxr_shouji, czybh, czyxm, sfsh, shrbh, shrxm, shrq, sfzf,'
      ' zffs, zhmc, bbmc, lx, ze, dddh, djlx, yddh)'
      ' select n.djbh, date_trunc(''day'', $2), $2, '''', '''', '''', h.wldwbh, h.wldwmc, h.dz, h.yb,'
      ' h.shouji, h.zk, h.dh, h.cz, h.lxr_bh, h.lxr_xm, h.lxr_bm, h.lxr_lxdh, h.lxr_shouji, $3, $4,'
      ' ''Y'', $3, $4, $2, ''N'', h.zffs, h.zhmc, h.bbmc, $5, $6, $7, ''自动生成'', h.djbh'
      ' from %1$I as h cross join n where h.djbh = $1::citext)'
      '%3$s,'
      ' b as (update %1$I as s set %4$s from n where s.djbh = $1::citext returning s.*)'
      ' select to_jsonb(b) from b',
      p_head, vhead, lines_cte, doc_voucher_book_set(v, 'n.djbh', '$15'))
      using p_djbh, p_now, p_czybh, p_czyxm, v->>'lx', x,
            case when line_naming then null else p_djbh end,
            v->>'prefix', v->>'series', (h->>'kdrq')::timestamp(3), doc_money(vsign * ze, p_money),
            doc_money(vsign * booked, p_money), wje, doc_money(wje - x, p_money), money
      into stored;
  exception when lock_not_available then
    raise;
  when others then
    -- the series refusing its number is told apart from the voucher's rows
    get stacked diagnostics failed_in = pg_exception_context;
    if failed_in like '%PL/pgSQL function doc_number_draw(%' then
      raise exception '生成编号时出现错误!';
    end if;
    raise exception '%', v->>'write_failed';
  end;
  return stored;
end;
$$;

-- Reversal and void: removes the voucher named in cwdh and takes its money
-- back from the document: through the policy's routine (which takes back only
-- what the voucher still books) or, without one, by deleting it and taking
-- back cxyje.
create or replace function doc_voucher_remove(p_head text, p_djbh text, v jsonb, p_money jsonb) returns void
language plpgsql as $$
declare
  h jsonb;
  cwdh text;
  routine text := nullif(v->>'remove', '');
begin
  execute format('select to_jsonb(h) from %I as h where h.djbh = $1::citext', p_head) into h using p_djbh;
  cwdh := nullif(h->>'cwdh', '');
  if cwdh is null then
    return;
  end if;
  if routine is not null then
    if to_regprocedure(format('%I(text)', doc_step_name(routine))) is null then
      raise exception '过程"%"不存在!', routine;
    end if;
    begin
      execute format('select %I($1)', routine) using cwdh;
      execute format('update %I set cwdh = null where djbh = $1::citext', p_head) using p_djbh;
    exception when raise_exception or lock_not_available then
      raise;
    when others then
      raise exception '%', v->>'remove_failed';
    end;
    return;
  end if;
  begin
    if coalesce((v->>'line_naming')::boolean, false) then
      execute format('delete from %I where djbh = $1::citext', doc_step_name(v->>'lines')) using cwdh;
    end if;
    execute format('delete from %I where djbh = $1::citext', doc_step_name(v->>'head')) using cwdh;
    perform doc_voucher_book(p_head, p_djbh, v, null, -doc_money((h->>'cxyje')::numeric, p_money));
  exception when lock_not_available then
    raise;
  when others then
    raise exception '%', v->>'remove_failed';
  end;
end;
$$;

-- The step: p_row names the header table by its type (null::sp_cgjhb);
-- p_proc is the kind's posting function for this step (cgjh_sh; empty: the
-- state flag is set here on the condition of the state the step needs);
-- p_user {"czybh", "czyxm"}; p_own the kind's own step routine
-- (p_head, p_djbh, p_step, p_money) or empty; p_voucher the automatic
-- voucher's policy or null. Returns the header row as stored.
create or replace function doc_step_run(p_row anyelement, p_djbh text, p_step text, p_proc text, p_user jsonb,
                                        p_own text, p_voucher jsonb, p_money jsonb)
returns setof anyelement
language plpgsql as $$
declare
  head text := pg_typeof(p_row)::text;
  guarded boolean := coalesce(p_proc, '') = '';
  set_cols text;
  guard text := '';
  ret integer;
  v_now timestamp(3);
  stepped boolean;
  h jsonb;
  booked jsonb; -- the row the voucher's booking left
begin
  perform doc_check_table(head, 'head');
  if p_step is null or p_step not in ('sh', 'fs', 'zf') then
    raise exception '操作"%"不正确!', coalesce(p_step, '');
  end if;
  -- one reading of the server's clock serves every time and date the step
  -- writes: the approver's or voider's time and the automatic voucher's
  v_now := clock_timestamp()::timestamp(3);
  if not guarded then
    if to_regprocedure(format('%I(text)', doc_step_name(p_proc))) is null then
      raise exception '过程"%"不存在!', p_proc;
    end if;
    -- the posting's failures reach the operator with the server's text; a
    -- lock another session held past the limit keeps its SQLSTATE (55P03),
    -- so the client says the database is busy
    begin
      execute format('select %I($1)', p_proc) into ret using p_djbh;
    exception when lock_not_available then
      raise;
    when others then
      raise exception '%', sqlerrm;
    end;
    if ret is distinct from 0 then
      raise exception '执行语句时出现错误,无返回值!';
    end if;
  end if;
  set_cols := case p_step
    when 'sh' then 'shrbh = $2, shrxm = $3, shrq = $4'
    when 'fs' then 'shrbh = null, shrxm = null, shrq = null'
    else 'zfrbh = $2, zfrxm = $3, zfrq = $4' end;
  if guarded then
    set_cols := case p_step when 'sh' then 'sfsh = ''Y'', ' when 'fs' then 'sfsh = ''N'', '
                            else 'sfzf = ''Y'', ' end || set_cols;
    guard := case p_step when 'sh' then ' and sfsh = ''N'' and sfzf = ''N'''
                         else ' and sfsh = ''Y'' and sfzf = ''N''' end;
  end if;
  execute format('update %I set %s where djbh = $1::citext%s returning true', head, set_cols, guard)
    into stepped using p_djbh, p_user->>'czybh', p_user->>'czyxm', v_now;
  if stepped is null then
    -- changed or deleted on another workstation since it was read
    execute format('select to_jsonb(h) from %I as h where h.djbh = $1::citext', head) into h using p_djbh;
    perform doc_check_step(h, p_step);
    raise exception '%', case p_step when 'sh' then '审核数据时出现错误,可能是数据库连接中断引起的!'
                                      when 'fs' then '反审数据时出现错误,可能是数据库连接中断引起的!'
                                      else '作废数据时出现错误,可能是数据库连接中断引起的!' end;
  end if;
  if coalesce(p_own, '') <> '' then
    if to_regprocedure(format('%I(text, text, text, jsonb)', doc_step_name(p_own))) is null then
      raise exception '过程"%"不存在!', p_own;
    end if;
    execute format('select %I($1, $2, $3, $4)', p_own) using head, p_djbh, p_step, p_money;
  end if;
  if p_voucher is not null then
    if p_step = 'sh' then
      booked := doc_voucher_write(head, p_djbh, p_voucher, v_now, p_user->>'czybh', p_user->>'czyxm', p_money);
    else
      perform doc_voucher_remove(head, p_djbh, p_voucher, p_money);
    end if;
  end if;
  if booked is not null then
    -- the voucher's booking returned the row as stored; its series' counter
    -- stays locked until the commit, so nothing more is read
    return next jsonb_populate_record(p_row, booked);
    return;
  end if;
  return query execute format('select * from %I where djbh = $1::citext', head) using p_djbh;
end;
$$;

-- The save's goods lock: the goods of p_goods (a JSON array of goods numbers,
-- in line order) locked for share in number order, so that nobody deletes
-- them under the document; returns the first of them that is gone (as
-- given), or null. Runs inside the save's one statement.
create or replace function doc_lock_goods(p_goods jsonb) returns text
language plpgsql as $$
declare
  held citext[];
  gone text;
begin
  select coalesce(array_agg(x.spbh), '{}') into held
    from (select g.spbh from sp_spb as g
           where g.spbh = any (array(select jsonb_array_elements_text(coalesce(p_goods, '[]'::jsonb)))::citext[])
           order by g.spbh for share) as x;
  select e.v into gone from jsonb_array_elements_text(coalesce(p_goods, '[]'::jsonb)) with ordinality as e(v, o)
   where e.v <> '' and not (e.v::citext = any (held))
   order by e.o limit 1;
  return gone;
end;
$$;

-- The save's unit check, in the same statement as its goods lock: p_lines is
-- a JSON array of [goods number, unit, position] (each pair once, in line
-- order); returns the position of the first whose goods has no such unit
-- (neither its stock unit nor one of sp_sp_dwb, as the stock postings
-- convert them), or null. A line without goods is the line checks' to refuse,
-- a goods that is gone doc_lock_goods'.
create or replace function doc_unit_missing(p_lines jsonb) returns integer
language sql stable as $$
  select (e.v->>2)::integer
    from jsonb_array_elements(coalesce(p_lines, '[]'::jsonb)) with ordinality as e(v, o)
    join sp_spb as g on g.spbh = (e.v->>0)::citext
   where coalesce(e.v->>0, '') <> ''
     and coalesce(g.spdwmc, '') <> coalesce(e.v->>1, '')::citext
     and not exists (select 1 from sp_sp_dwb as u where u.spbh = g.spbh and u.dwmc = (e.v->>1)::citext)
   order by e.o
   limit 1
$$;

-- Inserts p_row (column -> value) into p_table, each value read as its
-- column's type; a table that is not there is refused by name.
create or replace function doc_insert_json(p_table text, p_row jsonb) returns void
language plpgsql as $$
declare
  v_cols text;
  v_from text;
begin
  if to_regclass(format('%I', p_table)) is null then
    raise exception 'relation "%" does not exist', p_table;
  end if;
  select string_agg(format('%I', k), ', '), string_agg(format('r.%I', k), ', ')
    into v_cols, v_from from jsonb_object_keys(p_row) as k;
  execute format('insert into %I (%s) select %s from jsonb_populate_record(null::%I, $1) as r',
                 p_table, v_cols, v_from, p_table) using p_row;
end;
$$;

-- Sets the rows of p_table numbered p_djbh (the one of p_row's id when it
-- names one) to p_row's values but djbh and id.
create or replace function doc_update_json(p_table text, p_djbh text, p_row jsonb) returns void
language plpgsql as $$
declare
  v_sets text;
begin
  if to_regclass(format('%I', p_table)) is null then
    raise exception 'relation "%" does not exist', p_table;
  end if;
  select string_agg(format('%I = r.%I', k, k), ', ') into v_sets
    from jsonb_object_keys(p_row) as k where k not in ('id', 'djbh');
  execute format('update %I as t set %s from jsonb_populate_record(null::%I, $1) as r'
                 ' where t.djbh = $2::citext and (not ($1 ? ''id'') or t.id = ($1->>''id'')::bigint)',
                 p_table, v_sets, p_table) using p_row, p_djbh;
end;
$$;

-- Why a save's one statement failed. The save writes a new document (number,
-- lines, header) or a changed one (lines, header) in one statement, whose
-- error does not say which of them the server refused. This routine runs the
-- same steps again one by one inside a block it always rolls back, and
-- returns the first that failed with the server's text:
--   step 'number'  the number (p_number: {dh, prefix, mc, tbl}, as doc_number_draw takes them)
--   step 'header'  the header (p_header, inserted with the number drawn, or
--                  updated where djbh = p_djbh when p_number is null)
--   step 'lines'   the lines: the deletion of those not in p_keep, the update
--                  of a stored one (p_stored, by id) or the insertion of a new
--                  one (p_fresh), whose ordinal in p_fresh is `line`
--   step null      every step went through this time
-- A null argument skips its step. Nothing it wrote stays and the series'
-- counter keeps its value.
create or replace function doc_save_explain(p_head text, p_lines text, p_djbh text, p_number jsonb,
                                            p_header jsonb, p_keep bigint[], p_stored jsonb, p_fresh jsonb,
                                            out step text, out line integer, out reason text)
language plpgsql as $$
declare
  v_djbh text := p_djbh;
  v_at timestamp(3) := clock_timestamp()::timestamp(3);
  v_row jsonb;
  v_n integer;
begin
  begin
    step := 'number';
    if p_number is not null then
      select d.djbh, d.drawn_at into v_djbh, v_at
        from doc_number_draw(p_number->>'dh', p_number->>'prefix', p_number->>'mc', p_number->>'tbl', 4) as d;
    end if;
    step := 'header';
    if p_header is not null and p_number is not null then
      perform doc_insert_json(p_head, p_header || jsonb_build_object('djbh', v_djbh, 'czrq', v_at));
    elsif p_header is not null then
      perform doc_update_json(p_head, v_djbh, p_header);
    end if;
    step := 'lines';
    if p_lines is not null then
      -- a table that is not there blames no line
      if to_regclass(format('%I', p_lines)) is null then
        raise exception 'relation "%" does not exist', p_lines;
      end if;
      if p_keep is not null then
        execute format('delete from %I where djbh = $1::citext and id <> all($2)', p_lines) using v_djbh, p_keep;
      end if;
      for v_row in select e.v from jsonb_array_elements(coalesce(p_stored, '[]')) as e(v) loop
        perform doc_update_json(p_lines, v_djbh, v_row);
      end loop;
      for v_row, v_n in select e.v, e.o from jsonb_array_elements(coalesce(p_fresh, '[]')) with ordinality as e(v, o)
      loop
        line := v_n;
        perform doc_insert_json(p_lines, v_row - 'id' || jsonb_build_object('djbh', v_djbh));
      end loop;
      line := null;
    end if;
    step := null;
    -- undoes every step that went through
    raise exception using errcode = 'QV000', message = 'every step of the save went through';
  exception when lock_not_available then
    raise; -- busy, not a refused step: the client says so
  when others then
    if sqlstate = 'QV000' then
      step := null;
    else
      reason := sqlerrm;
    end if;
  end;
end;
$$;
