-- VWBalance: each account's balance at the end of a year (YDate), from the journal's running
-- sums of every month up to that year's end, and the surplus of the revenues over the
-- expenses. The sums are added once per account over all those months (whole counts of
-- 1/10000, exact however many), not year by year through the yearly view; an account whose
-- lines never give a side a figure has none on that side, as the yearly view gives it.
DROP VIEW IF EXISTS VWBalance;
CREATE VIEW VWBalance AS
SELECT x.YDate, x.Side, x.SideName, x.AccCode, x.AccName,
       ROUND(CASE x.Side WHEN 0 THEN x.Debit - x.Credit ELSE x.Credit - x.Debit END, 4) AS Balance
FROM (SELECT y.YearNo AS YDate,
             CASE WHEN a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 1 ELSE 0 END AS Side,
             CASE WHEN a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 'الخصوم' ELSE 'الأصول' END AS SideName,
             a.Acc_Code AS AccCode, a.Acc_Name AS AccName,
             CASE WHEN SUM(s.DebitTerms) = 0 THEN NULL ELSE SUM(s.DebitUnits) / 10000.0 END AS Debit,
             CASE WHEN SUM(s.CreditTerms) = 0 THEN NULL ELSE SUM(s.CreditUnits) / 10000.0 END AS Credit
      FROM (SELECT DISTINCT CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER) AS YearNo FROM tblMoneySums
            WHERE Trans_Type IN (13, 16) AND Lines > 0) y
      INNER JOIN tblMoneySums s ON s.Trans_Type IN (13, 16) AND s.Lines > 0
                               AND CAST(NULLIF(SUBSTR(s.YearMonth, 1, 4), '') AS INTEGER) <= y.YearNo
      INNER JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID
      WHERE NOT (a.Acc_Code LIKE '41%' OR a.Acc_Code LIKE '42%' OR a.Acc_Code LIKE '05%')
      GROUP BY y.YearNo, a.Acc_Code, a.Acc_Name
      UNION ALL
      SELECT y.YearNo, 1, 'الخصوم', '', 'فائض الإيرادات على المصروفات',
             CASE WHEN SUM(s.DebitTerms) = 0 THEN NULL ELSE SUM(s.DebitUnits) / 10000.0 END,
             CASE WHEN SUM(s.CreditTerms) = 0 THEN NULL ELSE SUM(s.CreditUnits) / 10000.0 END
      FROM (SELECT DISTINCT CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER) AS YearNo FROM tblMoneySums
            WHERE Trans_Type IN (13, 16) AND Lines > 0) y
      INNER JOIN tblMoneySums s ON s.Trans_Type IN (13, 16) AND s.Lines > 0
                               AND CAST(NULLIF(SUBSTR(s.YearMonth, 1, 4), '') AS INTEGER) <= y.YearNo
      INNER JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID
      WHERE a.Acc_Code LIKE '41%' OR a.Acc_Code LIKE '42%' OR a.Acc_Code LIKE '05%'
      GROUP BY y.YearNo) x;
