-- 经营分析报表 prints the total of each group's columns under them and its
-- counts right-aligned: its shipped template, when the operator never
-- changed it, goes, and the shipping of the report templates that runs after
-- every update lays it out anew.
delete from sp_reportb where bbbh = 'sp_jyfxbb_frm' and zdybb = mrbb;
