-- The word of the orders an advance names, for the refusal of an order of
-- another partner (voucher_order_refusal, db/routines/vouchers.sql).
alter table voucher_sides add column if not exists order_word text;
update voucher_sides set order_word = case side when 'skd' then '销售订单' else '采购订单' end where order_word is null;
alter table voucher_sides alter column order_word set not null;
