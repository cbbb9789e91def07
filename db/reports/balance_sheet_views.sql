-- VWBalance: the balance sheet at the end of each year (YDate) that the journal reaches:
-- every account of the assets (debit less credit) and of the liabilities (the accounts
-- under 02 and 22, credit less debit) with its balance from the first entry to that year's
-- end, and the revenues less the expenses of those years (the accounts under 41, 42 and 05)
-- on the liabilities' side as the surplus, so that the two sides meet. Side 0 is the
-- assets, 1 the liabilities.
CREATE VIEW IF NOT EXISTS VWBalance AS
SELECT x.YDate, x.Side, x.SideName, x.AccCode, x.AccName,
       CASE x.Side WHEN 0 THEN x.Debit - x.Credit ELSE x.Credit - x.Debit END AS Balance
FROM (SELECT y.YearNo AS YDate,
             CASE WHEN j.Acc_Code LIKE '02%' OR j.Acc_Code LIKE '22%' THEN 1 ELSE 0 END AS Side,
             CASE WHEN j.Acc_Code LIKE '02%' OR j.Acc_Code LIKE '22%' THEN 'الخصوم' ELSE 'الأصول' END AS SideName,
             j.Acc_Code AS AccCode, j.Acc_Name AS AccName,
             SUM(j.Debit) AS Debit, SUM(j.Credit) AS Credit
      FROM (SELECT DISTINCT YearNo FROM RptVWJournalYear) y
      INNER JOIN RptVWJournalYear j ON j.YearNo <= y.YearNo
      WHERE NOT (j.Acc_Code LIKE '41%' OR j.Acc_Code LIKE '42%' OR j.Acc_Code LIKE '05%')
      GROUP BY y.YearNo, j.Acc_Code, j.Acc_Name
      UNION ALL
      SELECT y.YearNo, 1, 'الخصوم', '', 'فائض الإيرادات على المصروفات',
             SUM(j.Debit), SUM(j.Credit)
      FROM (SELECT DISTINCT YearNo FROM RptVWJournalYear) y
      INNER JOIN RptVWJournalYear j ON j.YearNo <= y.YearNo
      WHERE j.Acc_Code LIKE '41%' OR j.Acc_Code LIKE '42%' OR j.Acc_Code LIKE '05%'
      GROUP BY y.YearNo) x;
