-- The points-exchange offers take their steps through the common step call,
-- which accepts only listed tables. An offer posts nothing and books no
-- executed quantities, so it lists no columns: the column check accepts an
-- empty list (its default) from now on.
alter table doc_tables drop constraint if exists doc_tables_columns_check;
alter table doc_tables add constraint doc_tables_columns_check
  check (array_position(columns, null) is null
         and (cardinality(columns) = 0
              or array_to_string(columns, ',') ~ '^([a-z_][a-z0-9_]*)(,[a-z_][a-z0-9_]*)*$'));

insert into doc_tables (tablename, role, columns) values
  ('sp_jfdhspb', 'head', '{}'),
  ('sp_jfdhspjlb', 'lines', '{}')
on conflict (tablename) do nothing;
