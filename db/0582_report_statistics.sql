-- The kinds that share a header table (shipments XC/XT/XH, receipts
-- CJ/CT/CH) are told apart by the number's first two letters,
-- upper(left(djbh::text, 2)) = 'XC': statistics on that expression give the
-- planner each kind's share (LIKE on a citext number has no estimate of a
-- prefix's share, and a year's report then took nested loops over most of
-- the lines).
create statistics if not exists sp_xschb_kind on (upper(left(djbh::text, 2))) from sp_xschb;
create statistics if not exists sp_cgjhb_kind on (upper(left(djbh::text, 2))) from sp_cgjhb;
analyze sp_xschb;
analyze sp_cgjhb;
-- The large header and line tables may be read by four parallel workers
-- (the report windows' sessions allow four per statement).
alter table sp_xschb set (parallel_workers = 4);
alter table sp_xschjlb set (parallel_workers = 4);
alter table sp_cgjhb set (parallel_workers = 4);
alter table sp_cgjhjlb set (parallel_workers = 4);
alter table sp_posb set (parallel_workers = 4);
alter table sp_posjlb set (parallel_workers = 4);
