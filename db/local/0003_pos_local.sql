-- This computer's receipt printer, held orders and the template of their lines.

-- Settings of this computer; the one key is "pos_print" (sz: the printer's name).
create table if not exists sp_pos_kdszb (
  gjz text not null collate nocase primary key,
  mc text,
  bt text,
  sz text,
  cs text
);

-- Headers of held orders, newest last by id; czrq is this computer's clock.
create table if not exists sp_pos_posb (
  id integer primary key autoincrement,
  djbh text,
  czrq text,                       -- 'yyyy-mm-dd hh:nn:ss.zzz'
  syybh text, syyxm text,
  hykh text,
  zdzk real,
  ze real,
  sdbh text, sdmc text,
  posjh text
);

-- The fixed columns of the held-order lines; the line table is built from it
-- with one further column per special attribute.
create table if not exists sp_pos_posjlb_mb (
  id integer primary key autoincrement,
  djbh text,
  spbh text, spmc text, sptxm text, spdwmc text, spgg text,
  spflbh text,
  spflmc text,
  sl real, dj real, zk real, je real,
  bz text,
  jf real,
  dwjf real,
  xslb integer,
  yd_djbh text,
  yd_jsrq text,
  yd_je real,
  yd_djzs text,
  yd_id integer,
  yd_sl real,
  xgsl_bs text, xgsl_czybh text, xgsl_czyxm text,
  xgdj_bs text, xgdj_czybh text, xgdj_czyxm text,
  xgzk_bs text, xgzk_czybh text, xgzk_czyxm text,
  xgje_bs text, xgje_czybh text, xgje_czyxm text,
  xgbz_bs text, xgbz_czybh text, xgbz_czyxm text,
  xgtxm_bs text, xgtxm_czybh text, xgtxm_czyxm text,
  str_time text
);

-- Markers of the local database: "tssx" holds the special-attribute signature
-- the held-order line table was last built for.
create table if not exists sp_table01b (
  fllx text not null collate nocase primary key,
  lxmc text
);
