-- The local POS database's version row: this system's name and version text,
-- compared exactly with the program's at start-up. The program writes the row
-- when it creates the file.
create table if not exists sp_pos_xtbb (
  xtmc text not null,
  xtbb text not null
);
