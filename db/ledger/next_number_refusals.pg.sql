-- A kind's next number is the largest number of the kind plus one, read by the strict
-- conversion, which fails on a number it refuses ("A12", "1.5", one past int's range): the
-- screen then offers no number. The largest is one entry of IX_tblTransHeaders_TypeNumberValue
-- (the lenient reading, the same number for every text the strict one reads); whether the kind
-- holds a refused number is a probe of this index, which holds those documents alone (none, as
-- a rule), so a document numbered with letters is stored as before and only the next number
-- of its kind fails, as it always did.
-- It holds the number too, so that the probe reads the index alone.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeNumberRefused ON tblTransHeaders (Trans_Type, Trans_Code)
  WHERE tsql_int_refused(Trans_Code);
-- The planner knows how few they are only from statistics of the test itself (gathered with
-- the table's next analysis): without them it takes a third of the documents for refused.
CREATE STATISTICS IF NOT EXISTS ST_tblTransHeaders_NumberRefused ON (tsql_int_refused(Trans_Code)) FROM tblTransHeaders;
