-- A new document takes the next number of its kind: the largest number of the kind read as a
-- whole number, written by the data layer's conversion (max(tsql_int(Trans_Code))) or, where
-- a screen reads numbers as the embedded engine does, through WholeNumberOf. Read from these
-- indexes it is one entry. Without them every number of the kind was converted (about 20 ms
-- for 50,000, at the screen's opening, at New and at the save), or the number index, which
-- leads with the number, was walked back through every larger number of other kinds (190 ms
-- for the conversions' next number among 1,000,000 documents).
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeWholeNumber ON tblTransHeaders (Trans_Type, tsql_int(Trans_Code));
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeNumberOf ON tblTransHeaders (Trans_Type, WholeNumberOf(Trans_Code));
