-- The counter's postings beyond stock: the member step of a POS sale (XP,
-- posxs_sh / _fs / _zf are generated from its declaration, posting_kinds.sql),
-- the member recharges at the counter (XY), and the two direct changes of a
-- member account, points adjustment (jftz) and balance recharge (khcz).
--
-- Every function the program calls is "select f(:a, …)" with text inputs,
-- returns 0, refuses with the operator's message and runs inside the caller's
-- transaction. Lock order as in sales.sql: the document's header, its stock
-- rows, the customer's points row, then the stored-value row.

-- 'Y' when paying with points is allowed at the POS: the row "jf_kyyzf" with
-- sz 1 and its POS flag (character 3 of mc) "1".
create or replace function pos_points_payment_allowed() returns boolean
language sql stable as $$
  select coalesce((select substr(z.mc::text, 3, 1) = '1' from sp_szb as z
                    where z.gjz = 'jf_kyyzf' and z.sz = 1 limit 1), false)
$$;

-- The member step of a POS sale, run by posxs_post after the stock of its
-- lines (`h` the locked header). Approval:
--   lines   cbj := the stock row's cost price before the sale (gz_ykcdj);
--   checks  a 积分 or 会员卡 payment row, or a points-exchange line, needs a
--           member; a 积分 row needs paying with points allowed at the POS;
--   points  used: the jf of the points-exchange lines (xslb 3) plus the 积分
--           payment rows at the jf_kyyzf rate (sales_points_for_payment),
--           refused on the locked row when the member has fewer; earned: the
--           earning rule (member_points_earned 'pos') for the sale total less
--           what 减免 and 积分 settled, the quantity basis counting the
--           lines' stock quantity without points-exchange lines; jycs + 1;
--   stored  the 会员卡 payment rows are taken from the member's stored value,
--   value   refused on the locked row when the balance would fall below zero
--           and the member may not overdraw at the POS (pos_y).
-- What approval did is recorded in gz_syjf, gz_hdjf and gz_hysyje (NULL for a
-- sale without member); reversal and void take back exactly that, whatever
-- the rules say by then.
create or replace function pos_member_step(p_djbh text, h jsonb, p_step text, p_djlx text, p_sign integer)
returns void
language plpgsql as $$
declare
  v_cz text := case p_step when 'sh' then '审核' when 'fs' then '反审' else '作废' end;
  v_wldwbh text := nullif(h->>'wldwbh', '');
  v_kdrq timestamp := (h->>'kdrq')::timestamp;
  pay record;
  v_lines record;
  v_used numeric;
  v_earned numeric;
  v_after numeric;
  v_pos_y text;
begin
  if p_step <> 'sh' then
    update sp_posjlb set cbj = null where djbh = p_djbh::citext and cbj is not null;
    if h->>'gz_syjf' is not null and v_wldwbh is not null then
      if (h->>'gz_syjf')::numeric <> 0 then
        perform member_points_add(v_wldwbh, (h->>'gz_syjf')::numeric, p_djlx, p_djbh, v_kdrq, v_cz, true);
      end if;
      if (h->>'gz_hdjf')::numeric <> 0 then
        perform member_points_add(v_wldwbh, -(h->>'gz_hdjf')::numeric, p_djlx, p_djbh, v_kdrq, v_cz);
      end if;
      update sp_wldw_jfb set jycs = jycs - 1 where wldwbh = v_wldwbh::citext;
      if (h->>'gz_hysyje')::numeric <> 0 then
        perform member_balance_add(v_wldwbh, -(h->>'gz_hysyje')::numeric, p_djlx, p_djbh, v_kdrq, v_cz);
      end if;
    end if;
    update sp_posb set gz_syjf = null, gz_hdjf = null, gz_hysyje = null where djbh = p_djbh::citext;
    return;
  end if;

  update sp_posjlb set cbj = gz_ykcdj where djbh = p_djbh::citext;
  select coalesce(sum(s.je) filter (where s.sklb = '会员卡'), 0) as card,
         count(*) filter (where s.sklb = '会员卡') as card_rows,
         coalesce(sum(s.je) filter (where s.sklb = '积分'), 0) as points,
         count(*) filter (where s.sklb = '积分') as points_rows,
         coalesce(sum(s.je) filter (where s.sklb in ('减免', '积分')), 0) as not_money
    into pay from sp_posskb as s where s.djbh = p_djbh::citext;
  select coalesce(sum(coalesce(l.jf, 0)) filter (where l.xslb = 3), 0) as jf,
         coalesce(sum(l.gz_kcsl) filter (where coalesce(l.xslb, 0) <> 3), 0) as qty
    into v_lines from sp_posjlb as l where l.djbh = p_djbh::citext;

  if v_wldwbh is null then
    if pay.points_rows > 0 then
      raise exception '积分收款只能用于有会员卡号的客户!';
    end if;
    if pay.card_rows > 0 then
      raise exception '会员卡只能用于选择了客户的销售!';
    end if;
    if v_lines.jf <> 0 then
      raise exception '客户没有足够的积分兑换商品!';
    end if;
    return;
  end if;
  if pay.points_rows > 0 and not pos_points_payment_allowed() then
    raise exception 'POS销售不能使用积分支付!';
  end if;

  -- points: spent first (checked on the locked row), then earned
  v_used := trim_scale(round(v_lines.jf + sales_points_for_payment(pay.points, null), 5));
  if v_used <> 0 then
    v_after := member_points_add(v_wldwbh, -v_used, p_djlx, p_djbh, v_kdrq, v_cz, true);
    if v_used > 0 and v_after < 0 then
      raise exception '客户没有足够的积分兑换商品!';
    end if;
  end if;
  v_earned := member_points_earned('pos', coalesce((h->>'je')::numeric, 0) - pay.not_money, v_lines.qty);
  if v_earned <> 0 then
    perform member_points_add(v_wldwbh, v_earned, p_djlx, p_djbh, v_kdrq, v_cz);
  end if;
  insert into sp_wldw_jfb as j (wldwbh, jycs) values (v_wldwbh, 1)
  on conflict (wldwbh) do update set jycs = j.jycs + 1;

  -- stored value
  if pay.card <> 0 then
    v_after := member_balance_add(v_wldwbh, -pay.card, p_djlx, p_djbh, v_kdrq, v_cz);
    if pay.card > 0 and v_after < 0 then
      select w.pos_y into v_pos_y from sp_wldwb as w where w.wldwbh = v_wldwbh::citext;
      if coalesce(v_pos_y, 'N') <> 'Y' then
        raise exception '%', '此会员的客户余额小于本次支付的金额,操作后客户余额为'
                             || to_char(v_after, 'FM999999999999990.00') || ',会员卡不够支付!';
      end if;
    end if;
  end if;
  update sp_posb set gz_syjf = v_used, gz_hdjf = v_earned, gz_hysyje = -pay.card where djbh = p_djbh::citext;
end;
$$;

-- A member recharge at the counter (XY), step p_step ('sh', 'fs', 'zf'):
-- approval adds hjje (recharge plus bonus) to the member's stored value as a
-- recharge; reversal and void take back what approval added (gz_hysyje).
-- Then the state flag of the step; returns 0. Its entry points posxs_hycz_sh,
-- _fs and _zf are made from its row of doc_money_postings (posting_kinds.sql).
create or replace function posxs_hycz_post(p_djbh text, p_step text) returns integer
language plpgsql as $$
declare
  h jsonb;
  v_cz text := case p_step when 'sh' then '审核' when 'fs' then '反审' else '作废' end;
  v_wldwbh text;
begin
  if coalesce(p_djbh, '') !~* '^XY' then
    raise exception '%', doc_no_data_text(p_step);
  end if;
  h := doc_lock_header('sp_pos_hyczjlb', p_djbh, p_step);
  v_wldwbh := nullif(h->>'wldwbh', '');
  if p_step = 'sh' then
    if v_wldwbh is null then
      raise exception '客户编号不能为空!';
    end if;
    if coalesce((h->>'hjje')::numeric, 0) <> 0 then
      perform member_balance_add(v_wldwbh, (h->>'hjje')::numeric, 'POS会员充值', p_djbh,
                                 (h->>'kdrq')::timestamp, v_cz, true);
    end if;
    update sp_pos_hyczjlb set gz_hysyje = coalesce(hjje, 0), sfsh = 'Y' where djbh = p_djbh::citext;
  else
    if coalesce((h->>'gz_hysyje')::numeric, 0) <> 0 then
      perform member_balance_add(v_wldwbh, -(h->>'gz_hysyje')::numeric, 'POS会员充值', p_djbh,
                                 (h->>'kdrq')::timestamp, v_cz, true);
    end if;
    update sp_pos_hyczjlb
       set gz_hysyje = null,
           sfsh = case when p_step = 'fs' then 'N' else sfsh end,
           sfzf = case when p_step = 'zf' then 'Y' else sfzf end
     where djbh = p_djbh::citext;
  end if;
  return 0;
end;
$$;

-- Points adjustment: customer a, signed points b, server time c
-- ("yyyy-mm-dd hh:nn:ss"); one history row "积分调整" / "审核".
create or replace function jftz(a text, b text, c text) returns integer
language plpgsql as $$
begin
  if coalesce(b, '') !~ '^[+-]?[0-9]+(\.[0-9]+)?$' then
    raise exception '积分调整不正确!';
  end if;
  perform member_points_add(a, b::numeric, '积分调整', '', c::timestamp(3), '审核');
  return 0;
end;
$$;

-- Balance recharge: customer a, recharge plus bonus b, recharge date c
-- ("yyyy-mm-dd"), server time d; a recharge (total recharged, count, latest
-- date) with one history row "客户充值" / "审核".
create or replace function khcz(a text, b text, c text, d text) returns integer
language plpgsql as $$
begin
  if coalesce(b, '') !~ '^[+-]?[0-9]+(\.[0-9]+)?$' then
    raise exception '充值金额不正确!';
  end if;
  perform member_balance_add(a, b::numeric, '客户充值', '', c::timestamp(3), '审核', true);
  return 0;
end;
$$;
