-- The two voucher sides as rows: receipts (YS, 'skd') and payments (YF,
-- 'fkd'). voucher_side and offset_side read them (db/routines/vouchers.sql,
-- vouchers_offsets.sql); the routines of both sides run over the tables and
-- words of their row:
--   prefix            the vouchers' number prefix
--   head, lines       the voucher's header and line tables
--   offsets           the advance offsets' line table
--   docs, orders      the documents its lines settle, the orders its advances name
--   negated           the line prefixes whose amounts the voucher carries negated
--   word              the documents' name in refusals
--   advance           lx of an advance
--   offset            the refusal of a voucher that advance offsets use
--   at_least          negated documents are settled when yje >= ze whatever
--                     the total's sign, instead of doc_settled
--   name              the voucher
--   amount, open      the words of a line's amount and of a document's open amount
--   wrong_type, total, date  the offsets' words: the refusal of a voucher
--                     that is no advance, the advance's total, the documents' date
create table if not exists voucher_sides (
  side text primary key,
  prefix text not null,
  head text not null,
  lines text not null,
  offsets text not null,
  docs text not null,
  orders text not null,
  negated text not null,
  word text not null,
  advance text not null,
  "offset" text not null,
  at_least boolean not null,
  name text not null,
  amount text not null,
  open text not null,
  wrong_type text not null,
  total text not null,
  date text not null
);

insert into voucher_sides (side, prefix, head, lines, offsets, docs, orders, negated, word, advance, "offset",
                           at_least, name, amount, open, wrong_type, total, date) values
  ('skd', 'YS', 'sp_skdb', 'sp_skdjlb', 'sp_skdjl02b', 'sp_xschb', 'sp_xsddb', '^(XT)', '销售单据', '预收款',
   '此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!', false, '收款单', '本次收款金额', '未收金额',
   '此单据的收款类型不是预收款!', '预收款总额', '出货日期'),
  ('fkd', 'YF', 'sp_fkdb', 'sp_fkdjlb', 'sp_fkdjl02b', 'sp_cgjhb', 'sp_cgddb', '^(CT|CH)', '采购单据', '预付款',
   '此单据已经在预付冲应付冲了单据,请先到预付冲应付界面删除掉再操作!', true, '付款单', '本次付款金额', '未付金额',
   '此单据的付款类型不是预付款!', '预付款总额', '进货日期')
on conflict (side) do nothing;

-- The kinds whose sales earn member points, each with the flag of the
-- earning rule (member_points_rule) that turns it on.
create table if not exists member_points_kinds (
  kind text primary key,
  rule_flag text not null check (rule_flag in ('shipments', 'pos'))
);

insert into member_points_kinds (kind, rule_flag) values ('xsch', 'shipments'), ('pos', 'pos')
on conflict (kind) do nothing;
