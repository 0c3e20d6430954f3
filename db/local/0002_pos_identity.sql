-- This computer's POS identity and its receipt counter (local POS database).

-- Counter of POS receipt numbers; next_pos_number uses the series "POS".
create table if not exists sp_pos_lshb (
  dh text not null collate nocase primary key,  -- series key
  lsh text not null default '0',                -- last running number issued, as decimal text
  mc text,                                      -- display name of the series
  zhdh text                                     -- last complete number issued
);

-- Local POS settings, one row per key `bs`: "sdxx" holds the shop, its
-- warehouse and the four shifts in nr01..nr16; "posjh" the till number in nr01.
create table if not exists sp_pos_szb (
  bs text not null collate nocase primary key,
  nr01 text, nr02 text, nr03 text, nr04 text,
  nr05 text, nr06 text, nr07 text, nr08 text,
  nr09 text, nr10 text, nr11 text, nr12 text,
  nr13 text, nr14 text, nr15 text, nr16 text
);
