-- Receipt vouchers (YS) step through their own list: their header table is
-- one the shared step routines may lock and check (skd_step,
-- routines/receipts.sql). Its done flag is the advance's sfone (fully offset).
insert into doc_tables (tablename, role, columns) values ('sp_skdb', 'head', '{sfone}')
on conflict (tablename) do nothing;
