-- The tables of sales order posting (xsdd_sh, made from the kind's row in
-- 0130_posting_declarations.sql). An order moves no stock: its approval keeps
-- the quantities ordered on the source quotation lines (ddsl) and the
-- quotation's done flag, and reversal and void take back exactly what the
-- approval booked and remove the advance voucher (YS 预收款) its approval
-- wrote.

insert into doc_tables (tablename, role, columns) values
  ('sp_xsbjb', 'head', '{sfone}'),
  ('sp_xsbjjlb', 'lines', '{ddsl}'),
  ('sp_xsddb', 'head', '{sfone}'),
  ('sp_xsddjlb', 'lines', '{chsl}')
on conflict (tablename) do nothing;
