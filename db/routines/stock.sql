-- Stock look-ups, units and cost: the routines every stock posting shares.

-- Stock cost price of a goods item in a warehouse named by its name (price
-- source "8" of the document windows): the stock rows' cost prices weighted by
-- their quantities (one row per attribute combination); the plain average of
-- the prices when every quantity is 0; 0 when the warehouse holds no row of the
-- goods. A name that matches no warehouse is refused with its own message.
-- Called as: select ret, result from get_kcdj(:a, :b)
create or replace function get_kcdj(a text, b text, out ret integer, out result text)
language plpgsql stable as $$
declare
  v_ckbh citext;
  v_price numeric;
begin
  select c.ckbh into v_ckbh from sp_ckb as c where c.ckmc = a::citext order by c.ckbh limit 1;
  if v_ckbh is null then
    raise exception '没有这个仓库:%,取不到库存成本价!', coalesce(a, '');
  end if;
  select case when sum(abs(k.kcsl)) > 0 then sum(abs(k.kcsl) * k.kcdj) / sum(abs(k.kcsl))
              else avg(k.kcdj) end
    into v_price
    from sp_spkcb as k
   where k.ckbh = v_ckbh and k.spbh = b::citext;
  ret := 0;
  result := trim_scale(round(coalesce(v_price, 0), 6))::text;
end;
$$;

---------------------------------------------------------------------------
-- Units. A line's unit is the goods' stock unit (factor 1) or one of its
-- further units in sp_sp_dwb; a goods item or unit that no longer exists is
-- refused rather than taken as factor 1.
---------------------------------------------------------------------------

-- Refuses a goods item that does not exist, or a unit it does not have.
create or replace function stock_unit_refuse(p_spbh text, p_dwmc text) returns void
language plpgsql stable as $$
begin
  if not exists (select 1 from sp_spb as g where g.spbh = p_spbh::citext) then
    raise exception '商品编号%的商品信息不存在!', coalesce(p_spbh, '');
  end if;
  raise exception '商品编号%的单位%不存在!', p_spbh, coalesce(p_dwmc, '');
end;
$$;

-- SQL condition: the unit `p_unit` (an expression) is none of the goods
-- `p_spbh` (an expression), whose sp_spb row is joined as `p_goods` (NULL when
-- the goods item is gone). Built from the caller's own aliases, never from data.
create or replace function stock_unit_missing_sql(p_goods text, p_spbh text, p_unit text) returns text
language sql immutable as $$
  select format('(%1$s.id is null or (coalesce(%1$s.spdwmc, '''') <> coalesce(%3$s, '''')'
                ' and not exists (select 1 from sp_sp_dwb as u where u.spbh = %2$s and u.dwmc = %3$s)))',
                p_goods, p_spbh, p_unit)
$$;

-- Stock units per unit `dwmc` of the goods (sntwo / snone of sp_sp_dwb); 1 for
-- the goods' own stock unit.
create or replace function stock_unit_factor(p_spbh text, p_dwmc text) returns numeric
language plpgsql stable as $$
declare
  f numeric;
begin
  select u.sntwo / u.snone into f from sp_sp_dwb as u
   where u.spbh = p_spbh::citext and u.dwmc = p_dwmc::citext;
  if found then
    return f;
  end if;
  if exists (select 1 from sp_spb as g where g.spbh = p_spbh::citext
                and coalesce(g.spdwmc, '') = coalesce(p_dwmc, '')::citext) then
    return 1;
  end if;
  perform stock_unit_refuse(p_spbh, p_dwmc);
  return null;
end;
$$;

-- A quantity in unit `dwmc` converted to stock units.
create or replace function stock_qty(p_spbh text, p_dwmc text, p_sl numeric) returns numeric
language plpgsql stable as $$
declare
  u record;
begin
  select d.snone, d.sntwo into u from sp_sp_dwb as d
   where d.spbh = p_spbh::citext and d.dwmc = p_dwmc::citext;
  if found then
    return trim_scale(round(coalesce(p_sl, 0) * u.sntwo / u.snone, 8));
  end if;
  perform stock_unit_factor(p_spbh, p_dwmc);  -- refuses a missing goods item or unit
  return trim_scale(round(coalesce(p_sl, 0), 8));
end;
$$;

-- The goods cost method ("商品成本价" when unset or empty). These two are
-- read once per posting; as plpgsql their statements keep their plans for
-- the session (an SQL function called from a posting plans its body anew on
-- every call).
create or replace function stock_cost_method() returns text
language plpgsql stable as $$
begin
  return coalesce(nullif((select s.mc::text from sp_szb as s where s.gjz = 'spcbjsfs' limit 1), ''),
                  '商品成本价');
end;
$$;

-- Whether documents of kind p_djh enter the computed cost methods.
create or replace function stock_kind_costs(p_djh text) returns boolean
language plpgsql stable as $$
begin
  return coalesce((select f.bs = 'Y' from sp_spcbjsfsb as f
                    where f.lx = 'spcbjs' and f.djh = p_djh::citext), false);
end;
$$;

---------------------------------------------------------------------------
-- Cost. The method and the kind's flag are read once per posting; the step
-- functions below compute without reading any table, so a posting can run
-- them over its lines in memory.
---------------------------------------------------------------------------

-- The cost a stock row starts at before its first movement, under method
-- p_m: the goods' purchase price spjj under 商品进价, their cost price spcbj
-- under every other method; NULL prices count as 0. A posting creates a
-- missing row at it, and a reversal that gives a row back to nothing at cost 0
-- leaves it there, so no movement ever reads a cost of 0 the goods do not have.
create or replace function stock_cost_start(p_m text, p_spcbj numeric, p_spjj numeric) returns numeric
language sql immutable parallel safe as $$
  select coalesce(case when p_m = '商品进价' then p_spjj else p_spcbj end, 0)
$$;

-- Stock cost price after receiving p_qty stock units at p_price each into a
-- row holding p_q0 at p_c0 (p_new: the posting created the row, which then
-- holds its starting cost), under method p_m with p_costs telling whether the
-- document kind enters the computed methods.
--   商品成本价 / 商品进价: the goods' cost price spcbj / purchase price spjj;
--   移动平均法: quantity-weighted average of the old stock and the receipt;
--   最新进价法: the receipt's price;
-- the computed methods only for kinds that enter the cost calculation and for
-- goods coming in; otherwise the cost stays (a new row keeps its start).
-- p_from, when not NULL, is the cost the goods left another warehouse of
-- the company with (a transfer line's receiving side), for a kind outside the
-- cost calculation: under both computed methods a row that is new or holds no
-- stock (0 or less) starts at it, whatever price the line shows; a row holding
-- stock averages the goods in at it under 移动平均法 and keeps its cost under
-- 最新进价法. Either way the value over both warehouses stays as it was.
select qv_drop_functions(array['stock_cost_next(text, boolean, boolean, numeric, numeric, numeric, numeric, numeric, numeric)']);
create or replace function stock_cost_next(p_m text, p_costs boolean, p_new boolean, p_q0 numeric, p_c0 numeric,
                                p_qty numeric, p_price numeric, p_spcbj numeric, p_spjj numeric,
                                p_from numeric)
returns numeric
language plpgsql immutable as $$
begin
  if p_m = '商品进价' then
    return coalesce(p_spjj, 0);
  end if;
  if p_m in ('移动平均法', '最新进价法') then
    if p_costs and p_qty > 0 then
      if p_m = '最新进价法' or p_q0 <= 0 then
        return trim_scale(round(p_price, 6));
      end if;
      return trim_scale(round((p_q0 * p_c0 + p_qty * p_price) / (p_q0 + p_qty), 6));
    end if;
    if p_from is not null and p_qty > 0 then
      if p_new or p_q0 <= 0 then
        return p_from;
      end if;
      if p_m = '移动平均法' then
        return trim_scale(round((p_q0 * p_c0 + p_qty * p_from) / (p_q0 + p_qty), 6));
      end if;
    end if;
    if not p_new then
      return p_c0;
    end if;
  end if;
  return coalesce(p_spcbj, 0);
end;
$$;

-- Stock cost price after taking back a movement of p_qty at p_price from a
-- row now holding p_q1 at p_c1. The stored cost before (p_ykcdj) is restored
-- when the row still stands as the posting left it (p_hkcsl, p_hkcdj);
-- otherwise a moving average has a receipt taken out of it (at the line's
-- price for a kind in the cost calculation, at p_from for a transfer's
-- receiving side whose approval recorded it), and other methods keep the
-- current cost.
select qv_drop_functions(array['stock_cost_back(text, boolean, numeric, numeric, numeric, numeric, numeric, numeric, numeric)']);
create or replace function stock_cost_back(p_m text, p_costs boolean, p_q1 numeric, p_c1 numeric, p_qty numeric,
                                p_price numeric, p_ykcdj numeric, p_hkcdj numeric, p_hkcsl numeric,
                                p_from numeric)
returns numeric
language plpgsql immutable as $$
declare
  v numeric;
  price numeric := case when p_costs then p_price when p_ykcdj is not null then p_from end;
begin
  if p_ykcdj is not null and p_q1 = p_hkcsl and p_c1 = p_hkcdj then
    return p_ykcdj;
  end if;
  if p_m = '移动平均法' and price is not null and p_qty > 0 and p_q1 - p_qty > 0 then
    v := (p_q1 * p_c1 - p_qty * price) / (p_q1 - p_qty);
    if v >= 0 then
      return trim_scale(round(v, 6));
    end if;
  end if;
  return p_c1;
end;
$$;

-- The single-line forms, for callers outside the posting core.
create or replace function stock_cost_after(p_djh text, p_spbh text, p_new boolean, p_q0 numeric, p_c0 numeric,
                                            p_qty numeric, p_price numeric) returns numeric
language sql stable as $$
  select stock_cost_next(stock_cost_method(), stock_kind_costs(p_djh), p_new, p_q0, p_c0, p_qty, p_price,
                         (select s.spcbj from sp_spb as s where s.spbh = p_spbh::citext),
                         (select s.spjj from sp_spb as s where s.spbh = p_spbh::citext), null)
$$;

create or replace function stock_cost_undo(p_djh text, p_q1 numeric, p_c1 numeric, p_qty numeric, p_price numeric,
                                           p_ykcdj numeric, p_hkcdj numeric, p_hkcsl numeric) returns numeric
language sql stable as $$
  select stock_cost_back(stock_cost_method(), stock_kind_costs(p_djh), p_q1, p_c1, p_qty, p_price,
                         p_ykcdj, p_hkcdj, p_hkcsl, null)
$$;

-- Unit cost of a stock row by the goods cost method: the goods cost price,
-- the purchase price, or (any computed method) the stock row's own cost.
-- NULL prices count as 0. Reports value stock with it.
create or replace function stock_unit_cost(p_method text, p_spcbj numeric,
                                           p_spjj numeric, p_kcdj numeric)
returns numeric language sql immutable parallel safe as $$
  select coalesce(case p_method
                    when '商品成本价' then p_spcbj
                    when '商品进价' then p_spjj
                    else p_kcdj
                  end, 0)
$$;
