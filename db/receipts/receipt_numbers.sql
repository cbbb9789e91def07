-- A home receipt's number stands once per home, calendar year and cheque mark (a missing
-- mark counts as none), whatever the screen checked before: two copies of the program
-- saving at the same moment cannot both store it.
CREATE UNIQUE INDEX IF NOT EXISTS UX_tblTransHeaders_HomeReceiptNo
ON tblTransHeaders (Dest_ID, strftime('%Y', Trans_Date), ifnull(IsSk, 0), Trans_Code)
WHERE Trans_Type IN (0, 20);

-- Receipts are looked up by their number: the save's check and the search for one number.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_Code ON tblTransHeaders (Trans_Code);
