-- The settled flag of a document, and the one order in which a receipt
-- voucher and the documents it books are locked.
--
-- sfcw tells the finance reports and the voucher pickers whether a document
-- is paid: 'Y' when its received (or paid) money yje has reached its total ze
-- (ze >= 0: yje >= ze; ze < 0: yje <= ze). Every statement that changes yje
-- sets sfcw in the same statement through doc_settled, whatever moved the
-- money: a voucher, points, or a voucher taken back.
--
-- Lock order: the documents a voucher books, in number order, then the voucher
-- row. A document's reversal holds its own document and reaches the voucher
-- it wrote through skd_remove_auto; a step on the voucher itself goes through
-- skd_take_back (or skd_lock first) before it touches the voucher row. So the
-- two never wait on each other crosswise.

-- 'Y' when `p_paid` has reached the total `p_ze` (the other way for a negative
-- total), else 'N'.
create function doc_settled(p_ze numeric, p_paid numeric) returns text
language sql immutable as $$
  select case when (coalesce(p_ze, 0) >= 0 and coalesce(p_paid, 0) >= coalesce(p_ze, 0))
                or (coalesce(p_ze, 0) < 0 and coalesce(p_paid, 0) <= coalesce(p_ze, 0)) then 'Y' else 'N' end
$$;

-- The documents receipt voucher p_djbh books, in number order: the sales
-- order its advance names (dddh, kind 'o') and the sales documents its lines
-- name (dh, kind 's').
create function skd_booked_documents(p_djbh text) returns table (kind text, djbh text)
language sql stable as $$
  select d.kind, d.djbh from (
    select 'o' as kind, v.dddh::text as djbh from sp_skdb as v
     where v.djbh = p_djbh::citext and coalesce(v.dddh, '') <> ''
    union
    select 's', l.dh::text from sp_skdjlb as l where l.djbh = p_djbh::citext and coalesce(l.dh, '') <> ''
  ) as d
  order by d.djbh::citext, d.kind
$$;

-- Locks the documents receipt voucher p_djbh books, one by one in number order.
create function skd_lock_documents(p_djbh text) returns void
language plpgsql as $$
declare
  d record;
begin
  for d in select * from skd_booked_documents(p_djbh) loop
    if d.kind = 'o' then
      perform 1 from sp_xsddb as h where h.djbh = d.djbh::citext for update;
    else
      perform 1 from sp_xschb as h where h.djbh = d.djbh::citext for update;
    end if;
  end loop;
end;
$$;

-- Locks receipt voucher p_djbh for a step that books or takes back its money:
-- first the documents it books, then the voucher row. Returns the voucher row
-- as json; NULL when there is none.
create function skd_lock(p_djbh text) returns jsonb
language plpgsql as $$
declare
  v jsonb;
begin
  perform skd_lock_documents(p_djbh);
  select to_jsonb(v0) into v from sp_skdb as v0 where v0.djbh = p_djbh::citext for update;
  -- a line added before the voucher row was locked (its lines only change
  -- under that lock): its document is locked now
  perform skd_lock_documents(p_djbh);
  return v;
end;
$$;

-- What an approved, not void receipt voucher booked, taken back: an advance
-- naming an order (dddh) lowers the order's cwyje by its total; each line
-- lowers the received amount of the sales document it names by its bckje (a
-- return's line carries the amount negated, so the sign is undone) and the
-- settled flag follows. A voucher that is not approved, void or gone books
-- nothing, so taking back twice takes back once. The voucher's own reversal
-- and void share this; they set the voucher's flag afterwards.
create or replace function skd_take_back(p_djbh text) returns void
language plpgsql as $$
declare
  v jsonb := skd_lock(p_djbh);
begin
  if v is null or v->>'sfsh' <> 'Y' or v->>'sfzf' = 'Y' then
    return;
  end if;
  if coalesce(v->>'dddh', '') <> '' then
    update sp_xsddb set cwyje = cwyje - coalesce((v->>'ze')::numeric, 0) where djbh = (v->>'dddh')::citext;
  end if;
  update sp_xschb as h
     set yje = h.yje - l.x,
         sfcw = doc_settled(h.ze, h.yje - l.x)
    from (select dh, sum(case when dh ilike 'XT%' then -coalesce(bckje, 0) else coalesce(bckje, 0) end) as x
            from sp_skdjlb where djbh = p_djbh::citext group by dh) as l
   where h.djbh = l.dh;
end;
$$;

-- Removing an automatic receipt voucher (YS) when the sales document whose
-- approval wrote it is reversed or voided. The voucher may have been reversed,
-- voided, changed or deleted in the voucher list meanwhile, so the document
-- takes back exactly what the voucher still books, once:
--   approved, not void  its booking undone (skd_take_back), then deleted;
--   reversed or void    the voucher list took the money back: only deleted;
--   gone                nothing (the caller clears cwdh).
-- A voucher that advance offsets (sp_skdjl02b) use is refused: the offset
-- lines would be left on a voucher that no longer exists.
-- select skd_remove_auto(:cwdh) inside the document's transaction; 0 is success.
create or replace function skd_remove_auto(p_djbh text) returns integer
language plpgsql as $$
begin
  if coalesce(p_djbh, '') = '' or skd_lock(p_djbh) is null then
    return 0;
  end if;
  if exists (select 1 from sp_skdjl02b where djbh = p_djbh::citext) then
    raise exception '此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!';
  end if;
  perform skd_take_back(p_djbh);
  delete from sp_skdjlb where djbh = p_djbh::citext;
  delete from sp_skdb where djbh = p_djbh::citext;
  return 0;
end;
$$;
