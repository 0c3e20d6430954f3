-- The shipped templates' number texts print with the account set's decimals
-- (quantities, prices, amounts) instead of the fixed "0.00" and "0.##" they
-- shipped with. A current template the operator never changed follows its
-- initial one; in one the operator designed, only the texts still as shipped
-- change.
update sp_reportb
   set zdybb = case when zdybb = mrbb then report_account_masks(mrbb, null)
                    else report_account_masks(zdybb, mrbb) end,
       mrbb = report_account_masks(mrbb, null)
 where mrbb is not null;
