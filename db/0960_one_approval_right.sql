-- One right per approval: the sales-order and shipment lists approve by the
-- code their edit windows and pickers test ("69y3k9i2r", "29w1s6s4i"). The
-- list's 审核 row takes that code and the separate row of the window's code
-- goes, the rows below it moving up one place so that px stays the tree
-- order. Every rights string (operators and roles) that holds the list's old
-- code holds the kept code instead, granted when either of the two was.
do $$
declare
  r record;
  h record;
  gone integer;
begin
  for r in select * from (values ('05a2f1k5z', '69y3k9i2r'), ('05a3f1k5z', '29w1s6s4i')) as v (old, code) loop
    -- rights strings first: who held either code holds the kept one
    for h in select * from (values ('sp_czyb', 'czyqx'), ('sp_jsqxb', 'jsqx')) as t (tbl, col) loop
      execute format(
        'update %1$I set %2$I = regexp_replace(regexp_replace(%2$I, ''(^|/)'' || $2 || ''_[^/]*(/|$)'', ''\1''),'
        '                                      ''(^|/)'' || $1 || ''_[^/]*'','
        '                                      ''\1'' || $2 || ''_'' ||'
        '                                      case when %2$I ~ (''(^|/)('' || $1 || ''|'' || $2 || '')_[^1/]'')'
        '                                           then ''2'' else ''1'' end)'
        ' where %2$I ~ (''(^|/)'' || $1 || ''_'')', h.tbl, h.col)
        using r.old, r.code;
    end loop;

    continue when not exists (select 1 from sp_xtqxb where qxbh = r.old);
    delete from sp_xtqxb where qxbh = r.code returning px into gone;
    if gone is not null then
      update sp_xtqxb set px = px - 1 where px > gone;
    end if;
    update sp_xtqxb set qxbh = r.code where qxbh = r.old;
  end loop;
end $$;
