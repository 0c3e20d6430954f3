-- Counters of the document and register number series: one row per series.
-- next_doc_number creates a row on first use and locks it inside the saving
-- transaction, so two workstations never draw the same number.
create table sp_lsh (
  dh citext primary key,            -- series key: document prefix ("CJ") or series name ("RYBH")
  lsh citext not null default '0',  -- last running number issued, as decimal text
  mc citext,                        -- display name, written when the row is created
  zhdh citext                       -- last complete number issued
);
