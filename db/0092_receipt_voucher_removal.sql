-- Removing an automatic receipt voucher (YS) when the sales document whose
-- approval wrote it is reversed or voided. The voucher may have been reversed,
-- voided, changed or deleted in the voucher list meanwhile, so the document
-- takes back exactly what the voucher still books, once:
--   approved, not void  its booking undone (skd_take_back), then deleted;
--   reversed or void    the voucher list took the money back: only deleted;
--   gone                nothing (the caller clears cwdh).
-- A voucher that advance offsets (sp_skdjl02b) use is refused: the offset
-- lines would be left on a voucher that no longer exists.

-- What an approved receipt voucher booked, taken back: an advance naming an
-- order (dddh) lowers the order's cwyje by its total; each line lowers the
-- received amount of the sales document it names by its bckje (a return's
-- line carries the amount negated, so the sign is undone) and the settled
-- flag follows. The voucher's own reversal and void share this.
create or replace function skd_take_back(p_djbh text) returns void
language plpgsql as $$
declare
  v record;
begin
  select djbh, dddh, ze into v from sp_skdb where djbh = p_djbh::citext;
  if not found then
    return;
  end if;
  if coalesce(v.dddh, '') <> '' then
    update sp_xsddb set cwyje = cwyje - coalesce(v.ze, 0) where djbh = v.dddh;
  end if;
  update sp_xschb as h
     set yje = h.yje - l.x,
         sfcw = case when (coalesce(h.ze, 0) >= 0 and h.yje - l.x >= coalesce(h.ze, 0))
                       or (coalesce(h.ze, 0) < 0 and h.yje - l.x <= coalesce(h.ze, 0)) then 'Y' else 'N' end
    from (select dh, sum(case when dh ilike 'XT%' then -coalesce(bckje, 0) else coalesce(bckje, 0) end) as x
            from sp_skdjlb where djbh = p_djbh::citext group by dh) as l
   where h.djbh = l.dh;
end;
$$;

-- select skd_remove_auto(:cwdh) inside the document's transaction; 0 is success.
create or replace function skd_remove_auto(p_djbh text) returns integer
language plpgsql as $$
declare
  v record;
begin
  if coalesce(p_djbh, '') = '' then
    return 0;
  end if;
  select sfsh, sfzf into v from sp_skdb where djbh = p_djbh::citext for update;
  if not found then
    return 0;
  end if;
  if exists (select 1 from sp_skdjl02b where djbh = p_djbh::citext) then
    raise exception '此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!';
  end if;
  if v.sfsh = 'Y' and v.sfzf <> 'Y' then
    perform skd_take_back(p_djbh);
  end if;
  delete from sp_skdjlb where djbh = p_djbh::citext;
  delete from sp_skdb where djbh = p_djbh::citext;
  return 0;
end;
$$;
