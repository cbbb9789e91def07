-- The year of a receipt is the first four letters of its date, as the dates are stored.
CREATE UNIQUE INDEX IF NOT EXISTS UX_tblTransHeaders_HomeReceiptNo
ON tblTransHeaders (Dest_ID, substr(Trans_Date, 1, 4), COALESCE(IsSk, 0), Trans_Code)
WHERE Trans_Type IN (0, 20);
