-- The advance offset lists' print templates (预收冲应收, 预付冲应付) shipped
-- their offsets' total under the voucher's label of it, "本次收款合计：" /
-- "本次付款合计：", beneath the column 本次冲款金额 it sums. The initial
-- template of each takes the label shipped now, "本次冲款合计：", and so does
-- the current one while the operator never changed it (it is still the
-- initial one); a template the operator designed stays as it is.
update sp_reportb as r
   set zdybb = case when r.zdybb = r.mrbb then report_template_with_texts(r.mrbb, k.texts) else r.zdybb end,
       mrbb = report_template_with_texts(r.mrbb, k.texts)
  from (values ('sp_yscysgl_frm', '{"本次收款合计：": "本次冲款合计："}'::jsonb),
               ('sp_yfcyfgl_frm', '{"本次付款合计：": "本次冲款合计："}'::jsonb))
       as k(bbbh, texts)
 where r.bbbh = k.bbbh
   and report_template_with_texts(r.mrbb, k.texts) is distinct from r.mrbb;
