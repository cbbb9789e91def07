-- A home receipt's number stands once per home, calendar year and cheque mark (a missing
-- mark counts as none). The year is the first four letters of the stored date.
CREATE UNIQUE INDEX IF NOT EXISTS UX_tblTransHeaders_HomeReceiptNo
ON tblTransHeaders (Dest_ID, substr(Trans_Date, 1, 4), COALESCE(IsSk, 0), Trans_Code)
WHERE Trans_Type IN (0, 20);
