-- The kinds' postings as data. Each kind that posts is a row of doc_postings,
-- with its stock legs in doc_posting_legs; doc_posting_generate
-- (routines/posting_kinds.sql) makes its step functions <kind>_sh, _fs and
-- _zf from them after the scripts are applied (qv_scripts_applied). A family
-- adds its kinds with its own script.

create table doc_postings (
  kind text primary key check (kind ~ '^[a-z]{2,8}$'), -- names the functions (cgjh_sh) and the kind in sp_spcbjsfsb
  prefix text not null check (prefix ~ '^[A-Z]{2}$'),  -- document numbers of the kind start with it
  head text not null references doc_tables,            -- header table
  lines text not null references doc_tables,           -- line table
  djlx text,                            -- the kind's name in the stock history; required with legs
  sign integer not null default 1 check (sign in (-1, 1)), -- 1: goods and money come to the company, -1: go out
  src_head text references doc_tables,  -- source headers the lines book executed quantities on
  src_lines text references doc_tables, -- source lines
  src_done text check (src_done ~ '^[a-z_][a-z0-9_]*$'),  -- executed-quantity column of the source lines
  src_flag text check (src_flag ~ '^[a-z_][a-z0-9_]*$'),  -- done flag of the source headers
  line_cost text check (line_cost ~ '^[a-z_][a-z0-9_]*$'), -- line column set to the cost price the goods moved at
  member_step text check (member_step ~ '^[a-z_][a-z0-9_]*$'), -- the kind's own step after its stock:
                                        -- routine (p_djbh, header json, p_step, djlx, sign)
  voucher text check (voucher ~ '^[a-z_][a-z0-9_]*$'), -- removes the automatic voucher named in cwdh
                                        -- on reversal and void: routine (cwdh)
  check ((src_head is null) = (src_lines is null) and (src_head is null) = (src_done is null)
         and (src_head is null) = (src_flag is null))
);

-- The warehouses a kind's stock moves in: one leg per warehouse the header
-- names, in leg order.
create table doc_posting_legs (
  kind text not null references doc_postings on delete cascade,
  n integer not null check (n > 0),
  warehouse text not null check (warehouse ~ '^[a-z_][a-z0-9_]*$'),           -- header column: the warehouse
  warehouse_name text not null check (warehouse_name ~ '^[a-z_][a-z0-9_]*$'), -- header column: its name
  sign integer not null check (sign in (-1, 1)),  -- 1: goods come in, -1: go out (negative lines the other way)
  missing text not null,                          -- the refusal when the header names no warehouse
  primary key (kind, n)
);

insert into doc_postings (kind, prefix, head, lines, djlx, sign, src_head, src_lines, src_done, src_flag,
                          line_cost, member_step, voucher) values
  ('cgdd', 'CD', 'sp_cgddb', 'sp_cgddjlb', null, 1, 'sp_cgsqb', 'sp_cgsqjlb', 'ddsl', 'sfone', null, null, null),
  ('cgjh', 'CJ', 'sp_cgjhb', 'sp_cgjhjlb', '采购进货', 1, 'sp_cgddb', 'sp_cgddjlb', 'jhsl', 'sfone',
   null, null, null),
  ('xsdd', 'XD', 'sp_xsddb', 'sp_xsddjlb', null, -1, 'sp_xsbjb', 'sp_xsbjjlb', 'ddsl', 'sfone',
   null, null, 'skd_remove_auto'),
  ('xsch', 'XC', 'sp_xschb', 'sp_xschjlb', '销售出货', -1, 'sp_xsddb', 'sp_xsddjlb', 'chsl', 'sfone',
   'cbj', 'sales_member_step', 'skd_remove_auto'),
  ('xsth', 'XT', 'sp_xschb', 'sp_xschjlb', '销售退货', 1, 'sp_xschb', 'sp_xschjlb', 'thsl', 'sfone',
   'cbj', 'sales_member_step', null),
  ('xshh', 'XH', 'sp_xschb', 'sp_xschjlb', '销售换货', -1, 'sp_xschb', 'sp_xschjlb', 'hhsl', 'sftwo',
   'cbj', 'sales_member_step', null);

insert into doc_posting_legs (kind, n, warehouse, warehouse_name, sign, missing) values
  ('cgjh', 1, 'ckbh', 'ckmc', 1, '入库仓库不能为空!'),
  ('xsch', 1, 'ckbh', 'ckmc', -1, '出库仓库不能为空!'),
  ('xsth', 1, 'ckbh', 'ckmc', 1, '入库仓库不能为空!'),
  ('xshh', 1, 'ckbh', 'ckmc', -1, '出库仓库不能为空!');

-- what the hand-written postings left behind in an account set made before
select qv_drop_functions(array['cgdd_post(text, integer, text)', 'xsdd_post(text, integer, text)',
                              'xsch_post(text, text, text)', 'stock_attr_columns(text, text, text)']);
