-- The lock every drawer of series p_dh takes before its counter row (this
-- routine and the program's own draw): drawers then queue in arrival order.
-- On the row lock alone a waiter can be overtaken again and again by drawers
-- arriving as the row comes free, so under many clerks a few waited seconds;
-- the lock manager serves this lock first come, first served. It ends with
-- the transaction, as the row lock does.
create or replace function doc_series_lock(p_dh text) returns void
language plpgsql as $$
begin
  perform pg_advisory_xact_lock(1903654, hashtext(lower(p_dh)));
end;
$$;

-- Document numbers drawn by the save itself: one round trip that locks the
-- series' counter row (creating it on first use), reads the server clock under
-- the lock, advances the counter past numbers the header table holds already
-- (imported or typed ones) and returns the number with the clock it was drawn
-- at. The save calls it after everything it checks and locks, right before
-- the rows that carry the number, so the counter row stays locked only for
-- those writes and the commit. The number is the prefix, yymmdd and at least
-- `p_width` digits; the counter restarts with a new month. The caller's
-- rollback gives the number back. `p_at` stands for the clock (tests).
-- Called as: select djbh, drawn_at from doc_number_draw(:dh, :prefix, :mc, :tbl, :width)
create or replace function doc_number_draw(p_dh text, p_prefix text, p_mc text, p_table text, p_width integer,
                                           p_at timestamp default null,
                                           out djbh text, out drawn_at timestamp(3))
language plpgsql as $$
declare
  v_lsh text;
  v_last text;
  v_day text;
  v_n bigint;
  v_taken boolean;
begin
  perform doc_series_lock(p_dh);
  for attempt in 1..3 loop
    select l.lsh, l.zhdh into v_lsh, v_last from sp_lsh as l where l.dh = p_dh::citext for update;
    exit when found;
    -- a row deleted by data clearing between the insert and the lock is made again
    insert into sp_lsh (dh, lsh, mc) values (p_dh, '0', p_mc) on conflict (dh) do nothing;
    v_lsh := null;
  end loop;
  if v_lsh is null then
    raise exception 'the counter row of % cannot be created', p_dh;
  end if;
  if trim(v_lsh) !~ '^[0-9]{1,18}$' then
    raise exception 'the counter of % is not a number', p_dh;
  end if;
  drawn_at := coalesce(p_at, clock_timestamp()::timestamp(3));
  v_day := to_char(drawn_at, 'YYMMDD');
  v_n := trim(v_lsh)::bigint + 1;
  -- year and month of the last number stand right behind its prefix
  if coalesce(substr(v_last, length(p_prefix) + 1, 4), '') <> left(v_day, 4) then
    v_n := 1;
  end if;
  loop
    djbh := p_prefix || v_day
            || case when length(v_n::text) >= p_width then v_n::text else lpad(v_n::text, p_width, '0') end;
    execute format('select exists (select 1 from %I where djbh = $1::citext)', p_table) into v_taken using djbh;
    exit when not v_taken;
    v_n := v_n + 1;
  end loop;
  update sp_lsh set lsh = v_n::text, zhdh = djbh where dh = p_dh::citext;
end;
$$;
