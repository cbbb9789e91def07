-- A home's receipts of one year with what their books are summed from, as the receipt books
-- of a home and year are offered for linking to bank deposits. The year comes first, so that
-- only a statement that asks for one year reads through this index.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_YearHomeKind
ON tblTransHeaders (CAST(SUBSTR(Trans_Date, 1, 4) AS INTEGER), Dest_ID, Trans_Type, BookNo, Currency_Type_ID, Donation_Money, Trans_Date);
