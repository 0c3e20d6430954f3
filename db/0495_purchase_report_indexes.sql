-- The purchase reports select receipts, returns and exchanges by date.
create index if not exists sp_cgjhb_kdrq on sp_cgjhb (kdrq);
