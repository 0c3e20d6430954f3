-- Document lines are read by document number in line order: the edit
-- windows load them so, and the posting functions look for the first line
-- that cannot be posted. With an index on the number alone the planner may
-- walk the whole table in id order to find a new document's first line (its
-- lines carry the highest ids), so an approval grew with the table. The
-- number index now carries the line id.
drop index if exists sp_cgsqjlb_djbh;
create index sp_cgsqjlb_djbh on sp_cgsqjlb (djbh, id);
drop index if exists sp_cgddjlb_djbh;
create index sp_cgddjlb_djbh on sp_cgddjlb (djbh, id);
drop index if exists sp_cgjhjlb_djbh;
create index sp_cgjhjlb_djbh on sp_cgjhjlb (djbh, id);
drop index if exists sp_fkdjlb_djbh;
create index sp_fkdjlb_djbh on sp_fkdjlb (djbh, id);
drop index if exists sp_xsbjjlb_djbh;
create index sp_xsbjjlb_djbh on sp_xsbjjlb (djbh, id);
drop index if exists sp_xsddjlb_djbh;
create index sp_xsddjlb_djbh on sp_xsddjlb (djbh, id);
drop index if exists sp_skdjlb_djbh;
create index sp_skdjlb_djbh on sp_skdjlb (djbh, id);
drop index if exists sp_xschjlb_djbh;
create index sp_xschjlb_djbh on sp_xschjlb (djbh, id);
