-- The POS reports select a range of shift dates over every shop and POS (the
-- shift indexes begin with the shop and the POS).
create index if not exists sp_posb_bcrq on sp_posb (bcrq);
create index if not exists sp_pos_hyczjlb_bcrq on sp_pos_hyczjlb (bcrq);
