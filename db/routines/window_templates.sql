-- The shipped print templates of the windows that print their own list
-- (商品信息 → 商品打印, 人员信息 → 人员打印, 往来单位信息, 商品库存信息 and its
-- second page): their first columns under the window's caption, laid out as
-- the report windows' templates are (report_window_template). qv_scripts_applied
-- runs it after every update, so an account set made before gets them too,
-- and a key that has a template (shipped or designed) keeps it.
create or replace function window_print_templates_ship() returns void
language sql as $fn$
insert into sp_reportb (bbbh, bbmc, zdybb, mrbb)
select k.bbbh, k.bbmc, convert_to(t.tpl, 'UTF8'), convert_to(t.tpl, 'UTF8')
from (values
('sp_sp_frm', '商品信息', 'landscape', 297,
 $c$[["spbh","商品编号",22,""],["spmc","商品名称",38,""],["spgg","商品规格",20,""],["spflmc","分类名称",20,""],
     ["spdwmc","库存单位",15,""],["spcbj","成本价",18,"0.00"],["spjj","进价",18,"0.00"],["sppfj","批发价",18,"0.00"],
     ["spsj","零售价",18,"0.00"],["sptxm","条码",28,""],["spbz","备注",38,""]]$c$),
('sp_ry_frm', '人员信息', 'portrait', 210,
 $c$[["rybh","人员编号",25,""],["ryxm","人员姓名",25,""],["rybm","所在部门",30,""],["ryzw","职位名称",30,""],
     ["ryty","停用",10,""],["rybz","备注",60,""]]$c$),
('sp_wldw_frm', '往来单位信息', 'landscape', 297,
 $c$[["wldwbh","往来单位编号",25,""],["wldwmc","往来单位名称",40,""],["flmc","分类名称",20,""],["dz","地址",45,""],
     ["dh","座机",28,""],["shouji","手机",28,""],["cz","传真",22,""],["e_mail","E_mail",28,""],["bz","备注",38,""]]$c$),
('sp_spkc_frm', '商品库存信息', 'landscape', 297,
 $c$[["spbh","商品编号",22,""],["spmc","商品名称",40,""],["spgg","商品规格",22,""],["spflmc","分类名称",22,""],
     ["spdwmc","库存单位",15,""],["sumkcsl","库存数量",20,"0.##"],["spkcxx","库存下限",20,"0.##"],
     ["spkcsx","库存上限",20,"0.##"],["sptxm","条码",30,""],["spms","商品描述",40,""]]$c$),
('sp_spkc2_frm', '商品库存信息(区分仓库)', 'landscape', 297,
 $c$[["ckmc","仓库名称",25,""],["spbh","商品编号",22,""],["spmc","商品名称",40,""],["spgg","商品规格",22,""],
     ["spflmc","分类名称",22,""],["spdwmc","库存单位",15,""],["sumkcsl","库存数量",20,"0.##"],
     ["spkcxx","库存下限",20,"0.##"],["spkcsx","库存上限",20,"0.##"],["sptxm","条码",30,""]]$c$)
) as k(bbbh, bbmc, orientation, paper_width, cols)
cross join lateral (select report_window_template(k.bbmc, k.orientation, k.paper_width, null, k.cols::jsonb) as tpl) as t
where not exists (select 1 from sp_reportb as x where x.bbbh = k.bbbh);
$fn$;
