-- replaces the shared script: the reports ask the server for the homes in the embedded
-- engine's order, a row without a home first (ORDER BY ... NULLS FIRST); the index keeps
-- that order so the server walks it instead of sorting every row of the period.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeDestDate ON tblTransHeaders (Trans_Type, Dest_ID NULLS FIRST, Trans_Date);
