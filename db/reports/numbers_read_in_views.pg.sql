-- The views that give a document's number or an account's code as a number read it as the
-- embedded engine's CAST(x AS INTEGER) does (tsql_cast_int): its leading whole number, 0 when
-- it has none ("A12" 0, "7B" 7), a 64-bit number, so that a code longer than nine digits is
-- read whole. The server's own CAST fails on such a text, and with it the journal reports,
-- on one entry or account numbered with a letter. Each view is made again as its latest
-- script made it, with the same columns in the same order; the one view that reads
-- RptDailyJournal (RptDailyMoney) is made again with it.

DROP VIEW IF EXISTS VWFreeDaily;
CREATE VIEW VWFreeDaily AS
SELECT h.Trans_Head_ID                                            AS Trans_Head_ID,
       tsql_cast_int(h.Trans_Code)                                AS Trans_Code,
       h.Trans_Date                                               AS trans_date,
       h.MoneyType                                                AS MoneyType,
       a.Acc_Name                                                 AS Acc_Name,
       a.Acc_Code                                                 AS Acc_Code,
       m.Acc_ID                                                   AS Acc_ID,
       m.Acc_Type                                                 AS Acc_Type,
       m.Currency_Type_ID                                         AS Currency_Type_ID,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money END         AS Mdeen,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money END         AS Daen,
       m.Notes                                                    AS Notes,
       m.Trans_Details_ID                                         AS Trans_Details_ID
FROM tblTransHeaders h
JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16);

DROP VIEW IF EXISTS RptVwUnBalanceAcount;
CREATE VIEW RptVwUnBalanceAcount AS
SELECT h.Trans_Head_ID                                    AS Trans_Head_ID,
       h.DailyCode                                        AS Daily_Code,
       h.Trans_Date                                       AS Trans_Date,
       h.MoneyType                                        AS MoneyType,
       a.Acc_Code                                         AS Acc_Code,
       tsql_cast_int(a.Acc_Code)                          AS AccCode,
       a.Acc_Name                                         AS Acc_Name,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money END AS Mdeen,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money END AS Daen,
       t.TotalDebit                                       AS TotalDebit,
       t.TotalCredit                                      AS TotalCredit,
       ROUND(t.TotalDebit - t.TotalCredit, 4)             AS Difference
FROM tblTransHeaders h
INNER JOIN (SELECT Trans_Header_ID,
                   SUM(CASE WHEN Acc_Type = 1 THEN Donation_Money ELSE 0 END) AS TotalDebit,
                   SUM(CASE WHEN Acc_Type = 0 THEN Donation_Money ELSE 0 END) AS TotalCredit
            FROM tblTransDetailsMoney
            GROUP BY Trans_Header_ID) t ON t.Trans_Header_ID = h.Trans_Head_ID
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16)
  AND t.TotalDebit <> t.TotalCredit;

DROP VIEW IF EXISTS RptDailyMoney;
DROP VIEW IF EXISTS RptDailyJournal;
CREATE VIEW RptDailyJournal AS
SELECT h.Trans_Head_ID                                             AS Trans_Header_ID,
       h.DailyCode                                                 AS Daily_Code,
       tsql_cast_int(h.DailyCode)                                  AS dailycode,
       h.Trans_Date                                                AS Trans_Date,
       h.MoneyType                                                 AS MoneyType,
       CASE h.MoneyType WHEN 0 THEN 'إيرادات' WHEN 1 THEN 'مصروفات'
                        WHEN 2 THEN 'أرصدة افتتاحية' ELSE '' END    AS MoneyTypeName,
       a.Acc_Code                                                  AS Acc_Code,
       tsql_cast_int(a.Acc_Code)                                   AS AccCode,
       a.Acc_Name                                                  AS Acc_Name,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END   AS DNValue,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END   AS DDNValue,
       m.Notes                                                     AS Notes,
       m.Trans_Details_ID                                          AS Trans_Details_ID
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16);

CREATE VIEW RptDailyMoney AS
SELECT j.Trans_Header_ID, j.Daily_Code, j.dailycode, j.Trans_Date, j.MoneyType, j.MoneyTypeName,
       SUM(j.DNValue) AS Debit, SUM(j.DDNValue) AS Credit
FROM RptDailyJournal j
GROUP BY j.Trans_Header_ID, j.Daily_Code, j.dailycode, j.Trans_Date, j.MoneyType, j.MoneyTypeName;

DROP VIEW IF EXISTS vwTransDep;
CREATE VIEW vwTransDep AS
SELECT tsql_cast_int(h.Trans_Code) AS transcode,
       h.Dest_ID                   AS Dep_ID,
       h.Trans_Date                AS trans_Date
FROM tblTransHeaders h
WHERE h.Trans_Type IN (0, 20) AND h.Trans_Code IS NOT NULL;

DROP VIEW IF EXISTS VIEWTarvo;
CREATE VIEW VIEWTarvo AS
SELECT j.MoneyType                                                       AS monytype,
       CASE j.MoneyType WHEN 0 THEN 'إيرادات' WHEN 1 THEN 'مصروفات'
                        WHEN 2 THEN 'أرصدة افتتاحية' ELSE '' END         AS MonyTypeName,
       j.YearNo                                                          AS TransDate,
       tsql_cast_int(j.Acc_Code)                                         AS Acc_Code,
       j.Acc_Code                                                        AS AccCode,
       j.Acc_Name                                                        AS AccName,
       j.Debit                                                           AS Debit,
       j.Credit                                                          AS Credit,
       ROUND(j.Debit - j.Credit, 4)                                      AS Balance
FROM RptVWJournalYear j;
