-- The report windows' shipped print templates now give each column the
-- width its title needs on one line where the page has the room ("本位币未去
-- 税单价" printed on two). A stored template the operator never changed
-- takes the template shipped now, in its current and its initial form alike:
-- its current template is still its initial one, and that one is the
-- template shipped now in everything but where its objects stand across the
-- page and how wide they are. A template the operator designed (its current
-- one differs from its initial one, or its objects differ from the shipped
-- ones in anything else) stays as it is.

-- The template with the across-the-page place ("x") and width ("w") of every
-- object taken out; null for a text that is not a template.
create or replace function pg_temp.template_without_places(tpl bytea)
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
                                                                  (select coalesce(jsonb_agg(o.obj - 'x' - 'w'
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
   and pg_temp.template_without_places(r.mrbb) = pg_temp.template_without_places(convert_to(s.tpl, 'UTF8'));

drop function pg_temp.template_without_places(bytea);
