-- The business analysis sheet filters every document kind on its date and
-- counts the partners and goods created in the range.
create index if not exists sp_cgsqb_kdrq on sp_cgsqb (kdrq);
create index if not exists sp_cgddb_kdrq on sp_cgddb (kdrq);
create index if not exists sp_cgjhb_kdrq on sp_cgjhb (kdrq);
create index if not exists sp_xsbjb_kdrq on sp_xsbjb (kdrq);
create index if not exists sp_xsddb_kdrq on sp_xsddb (kdrq);
create index if not exists sp_xschb_kdrq on sp_xschb (kdrq);
create index if not exists sp_posb_kdrq on sp_posb (kdrq);
create index if not exists sp_pos_hyczjlb_kdrq on sp_pos_hyczjlb (kdrq);
create index if not exists sp_wldw_hyczjlb_kdrq on sp_wldw_hyczjlb (kdrq);
create index if not exists sp_wldwb_cj_rq on sp_wldwb (cj_rq);
create index if not exists sp_spb_cj_rq on sp_spb (cj_rq);
