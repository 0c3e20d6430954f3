-- The steps of the receipt vouchers (YS) in their own list: approval books
-- the voucher's money on what it names, reversal and void take it back
-- through skd_take_back (sales.sql), the same routine a sales document runs
-- when it removes the voucher its approval wrote, so either path books back
-- once.
--
-- Lock order as skd_lock keeps it: the documents the voucher books (the
-- sales order of an advance, the sales documents of its lines) in number
-- order, then the voucher row.

-- Books (p_sign 1) or takes back (p_sign -1) what voucher p_djbh names, on
-- rows its caller holds locked: the advance's total on the sales order dddh
-- (cwyje; no order row: nothing), and each line's bckje on the received
-- amount yje of its sales document (a return's line carries its amounts
-- negated: the sign is undone), with the settled flag in the same statement.
-- `v` is the voucher row.
create or replace function skd_book(p_djbh text, v jsonb, p_sign integer) returns void
language plpgsql as $$
begin
  if coalesce(v->>'dddh', '') <> '' then
    update sp_xsddb set cwyje = cwyje + p_sign * coalesce((v->>'ze')::numeric, 0)
     where djbh = (v->>'dddh')::citext;
  end if;
  update sp_xschb as h
     set yje = h.yje + p_sign * l.x,
         sfcw = doc_settled(h.ze, h.yje + p_sign * l.x)
    from (select dh, sum(case when dh ilike 'XT%' then -coalesce(bckje, 0) else coalesce(bckje, 0) end) as x
            from sp_skdjlb where djbh = p_djbh::citext and coalesce(dh, '') <> '' group by dh) as l
   where h.djbh = l.dh;
end;
$$;

-- The first line of voucher p_djbh (in number order) whose sales document
-- cannot take money any more, as the refusal naming it; NULL when every
-- line's document is there, approved and not void.
create or replace function skd_line_refusal(p_djbh text) returns text
language sql stable as $$
  select '销售单据:' || l.dh::text
         || case when h.djbh is null then '不存在!' when h.sfzf = 'Y' then '已经被作废!' else '还没有审核!' end
    from sp_skdjlb as l left join sp_xschb as h on h.djbh = l.dh
   where l.djbh = p_djbh::citext and coalesce(l.dh, '') <> ''
     and (h.djbh is null or h.sfsh <> 'Y' or h.sfzf = 'Y')
   order by l.dh, l.id
   limit 1
$$;

-- One step of voucher p_djbh: 'sh' approve, 'fs' reverse, 'zf' void. A
-- number that is not a receipt voucher's is refused as missing. The state
-- test runs on the locked row. Approval refuses a line whose document is gone,
-- not approved or void (nobody would receive the money) and books the
-- voucher; reversal and void refuse an advance that offsets (sp_skdjl02b)
-- use, then take the booking back. An automatic voucher steps like any
-- other. Sets the state flag; the caller writes the approver or voider.
create or replace function skd_step(p_djbh text, p_step text) returns integer
language plpgsql as $$
declare
  v jsonb;
  why text;
begin
  if coalesce(p_djbh, '') !~* '^YS' then
    raise exception '%', doc_no_data_text(p_step);
  end if;
  perform skd_lock(p_djbh);
  v := doc_lock_header('sp_skdb', p_djbh, p_step);
  if p_step = 'sh' then
    why := skd_line_refusal(p_djbh);
    if why is not null then
      raise exception '%', why;
    end if;
    perform skd_book(p_djbh, v, 1);
    update sp_skdb set sfsh = 'Y' where djbh = p_djbh::citext;
  else
    if v->>'lx' = '预收款' and exists (select 1 from sp_skdjl02b where djbh = p_djbh::citext) then
      raise exception '此单据已经在预收冲应收冲了单据,请先到预收冲应收界面删除掉再操作!';
    end if;
    perform skd_take_back(p_djbh);
    if p_step = 'fs' then
      update sp_skdb set sfsh = 'N' where djbh = p_djbh::citext;
    else
      update sp_skdb set sfzf = 'Y' where djbh = p_djbh::citext;
    end if;
  end if;
  return 0;
end;
$$;

-- select skd_sh(:djbh) / skd_fs / skd_zf inside the caller's transaction; 0 is success.
create or replace function skd_sh(a text) returns integer
language sql as $$ select skd_step(a, 'sh') $$;
create or replace function skd_fs(a text) returns integer
language sql as $$ select skd_step(a, 'fs') $$;
create or replace function skd_zf(a text) returns integer
language sql as $$ select skd_step(a, 'zf') $$;
