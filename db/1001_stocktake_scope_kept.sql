-- A stored stocktake keeps the scope it was started with: its warehouse
-- (ckbh, ckmc), its type (pdlx) and its category (spflbh, spflmc). Its lines
-- hold the book figures of that warehouse and scope, and approval posts their
-- differences to the header's warehouse, so a stocktake moved to another
-- warehouse would post another warehouse's counts there. The edit window's
-- save never writes these columns of a stored stocktake; this trigger refuses
-- any other statement that would change them. Its function is a routine
-- (routines/stocktake_scope.sql).
create trigger sp_sppdb_scope_kept
  before update of ckbh, ckmc, pdlx, spflbh, spflmc on sp_sppdb
  for each row execute function sp_sppdb_scope_kept();
