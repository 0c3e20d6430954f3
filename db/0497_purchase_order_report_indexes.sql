-- The requisition and order reports select their documents by date.
create index if not exists sp_cgsqb_kdrq on sp_cgsqb (kdrq);
create index if not exists sp_cgddb_kdrq on sp_cgddb (kdrq);
