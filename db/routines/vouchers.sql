-- Receipt vouchers (YS, side 'skd') and payment vouchers (YF, side 'fkd'):
-- approval books the voucher's money on what it names, reversal and void take
-- it back through voucher_take_back, the same routine a document runs when it
-- removes the voucher its approval wrote (<side>_remove_auto), so either path
-- books back once. Both sides run the same routines over their own tables
-- (voucher_side); their entry points (<side>_sh, _fs, _zf, _lock, _take_back,
-- _remove_auto) are made from the sides' rows (doc_money_generate,
-- posting_kinds.sql).
--
-- Lock order: the documents a voucher books (the order of an advance, the
-- documents of its lines) in number order, then the voucher row. A document's
-- own reversal holds its header and reaches the voucher it wrote through
-- <side>_remove_auto; a step on the voucher itself goes through voucher_lock
-- before it touches the voucher row. So the two never wait on each other
-- crosswise.

-- The tables and texts of side p_side ('skd' receipts, 'fkd' payments): its
-- row of voucher_sides (db/0600_voucher_sides.sql says what each holds).
create or replace function voucher_side(p_side text) returns jsonb
language plpgsql stable as $$
declare
  s jsonb;
begin
  select to_jsonb(v) - array['side', 'wrong_type', 'total', 'date', 'offset_kind', 'offset_title'] into s
    from voucher_sides as v where v.side = p_side;
  if s is null then
    raise exception '单据类型"%"不正确!', coalesce(p_side, '');
  end if;
  return s;
end;
$$;

-- Amount p_x rounded to the amount format's decimals (sp_szb 'ze'; no row:
-- two, as the windows show amounts).
create or replace function doc_amount_round(p_x numeric) returns numeric
language sql stable as $$
  select round(p_x, coalesce((select case when s.sz between 1 and 9 then s.sz else 0 end
                                 from sp_szb as s where s.gjz = 'ze'), 2))
$$;

-- The documents voucher p_djbh of side p_side books, in number order: the
-- order its advance names (dddh, kind 'o') and the documents its lines name
-- (dh, kind 's').
create or replace function voucher_booked_documents(p_side text, p_djbh text) returns table (kind text, djbh text)
language plpgsql stable as $$
declare
  s jsonb := voucher_side(p_side);
begin
  return query execute format(
    'select d.kind, d.djbh from ('
    ' select ''o'' as kind, v.dddh::text as djbh from %I as v where v.djbh = $1::citext and coalesce(v.dddh, '''') <> '''''
    ' union'
    ' select ''s'', l.dh::text from %I as l where l.djbh = $1::citext and coalesce(l.dh, '''') <> '''''
    ') as d order by d.djbh::citext, d.kind', s->>'head', s->>'lines') using p_djbh;
end;
$$;

-- Locks the documents voucher p_djbh books, one by one in number order.
create or replace function voucher_lock_documents(p_side text, p_djbh text) returns void
language plpgsql as $$
declare
  s jsonb := voucher_side(p_side);
  d record;
begin
  for d in select * from voucher_booked_documents(p_side, p_djbh) loop
    execute format('select 1 from %I as h where h.djbh = $1::citext for update',
                   case d.kind when 'o' then s->>'orders' else s->>'docs' end) using d.djbh;
  end loop;
end;
$$;

-- Locks voucher p_djbh for a step that books or takes back its money: first
-- the documents it books, then the voucher row. Returns the voucher row as
-- json; NULL when there is none.
create or replace function voucher_lock(p_side text, p_djbh text) returns jsonb
language plpgsql as $$
declare
  s jsonb := voucher_side(p_side);
  v jsonb;
begin
  perform voucher_lock_documents(p_side, p_djbh);
  execute format('select to_jsonb(v0) from %I as v0 where v0.djbh = $1::citext for update', s->>'head')
    into v using p_djbh;
  -- a line added before the voucher row was locked (its lines only change
  -- under that lock): its document is locked now
  perform voucher_lock_documents(p_side, p_djbh);
  return v;
end;
$$;

-- The first document (in number order) that the amounts p_lines, a json
-- array of {dh, bckje} as a voucher or an offset carries them (negated
-- documents negated), would settle beyond its total: their sum with what the
-- document has booked (yje) passes its total ze in magnitude and moves
-- away from zero. The refusal names the document, the amount (p_amount: the
-- word of the amount) and what is still open, both as the lines show them;
-- NULL when every document can take its amount. Reads the documents as they
-- are: the caller holds them locked when it books.
create or replace function voucher_excess_refusal(p_side text, p_lines jsonb, p_amount text) returns text
language plpgsql stable as $$
declare
  s jsonb := voucher_side(p_side);
  why text;
begin
  execute format(
    'select format(''%%s:%%s的%%s%%s超过了%%s%%s!'', $2, h.djbh, $3, doc_amount_round(l.b), $4,'
    '              doc_amount_round(case when h.djbh ~* $5 then -1 else 1 end * (coalesce(h.ze, 0) - coalesce(h.yje, 0))))'
    '  from (select e.dh::citext as dh, sum(coalesce(e.bckje, 0)) as b,'
    '               sum(case when e.dh ~* $5 then -coalesce(e.bckje, 0) else coalesce(e.bckje, 0) end) as x'
    '          from jsonb_to_recordset(coalesce($1, ''[]''::jsonb)) as e(dh text, bckje numeric)'
    '         where coalesce(trim(e.dh), '''') <> '''' group by e.dh::citext) as l'
    '  join %I as h on h.djbh = l.dh'
    ' where abs(coalesce(h.yje, 0) + l.x) > abs(coalesce(h.ze, 0))'
    '   and abs(coalesce(h.yje, 0) + l.x) > abs(coalesce(h.yje, 0))'
    ' order by h.djbh limit 1', s->>'docs')
    into why using p_lines, s->>'word', p_amount, s->>'open', s->>'negated';
  return why;
end;
$$;

-- The lines of table p_table (a voucher's lines or an advance's offsets)
-- of voucher p_djbh as voucher_excess_refusal reads them.
create or replace function voucher_line_amounts(p_table text, p_djbh text) returns jsonb
language plpgsql stable as $$
declare
  lines jsonb;
begin
  execute format('select coalesce(jsonb_agg(jsonb_build_object(''dh'', l.dh, ''bckje'', l.bckje) order by l.id),'
                 ' ''[]''::jsonb) from %I as l where l.djbh = $1::citext', p_table)
    into lines using p_djbh;
  return lines;
end;
$$;

-- Refuses reversing (p_step 'fs') or voiding ('zf') document p_djbh
-- while an approved, not void voucher of side p_side other than the
-- document's own automatic one (p_cwdh) or an advance's offset books money
-- on it: the approval that follows would book its automatic voucher on top.
-- Raises naming the first such voucher in number order. The caller holds
-- the document locked, which every booking on it waits for.
create or replace function voucher_settling_check(p_side text, p_djbh text, p_cwdh text, p_step text)
returns void
language plpgsql stable as $$
declare
  s jsonb := voucher_side(p_side);
  num text;
begin
  execute format(
    'select min(x.djbh) from ('
    ' select l.djbh::text as djbh from %1$I as l join %2$I as v on v.djbh = l.djbh'
    '  where l.dh = $1::citext and coalesce(l.bckje, 0) <> 0 and v.sfsh = ''Y'' and v.sfzf = ''N'''
    '    and v.djbh is distinct from $2::citext'
    ' union all'
    ' select o.djbh::text from %3$I as o join %2$I as v on v.djbh = o.djbh'
    '  where o.dh = $1::citext and coalesce(o.bckje, 0) <> 0 and v.sfsh = ''Y'' and v.sfzf = ''N'') as x',
    s->>'lines', s->>'head', s->>'offsets')
    into num using p_djbh, nullif(p_cwdh, '');
  if num is not null then
    raise exception '%', '此单据已经被' || (s->>'name') || num || '冲款,'
                         || case when p_step = 'zf' then '不能作废!' else '不能反审!' end;
  end if;
end;
$$;

-- The side whose vouchers settle documents of table p_head ('skd' for
-- sp_xschb, 'fkd' for sp_cgjhb); NULL for any other table.
create or replace function voucher_side_of(p_head text) returns text
language sql stable as $$
  select v.side from voucher_sides as v where v.docs = p_head
$$;

-- Books (p_sign 1) or takes back (p_sign -1) what voucher p_djbh (row `v`)
-- names, on rows its caller holds locked: the advance's total on the order
-- dddh (cwyje, rounded to the amount format; no order row: nothing), and each
-- line's bckje on the paid amount yje of its document (the voucher carries a
-- negated document's amounts negated: the sign is undone), with the settled
-- flag in the same statement. Booking refuses a line that would settle its
-- document beyond its total (voucher_excess_refusal); nothing is booked.
create or replace function voucher_book(p_side text, p_djbh text, v jsonb, p_sign integer) returns void
language plpgsql as $$
declare
  s jsonb := voucher_side(p_side);
  why text;
begin
  if p_sign > 0 then
    why := voucher_excess_refusal(p_side, voucher_line_amounts(s->>'lines', p_djbh), s->>'amount');
    if why is not null then
      raise exception '%', why;
    end if;
  end if;
  if coalesce(v->>'dddh', '') <> '' then
    execute format('update %I set cwyje = doc_amount_round(coalesce(cwyje, 0) + $2 * $3) where djbh = $1::citext',
                   s->>'orders')
      using v->>'dddh', p_sign, coalesce((v->>'ze')::numeric, 0);
  end if;
  execute format(
    'update %1$I as h'
    '   set yje = coalesce(h.yje, 0) + $2 * l.x,'
    '       sfcw = case when $4 and h.djbh ~* $3 then case when coalesce(h.yje, 0) + $2 * l.x >= coalesce(h.ze, 0)'
    '                                                  then ''Y'' else ''N'' end'
    '                   else doc_settled(h.ze, coalesce(h.yje, 0) + $2 * l.x) end'
    '  from (select dh, sum(case when dh ~* $3 then -coalesce(bckje, 0) else coalesce(bckje, 0) end) as x'
    '          from %2$I where djbh = $1::citext and coalesce(dh, '''') <> '''' group by dh) as l'
    ' where h.djbh = l.dh', s->>'docs', s->>'lines')
    using p_djbh, p_sign, s->>'negated', (s->>'at_least')::boolean;
end;
$$;

-- The first line of voucher p_djbh (in number order) whose document cannot
-- take money any more, as the refusal naming it; NULL when every line's
-- document is there, approved and not void.
create or replace function voucher_line_refusal(p_side text, p_djbh text) returns text
language plpgsql stable as $$
declare
  s jsonb := voucher_side(p_side);
  why text;
begin
  execute format(
    'select $2 || '':'' || l.dh::text'
    '       || case when h.djbh is null then ''不存在!'' when h.sfzf = ''Y'' then ''已经被作废!'' else ''还没有审核!'' end'
    '  from %I as l left join %I as h on h.djbh = l.dh'
    ' where l.djbh = $1::citext and coalesce(l.dh, '''') <> '''''
    '   and (h.djbh is null or h.sfsh <> ''Y'' or h.sfzf = ''Y'')'
    ' order by l.dh, l.id limit 1', s->>'lines', s->>'docs')
    into why using p_djbh, s->>'word';
  return why;
end;
$$;

-- Why an advance of side p_side and partner p_wldwbh may not name order
-- p_dddh: the order belongs to a partner and the voucher names none, so the
-- money would land on an order with no link to who paid
-- ("往来单位编号不能为空!"), or the order belongs to another partner (its
-- word and number). NULL when the order's partner is the voucher's (an
-- order without one takes a voucher without one: its own automatic advance
-- is such a voucher), when the voucher names no order, or when there is no
-- such order (an advance on a missing order books nothing). The voucher's
-- save asks the same before it writes.
create or replace function voucher_order_refusal(p_side text, p_dddh text, p_wldwbh text) returns text
language plpgsql stable as $$
declare
  s jsonb := voucher_side(p_side);
  why text;
begin
  if coalesce(p_dddh, '') = '' then
    return null;
  end if;
  execute format('select case when $3 = '''' then ''往来单位编号不能为空!'''
                 '            else $2 || '':'' || o.djbh::text || ''不是属于此往来单位的!'' end from %I as o'
                 ' where o.djbh = $1::citext and coalesce(o.wldwbh, '''') <> $3::citext', s->>'orders')
    into why using p_dddh, s->>'order_word', coalesce(p_wldwbh, '');
  return why;
end;
$$;

-- What an approved, not void voucher booked, taken back (voucher_book with
-- -1). A voucher that is not approved, void or gone books nothing, so taking
-- back twice takes back once. The voucher's own reversal and void share this;
-- they set the voucher's flag afterwards.
create or replace function voucher_take_back(p_side text, p_djbh text) returns void
language plpgsql as $$
declare
  v jsonb := voucher_lock(p_side, p_djbh);
begin
  if v is null or v->>'sfsh' <> 'Y' or v->>'sfzf' = 'Y' then
    return;
  end if;
  perform voucher_book(p_side, p_djbh, v, -1);
end;
$$;

-- Removing an automatic voucher when the document whose approval wrote it is
-- reversed or voided. The voucher may have been reversed, voided, changed or
-- deleted in the voucher list meanwhile, so the document takes back exactly
-- what the voucher still books, once:
--   approved, not void  its booking undone (voucher_take_back), then deleted;
--   reversed or void    the voucher list took the money back: only deleted;
--   gone                nothing (the caller clears cwdh).
-- A voucher that advance offsets use is refused: the offset lines would be
-- left on a voucher that no longer exists.
create or replace function voucher_remove_auto(p_side text, p_djbh text) returns integer
language plpgsql as $$
declare
  s jsonb := voucher_side(p_side);
  used boolean;
begin
  if coalesce(p_djbh, '') = '' or voucher_lock(p_side, p_djbh) is null then
    return 0;
  end if;
  execute format('select exists (select 1 from %I where djbh = $1::citext)', s->>'offsets') into used using p_djbh;
  if used then
    raise exception '%', s->>'offset';
  end if;
  perform voucher_take_back(p_side, p_djbh);
  execute format('delete from %I where djbh = $1::citext', s->>'lines') using p_djbh;
  execute format('delete from %I where djbh = $1::citext', s->>'head') using p_djbh;
  return 0;
end;
$$;

-- One step of voucher p_djbh: 'sh' approve, 'fs' reverse, 'zf' void. A
-- number without the side's prefix is refused as missing. The state test runs
-- on the locked row. Approval refuses a line whose document is gone, not
-- approved or void (nobody would take the money) and an advance on another
-- partner's order or, without a partner, on a partner's order
-- (voucher_order_refusal), then books the voucher;
-- reversal and void refuse an advance that offsets use (tested on the locked
-- row), then take the booking back. An automatic voucher steps like any
-- other. Sets the state flag; the caller writes the approver or voider.
create or replace function voucher_step(p_side text, p_djbh text, p_step text) returns integer
language plpgsql as $$
declare
  s jsonb := voucher_side(p_side);
  v jsonb;
  why text;
  used boolean;
begin
  if coalesce(p_djbh, '') !~* ('^' || (s->>'prefix')) then
    raise exception '%', doc_no_data_text(p_step);
  end if;
  perform voucher_lock(p_side, p_djbh);
  v := doc_lock_header(s->>'head', p_djbh, p_step);
  if p_step = 'sh' then
    why := coalesce(voucher_line_refusal(p_side, p_djbh),
                    voucher_order_refusal(p_side, v->>'dddh', v->>'wldwbh'));
    if why is not null then
      raise exception '%', why;
    end if;
    perform voucher_book(p_side, p_djbh, v, 1);
    execute format('update %I set sfsh = ''Y'' where djbh = $1::citext', s->>'head') using p_djbh;
  else
    if v->>'lx' = s->>'advance' then
      execute format('select exists (select 1 from %I where djbh = $1::citext)', s->>'offsets') into used using p_djbh;
      if used then
        raise exception '%', s->>'offset';
      end if;
    end if;
    perform voucher_take_back(p_side, p_djbh);
    if p_step = 'fs' then
      execute format('update %I set sfsh = ''N'' where djbh = $1::citext', s->>'head') using p_djbh;
    else
      execute format('update %I set sfzf = ''Y'' where djbh = $1::citext', s->>'head') using p_djbh;
    end if;
  end if;
  return 0;
end;
$$;
