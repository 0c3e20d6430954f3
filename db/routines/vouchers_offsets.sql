-- Advance offsets: an approved advance voucher (payment side 'fkd': 预付款 in
-- sp_fkdb, receipt side 'skd': 预收款 in sp_skdb) applied to open documents of
-- its partner by the lines of its offsets table (sp_fkdjl02b / sp_skdjl02b).
-- A line's bckje is added to the paid (received) amount yje of its document
-- dh; the voucher carries a negated document's amounts negated (CT and CH,
-- XT: voucher_side's 'negated'), so their sign is undone on the way.
--
-- Lock order: the voucher row, then the documents its offsets name in number
-- order. Nothing that locks one of those documents first goes on to lock an
-- advance voucher, so the two orders never cross.

-- The side's tables and texts: voucher_side with the offsets' own words
-- (wrong_type, total, date, offset_title of the side's voucher_sides row).
create or replace function offset_side(p_side text) returns jsonb
language sql stable as $$
  select voucher_side(p_side) || (select jsonb_build_object('wrong_type', v.wrong_type, 'total', v.total, 'date', v.date,
                                                            'offset_title', v.offset_title)
                                    from voucher_sides as v where v.side = p_side)
$$;

-- The lines p_lines of a save, a json array of {id, dh, rq, ze, yje, wje,
-- bckje, hsje, bz}, numbered n in array order: the document number trimmed
-- (empty: NULL), amounts rounded to the amount format (empty: 0).
create or replace function offset_rows(p_lines jsonb)
returns table (n bigint, id bigint, dh text, rq timestamp(3), ze numeric, yje numeric, wje numeric,
               bckje numeric, hsje numeric, bz text)
language plpgsql stable as $$
begin
  return query
  select x.n, x.id, nullif(trim(x.dh), ''), x.rq, doc_amount_round(coalesce(x.ze, 0)),
         doc_amount_round(coalesce(x.yje, 0)), doc_amount_round(coalesce(x.wje, 0)),
         doc_amount_round(coalesce(x.bckje, 0)), doc_amount_round(coalesce(x.hsje, 0)), x.bz
    from rows from (jsonb_to_recordset(coalesce(p_lines, '[]'::jsonb))
                      as (id bigint, dh text, rq timestamp(3), ze numeric, yje numeric, wje numeric,
                          bckje numeric, hsje numeric, bz text)) with ordinality
           as x(id, dh, rq, ze, yje, wje, bckje, hsje, bz, n);
end;
$$;

-- Locks advance voucher p_djbh and returns its row as json. With p_gone
-- given, the voucher must be there (else p_gone is raised), be an advance,
-- approved and not void.
create or replace function offset_lock_voucher(p_side text, p_djbh text, p_gone text) returns jsonb
language plpgsql as $$
declare
  s jsonb := offset_side(p_side);
  v jsonb;
begin
  execute format('select to_jsonb(v0) from %I as v0 where v0.djbh = $1::citext for update', s->>'head')
    into v using p_djbh;
  if p_gone is null then
    return v;
  end if;
  if v is null then
    raise exception '%', p_gone;
  elsif coalesce(v->>'lx', '') <> s->>'advance' then
    raise exception '%', s->>'wrong_type';
  elsif v->>'sfsh' <> 'Y' then
    raise exception '此单据还没有审核!';
  elsif v->>'sfzf' = 'Y' then
    raise exception '此单据已经作废!';
  end if;
  return v;
end;
$$;

-- Locks, in number order and in one statement, the documents named by the
-- saved offsets of p_djbh and by p_more.
create or replace function offset_lock_documents(p_side text, p_djbh text, p_more text[]) returns void
language plpgsql as $$
declare
  s jsonb := offset_side(p_side);
begin
  execute format(
    'select 1 from %I as h'
    ' where h.djbh in (select l.dh from %I as l where l.djbh = $1::citext union select unnest($2::citext[]))'
    ' order by h.djbh for update', s->>'docs', s->>'offsets')
    using p_djbh, p_more;
end;
$$;

-- Adds (p_sign 1) or takes back (p_sign -1) the saved offsets of p_djbh on
-- the documents they name, rows the caller holds locked: one update over the
-- lines' signed sums per document, rounded to the amount format, with the
-- settled flag. A document carried as stored is settled when yje reaches ze
-- (the other way for a negative ze); a negated one when yje >= ze. Adding
-- refuses a line that would settle its document beyond its total
-- (voucher_excess_refusal).
create or replace function offset_book(p_side text, p_djbh text, p_sign integer) returns void
language plpgsql as $$
declare
  s jsonb := offset_side(p_side);
  why text;
begin
  if p_sign > 0 then
    why := voucher_excess_refusal(p_side, voucher_line_amounts(s->>'offsets', p_djbh), '本次冲款金额');
    if why is not null then
      raise exception '%', why;
    end if;
  end if;
  perform offset_book_documents(p_side, p_djbh, p_sign, null);
end;
$$;

-- The update of offset_book over the documents of p_djbh's saved offsets;
-- p_dh given: over that document alone (the search for the document a
-- failed update stopped at, offset_failed_document).
create or replace function offset_book_documents(p_side text, p_djbh text, p_sign integer, p_dh text) returns void
language plpgsql as $$
declare
  s jsonb := offset_side(p_side);
begin
  execute format(
    'update %1$I as h'
    '   set yje = doc_amount_round(coalesce(h.yje, 0) + $2 * l.x),'
    '       sfcw = case when h.djbh ~* $3'
    '                   then case when doc_amount_round(coalesce(h.yje, 0) + $2 * l.x) >= coalesce(h.ze, 0)'
    '                             then ''Y'' else ''N'' end'
    '                   else doc_settled(h.ze, doc_amount_round(coalesce(h.yje, 0) + $2 * l.x)) end'
    '  from (select o.dh, sum(case when o.dh ~* $3 then -coalesce(o.bckje, 0) else coalesce(o.bckje, 0) end) as x'
    '          from %2$I as o where o.djbh = $1::citext and coalesce(o.dh, '''') <> '''''
    '           and ($4::citext is null or o.dh = $4::citext) group by o.dh) as l'
    ' where h.djbh = l.dh', s->>'docs', s->>'offsets')
    using p_djbh, p_sign, s->>'negated', p_dh;
end;
$$;

-- The first document of the lines p_lines (in grid order) whose share of
-- adding p_djbh's saved offsets fails, each tried on its own; NULL when none
-- does. Run only after the update of them all failed, inside the failed save,
-- which is then rolled back whole.
create or replace function offset_failed_document(p_side text, p_djbh text, p_lines jsonb) returns text
language plpgsql as $$
declare
  d text;
begin
  for d in select l.dh from offset_rows(p_lines) as l where l.dh is not null group by l.dh order by min(l.n) loop
    begin
      perform offset_book_documents(p_side, p_djbh, 1, d);
    exception when lock_not_available then
      raise;
    when others then
      return d;
    end;
  end loop;
  return null;
end;
$$;

-- The undo of a voucher's offsets: locks the voucher row, then the documents
-- of its saved lines, and takes the lines' amounts back out of them. The
-- lines stay. 0 is success. The sides' entry points (<offset_kind>_fs: yfcyf_fs,
-- yscys_fs) are made from voucher_sides (doc_money_generate, posting_kinds.sql).
create or replace function offset_undo(p_side text, p_djbh text) returns integer
language plpgsql as $$
begin
  perform offset_lock_voucher(p_side, p_djbh, null);
  perform offset_lock_documents(p_side, p_djbh, '{}');
  perform offset_book(p_side, p_djbh, -1);
  return 0;
end;
$$;

-- The offset state of voucher p_djbh as the list shows it.
create or replace function offset_state(p_side text, p_djbh text) returns jsonb
language plpgsql stable as $$
declare
  s jsonb := offset_side(p_side);
  v jsonb;
begin
  execute format('select jsonb_build_object(''ycje'', ycje, ''sfone'', sfone, ''ckrbh'', ckrbh, ''ckrxm'', ckrxm,'
                 ' ''ckrq'', ckrq) from %I where djbh = $1::citext', s->>'head')
    into v using p_djbh;
  return v;
end;
$$;

-- Saves the offsets of advance voucher p_djbh: p_lines, a json array of
-- {id, dh, rq, ze, yje, wje, bckje, hsje, bz} in grid order (id of a line
-- read from the table, none for a new one), replace the saved lines as a
-- whole. On the locked voucher: its state, the lines (no empty document, date
-- or repeated document), their total against the advance and every line's
-- document (there, of the voucher's partner, approved, not void). Then the
-- saved lines are taken back, the lines written and added again, and the
-- voucher's offset state set: ycje the lines' total, sfone 'Y' when it equals
-- the advance, the operator and the server time. Returns the new state.
create or replace function offset_save(p_side text, p_djbh text, p_lines jsonb, p_czybh text, p_czyxm text)
returns jsonb
language plpgsql as $$
declare
  s jsonb := offset_side(p_side);
  v jsonb := offset_lock_voucher(p_side, p_djbh, '此单据已经删除了,不能修改!');
  word text := s->>'word';
  why text;
  t numeric;
  total numeric;
  dhs text[];
begin
  select case when l.dh is null then '网格中的' || word || '不能为空!'
              when l.rq is null then '网格中的' || (s->>'date') || '不能为空!'
              else '网格中存在' || word || l.dh || '重复,请删除后再保存!' end
    into why
    from offset_rows(p_lines) as l
   where l.dh is null or l.rq is null or exists (select 1 from offset_rows(p_lines) as e where e.dh::citext = l.dh::citext and e.n < l.n)
   order by l.n limit 1;
  if why is not null then
    raise exception '%', why;
  end if;

  t := doc_amount_round(coalesce((v->>'ze')::numeric, 0));
  select doc_amount_round(coalesce(sum(bckje), 0)), array_agg(dh::text order by dh) into total, dhs
    from offset_rows(p_lines);
  if t >= 0 and total < 0 then
    raise exception '本次冲款金额不能小于零!';
  elsif t >= 0 and total > t then
    raise exception '本次冲款金额不能大于%!', s->>'total';
  elsif t < 0 and total > 0 then
    raise exception '本次冲款金额不能大于零!';
  elsif t < 0 and total < t then
    raise exception '本次冲款金额不能小于%!', s->>'total';
  end if;

  perform offset_lock_documents(p_side, p_djbh, coalesce(dhs, '{}'));
  execute format(
    'select $1 || '':'' || l.dh::text'
    '       || case when h.djbh is null then ''不存在!'''
    '               when coalesce($2, '''') <> '''' and h.wldwbh is distinct from $2::citext'
    '                 then ''不是属于此往来单位的!'''
    '               when h.sfsh <> ''Y'' then ''还没有审核!'' else ''已经被作废!'' end'
    '  from offset_rows($3) as l left join %I as h on h.djbh = l.dh::citext'
    ' where h.djbh is null or (coalesce($2, '''') <> '''' and h.wldwbh is distinct from $2::citext)'
    '    or h.sfsh <> ''Y'' or h.sfzf = ''Y'''
    ' order by l.n limit 1', s->>'docs')
    into why using word, v->>'wldwbh', p_lines;
  if why is not null then
    raise exception '%', why;
  end if;

  perform offset_book(p_side, p_djbh, -1);
  -- a write the database refuses names what failed: the offset lines, or the
  -- first document whose paid amount could not be changed; this function's
  -- own refusals (P0001) and a lock another session held past the limit
  -- (55P03) pass as they are
  begin
    execute format(
      'delete from %I as o where o.djbh = $1::citext'
      '   and not exists (select 1 from offset_rows($2) as l where l.id = o.id)', s->>'offsets')
      using p_djbh, p_lines;
    execute format(
      'with kept as ('
      '  update %1$I as o set dh = l.dh, rq = l.rq, ze = l.ze, yje = l.yje, wje = l.wje, bckje = l.bckje,'
      '         hsje = l.hsje, bz = l.bz'
      '    from offset_rows($2) as l where o.id = l.id and o.djbh = $1::citext returning o.id)'
      ' insert into %1$I (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz)'
      ' select $1, l.dh, l.rq, l.ze, l.yje, l.wje, l.bckje, l.hsje, l.bz from offset_rows($2) as l'
      '  where l.id is null or l.id not in (select kept.id from kept) order by l.n', s->>'offsets')
      using v->>'djbh', p_lines;
  exception when others then
    if sqlstate in ('P0001', '55P03') then
      raise;
    end if;
    raise exception '保存%记录时出现错误!', s->>'offset_title' using detail = sqlerrm;
  end;
  begin
    perform offset_book(p_side, p_djbh, 1);
  exception when others then
    if sqlstate in ('P0001', '55P03') then
      raise;
    end if;
    why := offset_failed_document(p_side, p_djbh, p_lines);
    if why is null then
      raise;
    end if;
    raise exception '保存%时出现错误!', word || why using detail = sqlerrm;
  end;
  execute format(
    'update %I set ycje = $2, sfone = case when $2 = $3 then ''Y'' else ''N'' end,'
    '       ckrbh = $4, ckrxm = $5, ckrq = clock_timestamp()::timestamp(3)'
    ' where djbh = $1::citext', s->>'head')
    using p_djbh, total, t, p_czybh, p_czyxm;
  return offset_state(p_side, p_djbh);
end;
$$;

-- Removes every offset of advance voucher p_djbh (the list's 删除): the
-- documents get back what the lines added, the lines go, and the voucher is
-- open again (ycje 0, sfone 'N') with the operator and the server time.
-- Returns the new state.
create or replace function offset_remove(p_side text, p_djbh text, p_czybh text, p_czyxm text) returns jsonb
language plpgsql as $$
declare
  s jsonb := offset_side(p_side);
  v jsonb := offset_lock_voucher(p_side, p_djbh, null);
  used boolean;
begin
  if v is null then
    raise exception '没有要删除的数据!';
  elsif v->>'sfsh' <> 'Y' then
    raise exception '未审核的单据不能删除!';
  end if;
  execute format('select exists (select 1 from %I where djbh = $1::citext)', s->>'offsets') into used using p_djbh;
  if not used then
    raise exception '此单据没有冲款,不用删除!';
  end if;
  perform offset_lock_documents(p_side, p_djbh, '{}');
  perform offset_book(p_side, p_djbh, -1);
  execute format('delete from %I where djbh = $1::citext', s->>'offsets') using p_djbh;
  execute format('update %I set ycje = 0, sfone = ''N'', ckrbh = $2, ckrxm = $3,'
                 ' ckrq = clock_timestamp()::timestamp(3) where djbh = $1::citext', s->>'head')
    using p_djbh, p_czybh, p_czyxm;
  return offset_state(p_side, p_djbh);
end;
$$;

-- Marks advance voucher p_djbh finished by hand (the list's 完成): only an
-- open advance, approved and not void; its offsets stay as they are.
create or replace function offset_finish(p_side text, p_djbh text) returns jsonb
language plpgsql as $$
declare
  s jsonb := offset_side(p_side);
  v jsonb := offset_lock_voucher(p_side, p_djbh, '没有选中数据!');
  n integer;
begin
  execute format('update %I set sfone = ''Y'' where djbh = $1::citext and sfone = ''N''', s->>'head') using p_djbh;
  get diagnostics n = row_count;
  if n <> 1 then
    raise exception '此单据已经处于完成状态了!';
  end if;
  return offset_state(p_side, p_djbh);
end;
$$;
