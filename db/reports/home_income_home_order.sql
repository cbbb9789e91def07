-- The home incomes report for one home names the home by its key too (dep_ID, the receipts'
-- Dest_ID), and lists its receipts in the order of their numbers taken as numbers: this index
-- gives one home's receipts in that order, so the first page shows without sorting every
-- receipt of the home first. The date rides along, so a period is tested in the index before
-- a receipt's row is read.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_DestNumber
  ON tblTransHeaders (Dest_ID, CAST(Trans_Code AS INTEGER) COLLATE ARABIC_CI, Trans_Date);
