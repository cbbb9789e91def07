-- The journal entries whose debit and credit differ: every line of such an entry, with the
-- entry's two totals, for the report of unbalanced entries. Its form filters by the entry
-- number (Daily_Code, text), the account (AccCode, the code as a number) and the date.
CREATE VIEW IF NOT EXISTS RptVwUnBalanceAcount AS
SELECT h.Trans_Head_ID                                    AS Trans_Head_ID,
       h.DailyCode                                        AS Daily_Code,
       h.Trans_Date                                       AS Trans_Date,
       h.MoneyType                                        AS MoneyType,
       a.Acc_Code                                         AS Acc_Code,
       CAST(a.Acc_Code AS INTEGER)                        AS AccCode,
       a.Acc_Name                                         AS Acc_Name,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money END AS Mdeen,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money END AS Daen,
       t.TotalDebit                                       AS TotalDebit,
       t.TotalCredit                                      AS TotalCredit,
       t.TotalDebit - t.TotalCredit                       AS Difference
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

-- One row per line of a journal entry, for the journal reports: the entry (its number as
-- text and, as dailycode, as a number to sort by), the account (its code as text and as a
-- number), and the line's debit (DNValue) and credit (DDNValue).
CREATE VIEW IF NOT EXISTS RptDailyJournal AS
SELECT h.Trans_Head_ID                                             AS Trans_Header_ID,
       h.DailyCode                                                 AS Daily_Code,
       CAST(h.DailyCode AS INTEGER)                                AS dailycode,
       h.Trans_Date                                                AS Trans_Date,
       h.MoneyType                                                 AS MoneyType,
       CASE h.MoneyType WHEN 0 THEN 'إيرادات' WHEN 1 THEN 'مصروفات'
                        WHEN 2 THEN 'أرصدة افتتاحية' ELSE '' END    AS MoneyTypeName,
       a.Acc_Code                                                  AS Acc_Code,
       CAST(a.Acc_Code AS INTEGER)                                 AS AccCode,
       a.Acc_Name                                                  AS Acc_Name,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END   AS DNValue,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END   AS DDNValue,
       m.Notes                                                     AS Notes,
       m.Trans_Details_ID                                          AS Trans_Details_ID
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16);

-- The lines of the ledger accounts, for the account statement: the account's code as text
-- (AccCode), then each line's entry, date, debit and credit.
CREATE VIEW IF NOT EXISTS RptOstazAccount3 AS
SELECT h.Trans_Head_ID                                             AS Trans_Header_ID,
       h.DailyCode                                                 AS Daily_Code,
       h.Trans_Date                                                AS Trans_Date,
       h.MoneyType                                                 AS MoneyType,
       a.Acc_Code                                                  AS AccCode,
       a.Acc_Name                                                  AS AccName,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END   AS DNValue,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END   AS DDNValue,
       m.Notes                                                     AS Notes
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16);
