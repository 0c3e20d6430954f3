-- Sales order posting. Called as select xsdd_sh(:a) inside the caller's
-- transaction; 0 is success, a refusal raises the operator's message. An
-- order moves no stock: its approval keeps the quantities ordered on the
-- source quotation lines (ddsl) and the quotation's done flag, and reversal
-- and void take back exactly what the approval booked. Each function sets the
-- state flag it stands for; the caller adds approver or voider and time.

insert into doc_tables (tablename, role, columns) values
  ('sp_xsbjb', 'head', '{sfone}'),
  ('sp_xsbjjlb', 'lines', '{ddsl}'),
  ('sp_xsddb', 'head', '{sfone}'),
  ('sp_xsddjlb', 'lines', '{chsl}')
on conflict (tablename) do nothing;

create function xsdd_post(p_djbh text, p_sign integer, p_step text) returns void
language plpgsql as $$
begin
  if coalesce(p_djbh, '') !~* '^XD' then
    raise exception '%', case p_step when 'sh' then '没有要审核的数据!'
                                      when 'fs' then '没有要反审的数据!' else '没有要作废的数据!' end;
  end if;
  perform doc_lock_header('sp_xsddb', p_djbh, p_step);
  perform doc_book_sources('sp_xsddjlb', p_djbh, 'sp_xsbjb', 'sp_xsbjjlb', 'ddsl', p_sign);
end;
$$;

create function xsdd_sh(a text) returns integer
language plpgsql as $$
begin
  perform xsdd_post(a, 1, 'sh');
  update sp_xsddb set sfsh = 'Y' where djbh = a::citext;
  return 0;
end;
$$;

create function xsdd_fs(a text) returns integer
language plpgsql as $$
begin
  perform xsdd_post(a, -1, 'fs');
  update sp_xsddb set sfsh = 'N' where djbh = a::citext;
  return 0;
end;
$$;

create function xsdd_zf(a text) returns integer
language plpgsql as $$
begin
  perform xsdd_post(a, -1, 'zf');
  update sp_xsddb set sfzf = 'Y' where djbh = a::citext;
  return 0;
end;
$$;
