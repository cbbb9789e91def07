-- The server read a number kept as text in two ways that give the same numbers: the schema's
-- WholeNumberOf and the data layer's tsql_cast_int (a statement's CAST(x AS INTEGER)), each with
-- indexes of its own, so an index served only the statements written with its function. The
-- program now asks for tsql_cast_int alone (db::wholeNumberSql), and the indexes are over it:
-- each serves every statement that reads the number. WholeNumberOf stays as a name for the
-- same reading (the journal year's index reads through it).
--
-- The number first, then the kind and the number as typed: IX_tblTransHeaders_NumberOrder is
-- that index over tsql_cast_int already.
DROP INDEX IF EXISTS IX_tblTransHeaders_TypeNumber;
-- The kind, then the number: a kind's largest number is one index entry.
DROP INDEX IF EXISTS IX_tblTransHeaders_TypeNumberOf;
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeNumberValue ON tblTransHeaders (Trans_Type, tsql_cast_int(Trans_Code));
-- A cheque's number tested for being taken.
DROP INDEX IF EXISTS IX_tblTransDetailsMoney_ChequeNo;
CREATE INDEX IX_tblTransDetailsMoney_ChequeNo ON tblTransDetailsMoney (tsql_cast_int(Cheq_No));
-- A sub-item's code stands once, compared as a number, exactly as on the embedded engine (a
-- code past the largest whole number is held at it there too).
DROP INDEX IF EXISTS UX_tblItemsBranched_CodeValue;
CREATE UNIQUE INDEX UX_tblItemsBranched_CodeValue ON tblItemsBranched (tsql_cast_int(Item_Branched_Code));

CREATE OR REPLACE FUNCTION WholeNumberOf(code TEXT) RETURNS NUMERIC LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CAST(public.tsql_cast_int(code) AS NUMERIC)
$$;
-- Made under the former body (the same years; a blank other than a space before the digits
-- was read as no number).
REINDEX INDEX IX_tblMoneySums_JournalYear;
