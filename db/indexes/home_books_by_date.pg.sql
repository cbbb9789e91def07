-- replaces the shared script: the server's index of a home's receipts by date carries their
-- book, number and key, so that the books a home did not link in a year are read from the
-- index alone rather than from one table page per receipt (5,000 pages for a home's year).
DROP INDEX IF EXISTS IX_tblTransHeaders_DestTypeDate;
CREATE INDEX IX_tblTransHeaders_DestTypeDate ON tblTransHeaders (Dest_ID, Trans_Type, Trans_Date)
  INCLUDE (BookNo, Trans_Code, Trans_Head_ID);
