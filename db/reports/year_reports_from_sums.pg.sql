-- The trial balance and the balance sheet of a fiscal year from the journal's running sums, as on
-- the embedded engine: the year of a sums row read through JournalYearOf, as the server's year
-- index holds it, and the days of a start month that the year cuts bounded as the dates are kept,
-- as texts compared letter by letter.

CREATE VIEW VWJournalYearTerms AS
WITH RECURSIVE c(CalYear) AS (
  SELECT LEAST((SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums WHERE Trans_Type = 13 AND Lines > 0),
               (SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums WHERE Trans_Type = 16 AND Lines > 0))
  UNION ALL
  SELECT LEAST((SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums
                WHERE Trans_Type = 13 AND Lines > 0 AND JournalYearOf(YearMonth) > c.CalYear),
               (SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums
                WHERE Trans_Type = 16 AND Lines > 0 AND JournalYearOf(YearMonth) > c.CalYear))
  FROM c WHERE c.CalYear IS NOT NULL),
y(YearNo, StartDay) AS (
  SELECT c.CalYear, f.StartDay FROM c CROSS JOIN VWFiscalYearStart f WHERE c.CalYear IS NOT NULL
  UNION
  SELECT c.CalYear - 1, f.StartDay FROM c CROSS JOIN VWFiscalYearStart f WHERE c.CalYear IS NOT NULL AND f.StartDay > '01-01')
SELECT y.YearNo AS YearNo, y.StartDay AS StartDay, a.Acc_ID AS Acc_ID, a.Acc_Code AS Acc_Code,
       CASE WHEN p.Part = 0 THEN s.DebitTerms WHEN m.Acc_Type = 1 AND m.Donation_Money IS NULL THEN 0 ELSE 1 END AS DebitTerms,
       CASE WHEN p.Part = 0 THEN s.CreditTerms WHEN m.Acc_Type = 0 AND m.Donation_Money IS NULL THEN 0 ELSE 1 END AS CreditTerms,
       CASE WHEN p.Part = 0 THEN s.DebitUnits WHEN m.Acc_Type = 1 THEN COALESCE(ROUND(m.Donation_Money * 10000, 0), 0) ELSE 0 END AS DebitUnits,
       CASE WHEN p.Part = 0 THEN s.CreditUnits WHEN m.Acc_Type = 0 THEN COALESCE(ROUND(m.Donation_Money * 10000, 0), 0) ELSE 0 END AS CreditUnits
-- A side's terms count the figures it was given as the sums count them: every line but one of
-- that side without an amount. Part 0 reads no line and parts 1 and 2 no sums: the days' range of part 0 (and of every part
-- where the year starts on a month's first day) is empty, and the accounts of parts 1 and 2 are
-- their lines' own.
FROM y
CROSS JOIN (SELECT 0 AS Part UNION ALL SELECT 1 UNION ALL SELECT 2) p
LEFT JOIN tblTransHeaders h
  ON h.Trans_Type IN (13, 16)
 AND h.Trans_Date >= (CAST(y.YearNo + CASE WHEN p.Part = 2 THEN 1 ELSE 0 END AS VARCHAR(4)) || '-' || SUBSTR(y.StartDay, 1, 2)
                      || '-' || CASE WHEN p.Part = 2 THEN '01' ELSE SUBSTR(y.StartDay, 4, 2) END) COLLATE "C"
 AND h.Trans_Date < (CAST(y.YearNo + CASE WHEN p.Part = 2 THEN 1 ELSE 0 END AS VARCHAR(4)) || '-' || SUBSTR(y.StartDay, 1, 2)
                     || '-' || CASE WHEN p.Part = 0 OR SUBSTR(y.StartDay, 4, 2) = '01'
                                    THEN CASE WHEN p.Part = 2 THEN '01' ELSE SUBSTR(y.StartDay, 4, 2) END
                                    WHEN p.Part = 2 THEN SUBSTR(y.StartDay, 4, 2) ELSE '32' END) COLLATE "C"
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblAccounts a
  ON a.Acc_ID >= CASE WHEN p.Part = 0 THEN -9223372036854775807 ELSE m.Acc_ID END
 AND a.Acc_ID <= CASE WHEN p.Part = 0 THEN 9223372036854775807 ELSE m.Acc_ID END
LEFT JOIN tblMoneySums s
  ON p.Part = 0 AND s.Acc_ID = a.Acc_ID AND s.Trans_Type IN (13, 16)
 AND JournalYearOf(s.YearMonth) BETWEEN y.YearNo AND y.YearNo + CASE WHEN y.StartDay > '01-01' THEN 1 ELSE 0 END
 AND s.Lines > 0
 AND JournalYearOf(s.YearMonth) - CASE WHEN SUBSTR(s.YearMonth, 6, 2) || '-01' < y.StartDay THEN 1 ELSE 0 END = y.YearNo
 AND (SUBSTR(y.StartDay, 4, 2) = '01' OR SUBSTR(s.YearMonth, 6, 2) <> SUBSTR(y.StartDay, 1, 2))
WHERE (p.Part = 0 AND s.Acc_ID IS NOT NULL) OR (p.Part > 0 AND a.Acc_ID IS NOT NULL);

-- A year's (AccntYear) trial balance: each account's debit and credit of the year (its opening
-- entries with the rest), none on a side no line gave a figure, and the balance on its side.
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
-- accounts under 41, 42 and 05, added up as one), on the liabilities' side.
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
      FROM (SELECT t.YearNo AS YDate, t.StartDay AS StartDay,
                   CASE WHEN t.Acc_Code LIKE '41%' OR t.Acc_Code LIKE '42%' OR t.Acc_Code LIKE '05%' THEN 1 ELSE 0 END AS Surplus,
                   CASE WHEN t.Acc_Code LIKE '41%' OR t.Acc_Code LIKE '42%' OR t.Acc_Code LIKE '05%' THEN NULL ELSE t.Acc_ID END AS Acc_ID,
                   SUM(t.DebitUnits) AS DebitUnits, SUM(t.CreditUnits) AS CreditUnits
            FROM VWJournalYearTerms t
            GROUP BY t.YearNo, t.StartDay,
                     CASE WHEN t.Acc_Code LIKE '41%' OR t.Acc_Code LIKE '42%' OR t.Acc_Code LIKE '05%' THEN 1 ELSE 0 END,
                     CASE WHEN t.Acc_Code LIKE '41%' OR t.Acc_Code LIKE '42%' OR t.Acc_Code LIKE '05%' THEN NULL ELSE t.Acc_ID END) g
      LEFT JOIN tblAccounts a ON a.Acc_ID = g.Acc_ID) x
ORDER BY x.YDate, x.Side, x.Surplus, x.AccCode;
