-- The journal of a month lists every line of its entries ordered by the entry's number read
-- as a number (dailycode), and shows each line's account code read as a number (AccCode).
-- Each reading costs the server a microsecond or two; read for every line, the two took half
-- of a month's report (7,000 lines of 29 accounts). Here the entry's columns come from a
-- subquery of the headers and the account's from one of the accounts, each on the optional
-- side of a join: the server then computes a subquery's readings where it reads that table's
-- rows, once per entry and once per account (the accounts' look-ups are cached by key), and
-- carries them to the lines. The headers' condition (the journal's kinds) makes the lines'
-- join to their entry an inner join, as before: the same rows, columns and types.
-- RptDailyMoney reads this view and is made again with it, unchanged.

DROP VIEW IF EXISTS RptDailyMoney;
DROP VIEW IF EXISTS RptDailyJournal;
CREATE VIEW RptDailyJournal AS
SELECT h.Trans_Head_ID       AS Trans_Header_ID,
       h.DailyCode           AS Daily_Code,
       h.DailyNumber         AS dailycode,
       h.Trans_Date          AS Trans_Date,
       h.MoneyType           AS MoneyType,
       h.MoneyTypeName       AS MoneyTypeName,
       a.Acc_Code            AS Acc_Code,
       a.AccNumber           AS AccCode,
       a.Acc_Name            AS Acc_Name,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END AS DNValue,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END AS DDNValue,
       m.Notes               AS Notes,
       m.Trans_Details_ID    AS Trans_Details_ID
FROM tblTransDetailsMoney m
LEFT JOIN (SELECT Trans_Head_ID, Trans_Type, DailyCode, tsql_cast_int(DailyCode) AS DailyNumber, Trans_Date, MoneyType,
                  CASE MoneyType WHEN 0 THEN 'إيرادات' WHEN 1 THEN 'مصروفات'
                                 WHEN 2 THEN 'أرصدة افتتاحية' ELSE '' END AS MoneyTypeName
           FROM tblTransHeaders) h ON h.Trans_Head_ID = m.Trans_Header_ID
LEFT JOIN (SELECT Acc_ID, Acc_Code, tsql_cast_int(Acc_Code) AS AccNumber, Acc_Name FROM tblAccounts) a
       ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16);

CREATE VIEW RptDailyMoney AS
SELECT j.Trans_Header_ID, j.Daily_Code, j.dailycode, j.Trans_Date, j.MoneyType, j.MoneyTypeName,
       SUM(j.DNValue) AS Debit, SUM(j.DDNValue) AS Credit
FROM RptDailyJournal j
GROUP BY j.Trans_Header_ID, j.Daily_Code, j.dailycode, j.Trans_Date, j.MoneyType, j.MoneyTypeName;
