-- The name of the advance offsets of each voucher side, for the message of a
-- save whose offset lines could not be written (offset_save,
-- db/routines/vouchers_offsets.sql): "保存" + offset_title + "记录时出现错误!".
alter table voucher_sides add column if not exists offset_title text;
update voucher_sides set offset_title = case side when 'skd' then '预收冲应收' else '预付冲应付' end
 where offset_title is null;
alter table voucher_sides alter column offset_title set not null;
