-- Reports grouped by home (the other incomes by department) have the engine give a kind's
-- rows of a period in home order, so that their first page is laid out from its own rows
-- rather than from every row read and sorted first. Within a home the rows keep the order
-- they had by date (IX_tblTransHeaders_TypeDate's).
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeDestDate ON tblTransHeaders (Trans_Type, Dest_ID, Trans_Date);
