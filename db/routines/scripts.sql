-- Helpers of the numbered scripts.

-- Drops each function of `signatures` ('name(type, …)') the account set has:
-- what an older account set was left with, which a new one never had.
create or replace function qv_drop_functions(signatures text[]) returns void
language plpgsql as $$
declare
  f regprocedure;
begin
  for f in select p from unnest(signatures) as s, to_regprocedure(s) as p where p is not null loop
    execute format('drop function %s', f);
  end loop;
end;
$$;
