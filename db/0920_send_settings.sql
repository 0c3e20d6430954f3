-- Sending settings: one row per document family and channel ("cgddgl_fyj",
-- "xschgl_fyj" e-mail; "cgddgl_fdx", "xschgl_fdx" SMS). Every value is kept
-- as typed text; the e-mail and SMS rows give some columns other meanings
-- (fjyxzh account, fjyxmm scrambled password, fjyxfwq SMTP server or gateway
-- user id, fjzw mail body or SMS text). Flags hold "Y" or "N".
create table sp_fsb (
  bh citext not null primary key,
  fjyxzh citext,
  fjyxmm citext,
  fjyxfwq citext,
  dk citext,
  ssl citext,
  fjzt citext,
  fjzw citext,
  excel citext,
  jpg citext
);
