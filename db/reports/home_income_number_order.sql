-- The home incomes report lists the receipts in the order of their numbers taken as numbers
-- (CAST(Trans_Code AS INTEGER)), and its first page comes from an index in that order: this
-- engine's is the documents' number index, which leads with that number.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeNumber
  ON tblTransHeaders (CAST(Trans_Code AS INTEGER) COLLATE ARABIC_CI, Trans_Type, Trans_Code);
