-- replaces the shared script: the server's number index is over WholeNumberOf, which a
-- statement's CAST does not name.
-- The home incomes report lists the receipts in the order of their numbers taken as numbers
-- (CAST(Trans_Code AS INTEGER), which the server reads as tsql_cast_int: a number that is no
-- number is 0, as on the embedded engine). An index in that order gives the first page
-- without sorting every receipt first; it carries the kind and the number as typed, as the
-- embedded engine's does, so that receipts of one number come in the same order on both.
CREATE INDEX IX_tblTransHeaders_NumberOrder ON tblTransHeaders (tsql_cast_int(Trans_Code), Trans_Type, Trans_Code);
