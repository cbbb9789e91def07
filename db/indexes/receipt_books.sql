-- A home's receipts of one kind in one year with what their books are summed from, as the
-- receipt books of a home and year are offered for linking to bank deposits.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_KindHomeYear
ON tblTransHeaders (Trans_Type, Dest_ID, CAST(SUBSTR(Trans_Date, 1, 4) AS INTEGER), BookNo, Currency_Type_ID, Donation_Money, Trans_Date);
-- The amounts of a document's money lines without reading the lines themselves.
CREATE INDEX IF NOT EXISTS IX_tblTransDetailsMoney_HeaderAmount ON tblTransDetailsMoney (Trans_Header_ID, Donation_Money);
