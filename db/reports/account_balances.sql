-- The start of the fiscal year: the balances take the day and the month of its first row's
-- date (the year stored is not used). A new database starts its year on 1 July.
CREATE TABLE IF NOT EXISTS TblYearAccount (
  YearStart DATETIME NOT NULL
);
INSERT INTO TblYearAccount (YearStart) SELECT '2010-07-01' WHERE NOT EXISTS (SELECT 1 FROM TblYearAccount);

-- The money of the journal day by day: one row per entry with its debit and credit.
CREATE VIEW IF NOT EXISTS RptDailyMoney AS
SELECT j.Trans_Header_ID, j.Daily_Code, j.dailycode, j.Trans_Date, j.MoneyType, j.MoneyTypeName,
       SUM(j.DNValue) AS Debit, SUM(j.DDNValue) AS Credit
FROM RptDailyJournal j
GROUP BY j.Trans_Header_ID, j.Daily_Code, j.dailycode, j.Trans_Date, j.MoneyType, j.MoneyTypeName;

-- The account statement reads one account's lines.
CREATE INDEX IF NOT EXISTS IX_tblTransDetailsMoney_Acc ON tblTransDetailsMoney (Acc_ID);
