-- The approval codes that the edit windows and the source-line pickers of four
-- kinds test (their lists keep their own 审核): each becomes a row under its
-- list window's node, after that node's last row, the rows below moving down
-- one place so that px stays the tree order.
do $$
declare
  r record;
  node_pxbh text;
  last_px integer;
  last_child text;
begin
  for r in select * from (values ('04a1f1z', '68l2b3g6h'), ('04a2f1z', '73i7l0b8p'),
                                 ('05a2f1z', '69y3k9i2r'), ('05a3f1z', '29w1s6s4i')) as v (node, code) loop
    continue when exists (select 1 from sp_xtqxb where qxbh = r.code);
    select pxbh into node_pxbh from sp_xtqxb where qxbh = r.node;
    continue when node_pxbh is null;
    select max(px) into last_px from sp_xtqxb where pxbh like node_pxbh || '%';
    select max(pxbh) into last_child from sp_xtqxb where pxbh like node_pxbh || '__';
    update sp_xtqxb set px = px + 1 where px > last_px;
    insert into sp_xtqxb (px, pxbh, qxbh, qxmc)
    values (last_px + 1, node_pxbh || lpad((right(last_child, 2)::integer + 1)::text, 2, '0'), r.code,
            '审核(编辑窗口、选单)');
  end loop;
end $$;
