-- The shipped print template of a report window: the company name (YMemo100)
-- and the report's title over the column titles, the report rows from
-- "明细" by field name, the total of the report's main amount, and the
-- operator who prints (YMemo18) with the page number at the foot. `cols`
-- lists the columns as [field, title, width, format]; they stand side by
-- side from the left margin. A numbered script inserts the result as the
-- initial template (zdybb and mrbb) of its keys.
create or replace function report_window_template(title text, orientation text, paper_width numeric,
                                                   total_field text, cols jsonb)
returns text
language sql stable as $fn$
select format($tpl${
  "format": "quorvane-report", "version": 1,
  "page": {"paper": "A4", "width": 210, "height": 297, "orientation": "%1$s", "margins": [10, 10, 10, 10]},
  "bands": [
    {"type": "pageHeader", "name": "PageHeader1", "height": 31, "objects": [
      {"type": "text", "name": "YMemo100", "x": 0, "y": 0, "w": %2$s, "h": 8, "font": {"size": 14, "bold": true}, "halign": "center"},
      {"type": "text", "name": "Memo1", "x": 0, "y": 9, "w": %2$s, "h": 8, "text": %3$s, "font": {"size": 13, "bold": true}, "halign": "center"},
%4$s
    ]},
    {"type": "data", "name": "DetailData1", "height": 6, "dataset": "明细", "objects": [
%5$s
    ]},
    {"type": "summary", "name": "ReportSummary1", "height": 8, "objects": [
      {"type": "text", "name": "Memo90", "x": 0, "y": 1, "w": 22, "h": 6, "text": "合计金额："},
      {"type": "text", "name": "Memo91", "x": 22, "y": 1, "w": 40, "h": 6, "text": "[SUM(%6$s)]", "format": "0.00"}
    ]},
    {"type": "pageFooter", "name": "PageFooter1", "height": 8, "objects": [
      {"type": "text", "name": "Memo95", "x": 0, "y": 1, "w": 18, "h": 5, "text": "制表人："},
      {"type": "text", "name": "YMemo18", "x": 18, "y": 1, "w": 50, "h": 5},
      {"type": "text", "name": "PageNumber", "x": 70, "y": 1, "w": %7$s, "h": 5, "text": "第[PAGE#]页 共[TOTALPAGES#]页", "halign": "right"}
    ]}
  ]
}$tpl$, orientation, paper_width - 20, to_json(title), parts.titles, parts.cells, total_field, paper_width - 90)
  from (select string_agg(format('      {"type": "text", "name": "Title%s", "x": %s, "y": 24, "w": %s, "h": 7, "text": %s,'
                                 ' "font": {"size": 9, "bold": true}, "halign": "center", "frame": "LTRB"}',
                                 c.n, c.x, c.w, to_json(c.title)), E',\n' order by c.n) as titles,
               string_agg(format('      {"type": "text", "name": "Cell%s", "x": %s, "y": 0, "w": %s, "h": 6, "text": %s,'
                                 ' "frame": "LTRB", "wordWrap": false%s}',
                                 c.n, c.x, c.w, to_json('[' || c.field || ']'),
                                 case when c.fmt = '' then ''
                                      when c.fmt like 'y%' then format(', "format": %s', to_json(c.fmt))
                                      else format(', "format": %s, "halign": "right"', to_json(c.fmt)) end),
                          E',\n' order by c.n) as cells
          from (select e.n, e.v ->> 0 as field, e.v ->> 1 as title, (e.v ->> 2)::numeric as w, e.v ->> 3 as fmt,
                       coalesce(sum((e.v ->> 2)::numeric)
                                  over (order by e.n rows between unbounded preceding and 1 preceding), 0) as x
                  from jsonb_array_elements(cols) with ordinality as e(v, n)) as c) as parts
$fn$;
