-- Documents are numbered per kind and their numbers compare as whole numbers ("0012" is
-- 12): the number test of a save reads this index instead of every document of the kind.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeNumber
  ON tblTransHeaders (Trans_Type, CAST(Trans_Code AS INTEGER));
