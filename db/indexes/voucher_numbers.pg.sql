-- Documents are numbered per kind and their numbers compare as whole numbers ("0012" is
-- 12). The number is read as the embedded engine reads it (WholeNumberOf), so that a number
-- that is not all digits is stored as there instead of failing the write.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeNumber
  ON tblTransHeaders (Trans_Type, WholeNumberOf(Trans_Code), Trans_Code);
