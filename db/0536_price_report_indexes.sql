-- The purchase plan takes the default supplier's first link of a goods
-- (smallest id per supplier and goods).
create index if not exists sp_sp_gysb_gysbh_spbh_id on sp_sp_gysb (gysbh, spbh, id);
