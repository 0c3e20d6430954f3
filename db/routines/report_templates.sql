-- The shipped print template of a report window: the company name (YMemo100)
-- and the report's title over the column titles, the report rows from
-- "明细" by field name, the total of the report's main amount (none when
-- `total_field` is null and no column is summed), and the
-- operator who prints (YMemo18) with the page number at the foot. `cols`
-- lists the columns as [field, title, width, format]; they stand side by
-- side from the left margin. A quantity, price or amount column (and the
-- total) prints with the account set's mask of its kind (report_mask_kind)
-- instead of its format. `cols` may instead be an object with options:
-- {"columns": [...], "twoLevel": true, "memos": ["YMemosj"], "sums": [...]}:
-- with twoLevel a title "a|b" prints "b" under "a", which stands once over
-- its run of columns; the memos are named texts under the report's title,
-- side by side, that the window fills when it prints; with sums the summary
-- prints the total of each listed column under that column (as the grid's
-- footer does) instead of one total of the main amount. A numbered script inserts the
-- result as the initial template (zdybb and mrbb) of its keys.
create or replace function report_window_template(title text, orientation text, paper_width numeric,
                                                   total_field text, cols jsonb)
returns text
language sql stable as $fn$
select report_window_template(title, orientation, paper_width, total_field, cols, null)
$fn$;

-- The same with the rows grouped by `group_field` (null: not grouped): a
-- group header printing its value wherever it changes.
create or replace function report_window_template(title text, orientation text, paper_width numeric,
                                                   total_field text, cols jsonb, group_field text)
returns text
language sql stable as $fn$
select format($tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "A4", "width": 210, "height": 297, "orientation": "%1$s", "margins": [10, 10, 10, 10]},
  "bands": [
    {"type": "pageHeader", "name": "PageHeader1", "height": %9$s, "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": %2$s, "h": 8, "font": {"size": 14, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo1", "x": 0, "y": 9, "w": %2$s, "h": 8, "text": %3$s, "font": {"size": 13, "bold": true}, "halign": "center"},
%10$s%4$s
    ]},
%11$s    {"type": "data", "name": "DetailData1", "height": 6, "dataset": "明细", "objects": [
%5$s
    ]},
%12$s    {"type": "pageFooter", "name": "PageFooter1", "height": 8, "objects": [
      {"type": "text", "name": "Memo95", "x": 0, "y": 1, "w": 18, "h": 5, "text": "制表人："},
      {"type": "text", "name": "YMemo18", "x": 18, "y": 1, "w": 50, "h": 5},
      {"type": "text", "name": "PageNumber", "x": 70, "y": 1, "w": %7$s, "h": 5, "text": "第[PAGE#]页 共[TOTALPAGES#]页", "halign": "right"}
    ]}
  ]
}$tpl$, orientation, paper_width - 20, to_json(title), parts.titles, parts.cells, total_field, paper_width - 90,
          coalesce('"mask": ' || to_json(report_mask_kind('[SUM(' || total_field || ')]')), '"format": "0.00"'),
          case when opt.two_level then 37 else 31 end, coalesce(memo.objects, ''),
          case when group_field is null then ''
               else format($grp$    {"type": "groupHeader", "name": "GroupHeader1", "height": 7, "condition": %1$s, "objects": [
      {"type": "text", "name": "GroupMemo1", "x": 0, "y": 1, "w": %2$s, "h": 6, "text": %1$s, "font": {"bold": true}}
    ]},
$grp$, to_json('[' || group_field || ']'), paper_width - 20) end,
          -- the summary: one total of the main amount, or, with "sums", the
          -- total of each summed column under that column, as the grid's
          -- footer; a window that sums nothing prints no total line
          case when jsonb_array_length(opt.sums) > 0 then
            format(E'    {"type": "summary", "name": "ReportSummary1", "height": 8, "objects": [\n%s\n    ]},\n',
                   parts.sums)
               when total_field is not null then
            format(E'    {"type": "summary", "name": "ReportSummary1", "height": 8, "objects": [\n'
                   || '      {"type": "text", "name": "Memo90", "x": 0, "y": 1, "w": %3$s, "h": 6, "text": %4$s},' || E'\n'
                   || '      {"type": "text", "name": "Memo91", "x": %3$s, "y": 1, "w": 40, "h": 6, "text": %1$s, %2$s}'
                   || E'\n    ]},\n',
                   to_json('[SUM(' || total_field || ')]'),
                   coalesce('"mask": ' || to_json(report_mask_kind('[SUM(' || total_field || ')]')), '"format": "0.00"'),
                   total.w, to_json(total.label))
               else '' end)
  from (select case when jsonb_typeof(cols) = 'object' then cols -> 'columns' else cols end as columns,
               coalesce((cols ->> 'twoLevel')::boolean, false) as two_level,
               case when jsonb_typeof(cols -> 'memos') = 'array' then cols -> 'memos' else '[]'::jsonb end as memos,
               case when jsonb_typeof(cols -> 'sums') = 'array' then cols -> 'sums' else '[]'::jsonb end as sums)
       as opt
  -- the total's label names what it sums: an amount is "合计金额：", any
  -- other figure (a quantity) its column's title and "合计：", wide enough
  -- for its text
  cross join lateral
       (select l.label, greatest(22, 4 * char_length(l.label)) as w
          from (select case when report_mask_kind('[SUM(' || total_field || ')]') = 'je' then '合计金额：'
                            else coalesce((select replace(e.v ->> 1, '|', '')
                                             from jsonb_array_elements(opt.columns) as e(v)
                                            where e.v ->> 0 = total_field
                                            limit 1), '') || '合计：' end as label) as l)
       as total
  cross join lateral
       (select string_agg(format('      {"type": "text", "name": %s, "x": %s, "y": 17, "w": %s, "h": 6, "halign": "center"},',
                                 to_json(m.v #>> '{}'), (m.n - 1) * mw.w, mw.w), E'\n' order by m.n) || E'\n' as objects
          from jsonb_array_elements(opt.memos) with ordinality as m(v, n)
         cross join (select round((paper_width - 20) / greatest(jsonb_array_length(opt.memos), 1), 1) as w) as mw)
       as memo
  cross join lateral
       (select concat_ws(E',\n', t.titles, g.groups) as titles, t.cells, t.sums
          from (select string_agg(format('      {"type": "text", "name": "Title%s", "x": %s, "y": %s, "w": %s, "h": %s, "text": %s,'
                                         ' "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"}',
                                         c.n, c.x, case when c.grp is null then 24 else 30 end, c.w,
                                         case when not opt.two_level then 7 when c.grp is null then 12 else 6 end,
                                         to_json(c.sub)), E',\n' order by c.n) as titles,
                       string_agg(format('      {"type": "text", "name": "Cell%s", "x": %s, "y": 0, "w": %s, "h": 6, "text": %s,'
                                         ' "frame": "LTRB", "wordWrap": false%s}',
                                         c.n, c.x, c.w, to_json('[' || c.field || ']'),
                                         case when c.fmt = '' then ''
                                              when c.fmt like 'y%' then format(', "format": %s', to_json(c.fmt))
                                              when report_mask_kind('[' || c.field || ']') is not null
                                                then format(', "mask": %s, "halign": "right"',
                                                            to_json(report_mask_kind('[' || c.field || ']')))
                                              else format(', "format": %s, "halign": "right"', to_json(c.fmt)) end),
                                  E',\n' order by c.n) as cells,
                       '      {"type": "text", "name": "Memo90", "x": 0, "y": 1, "w": '
                         || min(c.w) filter (where c.n = 1) || ', "h": 6, "text": "合计"}'
                         || coalesce(E',\n' || string_agg(
                              format('      {"type": "text", "name": "Sum%s", "x": %s, "y": 1, "w": %s, "h": 6,'
                                     ' "text": %s, "halign": "right", "wordWrap": false, %s}',
                                     c.n, c.x, c.w, to_json('[SUM(' || c.field || ')]'),
                                     coalesce('"mask": ' || to_json(report_mask_kind('[SUM(' || c.field || ')]')),
                                              format('"format": %s', to_json(case when c.fmt = '' then '0.00' else c.fmt end)))),
                              E',\n' order by c.n) filter (where opt.sums ? c.field), '') as sums
                  from report_template_columns(opt.columns, opt.two_level) as c) as t
         cross join
               (select string_agg(format('      {"type": "text", "name": "Group%s", "x": %s, "y": 24, "w": %s, "h": 6, "text": %s,'
                                         ' "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"}',
                                         r.run, r.x, r.w, to_json(r.grp)), E',\n' order by r.run) as groups
                  from (select c.run, c.grp, min(c.x) as x, sum(c.w) as w
                          from report_template_columns(opt.columns, opt.two_level) as c
                         where c.grp is not null
                         group by c.run, c.grp) as r) as g) as parts
$fn$;

-- The columns of a print template in order with their left edges: with
-- `two_level` a title "a|b" gives the group "a" and the title "b", and the
-- consecutive columns of one group share a run number.
create or replace function report_template_columns(cols jsonb, two_level boolean)
returns table (n bigint, field text, sub text, grp text, w numeric, fmt text, x numeric, run bigint)
language sql immutable as $fn$
select c.n, c.field, c.sub, c.grp, c.w, c.fmt, c.x,
       sum(case when c.grp is not distinct from c.prev then 0 else 1 end) over (order by c.n) as run
  from (select e.n, e.v ->> 0 as field,
               case when k.grp is null then e.v ->> 1 else substr(e.v ->> 1, strpos(e.v ->> 1, '|') + 1) end as sub,
               k.grp, (e.v ->> 2)::numeric as w, e.v ->> 3 as fmt,
               coalesce(sum((e.v ->> 2)::numeric) over (order by e.n rows between unbounded preceding and 1 preceding), 0)
                 as x,
               lag(k.grp) over (order by e.n) as prev
          from jsonb_array_elements(cols) with ordinality as e(v, n)
         cross join lateral (select case when two_level and strpos(e.v ->> 1, '|') > 0
                                         then split_part(e.v ->> 1, '|', 1) end as grp) as k) as c
$fn$;

-- Which of the account set's number masks a text printing one number takes
-- ("sl" quantities, "dj" prices, "je" amounts), by the name of what it prints:
-- [单价], [SUM(金额)], [主."付款金额"], [sumwqsje] … Null when the text prints
-- something else (points, discounts, counts) or more than one value.
create or replace function report_mask_kind(expr text)
returns text
language sql immutable as $fn$
select case when n ~ '(价|dj)$' then 'dj'
            when n ~ '(数量|sl)$' then 'sl'
            when n ~ '(额|金|je|ze|零钱|面值)$' or n in ('mz', 'hj', 'cz', 'zs', 'bc', 'y', 'h', 'yhe') then 'je'
       end
  from (select regexp_replace(regexp_replace(m[1], '^\s*SUM\((.*)\)\s*$', '\1', 'i'),
                              '^[^."]+\.\s*"(.*)"$', '\1') as n
          from (select regexp_match(expr, '^[^\[]*\[([^\[\]]*)\][^\[]*$') as m) as e) as x
$fn$;

-- A stored template (bytes) whose number texts take the account set's masks:
-- a text whose number format is the one `shipped` (the initial template)
-- gives the object of that name, printing the same, loses the format and
-- takes the mask of its kind. A format the operator gave in the designer, and
-- every text of a template that is not ours, stay as they are; a template that
-- cannot be read comes back unchanged. With `shipped` null the template is the
-- shipped one itself.
create or replace function report_account_masks(tpl bytea, shipped bytea)
returns bytea
language plpgsql stable as $fn$
declare
  t jsonb;
  s jsonb;
  result jsonb;
begin
  if tpl is null then
    return null;
  end if;
  t := convert_from(tpl, 'UTF8')::jsonb;
  s := case when shipped is null then t else convert_from(shipped, 'UTF8')::jsonb end;
  if t ->> 'format' is distinct from 'quorvane-report' or jsonb_typeof(t -> 'bands') <> 'array' then
    return tpl;
  end if;
  select jsonb_set(t, '{bands}', coalesce(jsonb_agg(b.band order by b.bn), '[]'::jsonb))
    into result
    from (select bn, case when jsonb_typeof(band -> 'objects') <> 'array' then band
                          else jsonb_set(band, '{objects}',
                                 (select coalesce(jsonb_agg(case when o.kind is null then o.obj
                                                                 else (o.obj - 'format') || jsonb_build_object('mask', o.kind)
                                                            end order by o.onum), '[]'::jsonb)
                                    from (select ob.obj, ob.onum,
                                                 case when ob.obj ->> 'type' = 'text' and not ob.obj ? 'mask'
                                                           and ob.obj ->> 'format' ~ '^[0#,.]+$'
                                                           and exists (select 1
                                                                         from jsonb_array_elements(s -> 'bands') as sb(v),
                                                                              jsonb_array_elements(sb.v -> 'objects') as so(v)
                                                                        where so.v ->> 'name' = ob.obj ->> 'name'
                                                                          and so.v ->> 'format' = ob.obj ->> 'format'
                                                                          and so.v -> 'text' is not distinct from ob.obj -> 'text'
                                                                          and so.v -> 'field' is not distinct from ob.obj -> 'field')
                                                      then report_mask_kind(coalesce(nullif(ob.obj ->> 'field', ''),
                                                                                     ob.obj ->> 'text'))
                                                 end as kind
                                            from jsonb_array_elements(band -> 'objects') with ordinality as ob(obj, onum)) as o))
                     end as band
            from jsonb_array_elements(t -> 'bands') with ordinality as b0(band, bn)) as b;
  return convert_to(result::text, 'UTF8');
exception when others then
  return tpl;
end
$fn$;

-- A stored print template with each text object whose text is a key of
-- `texts` given that key's value (an empty text where the object printed a
-- field the document has not); the template unchanged when it cannot be
-- read. The numbered scripts that mend the texts of shipped templates
-- (labels, fields) run it over the initial template always and over the
-- current one while the operator never changed it.
create or replace function report_template_with_texts(tpl bytea, texts jsonb)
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
