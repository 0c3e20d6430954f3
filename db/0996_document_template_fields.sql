-- Four document lists shipped print templates printing fields their documents
-- do not have, which printed empty: the points-exchange goods a handler
-- (经办人) and the receipt's price and amount (单价, 金额) where its lines
-- carry the regular price and amount (原价, 原金额); the production receipt a
-- department it has none of (主.""); the advance offsets the voucher's 总额
-- where their list calls it 预收款总额 / 预付款总额. The initial template of
-- each takes the texts shipped now, and so does the current one while the
-- operator never changed it (it is still the initial one); a template the
-- operator designed stays as it is.

-- The template with each text object whose text is a key of `texts` given
-- that key's value (an empty text where the object printed a field the
-- document has not); the template unchanged when it cannot be read.
create or replace function pg_temp.template_with_texts(tpl bytea, texts jsonb)
returns bytea
language plpgsql immutable as $fn$
declare
  t jsonb;
begin
  if tpl is null then
    return null;
  end if;
  t := convert_from(tpl, 'UTF8')::jsonb;
  if jsonb_typeof(t -> 'bands') is distinct from 'array' then
    return tpl;
  end if;
  t := jsonb_set(t, '{bands}',
                 (select coalesce(jsonb_agg(case when jsonb_typeof(b.band -> 'objects') = 'array'
                                                 then jsonb_set(b.band, '{objects}',
                                                                (select coalesce(jsonb_agg(
                                                                          case when o.obj ->> 'type' = 'text'
                                                                                    and texts ? (o.obj ->> 'text')
                                                                               then jsonb_set(o.obj, '{text}',
                                                                                              texts -> (o.obj ->> 'text'))
                                                                               else o.obj end
                                                                          order by o.n), '[]')
                                                                   from jsonb_array_elements(b.band -> 'objects')
                                                                        with ordinality as o(obj, n)))
                                                 else b.band end
                                            order by b.n), '[]')
                    from jsonb_array_elements(t -> 'bands') with ordinality as b(band, n)));
  return convert_to(t::text, 'UTF8');
exception when others then
  return tpl;
end
$fn$;

update sp_reportb as r
   set zdybb = case when r.zdybb = r.mrbb then pg_temp.template_with_texts(r.mrbb, k.texts) else r.zdybb end,
       mrbb = pg_temp.template_with_texts(r.mrbb, k.texts)
  from (values ('sp_jfdhspgl_frm', '{"经办人：": "", "[主.\"经办人\"]": "", "单价": "原价", "[单价]": "[原价]",
                                    "金额": "原金额", "[金额]": "[原金额]", "[SUM(金额)]": "[SUM(原金额)]"}'::jsonb),
               ('sp_scrkgl_frm', '{"[主.\"\"]": ""}'::jsonb),
               ('sp_yscysgl_frm', '{"总额：": "预收款总额：", "[主.\"总额\"]": "[主.\"预收款总额\"]"}'::jsonb),
               ('sp_yfcyfgl_frm', '{"总额：": "预付款总额：", "[主.\"总额\"]": "[主.\"预付款总额\"]"}'::jsonb))
       as k(bbbh, texts)
 where r.bbbh = k.bbbh
   and pg_temp.template_with_texts(r.mrbb, k.texts) is distinct from r.mrbb;

drop function pg_temp.template_with_texts(bytea, jsonb);
