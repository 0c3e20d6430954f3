-- The special-attribute definitions take their lengths from the one list
-- too: the attribute's number, name, type words, required flag and entry
-- mode are 100 characters; the common values (cyz) stay unbounded.
insert into qv_text_lengths (tbl, col, len)
select 'sp_sp_columnb', c, 100
  from unnest(array['zdbh', 'zdmc', 'nx', 'zdnx', 'bt', 'sjlrfs']) as c
on conflict do nothing;

-- Texts an upgrade cut are told to the administrator once: the first
-- administrator's login after the upgrade marks the rows it told.
alter table qv_text_overflow add column if not exists told_at timestamp(3);
