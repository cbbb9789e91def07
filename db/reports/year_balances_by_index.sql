-- The trial balance and the balance sheet of one year read the running sums of that year (or
-- up to its end) through an index, not every month of every year.
--
-- The journal kinds' sums by kind and year: the rows of a year, and the years there are. And
-- by account, kind and year, with everything the balance sheet reads of a row (the month as
-- well, which the year is worked out from), so that it reads this index alone. The first
-- holds no figure, so that a line's save, which changes a row's figures, leaves it as it is.
CREATE INDEX IF NOT EXISTS IX_tblMoneySums_JournalYear ON tblMoneySums
  (Trans_Type, CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER));
CREATE INDEX IF NOT EXISTS IX_tblMoneySums_AccountYear ON tblMoneySums
  (Acc_ID, Trans_Type, CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER), Lines, DebitTerms, CreditTerms,
   DebitUnits, CreditUnits, YearMonth);

-- VWRevBalance2: a year's (AccntYear) trial balance, each account's debit and credit, as one
-- grouped select over the sums, so that the year asked for reaches the index. An account's
-- debit is the sum of its lines' debits over every money type, none when no line gave the
-- debit a figure (as the sum of the yearly view's figures per money type was).
DROP VIEW IF EXISTS VWRevBalance2;
CREATE VIEW VWRevBalance2 AS
SELECT x.AccntYear, x.AccCode, x.AccName, x.Debit, x.Credit,
       ROUND(CASE WHEN x.Debit > x.Credit THEN x.Debit - x.Credit ELSE 0 END, 4) AS DebitBalance,
       ROUND(CASE WHEN x.Credit > x.Debit THEN x.Credit - x.Debit ELSE 0 END, 4) AS CreditBalance
FROM (SELECT CAST(NULLIF(SUBSTR(s.YearMonth, 1, 4), '') AS INTEGER) AS AccntYear,
             a.Acc_Code AS AccCode, a.Acc_Name AS AccName,
             CASE WHEN SUM(s.DebitTerms) = 0 THEN NULL
                  WHEN SUM(s.DebitUnits) % 10000 = 0 THEN SUM(s.DebitUnits) / 10000 ELSE SUM(s.DebitUnits) / 10000.0 END AS Debit,
             CASE WHEN SUM(s.CreditTerms) = 0 THEN NULL
                  WHEN SUM(s.CreditUnits) % 10000 = 0 THEN SUM(s.CreditUnits) / 10000 ELSE SUM(s.CreditUnits) / 10000.0 END AS Credit
      FROM tblMoneySums s
      INNER JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID
      WHERE s.Trans_Type IN (13, 16) AND s.Lines > 0
      GROUP BY CAST(NULLIF(SUBSTR(s.YearMonth, 1, 4), '') AS INTEGER), a.Acc_Code, a.Acc_Name) x;

-- VWBalance: each account's balance at the end of a year (YDate), from the journal's running
-- sums of every month up to that year's end, and the surplus of the revenues over the
-- expenses; the same rows as reports/balance_sheet_from_sums.sql. The years are found as a
-- reader of the year index skips from one year to the next (a few entries, not every month),
-- and each account's months up to the year are read from the account's part of the index:
-- the year asked for is a condition on the years, which stays a condition of each grouped
-- select (the engine does not move a condition into a list of distinct values or a group
-- under another group).
DROP VIEW IF EXISTS VWBalance;
CREATE VIEW VWBalance AS
WITH RECURSIVE y(YearNo) AS (
  SELECT MIN(f.YearNo)
  FROM (SELECT MIN(CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER)) AS YearNo FROM tblMoneySums
        WHERE Trans_Type = 13 AND Lines > 0
        UNION ALL
        SELECT MIN(CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER)) FROM tblMoneySums
        WHERE Trans_Type = 16 AND Lines > 0) f
  UNION ALL
  SELECT (SELECT MIN(n.YearNo)
          FROM (SELECT MIN(CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER)) AS YearNo FROM tblMoneySums
                WHERE Trans_Type = 13 AND Lines > 0 AND CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER) > y.YearNo
                UNION ALL
                SELECT MIN(CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER)) FROM tblMoneySums
                WHERE Trans_Type = 16 AND Lines > 0 AND CAST(NULLIF(SUBSTR(YearMonth, 1, 4), '') AS INTEGER) > y.YearNo) n)
  FROM y WHERE y.YearNo IS NOT NULL)
SELECT x.YDate, x.Side, x.SideName, x.AccCode, x.AccName,
       ROUND(CASE x.Side WHEN 0 THEN x.Debit - x.Credit ELSE x.Credit - x.Debit END, 4) AS Balance
FROM (SELECT y.YearNo AS YDate,
             CASE WHEN a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 1 ELSE 0 END AS Side,
             CASE WHEN a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 'الخصوم' ELSE 'الأصول' END AS SideName,
             a.Acc_Code AS AccCode, a.Acc_Name AS AccName,
             CASE WHEN SUM(s.DebitTerms) = 0 THEN NULL ELSE SUM(s.DebitUnits) / 10000.0 END AS Debit,
             CASE WHEN SUM(s.CreditTerms) = 0 THEN NULL ELSE SUM(s.CreditUnits) / 10000.0 END AS Credit
      FROM y CROSS JOIN tblAccounts a CROSS JOIN tblMoneySums s
      WHERE y.YearNo IS NOT NULL AND NOT (a.Acc_Code LIKE '41%' OR a.Acc_Code LIKE '42%' OR a.Acc_Code LIKE '05%')
        AND s.Acc_ID = a.Acc_ID AND s.Trans_Type IN (13, 16) AND s.Lines > 0
        AND CAST(NULLIF(SUBSTR(s.YearMonth, 1, 4), '') AS INTEGER) <= y.YearNo
      GROUP BY y.YearNo, a.Acc_Code, a.Acc_Name
      UNION ALL
      SELECT y.YearNo, 1, 'الخصوم', '', 'فائض الإيرادات على المصروفات',
             CASE WHEN SUM(s.DebitTerms) = 0 THEN NULL ELSE SUM(s.DebitUnits) / 10000.0 END,
             CASE WHEN SUM(s.CreditTerms) = 0 THEN NULL ELSE SUM(s.CreditUnits) / 10000.0 END
      FROM y CROSS JOIN tblAccounts a CROSS JOIN tblMoneySums s
      WHERE y.YearNo IS NOT NULL AND (a.Acc_Code LIKE '41%' OR a.Acc_Code LIKE '42%' OR a.Acc_Code LIKE '05%')
        AND s.Acc_ID = a.Acc_ID AND s.Trans_Type IN (13, 16) AND s.Lines > 0
        AND CAST(NULLIF(SUBSTR(s.YearMonth, 1, 4), '') AS INTEGER) <= y.YearNo
      GROUP BY y.YearNo) x;
