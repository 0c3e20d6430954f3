-- The posting core shared by every document family: the list of document
-- tables its routines accept. The routines are in routines/posting_core.sql
-- and routines/posting_kinds.sql.

---------------------------------------------------------------------------
-- Document tables the shared routines may be told to read and write. A table
-- name or column reaches the SQL they run or generate only when it is listed
-- here, and is quoted as an identifier there. Later families add their tables
-- with their scripts.
--   role 'head'   header table (djbh, sfsh, sfzf); columns: the done flags the
--                 booking of executed quantities may set (sfone, sftwo)
--   role 'lines'  line table (id, djbh, spbh, spdwmc, sl; yddh, ydid and gz_ydsl
--                 when it books on sources; gz_kcsl when it posts stock);
--                 columns: the executed quantities later lines book on it
---------------------------------------------------------------------------
create table doc_tables (
  tablename text primary key check (tablename ~ '^[a-z_][a-z0-9_]*$'),
  role text not null check (role in ('head', 'lines')),
  columns text[] not null default '{}'
    check (array_position(columns, null) is null
           and coalesce(array_to_string(columns, ',') ~ '^([a-z_][a-z0-9_]*)(,[a-z_][a-z0-9_]*)*$', true))
);

insert into doc_tables (tablename, role, columns) values
  ('sp_cgsqb', 'head', '{sfone}'),
  ('sp_cgsqjlb', 'lines', '{ddsl}'),
  ('sp_cgddb', 'head', '{sfone}'),
  ('sp_cgddjlb', 'lines', '{jhsl}'),
  ('sp_cgjhb', 'head', '{sfone,sftwo}'),
  ('sp_cgjhjlb', 'lines', '{thsl,hhsl}');
