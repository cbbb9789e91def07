-- replaces the shared script: the server reads a period's documents of a kind from its date
-- index and sorts the few it finds; what it lacked for the currency conversions was their
-- lines. Without an index that holds the conversion's side (ExchangeType), its planner read
-- every money line of the database to find the year's foreign lines (1,150,000 rows for
-- 5,000, 127 ms of a first page of 180); the conversions' lines alone are indexed here.
CREATE INDEX IF NOT EXISTS IX_tblTransDetailsMoney_Exchange ON tblTransDetailsMoney (Trans_Header_ID, ExchangeType)
  WHERE ExchangeType IS NOT NULL;
