-- Documents are numbered per kind and their numbers compare as whole numbers ("0012" is
-- 12). Here a number compared with a whole number is taken as NUMERIC (the numbers are
-- digits only, of any length), so the index holds the number in that form for the number
-- test to find it.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeNumber
  ON tblTransHeaders (Trans_Type, CAST(Trans_Code AS NUMERIC), Trans_Code);
