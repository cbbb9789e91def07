-- A cheque's number is tested for being taken as a whole number ("0012" is 12). The index of
-- that reading is made with the balances; this engine has it as it stands.
CREATE INDEX IF NOT EXISTS IX_tblTransDetailsMoney_ChequeNo ON tblTransDetailsMoney (CAST(Cheq_No AS INTEGER) COLLATE ARABIC_CI);
