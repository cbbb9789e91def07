-- replaces the shared script: the server reads a period's documents of a kind from its date
-- index and sorts the few it finds, where this engine's walk in key order passes over the
-- rest. For the currency conversions it lacked an index of their lines: without one that
-- holds the conversion's side (ExchangeType), its planner read every money line of the
-- database to find the year's foreign lines (1,150,000 rows for 5,000, 127 ms of a first page
-- of 180). The conversions' headers and lines are indexed here with what their report reads
-- of them, so that a year's conversions are read from the two indexes alone (a first page
-- 32 ms, 16 with the columns held). A note is at most 500 letters, well within an index
-- entry.
CREATE INDEX IF NOT EXISTS IX_tblTransDetailsMoney_Exchange ON tblTransDetailsMoney (Trans_Header_ID, ExchangeType)
  INCLUDE (Donation_Money, ExchangeValue, Currency_Type_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID)
  WHERE ExchangeType IS NOT NULL;
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_Conversions ON tblTransHeaders (Trans_Date)
  INCLUDE (Trans_Head_ID, Trans_Code, HeadNotes) WHERE Trans_Type = 15;
