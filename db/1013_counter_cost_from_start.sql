-- Counter sales approved while a stock row the approval created started at
-- cost 0 took that 0 as the line's cost (cbj, the cost before the sale),
-- although the goods left the row at their cost (gz_hkcdj). The profit
-- reports read cbj, so such lines take the cost the goods left with. Only
-- approved sales, only lines whose own record shows it (cost 0 before the
-- sale, a cost other than 0 after it); nothing else of the sale changes.
update sp_posjlb as l
   set cbj = l.gz_hkcdj
  from sp_posb as h
 where h.djbh = l.djbh
   and h.sfsh = 'Y'
   and coalesce(h.sfzf, 'N') <> 'Y'
   and l.gz_kcsl is not null
   and l.cbj = 0
   and l.gz_ykcdj = 0
   and l.gz_hkcdj <> 0;
