-- The kinds that move money only, as rows: their entry points are made by
-- doc_posting_generate (routines/posting_kinds.sql, "Kinds that move money
-- only") after the scripts are applied, as the stock kinds' are.
--
-- A voucher side (voucher_sides) gets <side>_sh, _fs, _zf, _lock, _take_back
-- and _remove_auto over the vouchers' shared routines; offset_kind names the
-- undo entry point of its advance offsets (<offset_kind>_fs, offset_undo).
alter table voucher_sides add column if not exists offset_kind text check (offset_kind ~ '^[a-z]{2,8}$');
update voucher_sides set offset_kind = 'yscys' where side = 'skd' and offset_kind is null;
update voucher_sides set offset_kind = 'yfcyf' where side = 'fkd' and offset_kind is null;

-- A kind whose step is one routine of its own, routine(p_djbh text, p_step
-- text) returns integer, which books the money and sets the state flag:
-- <kind>_sh, _fs and _zf pass the step on to it.
create table if not exists doc_money_postings (
  kind text primary key check (kind ~ '^[a-z][a-z_]{1,15}$'),
  routine text not null check (routine ~ '^[a-z][a-z0-9_]*$')
);

insert into doc_money_postings (kind, routine) values ('posxs_hycz', 'posxs_hycz_post')
on conflict (kind) do nothing;
