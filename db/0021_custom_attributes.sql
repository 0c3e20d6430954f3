-- Special attributes as physical columns. Each attribute defined in
-- sp_sp_columnb is a column named by its number (zd + four digits) in every
-- table that carries attributes of its entry mode. The tables register
-- themselves here with a selection word:
--   sp    attributes entered with the goods record  (the goods table)
--   djmx  every attribute                            (document lines, stock history)
--   djhz  every attribute except those entered per line without warehouse distinction
--   ck    attributes kept per warehouse              (stock rows, extra barcodes)
-- Entry codes of an attribute: 'sp' entered with the goods, '' entered per
-- document line, 'ck' entered per line and kept per warehouse.
-- The routines that add, drop and register the columns are in
-- routines/attributes.sql.

create table sp_tssx_tableb (
  tablename text primary key check (tablename ~ '^[a-z_][a-z0-9_]*$'),
  mode text not null check (mode in ('sp', 'djmx', 'djhz', 'ck'))
);

do $$
begin
  perform spsx_register_table('sp_spkcb', 'ck');
  perform spsx_register_table('sp_spkclslsb', 'djmx');
end;
$$;
