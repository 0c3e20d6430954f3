-- The shipped print templates of the member windows (points and balances,
-- their journals and histories), laid out by report_window_template
-- (routines/report_templates.sql): the grid's rows from "明细", the company
-- name over the titles and the operator (YMemo18) at the foot.
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_jfgl_frm', '客户积分管理', 'landscape', 297, 'kyjf', $c$[
  ["wldwbh", "客户编号", 24, ""], ["wldwmc", "客户名称", 40, ""], ["kyjf", "可用积分", 20, "0.##"],
  ["yyjf", "已用积分", 20, "0.##"], ["jycs", "交易次数", 18, "0.##"], ["hykh", "会员卡号", 26, ""],
  ["hydj", "会员等级", 22, ""], ["zk", "折扣(0到1)", 18, "0.##"], ["shouji", "手机", 26, ""],
  ["dz", "地址", 50, ""]]$c$),
('sp_khyegl_frm', '客户余额管理', 'landscape', 297, 'hysyje', $c$[
  ["wldwbh", "客户编号", 24, ""], ["wldwmc", "客户名称", 40, ""], ["hysyje", "客户余额", 22, "0.00"],
  ["hyljczje", "累计充值金额", 24, "0.00"], ["hyljczcs", "累计充值次数", 22, "0.##"],
  ["zjczrq", "最近充值日期", 30, "yyyy-mm-dd hh:nn:ss"], ["hykh", "会员卡号", 26, ""],
  ["hydj", "会员等级", 22, ""], ["shouji", "手机", 26, ""], ["dz", "地址", 40, ""]]$c$),
('sp_jftz_frm', '客户积分调整', 'landscape', 297, 'jftz', $c$[
  ["wldwbh", "客户编号", 24, ""], ["wldwmc", "客户名称", 45, ""], ["jftz", "积分调整", 22, "0.##"],
  ["hykh", "会员卡号", 30, ""], ["hydj", "会员等级", 25, ""], ["czyxm", "操作员", 20, ""],
  ["czrq", "操作日期", 36, "yyyy-mm-dd hh:nn:ss"], ["bz", "备注", 75, ""]]$c$),
('sp_khcz_frm', '客户充值管理', 'landscape', 297, 'hj', $c$[
  ["wldwbh", "客户编号", 24, ""], ["wldwmc", "客户名称", 40, ""], ["kdrq", "充值日期", 22, "yyyy-mm-dd"],
  ["cz", "充值金额", 22, "0.00"], ["zs", "赠送金额", 22, "0.00"], ["hj", "合计金额", 22, "0.00"],
  ["hykh", "会员卡号", 28, ""], ["hydj", "会员等级", 22, ""], ["czyxm", "操作员", 18, ""],
  ["czrq", "操作日期", 36, "yyyy-mm-dd hh:nn:ss"], ["bz", "备注", 21, ""]]$c$),
('sp_jflsls_frm', '客户积分历史流水表', 'landscape', 297, 'bcjf', $c$[
  ["wldwbh", "客户编号", 22, ""], ["wldwmc", "客户名称", 36, ""], ["hykh", "会员卡号", 24, ""],
  ["czrq", "操作日期", 34, "yyyy-mm-dd hh:nn:ss"], ["djlx", "单据类型", 22, ""], ["djbh", "单据编号", 28, ""],
  ["kdrq", "单据日期", 20, "yyyy-mm-dd"], ["cz", "操作", 12, ""], ["yjf", "操作前积分", 22, "0.##"],
  ["bcjf", "本次积分", 22, "0.##"], ["hjf", "操作后积分", 22, "0.##"]]$c$),
('sp_khczyxflslsb_frm', '客户充值与消费历史流水表', 'landscape', 297, 'bc', $c$[
  ["wldwbh", "客户编号", 22, ""], ["wldwmc", "客户名称", 36, ""], ["hykh", "会员卡号", 24, ""],
  ["czrq", "操作日期", 34, "yyyy-mm-dd hh:nn:ss"], ["djlx", "单据类型", 22, ""], ["djbh", "单据编号", 28, ""],
  ["kdrq", "单据日期", 20, "yyyy-mm-dd"], ["cz", "操作", 12, ""], ["y", "操作前客户余额", 24, "0.00"],
  ["bc", "本次金额", 20, "0.00"], ["h", "操作后客户余额", 24, "0.00"]]$c$)
) as k(bbbh, bbmc, orientation, paper_width, total_field, cols)
cross join lateral (select report_window_template(k.bbmc, k.orientation, k.paper_width, k.total_field,
                                                  k.cols::jsonb) as tpl) as t
where not exists (select 1 from sp_reportb as x where x.bbbh = k.bbbh);
