-- The start of the fiscal year: the balances take the day and the month of its first row's
-- date (the year stored is not used). A new database starts its year on 1 July.
CREATE TABLE IF NOT EXISTS TblYearAccount (
  YearStart DATETIME NOT NULL
);
INSERT INTO TblYearAccount (YearStart) SELECT '2010-07-01' WHERE NOT EXISTS (SELECT 1 FROM TblYearAccount);

-- The money of the journal day by day: one row per entry with its debit and credit.
CREATE VIEW IF NOT EXISTS RptDailyMoney AS
SELECT h.Trans_Head_ID                                                   AS Trans_Header_ID,
       h.DailyCode                                                       AS Daily_Code,
       CAST(h.DailyCode AS INTEGER)                                      AS dailycode,
       h.Trans_Date                                                      AS Trans_Date,
       h.MoneyType                                                       AS MoneyType,
       CASE h.MoneyType WHEN 0 THEN 'إيرادات' WHEN 1 THEN 'مصروفات'
                        WHEN 2 THEN 'أرصدة افتتاحية' ELSE '' END          AS MoneyTypeName,
       SUM(CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END)    AS Debit,
       SUM(CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END)    AS Credit
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
WHERE h.Trans_Type IN (13, 16)
GROUP BY h.Trans_Head_ID, h.DailyCode, h.Trans_Date, h.MoneyType;

CREATE INDEX IF NOT EXISTS IX_tblTransDetailsMoney_Acc ON tblTransDetailsMoney (Acc_ID);
