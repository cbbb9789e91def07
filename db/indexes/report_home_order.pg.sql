-- The reports ask the server for the homes in the embedded
-- engine's order, a row without a home first (ORDER BY ... NULLS FIRST); the index keeps
-- that order so the server walks it instead of sorting every row of the period. It holds
-- the other incomes alone: the other kinds' screens keep the plans (and the row order of
-- their unordered lists) they had.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeDestDate ON tblTransHeaders (Dest_ID NULLS FIRST, Trans_Date)
  WHERE Trans_Type = 3;
