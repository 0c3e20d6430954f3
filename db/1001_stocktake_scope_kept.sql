-- A stored stocktake keeps the scope it was started with: its warehouse
-- (ckbh, ckmc), its type (pdlx) and its category (spflbh, spflmc). Its lines
-- hold the book figures of that warehouse and scope, and approval posts their
-- differences to the header's warehouse, so a stocktake moved to another
-- warehouse would post another warehouse's counts there. The edit window's
-- save never writes these columns of a stored stocktake; this trigger refuses
-- any other statement that would change them.
create or replace function sp_sppdb_scope_kept() returns trigger
language plpgsql as $fn$
begin
  if (new.ckbh, new.ckmc, new.pdlx, new.spflbh, new.spflmc)
     is distinct from (old.ckbh, old.ckmc, old.pdlx, old.spflbh, old.spflmc) then
    raise exception '盘点单保存后,盘点仓库、盘点类型和商品分类不能再修改!'
      using errcode = 'check_violation';
  end if;
  return new;
end;
$fn$;

create trigger sp_sppdb_scope_kept
  before update of ckbh, ckmc, pdlx, spflbh, spflmc on sp_sppdb
  for each row execute function sp_sppdb_scope_kept();
