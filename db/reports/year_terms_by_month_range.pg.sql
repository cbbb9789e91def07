-- The trial balance and the balance sheet of a fiscal year on the server, from the same running
-- sums and lines as before, read so that the server's planner can serve the year asked for
-- from an index:
--   - the year of a sums row was a regular-expression reading of its month (JournalYearOf),
--     tested against every journal sums row of every year and joined through a range over
--     every account; a fiscal year's months are one range of 'YYYY-MM' texts, read from the
--     sums' key (kind, month, ...) for that year alone, compared in the column's own collation
--     so that the key serves it;
--   - the years were found by a recursive skip through the year index, which the planner
--     costs anew on each report; the years between the first and the last of the sums serve
--     as well (a year without sums or lines gives no row);
--   - the balance sheet classed every sums row by its account's code (a case-blind LIKE under
--     the server's collation, three to six times a row); it now adds up each account first and
--     classes the account once.
-- The figures are the same: part 0 the sums of the year's whole months, parts 1 and 2 the lines
-- of the days of a start month the year cuts (none when it starts on a month's first day).

DROP VIEW IF EXISTS VWJournalYearTerms CASCADE;
CREATE VIEW VWJournalYearTerms AS
WITH y(YearNo, StartDay) AS (
  SELECT g.YearNo, f.StartDay
  FROM VWFiscalYearStart f
  CROSS JOIN generate_series(
    LEAST((SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums WHERE Trans_Type = 13 AND Lines > 0),
          (SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums WHERE Trans_Type = 16 AND Lines > 0)) - 1,
    GREATEST((SELECT MAX(JournalYearOf(YearMonth)) FROM tblMoneySums WHERE Trans_Type = 13 AND Lines > 0),
             (SELECT MAX(JournalYearOf(YearMonth)) FROM tblMoneySums WHERE Trans_Type = 16 AND Lines > 0))) g(YearNo))
SELECT y.YearNo AS YearNo, y.StartDay AS StartDay, t.Acc_ID AS Acc_ID, t.Acc_Code AS Acc_Code,
       t.DebitTerms AS DebitTerms, t.CreditTerms AS CreditTerms, t.DebitUnits AS DebitUnits, t.CreditUnits AS CreditUnits
FROM y
CROSS JOIN LATERAL (
  -- The year's whole months: from its start month to the next year's, the start months left
  -- to the lines when the year starts within them.
  SELECT a.Acc_ID AS Acc_ID, a.Acc_Code AS Acc_Code, s.DebitTerms AS DebitTerms, s.CreditTerms AS CreditTerms,
         s.DebitUnits AS DebitUnits, s.CreditUnits AS CreditUnits
  FROM tblMoneySums s
  INNER JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID
  WHERE s.Trans_Type IN (13, 16) AND s.Lines > 0
    AND s.YearMonth >= (CAST(y.YearNo AS VARCHAR(4)) || '-' || SUBSTR(y.StartDay, 1, 2)) COLLATE "default"
    AND s.YearMonth < (CAST(y.YearNo + 1 AS VARCHAR(4)) || '-' || SUBSTR(y.StartDay, 1, 2)) COLLATE "default"
    AND (SUBSTR(y.StartDay, 4, 2) = '01' OR SUBSTR(s.YearMonth, 6, 2) <> SUBSTR(y.StartDay, 1, 2))
  UNION ALL
  -- The cut start months' lines: from the start day in the year's first calendar year (part 1),
  -- before it in the next (part 2). A side's terms count the figures it was given as the sums
  -- count them: every line but one of that side without an amount.
  SELECT a.Acc_ID, a.Acc_Code,
         CASE WHEN m.Acc_Type = 1 AND m.Donation_Money IS NULL THEN 0 ELSE 1 END,
         CASE WHEN m.Acc_Type = 0 AND m.Donation_Money IS NULL THEN 0 ELSE 1 END,
         CASE WHEN m.Acc_Type = 1 THEN COALESCE(ROUND(m.Donation_Money * 10000, 0), 0) ELSE 0 END,
         CASE WHEN m.Acc_Type = 0 THEN COALESCE(ROUND(m.Donation_Money * 10000, 0), 0) ELSE 0 END
  FROM tblTransHeaders h
  INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
  INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
  WHERE SUBSTR(y.StartDay, 4, 2) <> '01' AND h.Trans_Type IN (13, 16)
    AND ((h.Trans_Date >= (CAST(y.YearNo AS VARCHAR(4)) || '-' || y.StartDay) COLLATE "C"
          AND h.Trans_Date < (CAST(y.YearNo AS VARCHAR(4)) || '-' || SUBSTR(y.StartDay, 1, 2) || '-32') COLLATE "C")
      OR (h.Trans_Date >= (CAST(y.YearNo + 1 AS VARCHAR(4)) || '-' || SUBSTR(y.StartDay, 1, 2) || '-01') COLLATE "C"
          AND h.Trans_Date < (CAST(y.YearNo + 1 AS VARCHAR(4)) || '-' || y.StartDay) COLLATE "C"))) t;

-- A year's (AccntYear) trial balance: each account's debit and credit of the year (its opening
-- entries with the rest), none on a side no line gave a figure, and the balance on its side.
DROP VIEW IF EXISTS VWRevBalance2;
CREATE VIEW VWRevBalance2 AS
SELECT x.AccntYear, a.Acc_Code AS AccCode, a.Acc_Name AS AccName, x.Debit, x.Credit,
       ROUND(CASE WHEN COALESCE(x.Debit, 0) > COALESCE(x.Credit, 0)
                  THEN COALESCE(x.Debit, 0) - COALESCE(x.Credit, 0) ELSE 0 END, 4) AS DebitBalance,
       ROUND(CASE WHEN COALESCE(x.Credit, 0) > COALESCE(x.Debit, 0)
                  THEN COALESCE(x.Credit, 0) - COALESCE(x.Debit, 0) ELSE 0 END, 4) AS CreditBalance,
       CAST(x.AccntYear AS VARCHAR(4)) || '/' || REPLACE(x.StartDay, '-', '/') AS YearFrom
FROM (SELECT t.YearNo AS AccntYear, t.StartDay AS StartDay, t.Acc_ID AS Acc_ID,
             CASE WHEN SUM(t.DebitTerms) = 0 THEN NULL
                  WHEN SUM(t.DebitUnits) % 10000 = 0 THEN SUM(t.DebitUnits) / 10000 ELSE SUM(t.DebitUnits) / 10000.0 END AS Debit,
             CASE WHEN SUM(t.CreditTerms) = 0 THEN NULL
                  WHEN SUM(t.CreditUnits) % 10000 = 0 THEN SUM(t.CreditUnits) / 10000 ELSE SUM(t.CreditUnits) / 10000.0 END AS Credit
      FROM VWJournalYearTerms t
      GROUP BY t.YearNo, t.StartDay, t.Acc_ID) x
INNER JOIN tblAccounts a ON a.Acc_ID = x.Acc_ID
ORDER BY x.AccntYear, a.Acc_Code, a.Acc_Name;

-- A year's (YDate) balance sheet: each account's balance at the year's end (the year's opening
-- entries and its movements) and the surplus of the year's revenues over its expenses (the
-- accounts under 41, 42 and 05, added up as one), on the liabilities' side. Each account's
-- figures are added up before its code is read.
DROP VIEW IF EXISTS VWBalance;
CREATE VIEW VWBalance AS
SELECT x.YDate, x.Side, x.SideName, x.AccCode, x.AccName,
       ROUND(CASE x.Side WHEN 0 THEN x.Debit - x.Credit ELSE x.Credit - x.Debit END, 4) AS Balance,
       CAST(x.YDate AS VARCHAR(4)) || '/' || REPLACE(x.StartDay, '-', '/') AS YearFrom
FROM (SELECT g.YDate AS YDate, g.StartDay AS StartDay, g.Surplus AS Surplus,
             CASE WHEN g.Surplus = 1 OR a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 1 ELSE 0 END AS Side,
             CASE WHEN g.Surplus = 1 OR a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 'الخصوم' ELSE 'الأصول' END AS SideName,
             CASE WHEN g.Surplus = 1 THEN '' ELSE a.Acc_Code END AS AccCode,
             CASE WHEN g.Surplus = 1 THEN 'فائض الإيرادات على المصروفات' ELSE a.Acc_Name END AS AccName,
             g.DebitUnits / 10000.0 AS Debit, g.CreditUnits / 10000.0 AS Credit
      FROM (SELECT k.YDate AS YDate, k.StartDay AS StartDay, k.Surplus AS Surplus,
                   CASE WHEN k.Surplus = 1 THEN NULL ELSE k.Acc_ID END AS Acc_ID,
                   SUM(k.DebitUnits) AS DebitUnits, SUM(k.CreditUnits) AS CreditUnits
            FROM (SELECT t.YDate AS YDate, t.StartDay AS StartDay, t.Acc_ID AS Acc_ID,
                         CASE WHEN c.Acc_Code LIKE '41%' OR c.Acc_Code LIKE '42%' OR c.Acc_Code LIKE '05%' THEN 1 ELSE 0 END AS Surplus,
                         t.DebitUnits AS DebitUnits, t.CreditUnits AS CreditUnits
                  FROM (SELECT YearNo AS YDate, StartDay AS StartDay, Acc_ID AS Acc_ID,
                               SUM(DebitUnits) AS DebitUnits, SUM(CreditUnits) AS CreditUnits
                        FROM VWJournalYearTerms
                        GROUP BY YearNo, StartDay, Acc_ID) t
                  INNER JOIN tblAccounts c ON c.Acc_ID = t.Acc_ID) k
            GROUP BY k.YDate, k.StartDay, k.Surplus, CASE WHEN k.Surplus = 1 THEN NULL ELSE k.Acc_ID END) g
      LEFT JOIN tblAccounts a ON a.Acc_ID = g.Acc_ID) x
ORDER BY x.YDate, x.Side, x.Surplus, x.AccCode;
