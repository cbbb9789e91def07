-- A report of one kind of document over a period in key order (the currency conversions, the
-- cheque vouchers): this engine walks the kind's documents in key order and tests each one's
-- date. With the date in the index, the documents before the period are passed over in the
-- index instead of each being read from the table: the first page of the conversions of the
-- last of ten years read 45,000 documents from the table (71 ms), and reads them now from
-- the index (6.6 ms). The index keeps its name and its first columns, so that every other
-- walk of a kind in key order reads it as before.
DROP INDEX IF EXISTS IX_tblTransHeaders_Type;
CREATE INDEX IX_tblTransHeaders_Type ON tblTransHeaders (Trans_Type, Trans_Head_ID, Trans_Date);
