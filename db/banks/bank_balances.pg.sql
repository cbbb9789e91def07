-- The cheque number as typed (an index over its CAST would fail the save of a line whose
-- cheque number is no number).
CREATE INDEX IX_tblTransDetailsMoney_ChequeNo ON tblTransDetailsMoney (Cheq_No);
