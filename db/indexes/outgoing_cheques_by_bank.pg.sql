-- The outgoing cheques of one bank, asked for by the bank's key and in voucher order, empty
-- keys first (ORDER BY Trans_Head_ID NULLS FIRST): the server walks the bank's money lines in
-- that order instead of reading every money line and sorting the bank's.
CREATE INDEX IF NOT EXISTS IX_tblTransDetailsMoney_BankHeader ON tblTransDetailsMoney (Bank_ID, Trans_Header_ID NULLS FIRST);
