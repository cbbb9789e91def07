-- A year's (YDate) revenues (the accounts under 41 and 42, credit less debit) and expenses
-- (the accounts under 05, debit less credit), account by account, count the year's lines and
-- never the opening entries of its first day, which carry the year before's balances over: the
-- year's sums of the other kinds of entry, and the opening entries dated later in the year
-- (entered late), each a line of the fiscal year holding it.
DROP VIEW IF EXISTS VWEradatMsrofat2;
CREATE VIEW VWEradatMsrofat2 AS
SELECT x.YDate, x.AccKind, x.AccKindName, x.AccCode, x.AccName,
       ROUND(CASE x.AccKind WHEN 0 THEN x.Credit - x.Debit ELSE x.Debit - x.Credit END, 4) AS Amount,
       CAST(x.YDate AS VARCHAR(4)) || '/' || REPLACE(f.StartDay, '-', '/')               AS YearFrom
FROM (SELECT l.YDate AS YDate,
             CASE WHEN a.Acc_Code LIKE '05%' THEN 1 ELSE 0 END                      AS AccKind,
             CASE WHEN a.Acc_Code LIKE '05%' THEN 'المصروفات' ELSE 'الإيرادات' END  AS AccKindName,
             a.Acc_Code AS AccCode, a.Acc_Name AS AccName,
             SUM(l.Debit) AS Debit, SUM(l.Credit) AS Credit
      FROM (SELECT j.YearNo AS YDate, j.Acc_ID AS Acc_ID,
                   COALESCE(j.Debit, 0) AS Debit, COALESCE(j.Credit, 0) AS Credit
            FROM RptVWJournalYear j
            WHERE j.MoneyType IS NULL OR j.MoneyType <> 2
            UNION ALL
            SELECT CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)
                     - CASE WHEN SUBSTR(h.Trans_Date, 6, 5) < fy.StartDay THEN 1 ELSE 0 END,
                   m.Acc_ID,
                   CASE WHEN m.Acc_Type = 1 THEN COALESCE(m.Donation_Money, 0) ELSE 0 END,
                   CASE WHEN m.Acc_Type = 0 THEN COALESCE(m.Donation_Money, 0) ELSE 0 END
            FROM VWFiscalYearStart fy
            INNER JOIN tblTransHeaders h ON h.Trans_Type IN (13, 16) AND h.MoneyType = 2
                                        AND SUBSTR(h.Trans_Date, 6, 5) <> fy.StartDay
            INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID) l
      INNER JOIN tblAccounts a ON a.Acc_ID = l.Acc_ID
      WHERE a.Acc_Code LIKE '41%' OR a.Acc_Code LIKE '42%' OR a.Acc_Code LIKE '05%'
      GROUP BY l.YDate, a.Acc_Code, a.Acc_Name) x
CROSS JOIN VWFiscalYearStart f
ORDER BY x.YDate, x.AccKind, x.AccCode;
