-- Grid layouts: one row per window grid (the window's name, "mx" appended for
-- a lines grid). nr holds, per column in display order, ";" + field name + "/"
-- + the width as five digits + "1" (shown) or "0" (hidden).
create table sp_jmwgxslb (
  jmbh citext not null primary key,
  jmmc citext not null default '',
  nr citext not null default ''
);
