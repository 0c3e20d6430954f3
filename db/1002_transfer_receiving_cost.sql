-- A transfer line records what its approval posted on the receiving
-- warehouse's stock row too (the cost before and after, and the quantity
-- after), as gz_ykcdj / gz_hkcdj / gz_hkcsl record the issuing one, so that
-- reversal and void give the receiving row back its cost. Lines approved
-- before carry none: their reversal keeps that row's cost, as it did.
alter table sp_spdbjlb add column if not exists gz_ykcdj2 numeric,
                       add column if not exists gz_hkcdj2 numeric,
                       add column if not exists gz_hkcsl2 numeric;
