-- The journal search by a number contained in an entry's number ('%4321%') is matched with
-- ILIKE under the deterministic collation "und-x-icu" (the session's LIKE). Over every entry
-- that match costs a letter-case folding of each number; an index of every three characters
-- of the journal entries' numbers under that collation finds the few entries that can hold
-- the text, and ILIKE still decides. A text of fewer than three characters reads every entry.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_DailyTrigrams ON tblTransHeaders
  USING gin (DailyCode COLLATE "und-x-icu" gin_trgm_ops) WHERE Trans_Type IN (13, 16);
