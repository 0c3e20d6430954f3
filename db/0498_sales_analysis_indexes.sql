-- The sales analyses select shipments, returns and exchanges by date and
-- add them up per customer (the customer summaries and the 客户编号 box).
create index if not exists sp_xschb_wldwbh on sp_xschb (wldwbh);
