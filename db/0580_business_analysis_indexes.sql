-- The business analysis sheet filters every document kind on its date and
-- counts the partners and goods created in the range (the purchase and sales
-- headers have their date indexes already).
create index if not exists sp_posb_kdrq on sp_posb (kdrq);
create index if not exists sp_pos_hyczjlb_kdrq on sp_pos_hyczjlb (kdrq);
create index if not exists sp_wldw_hyczjlb_kdrq on sp_wldw_hyczjlb (kdrq);
create index if not exists sp_wldwb_cj_rq on sp_wldwb (cj_rq);
create index if not exists sp_spb_cj_rq on sp_spb (cj_rq);
