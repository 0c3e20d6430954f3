-- The data-clearing catalogue of an account set made before its rows came
-- with the scripts that create their tables: it listed the items of modules
-- not built yet, and the clearing now fails on a table that does not exist.
-- Those items go (each comes back with its module's script); an item naming
-- tables of both kinds keeps the ones that exist; a group left without items
-- goes too. In a new account set nothing here matches.

-- items whose tables are all missing
delete from sp_sjqkb s
 where coalesce(btrim(s.bm), '') <> ''
   and not exists (select 1
                     from unnest(string_to_array(s.bm, '/')) as p(t)
                    where btrim(p.t) <> ''
                      and to_regclass(quote_ident(lower(btrim(p.t)))) is not null);

-- items naming some missing tables keep the others
update sp_sjqkb s
   set bm = (select string_agg(btrim(p.t), '/' order by p.n)
               from unnest(string_to_array(s.bm, '/')) with ordinality as p(t, n)
              where btrim(p.t) <> ''
                and to_regclass(quote_ident(lower(btrim(p.t)))) is not null)
 where coalesce(btrim(s.bm), '') <> ''
   and exists (select 1
                 from unnest(string_to_array(s.bm, '/')) as p(t)
                where btrim(p.t) <> ''
                  and to_regclass(quote_ident(lower(btrim(p.t)))) is null);

-- items without tables of their own whose statements need tables of a later
-- module: the sales shipment kinds and the POS set-up
delete from sp_sjqkb
 where qkmc in ('销售出货', '销售退货', '销售换货')
   and (to_regclass('sp_xschb') is null or to_regclass('sp_xschjlb') is null);
delete from sp_sjqkb
 where qkmc = 'POS设置'
   and (to_regclass('sp_pos_kdszb') is null or to_regclass('sp_pos_anszb') is null
        or to_regclass('sp_pos_sklbb') is null);

-- groups left without items
delete from sp_sjqkb g
 where length(g.pxbh) = 2
   and coalesce(btrim(g.bm), '') = ''
   and not exists (select 1 from sp_sjqkb c
                    where c.id <> g.id and left(c.pxbh, 2) = g.pxbh::text);
