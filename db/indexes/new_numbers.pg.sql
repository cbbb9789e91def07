-- A new document takes the next number of its kind: where a screen reads numbers as the
-- embedded engine does (through WholeNumberOf), the largest number of the kind is one entry of
-- this index. Without it the number index, which leads with the number, was walked back
-- through every larger number of other kinds (190 ms for the conversions' next number among
-- 1,000,000 documents). No index is made over the strict conversion (tsql_int): a document
-- whose number is no number ("A12") could then not be stored at all, nor could the index be
-- made over one already stored.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeNumberOf ON tblTransHeaders (Trans_Type, WholeNumberOf(Trans_Code));
