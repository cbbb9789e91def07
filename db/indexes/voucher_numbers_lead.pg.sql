-- The number index leads with the number (WholeNumberOf, as the embedded engine reads it; a
-- number has no collation), then the kind and the number as typed, so that the test of one
-- kind's number reads one entry of it and the index alone.
CREATE INDEX IX_tblTransHeaders_TypeNumber
  ON tblTransHeaders (WholeNumberOf(Trans_Code), Trans_Type, Trans_Code);
