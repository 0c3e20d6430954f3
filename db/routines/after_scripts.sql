-- Run by the script runner after it applied any numbered script or routine
-- file to an account set, in the same transaction: what follows from the
-- schema and the declarations as they are now.
create or replace function qv_scripts_applied() returns void
language plpgsql as $$
begin
  -- the kinds' step functions, made from their declarations
  perform doc_posting_generate();
  -- the print templates of report keys declared since (report_window_templates.sql)
  perform report_window_templates_ship();
  -- the print templates of the windows that print their own list (window_templates.sql)
  perform window_print_templates_ship();
  -- the text columns' lengths listed since (text_lengths.sql)
  perform text_lengths_apply();
end;
$$;
