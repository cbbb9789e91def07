-- The number index leads with the number, in the text column's own collation (the one the
-- test's comparison takes from Trans_Code): the test of one kind's number then reads one
-- entry of it. Led by the kind, and in another collation, the engine could use it only for
-- the kind, and it then stole the look-ups of one store, custody or account of a kind from
-- their own narrower indexes, reading every document of the kind. It holds the number as
-- typed too, so that the test reads the index alone.
DROP INDEX IF EXISTS IX_tblTransHeaders_TypeNumber;
CREATE INDEX IX_tblTransHeaders_TypeNumber
  ON tblTransHeaders (CAST(Trans_Code AS INTEGER) COLLATE ARABIC_CI, Trans_Type, Trans_Code);
