-- Initial rows of the system-settings windows: the data-clearing catalogue and
-- the document kinds of the goods cost calculation.

-- Data-clearing catalogue. pxbh gives the tree (two characters per level), bm
-- the tables an item empties ("a/b/c"). Items whose captions carry further
-- statements (number series, documents by prefix in the shared purchase
-- receipt and sales shipment tables, settings, templates, POS set-up) must
-- keep these captions. Every row ships with the script that creates its
-- tables (the clearing fails on a table that does not exist): a module's
-- script adds its own items, its group row when it is the first of the
-- group, and appends its tables to an item another module began (such as
-- 往来单位信息 or 付款单). The rows here need only the tables of the base
-- scripts, or of this computer's POS database. docs/clearing-catalogue.md
-- lists the items still to come.
insert into sp_sjqkb (px, pxbh, bm, qkmc) values
  (400, '04', '', 'POS管理'),
  (404, '0404', '', '本机POS设置'),
  (600, '06', '', '系统设置'),
  (601, '0601', '', '权限设置'),
  (602, '0602', '', '操作日志'),
  (603, '0603', '', '恢复初始报表'),
  (604, '0604', '', '恢复初始设置');

-- Document kinds that may enter the goods cost calculation (moving average
-- and latest purchase price). Only the purchase receipt takes part at first.
insert into sp_spcbjsfsb (lx, djh, djmc, bs, px) values
  ('spcbjs', 'cgjh', '采购进货', 'Y', 1),
  ('spcbjs', 'cgth', '采购退货', 'N', 2),
  ('spcbjs', 'cghh', '采购换货', 'N', 3),
  ('spcbjs', 'xsth', '销售退货', 'N', 4),
  ('spcbjs', 'xshh', '销售换货', 'N', 5),
  ('spcbjs', 'sprk', '其它入库', 'N', 6),
  ('spcbjs', 'scrk', '生产入库', 'N', 7),
  ('spcbjs', 'zzycx', '组装与拆卸', 'N', 8),
  ('spcbjs', 'kctz', '库存调整', 'N', 9),
  ('spcbjs', 'sppd', '商品盘点', 'N', 10),
  ('spcbjs', 'jrd', '借入单', 'N', 11),
  ('spcbjs', 'hzd', '获赠单', 'N', 12),
  ('spcbjs', 'wfjgrk', '外发加工入库', 'N', 13),
  ('spcbjs', 'llghd', '领料归还单', 'N', 14),
  ('spcbjs', 'lyghd', '领用归还单', 'N', 15);
