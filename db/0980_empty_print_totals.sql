-- The print templates shipped for windows that sum nothing (the registers
-- that print their own list, a few report windows) ended in a total line
-- "合计金额：" over "[SUM()]", which printed nothing. Their summary loses that
-- line, in the current template and the initial one alike, and a summary
-- left without objects goes; every other object, designed or shipped, stays.
create or replace function pg_temp.without_empty_total(tpl bytea)
returns bytea
language plpgsql as $fn$
declare
  t jsonb;
begin
  if tpl is null or position(convert_to('[SUM()]', 'UTF8') in tpl) = 0 then
    return tpl;
  end if;
  t := convert_from(tpl, 'UTF8')::jsonb;
  if jsonb_typeof(t -> 'bands') is distinct from 'array' then
    return tpl;
  end if;
  select jsonb_set(t, '{bands}', coalesce(jsonb_agg(b.band order by b.bn), '[]'::jsonb))
    into t
    from (select b0.bn,
                 case when jsonb_typeof(b0.band -> 'objects') is distinct from 'array' then b0.band
                      else jsonb_set(b0.band, '{objects}', k.kept) end as band
            from jsonb_array_elements(t -> 'bands') with ordinality as b0(band, bn)
            cross join lateral
                 (select coalesce(jsonb_agg(o.obj order by o.onum), '[]'::jsonb) as kept
                    from jsonb_array_elements(case when jsonb_typeof(b0.band -> 'objects') = 'array'
                                                   then b0.band -> 'objects' else '[]'::jsonb end)
                         with ordinality as o(obj, onum)
                   where o.obj ->> 'text' is distinct from '[SUM()]'
                     -- its caption goes with it when the band held the empty total
                     and not (o.obj ->> 'text' = '合计金额：'
                              and exists (select 1
                                            from jsonb_array_elements(b0.band -> 'objects') as e(v)
                                           where e.v ->> 'text' = '[SUM()]'))) as k
           -- a summary that held only the empty total goes with it
           where not (b0.band ->> 'type' = 'summary' and k.kept = '[]'::jsonb
                      and exists (select 1
                                    from jsonb_array_elements(b0.band -> 'objects') as e(v)
                                   where e.v ->> 'text' = '[SUM()]'))) as b;
  return convert_to(t::text, 'UTF8');
exception when others then
  return tpl;
end
$fn$;

update sp_reportb
   set zdybb = pg_temp.without_empty_total(zdybb),
       mrbb = pg_temp.without_empty_total(mrbb)
 where position(convert_to('[SUM()]', 'UTF8') in coalesce(zdybb, ''::bytea)) > 0
    or position(convert_to('[SUM()]', 'UTF8') in coalesce(mrbb, ''::bytea)) > 0;

drop function pg_temp.without_empty_total(bytea);
