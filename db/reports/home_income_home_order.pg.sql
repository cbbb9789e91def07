-- replaces the shared script: the server reads the report's CAST(Trans_Code AS INTEGER) as
-- tsql_cast_int (a number that is no number is 0, as on the embedded engine), and an index
-- over the CAST itself would refuse such a number.
-- One home's receipts in the home incomes report's order (its number taken as a number), the
-- period tested in the index: the first page of one home comes without sorting the home's
-- receipts first.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_DestNumber
  ON tblTransHeaders (Dest_ID, tsql_cast_int(Trans_Code), Trans_Date);
