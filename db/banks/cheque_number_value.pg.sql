-- replaces the shared script: the server's cheque number index was over the number as typed.
-- A cheque's number is tested for being taken as a whole number, read as the embedded engine
-- reads it (WholeNumberOf: "0012" is 12, a number with no digits 0); the index is over that
-- reading, so that the test reads one entry rather than every money line.
DROP INDEX IF EXISTS IX_tblTransDetailsMoney_ChequeNo;
CREATE INDEX IX_tblTransDetailsMoney_ChequeNo ON tblTransDetailsMoney (WholeNumberOf(Cheq_No));
