-- Demo records of a new account set: enough units, warehouses, categories,
-- goods, partners and staff to enter a first purchase at once. Runs only when
-- an account set is created, never when an existing one is brought up to date.
-- Numbers follow the automatic numbering (no prefix, five digits) and the
-- counters of sp_lsh stand on the last number used, so the next automatic
-- goods, partner and staff numbers follow on.

insert into sp_dwb (dwmc) values ('个'), ('箱'), ('千克');

insert into sp_ckb (ckbh, ckmc) values ('CK0001', '总仓'), ('CK0002', '门店仓');

insert into sp_flb (flbh, flmc) values
  ('00000001', '食品'),
  ('000000010001', '饮料'),
  ('00000002', '日用百货');

insert into sp_wldwflb (flbh, flmc) values
  ('00000001', '供应商'),
  ('00000002', '客户');

insert into sp_jzfsb (jzfs) values ('现结');
insert into sp_zffsb (zffs) values ('现金');
insert into sp_zhxxb (zhmc, bz) values ('现金', '店内现金');

insert into sp_ryb (rybh, ryxm, ryzw) values
  ('00001', '王芳', '采购员'),
  ('00002', '李强', '营业员');

insert into sp_wldwb (wldwbh, wldwmc, flbh, flmc, dz, dh, shouji, jzfs, jycp,
                      cj_rbh, cj_rxm, cj_rq) values
  ('00001', '恒丰食品贸易有限公司', '00000001', '供应商', '广州市白云区货运路18号', '020-86001234',
   '13800138001', '现结', '饮料、饼干、粮油', '00000', '管理员', localtimestamp(3)),
  ('00002', '佳美日用品批发部', '00000001', '供应商', '义乌市商城大道66号', '0579-85001234',
   '13900139002', '现结', '杯具、纸品', '00000', '管理员', localtimestamp(3)),
  ('00003', '张记便利店', '00000002', '客户', '本市和平路25号', '',
   '13700137003', '现结', '', '00000', '管理员', localtimestamp(3));

insert into sp_spb (spbh, spmc, spgg, sptxm, spdwmc, spflbh, spflmc,
                    spcbj, spjj, spbj, sppfj, spsj, mrgysbh, mrgysmc,
                    cj_rbh, cj_rxm, cj_rq) values
  ('00001', '橙汁饮料', '1L', '6901234500011', '个', '000000010001', '饮料',
   3.50, 3.50, 4.20, 4.20, 5.00, '00001', '恒丰食品贸易有限公司', '00000', '管理员', localtimestamp(3)),
  ('00002', '苏打饼干', '400g', '6901234500028', '个', '00000001', '食品',
   6.80, 6.80, 8.50, 8.50, 9.90, '00001', '恒丰食品贸易有限公司', '00000', '管理员', localtimestamp(3)),
  ('00003', '东北大米', '散装', '', '千克', '00000001', '食品',
   3.20, 3.20, 3.80, 3.80, 4.50, '00001', '恒丰食品贸易有限公司', '00000', '管理员', localtimestamp(3)),
  ('00004', '不锈钢保温杯', '500ml', '6901234500042', '个', '00000002', '日用百货',
   28.00, 28.00, 35.00, 35.00, 45.00, '00002', '佳美日用品批发部', '00000', '管理员', localtimestamp(3)),
  ('00005', '抽纸', '3层100抽', '6901234500059', '个', '00000002', '日用百货',
   2.10, 2.10, 2.60, 2.60, 3.00, '00002', '佳美日用品批发部', '00000', '管理员', localtimestamp(3));

-- the juice also comes by the case: 1 箱 = 12 个
insert into sp_sp_dwb (spbh, dwmc, snone, sntwo) values ('00001', '箱', 1, 12);

insert into sp_lsh (dh, lsh, mc, zhdh) values
  ('SPBH', '5', '商品编号', '00005'),
  ('WLDWBH', '3', '往来单位编号', '00003'),
  ('RYBH', '2', '人员编号', '00002');

-- the shop customer is a member with a card, a level and a starting balance,
-- recharged as the balance recharge does it, so a member sale can be tried
insert into sp_hydjb (hydj, zk) values ('金卡', 0.95);
update sp_wldwb set hykh = '8800001', hydj = '金卡', zk = 0.95 where wldwbh = '00003';
select khcz('00003', '200', to_char(localtimestamp, 'yyyy-mm-dd'), to_char(localtimestamp, 'yyyy-mm-dd hh24:mi:ss'));
