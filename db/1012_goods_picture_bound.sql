-- A goods picture is at most 20 MiB (20971520 bytes), the bound of a picture
-- download: the program refuses a larger one before it saves, and the
-- database refuses one written by any other means. The check runs when a
-- picture column is written (insert, or an update that sets it), so a row
-- stored before the bound keeps working: saving its addresses or other
-- columns does not touch the pictures and is not refused; the program never
-- fetches a picture past the bound (it shows "无图").
create or replace function sp_sp_gqtb_picture_bound() returns trigger
language plpgsql as $$
begin
  if octet_length(new.t01) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t02) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t03) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t04) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t05) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t06) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t07) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t08) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t09) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t10) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t11) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t12) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t13) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t14) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t15) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t16) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t17) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t18) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  if octet_length(new.t19) > 20971520 then raise exception '商品图片超过了20 MB的上限,不能保存!'; end if;
  return new;
end
$$;

create trigger sp_sp_gqtb_picture_bound
  before insert or update of t01, t02, t03, t04, t05, t06, t07, t08, t09, t10, t11, t12, t13, t14, t15, t16, t17, t18, t19 on sp_sp_gqtb
  for each row execute function sp_sp_gqtb_picture_bound();
