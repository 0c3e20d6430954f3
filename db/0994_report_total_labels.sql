-- A report window's shipped total line names what it sums: "合计金额：" only
-- over an amount, any other figure its column's title and "合计：" (the stock
-- history's "操作前库存数量合计："), where "合计金额：" stood over every total.
-- A stored template the operator never changed (its current template is its
-- initial one) that is the template shipped now but for that label, and for
-- where its objects stand across the page and how wide they are, takes the
-- template shipped now. A template the operator designed stays as it is.

-- The template with the across-the-page place ("x") and width ("w") of every
-- object taken out, and the total line's label (Memo90 of the summary) read
-- as the one every total carried before; null for a text that is not a
-- template.
create or replace function pg_temp.template_with_old_total_label(tpl bytea)
returns jsonb
language plpgsql immutable as $fn$
declare
  t jsonb;
begin
  t := convert_from(tpl, 'UTF8')::jsonb;
  if jsonb_typeof(t -> 'bands') is distinct from 'array' then
    return null;
  end if;
  return jsonb_set(t, '{bands}',
                   (select coalesce(jsonb_agg(case when jsonb_typeof(b.band -> 'objects') = 'array'
                                                   then jsonb_set(b.band, '{objects}',
                                                                  (select coalesce(jsonb_agg(
                                                                            case when b.band ->> 'type' = 'summary'
                                                                                      and o.obj ->> 'name' = 'Memo90'
                                                                                      and o.obj ->> 'text' <> '合计'
                                                                                 then (o.obj - 'x' - 'w')
                                                                                      || jsonb_build_object('text', '合计金额：')
                                                                                 else o.obj - 'x' - 'w' end
                                                                            order by o.n), '[]')
                                                                     from jsonb_array_elements(b.band -> 'objects')
                                                                          with ordinality as o(obj, n)))
                                                   else b.band end
                                              order by b.n), '[]')
                      from jsonb_array_elements(t -> 'bands') with ordinality as b(band, n)));
exception when others then
  return null;
end
$fn$;

update sp_reportb as r
   set zdybb = convert_to(s.tpl, 'UTF8'),
       mrbb = convert_to(s.tpl, 'UTF8')
  from report_window_templates_shipped() as s
 where r.bbbh = s.bbbh
   and r.zdybb = r.mrbb
   and r.mrbb is distinct from convert_to(s.tpl, 'UTF8')
   and pg_temp.template_with_old_total_label(r.mrbb)
       = pg_temp.template_with_old_total_label(convert_to(s.tpl, 'UTF8'));

drop function pg_temp.template_with_old_total_label(bytea);
