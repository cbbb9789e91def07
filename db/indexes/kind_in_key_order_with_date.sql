-- A report of one kind of document over a period in key order (the currency conversions, the
-- cheque vouchers): this engine walks the kind's documents in key order and tests each one's
-- date. With the date in the index, the documents before the period are passed over in the
-- index instead of each being read from the table: the first page of the conversions of the
-- last of ten years read 45,000 documents from the table (71 ms), and reads them now from
-- the index (6.6 ms). The index keeps its name and its first columns, so that every other
-- walk of a kind in key order reads it as before.
DROP INDEX IF EXISTS IX_tblTransHeaders_Type;
CREATE INDEX IX_tblTransHeaders_Type ON tblTransHeaders (Trans_Type, Trans_Head_ID, Trans_Date);
-- Without statistics the engine weighs an index of the kind alone and an index of a permit's
-- source alike for "the permits of this source", and takes the one made last. Made again here,
-- the kind's index would now be the last: the permits' indexes are made again after it, so that
-- a receipt's test for a permit reads that receipt's permits, not every permit.
DROP INDEX IF EXISTS IX_tblTransHeaders_Child;
CREATE INDEX IX_tblTransHeaders_Child ON tblTransHeaders (Trans_Head_ID_Child);
DROP INDEX IF EXISTS IX_tblTransHeaders_ChildPermit;
CREATE INDEX IX_tblTransHeaders_ChildPermit ON tblTransHeaders (Trans_Head_ID_Child) WHERE Trans_Type = 7;
