-- Sales money: the customers' member accounts (points and stored value),
-- the points a payment with points stands for, the member step of the
-- shipment tables' postings, and the receipt vouchers (YS) that book money on
-- sales documents.
--
-- Lock order, with the documents' postings: a document's own header, its
-- sources, its stock rows, then the customer's points row and stored-value
-- row; a receipt voucher comes after every document it books (voucher_lock,
-- vouchers.sql).

-- member_points_add(p_wldwbh, p_bcjf, p_djlx, p_djbh, p_kdrq, p_cz, p_used)
-- Adds p_bcjf (signed) to the available points kyjf of customer p_wldwbh and
-- returns the new kyjf. With p_used the change is a spending of points (or
-- its taking back): yyjf, the points used, moves the other way (-p_bcjf).
-- p_djlx, p_djbh, p_kdrq and p_cz (document kind, number, date and the
-- operation 审核 / 反审 / 作废) go into the one history row written, with the
-- points before, the change and the points after. The account row is created
-- when missing and locked for the rest of the caller's transaction; the
-- routine refuses nothing else: checking that enough points remain is the
-- caller's, with its own message.
create or replace function member_points_add(p_wldwbh text, p_bcjf numeric, p_djlx text, p_djbh text,
                                  p_kdrq timestamp, p_cz text, p_used boolean default false)
returns numeric
language plpgsql as $$
declare
  acc record;
  after numeric;
begin
  if coalesce(p_wldwbh, '') = '' then
    raise exception '客户编号不能为空!';
  end if;
  if p_bcjf is null then
    raise exception '积分变动不能为空!';
  end if;
  insert into sp_wldw_jfb (wldwbh) values (p_wldwbh) on conflict (wldwbh) do nothing;
  select j.id, j.wldwbh, j.kyjf into acc
    from sp_wldw_jfb as j where j.wldwbh = p_wldwbh::citext for update;
  update sp_wldw_jfb
     set kyjf = kyjf + p_bcjf,
         yyjf = yyjf - case when p_used then p_bcjf else 0 end
   where id = acc.id
  returning kyjf into after;
  insert into sp_wldw_jflslsb (wldwbh, czrq, djlx, djbh, kdrq, cz, yjf, bcjf, hjf)
  values (acc.wldwbh, clock_timestamp()::timestamp(3), p_djlx, p_djbh, p_kdrq, p_cz,
          acc.kyjf, p_bcjf, after);
  return after;
end;
$$;

-- member_balance_add(p_wldwbh, p_bc, p_djlx, p_djbh, p_kdrq, p_cz, p_recharge)
-- Adds p_bc (signed) to the stored value hysyje of customer p_wldwbh and
-- returns the new hysyje. With p_recharge the change is a recharge (positive)
-- or its taking back (negative): the total recharged hyljczje moves by p_bc,
-- the number of recharges hyljczcs by one in the same direction, and a
-- recharge moves the latest recharge date zjczrq forward to p_kdrq (taking a
-- recharge back leaves it). p_djlx, p_djbh, p_kdrq and p_cz go into the one
-- history row written, with the balance before, the change and the balance
-- after. The account row is created when missing and locked for the rest of
-- the caller's transaction; whether the balance may go below zero is the
-- caller's decision.
create or replace function member_balance_add(p_wldwbh text, p_bc numeric, p_djlx text, p_djbh text,
                                   p_kdrq timestamp, p_cz text, p_recharge boolean default false)
returns numeric
language plpgsql as $$
declare
  acc record;
  after numeric;
begin
  if coalesce(p_wldwbh, '') = '' then
    raise exception '客户编号不能为空!';
  end if;
  if p_bc is null then
    raise exception '客户余额变动不能为空!';
  end if;
  insert into sp_wldw_hysyjeb (wldwbh) values (p_wldwbh) on conflict (wldwbh) do nothing;
  select h.id, h.wldwbh, h.hysyje into acc
    from sp_wldw_hysyjeb as h where h.wldwbh = p_wldwbh::citext for update;
  update sp_wldw_hysyjeb
     set hysyje = hysyje + p_bc,
         hyljczje = hyljczje + case when p_recharge then p_bc else 0 end,
         hyljczcs = hyljczcs + case when p_recharge then sign(p_bc) else 0 end,
         zjczrq = case when p_recharge and p_bc > 0 then greatest(zjczrq, p_kdrq) else zjczrq end
   where id = acc.id
  returning hysyje into after;
  insert into sp_wldw_hyczyxflsb (wldwbh, czrq, djlx, djbh, kdrq, cz, y, bc, h)
  values (acc.wldwbh, clock_timestamp()::timestamp(3), p_djlx, p_djbh, p_kdrq, p_cz,
          acc.hysyje, p_bc, after);
  return after;
end;
$$;

-- Points the payment p_je with points stands for: p_je x jf_kyyzf_jf /
-- jf_kyyzf_je of the points payment settings, times the rate of currency
-- p_bbmc when it is a known one. Refuses a points payment when points payment
-- is not set up.
create or replace function sales_points_for_payment(p_je numeric, p_bbmc text) returns numeric
language plpgsql stable as $$
declare
  s record;
  v_jf numeric;
  v_je numeric;
  v_hl numeric;
  v numeric;
begin
  if coalesce(p_je, 0) = 0 then
    return 0;
  end if;
  select z.sz, z.mc::text as mc into s from sp_szb as z where z.gjz = 'jf_kyyzf' limit 1;
  -- mc: three flag characters, then "<points>;<money>"
  if found and s.sz = 1 then
    v_jf := case when split_part(substr(s.mc, 4), ';', 1) ~ '^[0-9]+(\.[0-9]+)?$'
                 then split_part(substr(s.mc, 4), ';', 1)::numeric end;
    v_je := case when split_part(substr(s.mc, 4), ';', 2) ~ '^[0-9]+(\.[0-9]+)?$'
                 then split_part(substr(s.mc, 4), ';', 2)::numeric end;
  end if;
  if v_jf is null or v_je is null or v_je = 0 then
    raise exception '积分支付没有设置,积分支付金额应为0!';
  end if;
  v := p_je * v_jf / v_je;
  if coalesce(p_bbmc, '') <> '' then
    select b.hl into v_hl from sp_bbyhlb as b where b.bbmc = p_bbmc::citext;
    if found then
      v := v * v_hl;
    end if;
  end if;
  -- rounded as the general number format of the window's check (5 decimals)
  return trim_scale(round(v, 5));
end;
$$;

-- The points earning rule, the row "jf" of sp_szb as the points settings
-- window writes it: mc = basis (1 amount, 2 quantity, 3 number of
-- transactions) + shipment flag + POS flag ("1" earns) + step + ";" + points.
-- No row, sz other than 1 or a malformed mc: earning is off (basis NULL).
create or replace function member_points_rule(out basis integer, out shipments boolean, out pos boolean,
                                              out step numeric, out points numeric)
language plpgsql stable as $$
declare
  v_mc text;
begin
  select z.mc::text into v_mc from sp_szb as z where z.gjz = 'jf' and z.sz = 1 limit 1;
  if v_mc is null or v_mc !~ '^[123][01][01][0-9]+;[0-9]+$' then
    return;
  end if;
  basis := substr(v_mc, 1, 1)::integer;
  shipments := substr(v_mc, 2, 1) = '1';
  pos := substr(v_mc, 3, 1) = '1';
  step := greatest(split_part(substr(v_mc, 4), ';', 1)::numeric, 1);
  points := split_part(v_mc, ';', 2)::numeric;
end;
$$;

-- The points a sale of kind p_for earns by the earning rule when the rule's
-- flag of that kind (member_points_kinds) is on, else 0. p_amount is the amount
-- that earns (the caller's: what the customer paid in money), p_qty the
-- quantity in stock units. Whole steps only, truncated toward zero, so that a
-- return (negative amount or quantity) takes back what the same sale earns:
--   basis 1  trunc(p_amount / step) x points
--   basis 2  trunc(p_qty / step) x points
--   basis 3  points per transaction, taken back by a return (p_amount < 0)
create or replace function member_points_earned(p_for text, p_amount numeric, p_qty numeric) returns numeric
language plpgsql stable as $$
declare
  r record;
begin
  select * into r from member_points_rule();
  if r.basis is null
     or not coalesce((to_jsonb(r)->>(select k.rule_flag from member_points_kinds as k where k.kind = p_for))::boolean,
                     false) then
    return 0;
  end if;
  return case r.basis
           when 1 then trunc(coalesce(p_amount, 0) / r.step) * r.points
           when 2 then trunc(coalesce(p_qty, 0) / r.step) * r.points
           else case when coalesce(p_amount, 0) < 0 then -r.points else r.points end
         end;
end;
$$;

-- The customer's points and stored value moved by a document of the shipment
-- tables (XC, XT, XH), after its stock; p_sign +1 when goods and money come
-- back to the company (XT), -1 when they go out (XC, XH); `h` is the
-- document's locked header row. Approval:
--   points  the points jfzfje stands for plus the lines' jf are spent (or
--           given back), refused when the customer has fewer;
--   stored  with czkh 'Y', ze - jfzfje is taken from the customer's stored
--   value   value (or given back); a balance left below zero is refused unless
--           the customer may overdraw (xsch_y 'Y').
--   earned  the points the earning rule gives shipments for ze - jfzfje
--           (the quantity basis: the lines' stock quantity, points-exchange
--           lines left out), given with XC and XH, taken back with XT.
-- The changes are recorded in gz_kyjf, gz_hdjf and gz_hysyje; reversal and
-- void take back exactly what approval recorded.
create or replace function sales_member_step(p_djbh text, h jsonb, p_step text, p_djlx text, p_sign integer)
returns void
language plpgsql as $$
declare
  v_step integer := case p_step when 'sh' then 1 else -1 end;
  v_cz text := case p_step when 'sh' then '审核' when 'fs' then '反审' else '作废' end;
  v_wldwbh text := nullif(h->>'wldwbh', '');
  v_kdrq timestamp := (h->>'kdrq')::timestamp;
  v_jf numeric;
  v_je numeric;
  v_hd numeric;
  v_after numeric;
  v_xsch_y text;
begin
  if v_step > 0 then
    -- points: the payment with points plus the points-exchange lines
    v_jf := p_sign * trim_scale(round(sales_points_for_payment((h->>'jfzfje')::numeric, h->>'bbmc')
                                      + coalesce((select sum(coalesce(l.jf, 0)) from sp_xschjlb as l
                                                   where l.djbh = p_djbh::citext), 0), 5));
    if v_jf <> 0 then
      if v_wldwbh is null then
        raise exception '客户编号不能为空!';
      end if;
      v_after := member_points_add(v_wldwbh, v_jf, p_djlx, p_djbh, v_kdrq, v_cz, true);
      if v_jf < 0 and v_after < 0 then
        raise exception '%', '此单目前积分' || trim_scale(v_after - v_jf) || ',本次消费积分' || trim_scale(-v_jf)
                             || chr(13) || ',还差积分' || trim_scale(-v_after);
      end if;
    end if;
    -- points earned
    v_hd := 0;
    if v_wldwbh is not null then
      v_hd := -p_sign * member_points_earned('xsch',
                 coalesce((h->>'ze')::numeric, 0) - coalesce((h->>'jfzfje')::numeric, 0),
                 (select coalesce(sum(l.gz_kcsl), 0) from sp_xschjlb as l
                   where l.djbh = p_djbh::citext and coalesce(l.xslb, 0) <> 3));
      if v_hd <> 0 then
        perform member_points_add(v_wldwbh, v_hd, p_djlx, p_djbh, v_kdrq, v_cz);
      end if;
    end if;
    -- stored value
    v_je := 0;
    if h->>'czkh' = 'Y' then
      v_je := p_sign * (coalesce((h->>'ze')::numeric, 0) - coalesce((h->>'jfzfje')::numeric, 0));
    end if;
    if v_je <> 0 then
      if v_wldwbh is null then
        raise exception '客户编号不能为空!';
      end if;
      v_after := member_balance_add(v_wldwbh, v_je, p_djlx, p_djbh, v_kdrq, v_cz);
      if v_je < 0 and v_after < 0 then
        select w.xsch_y into v_xsch_y from sp_wldwb as w where w.wldwbh = v_wldwbh::citext;
        if coalesce(v_xsch_y, 'N') <> 'Y' then
          raise exception '客户余额小于本次出货的金额,操作后客户余额为%,不能审核!', trim_scale(v_after);
        end if;
      end if;
    end if;
    update sp_xschb set gz_kyjf = nullif(v_jf, 0), gz_hdjf = nullif(v_hd, 0), gz_hysyje = nullif(v_je, 0)
     where djbh = p_djbh::citext;
  else
    if coalesce((h->>'gz_kyjf')::numeric, 0) <> 0 then
      perform member_points_add(v_wldwbh, -(h->>'gz_kyjf')::numeric, p_djlx, p_djbh, v_kdrq, v_cz, true);
    end if;
    if coalesce((h->>'gz_hdjf')::numeric, 0) <> 0 then
      perform member_points_add(v_wldwbh, -(h->>'gz_hdjf')::numeric, p_djlx, p_djbh, v_kdrq, v_cz);
    end if;
    if coalesce((h->>'gz_hysyje')::numeric, 0) <> 0 then
      perform member_balance_add(v_wldwbh, -(h->>'gz_hysyje')::numeric, p_djlx, p_djbh, v_kdrq, v_cz);
    end if;
    update sp_xschb set gz_kyjf = null, gz_hdjf = null, gz_hysyje = null where djbh = p_djbh::citext;
  end if;
end;
$$;
