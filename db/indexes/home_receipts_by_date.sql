-- A home's receipts of a kind in a period (the books a home did not link in a year), read
-- through the index instead of every home's receipts of that period.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_DestTypeDate ON tblTransHeaders (Dest_ID, Trans_Type, Trans_Date);
