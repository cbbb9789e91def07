-- The books a home did not link in a year read every receipt of the home's year with its book
-- and number. This engine reads them through IX_tblTransHeaders_DestTypeDate as it stands.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_DestTypeDate ON tblTransHeaders (Dest_ID, Trans_Type, Trans_Date);
