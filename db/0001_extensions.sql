-- Text columns compare case-insensitively, as the operators expect.
create extension if not exists citext;
