-- A receipt book, and a bank deposit, belongs to one link of its home and year at most: two
-- stations linking the same book at once cannot both succeed.
CREATE UNIQUE INDEX UX_tblJunkBooksNo_Book ON tblJunkBooksNo (Dep_ID, Book_NO, CAST(SUBSTR(Junk_Date, 1, 4) AS INTEGER));
CREATE UNIQUE INDEX UX_tblJunkEda3No_Deposit ON tblJunkEda3No (Dep_ID, Eda3_NO, CAST(SUBSTR(Junk_Date, 1, 4) AS INTEGER));
