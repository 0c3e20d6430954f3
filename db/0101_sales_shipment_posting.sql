-- Sales shipment (XC), return (XT) and exchange (XH) posting on the shared
-- core. Called as select xsch_sh(:a) inside the caller's transaction; 0 is
-- success, a refusal raises the operator's message.
--
-- Approval, in the fixed lock order of every posting: the document's header,
-- the source headers (orders for XC, shipments for XT/XH), the stock rows,
-- then the customer's points row and stored-value row.
--   stock      XC and XH issue from the header's warehouse (a negative XC line
--              comes back in), XT receives into it; the line's cbj is the
--              stock cost price per stock unit at which its goods moved;
--   sources    XC lines book the shipped quantity (chsl) on their order lines,
--              XT lines the returned (thsl) and XH lines the exchanged (hhsl)
--              quantity on their shipment lines; points-exchange lines (PJ)
--              name no such line and book nothing;
--   stored     with czkh 'Y', XC and XH take ze - jfzfje from the customer's
--   value      stored value and XT gives it back; a balance left below zero is
--              refused unless the customer may overdraw (xsch_y 'Y');
--   points     XC and XH spend the points jfzfje stands for plus the lines'
--              jf, refused when the customer has fewer; XT gives them back.
-- The changes made to points and stored value are recorded in gz_kyjf and
-- gz_hysyje; reversal and void take back exactly what approval recorded.

insert into doc_tables (tablename, role, columns) values
  ('sp_xschb', 'head', '{sfone,sftwo}'),
  ('sp_xschjlb', 'lines', '{thsl,hhsl}')
on conflict (tablename) do nothing;

-- Points the payment p_je with points stands for: p_je x jf_kyyzf_jf /
-- jf_kyyzf_je of the points payment settings, times the rate of currency
-- p_bbmc when it is a known one. Refuses a points payment when points payment
-- is not set up.
create function sales_points_for_payment(p_je numeric, p_bbmc text) returns numeric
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

-- The posting of one kind: p_kind 'XC', 'XT' or 'XH'.
create function xsch_post(p_kind text, p_djbh text, p_step text) returns void
language plpgsql as $$
declare
  h jsonb;
  v_sign integer := case p_step when 'sh' then 1 else -1 end;
  v_cz text := case p_step when 'sh' then '审核' when 'fs' then '反审' else '作废' end;
  v_djlx text := case p_kind when 'XC' then '销售出货' when 'XT' then '销售退货' else '销售换货' end;
  v_djh text := case p_kind when 'XC' then 'xsch' when 'XT' then 'xsth' else 'xshh' end;
  -- +1: goods and money come back to the company's stock and the customer
  v_dir integer := case p_kind when 'XT' then 1 else -1 end;
  v_ckbh text;
  v_wldwbh text;
  v_kdrq timestamp;
  v_jf numeric;
  v_je numeric;
  v_after numeric;
  v_xsch_y text;
begin
  if p_kind not in ('XC', 'XT', 'XH') or coalesce(p_djbh, '') !~* ('^' || p_kind) then
    raise exception '%', case p_step when 'sh' then '没有要审核的数据!'
                                      when 'fs' then '没有要反审的数据!' else '没有要作废的数据!' end;
  end if;
  h := doc_lock_header('sp_xschb', p_djbh, p_step);
  v_ckbh := nullif(h->>'ckbh', '');
  v_wldwbh := nullif(h->>'wldwbh', '');
  v_kdrq := (h->>'kdrq')::timestamp;
  if v_ckbh is null then
    raise exception '%', case p_kind when 'XT' then '入库仓库不能为空!' else '出库仓库不能为空!' end;
  end if;
  if v_sign > 0 and exists (select 1 from sp_xschjlb as l where l.djbh = p_djbh::citext
                                and coalesce(l.spbh, '') = '') then
    raise exception '商品编号不能为空!';
  end if;

  if p_kind = 'XC' then
    perform doc_book_sources('sp_xschjlb', p_djbh, 'sp_xsddb', 'sp_xsddjlb', 'chsl', v_sign);
  elsif p_kind = 'XT' then
    perform doc_book_sources('sp_xschjlb', p_djbh, 'sp_xschb', 'sp_xschjlb', 'thsl', v_sign, 'sfone');
  else
    perform doc_book_sources('sp_xschjlb', p_djbh, 'sp_xschb', 'sp_xschjlb', 'hhsl', v_sign, 'sftwo');
  end if;

  perform stock_post_document('sp_xschjlb', p_djbh,
                              jsonb_build_array(jsonb_build_object('ckbh', v_ckbh, 'ckmc', h->>'ckmc',
                                                                   'sign', v_dir)),
                              p_step, v_djh, v_djlx, v_kdrq);
  update sp_xschjlb set cbj = case when v_sign > 0 then gz_hkcdj end where djbh = p_djbh::citext;

  if v_sign > 0 then
    -- points: the payment with points plus the points-exchange lines
    v_jf := v_dir * trim_scale(round(sales_points_for_payment((h->>'jfzfje')::numeric, h->>'bbmc')
                                     + coalesce((select sum(coalesce(l.jf, 0)) from sp_xschjlb as l
                                                  where l.djbh = p_djbh::citext), 0), 5));
    if v_jf <> 0 then
      if v_wldwbh is null then
        raise exception '客户编号不能为空!';
      end if;
      v_after := member_points_add(v_wldwbh, v_jf, v_djlx, p_djbh, v_kdrq, v_cz, true);
      if v_jf < 0 and v_after < 0 then
        raise exception '%', '此单目前积分' || trim_scale(v_after - v_jf) || ',本次消费积分' || trim_scale(-v_jf)
                             || chr(13) || ',还差积分' || trim_scale(-v_after);
      end if;
    end if;
    -- stored value
    v_je := 0;
    if h->>'czkh' = 'Y' then
      v_je := v_dir * (coalesce((h->>'ze')::numeric, 0) - coalesce((h->>'jfzfje')::numeric, 0));
    end if;
    if v_je <> 0 then
      if v_wldwbh is null then
        raise exception '客户编号不能为空!';
      end if;
      v_after := member_balance_add(v_wldwbh, v_je, v_djlx, p_djbh, v_kdrq, v_cz);
      if v_je < 0 and v_after < 0 then
        select w.xsch_y into v_xsch_y from sp_wldwb as w where w.wldwbh = v_wldwbh::citext;
        if coalesce(v_xsch_y, 'N') <> 'Y' then
          raise exception '客户余额小于本次出货的金额,操作后客户余额为%,不能审核!', trim_scale(v_after);
        end if;
      end if;
    end if;
    update sp_xschb set gz_kyjf = nullif(v_jf, 0), gz_hysyje = nullif(v_je, 0) where djbh = p_djbh::citext;
  else
    if coalesce((h->>'gz_kyjf')::numeric, 0) <> 0 then
      perform member_points_add(v_wldwbh, -(h->>'gz_kyjf')::numeric, v_djlx, p_djbh, v_kdrq, v_cz, true);
    end if;
    if coalesce((h->>'gz_hysyje')::numeric, 0) <> 0 then
      perform member_balance_add(v_wldwbh, -(h->>'gz_hysyje')::numeric, v_djlx, p_djbh, v_kdrq, v_cz);
    end if;
    update sp_xschb set gz_kyjf = null, gz_hysyje = null where djbh = p_djbh::citext;
  end if;
end;
$$;

create function xsch_sh(a text) returns integer
language plpgsql as $$
begin
  perform xsch_post('XC', a, 'sh');
  update sp_xschb set sfsh = 'Y' where djbh = a::citext;
  return 0;
end;
$$;

create function xsch_fs(a text) returns integer
language plpgsql as $$
begin
  perform xsch_post('XC', a, 'fs');
  update sp_xschb set sfsh = 'N' where djbh = a::citext;
  return 0;
end;
$$;

create function xsch_zf(a text) returns integer
language plpgsql as $$
begin
  perform xsch_post('XC', a, 'zf');
  update sp_xschb set sfzf = 'Y' where djbh = a::citext;
  return 0;
end;
$$;

create function xsth_sh(a text) returns integer
language plpgsql as $$
begin
  perform xsch_post('XT', a, 'sh');
  update sp_xschb set sfsh = 'Y' where djbh = a::citext;
  return 0;
end;
$$;

create function xsth_fs(a text) returns integer
language plpgsql as $$
begin
  perform xsch_post('XT', a, 'fs');
  update sp_xschb set sfsh = 'N' where djbh = a::citext;
  return 0;
end;
$$;

create function xsth_zf(a text) returns integer
language plpgsql as $$
begin
  perform xsch_post('XT', a, 'zf');
  update sp_xschb set sfzf = 'Y' where djbh = a::citext;
  return 0;
end;
$$;

create function xshh_sh(a text) returns integer
language plpgsql as $$
begin
  perform xsch_post('XH', a, 'sh');
  update sp_xschb set sfsh = 'Y' where djbh = a::citext;
  return 0;
end;
$$;

create function xshh_fs(a text) returns integer
language plpgsql as $$
begin
  perform xsch_post('XH', a, 'fs');
  update sp_xschb set sfsh = 'N' where djbh = a::citext;
  return 0;
end;
$$;

create function xshh_zf(a text) returns integer
language plpgsql as $$
begin
  perform xsch_post('XH', a, 'zf');
  update sp_xschb set sfzf = 'Y' where djbh = a::citext;
  return 0;
end;
$$;
