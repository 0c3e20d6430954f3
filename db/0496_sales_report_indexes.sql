-- The sales document reports select orders, shipments (with returns and
-- exchanges) and quotations by date.
create index if not exists sp_xsddb_kdrq on sp_xsddb (kdrq);
create index if not exists sp_xschb_kdrq on sp_xschb (kdrq);
create index if not exists sp_xsbjb_kdrq on sp_xsbjb (kdrq);
