-- The journal search by a number contained in the entry's number reads every entry's number
-- (no index can seek a text by its middle). Everything the search shows of an entry is in
-- this index, so the search reads only the journal kinds' part of it, never the headers.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeDaily ON tblTransHeaders (Trans_Type, DailyCode, MoneyType, Trans_Date);
