-- A home's documents of some kinds over a period (the home incomes report of one home and
-- year, a home's receipts of a day): the home, the kind, then the date, so that the period
-- is one range of the index instead of every document the home ever took.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_DestTypeDate ON tblTransHeaders (Dest_ID, Trans_Type, Trans_Date);
