-- Contains-search of the goods pickers and lists by number, name and barcode
-- ("spmc::text ilike '%…%'"): trigram indexes over the text form, since the
-- citext operators cannot use them. The exact barcode lookups keep the plain
-- indexes of 0070.
create extension if not exists pg_trgm;
create index sp_spb_spbh_trgm on sp_spb using gin ((spbh::text) gin_trgm_ops);
create index sp_spb_spmc_trgm on sp_spb using gin ((spmc::text) gin_trgm_ops);
create index sp_spb_sptxm_trgm on sp_spb using gin ((sptxm::text) gin_trgm_ops);
create index sp_sp_sptxmb_sptxm_trgm on sp_sp_sptxmb using gin ((sptxm::text) gin_trgm_ops);
