-- The function of the trigger that keeps a stored stocktake's scope
-- (1001_stocktake_scope_kept.sql): a change of its warehouse (ckbh, ckmc),
-- type (pdlx) or category (spflbh, spflmc) is refused, with one exception:
-- the cut of an over-long stored text to its column's bound by
-- text_lengths_apply() (routines/text_lengths.sql), which says so in the
-- transaction-local setting qv.text_lengths_cut while it cuts. A cut keeps
-- the beginning of the text, so the stocktake still names the warehouse and
-- category it was started with (the register's names are cut the same way);
-- the whole texts stay in qv_text_overflow. Every other change of the scope
-- is still refused, during the cut as at any other time.

-- Whether `cut` is `whole` or a shorter beginning of it.
create or replace function qv_text_is_cut(cut text, whole text) returns boolean
language sql immutable as $$
  select cut is not distinct from whole
         or (char_length(cut) < char_length(whole) and cut = left(whole, char_length(cut)))
$$;

create or replace function sp_sppdb_scope_kept() returns trigger
language plpgsql as $fn$
begin
  if current_setting('qv.text_lengths_cut', true) = 'on'
     and qv_text_is_cut(new.ckbh::text, old.ckbh::text)
     and qv_text_is_cut(new.ckmc::text, old.ckmc::text)
     and qv_text_is_cut(new.pdlx::text, old.pdlx::text)
     and qv_text_is_cut(new.spflbh::text, old.spflbh::text)
     and qv_text_is_cut(new.spflmc::text, old.spflmc::text) then
    return new;
  end if;
  if (new.ckbh, new.ckmc, new.pdlx, new.spflbh, new.spflmc)
     is distinct from (old.ckbh, old.ckmc, old.pdlx, old.spflbh, old.spflmc) then
    raise exception '盘点单保存后,盘点仓库、盘点类型和商品分类不能再修改!'
      using errcode = 'check_violation';
  end if;
  return new;
end;
$fn$;
