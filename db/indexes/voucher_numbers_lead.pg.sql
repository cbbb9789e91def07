-- The number index leads with the number, as NUMERIC (the form a number compared with a
-- whole number takes here; a number has no collation), then the kind and the number as
-- typed, so that the test of one kind's number reads one entry of it and the index alone.
CREATE INDEX IX_tblTransHeaders_TypeNumber
  ON tblTransHeaders (CAST(Trans_Code AS NUMERIC), Trans_Type, Trans_Code);
