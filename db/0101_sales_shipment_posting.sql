-- The tables of sales shipment (XC), return (XT) and exchange (XH) posting
-- (xsch_sh, xsth_sh, xshh_sh, made from the kinds' rows in
-- 0130_posting_declarations.sql; the points and stored value are
-- sales_member_step in routines/sales.sql).
--
-- Approval, in the fixed lock order of every posting: the document's header,
-- the source headers (orders for XC, shipments for XT/XH), the stock rows,
-- then the customer's points row and stored-value row.
--   stock      XC and XH issue from the header's warehouse (a negative XC line
--              comes back in), XT receives into it; the line's cbj is the
--              stock cost price per stock unit at which its goods moved;
--   sources    XC lines book the shipped quantity (chsl) on their order lines,
--              XT lines the returned (thsl) and XH lines the exchanged (hhsl)
--              quantity on their shipment lines; points-exchange lines (PJ)
--              name no such line and book nothing;
--   stored     with czkh 'Y', XC and XH take ze - jfzfje from the customer's
--   value      stored value and XT gives it back; a balance left below zero is
--              refused unless the customer may overdraw (xsch_y 'Y');
--   points     XC and XH spend the points jfzfje stands for plus the lines'
--              jf, refused when the customer has fewer; XT gives them back.
-- The changes made to points and stored value are recorded in gz_kyjf and
-- gz_hysyje; reversal and void take back exactly what approval recorded, and
-- remove the receipt voucher (YS 应收款) a shipment's approval wrote.

insert into doc_tables (tablename, role, columns) values
  ('sp_xschb', 'head', '{sfone,sftwo}'),
  ('sp_xschjlb', 'lines', '{thsl,hhsl}')
on conflict (tablename) do nothing;
