-- A goods picture is at most 20 MiB (20971520 bytes), the bound of a picture
-- download: the program refuses a larger one before it saves, and the
-- database refuses one written by any other means. Each picture column has
-- its trigger, which runs when that column is written (an insert, or an
-- update that sets it), so a row stored before the bound keeps working:
-- saving its addresses, its other pictures or its other columns leaves a
-- picture past the bound as it is and is not refused (the program never
-- fetches such a picture; its slot shows "无图"). The length is read from
-- the value's header; the picture itself is not read.
create or replace function sp_sp_gqtb_picture_bound() returns trigger
language plpgsql as $$
begin
  if (case tg_argv[0] when '01' then octet_length(new.t01) when '02' then octet_length(new.t02) when '03' then octet_length(new.t03) when '04' then octet_length(new.t04) when '05' then octet_length(new.t05) when '06' then octet_length(new.t06) when '07' then octet_length(new.t07) when '08' then octet_length(new.t08) when '09' then octet_length(new.t09) when '10' then octet_length(new.t10) when '11' then octet_length(new.t11) when '12' then octet_length(new.t12) when '13' then octet_length(new.t13) when '14' then octet_length(new.t14) when '15' then octet_length(new.t15) when '16' then octet_length(new.t16) when '17' then octet_length(new.t17) when '18' then octet_length(new.t18) when '19' then octet_length(new.t19) end) > 20971520 then
    raise exception '商品图片超过了20 MB的上限,不能保存!';
  end if;
  return new;
end
$$;

create trigger sp_sp_gqtb_picture_bound_01 before insert or update of t01 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('01');
create trigger sp_sp_gqtb_picture_bound_02 before insert or update of t02 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('02');
create trigger sp_sp_gqtb_picture_bound_03 before insert or update of t03 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('03');
create trigger sp_sp_gqtb_picture_bound_04 before insert or update of t04 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('04');
create trigger sp_sp_gqtb_picture_bound_05 before insert or update of t05 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('05');
create trigger sp_sp_gqtb_picture_bound_06 before insert or update of t06 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('06');
create trigger sp_sp_gqtb_picture_bound_07 before insert or update of t07 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('07');
create trigger sp_sp_gqtb_picture_bound_08 before insert or update of t08 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('08');
create trigger sp_sp_gqtb_picture_bound_09 before insert or update of t09 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('09');
create trigger sp_sp_gqtb_picture_bound_10 before insert or update of t10 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('10');
create trigger sp_sp_gqtb_picture_bound_11 before insert or update of t11 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('11');
create trigger sp_sp_gqtb_picture_bound_12 before insert or update of t12 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('12');
create trigger sp_sp_gqtb_picture_bound_13 before insert or update of t13 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('13');
create trigger sp_sp_gqtb_picture_bound_14 before insert or update of t14 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('14');
create trigger sp_sp_gqtb_picture_bound_15 before insert or update of t15 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('15');
create trigger sp_sp_gqtb_picture_bound_16 before insert or update of t16 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('16');
create trigger sp_sp_gqtb_picture_bound_17 before insert or update of t17 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('17');
create trigger sp_sp_gqtb_picture_bound_18 before insert or update of t18 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('18');
create trigger sp_sp_gqtb_picture_bound_19 before insert or update of t19 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound('19');
