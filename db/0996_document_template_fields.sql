-- Four document lists shipped print templates printing fields their documents
-- do not have, which printed empty: the points-exchange goods a handler
-- (经办人) and the receipt's price and amount (单价, 金额) where its lines
-- carry the regular price and amount (原价, 原金额); the production receipt a
-- department it has none of (主.""); the advance offsets the voucher's 总额
-- where their list calls it 预收款总额 / 预付款总额. The initial template of
-- each takes the texts shipped now, and so does the current one while the
-- operator never changed it (it is still the initial one); a template the
-- operator designed stays as it is.

update sp_reportb as r
   set zdybb = case when r.zdybb = r.mrbb then report_template_with_texts(r.mrbb, k.texts) else r.zdybb end,
       mrbb = report_template_with_texts(r.mrbb, k.texts)
  from (values ('sp_jfdhspgl_frm', '{"经办人：": "", "[主.\"经办人\"]": "", "单价": "原价", "[单价]": "[原价]",
                                    "金额": "原金额", "[金额]": "[原金额]", "[SUM(金额)]": "[SUM(原金额)]"}'::jsonb),
               ('sp_scrkgl_frm', '{"[主.\"\"]": ""}'::jsonb),
               ('sp_yscysgl_frm', '{"总额：": "预收款总额：", "[主.\"总额\"]": "[主.\"预收款总额\"]"}'::jsonb),
               ('sp_yfcyfgl_frm', '{"总额：": "预付款总额：", "[主.\"总额\"]": "[主.\"预付款总额\"]"}'::jsonb))
       as k(bbbh, texts)
 where r.bbbh = k.bbbh
   and report_template_with_texts(r.mrbb, k.texts) is distinct from r.mrbb;
