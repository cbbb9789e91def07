-- replaces the shared script: the server reads a journal sums row's year through an index of
-- its own.
-- The trial balance and the balance sheet of one year read the running sums of that year (or
-- up to its end) through an index, not every month of every year. The year of a sums row is
-- read as the embedded engine reads it (JournalYearOf: CAST of the month's first four
-- characters, through WholeNumberOf, so that a month that is no number is indexed as there
-- instead of failing the write); the index holds only what the upserts of the sums never
-- change (the kind and the month), so that they still change a row in place.
CREATE FUNCTION JournalYearOf(yearMonth TEXT) RETURNS INTEGER LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CAST(WholeNumberOf(NULLIF(SUBSTR(yearMonth, 1, 4), '')) AS INTEGER)
$$;
CREATE INDEX IX_tblMoneySums_JournalYear ON tblMoneySums (Trans_Type, JournalYearOf(YearMonth));

-- VWRevBalance2: a year's (AccntYear) trial balance, each account's debit and credit; an
-- account's debit is the sum of its lines' debits over every money type, none when no line
-- gave the debit a figure. In the order of the accounts' codes, as the embedded engine gives
-- them.
DROP VIEW IF EXISTS VWRevBalance2;
CREATE VIEW VWRevBalance2 AS
SELECT x.AccntYear, x.AccCode, x.AccName, x.Debit, x.Credit,
       ROUND(CASE WHEN x.Debit > x.Credit THEN x.Debit - x.Credit ELSE 0 END, 4) AS DebitBalance,
       ROUND(CASE WHEN x.Credit > x.Debit THEN x.Credit - x.Debit ELSE 0 END, 4) AS CreditBalance
FROM (SELECT JournalYearOf(s.YearMonth) AS AccntYear,
             a.Acc_Code AS AccCode, a.Acc_Name AS AccName,
             CASE WHEN SUM(s.DebitTerms) = 0 THEN NULL
                  WHEN SUM(s.DebitUnits) % 10000 = 0 THEN SUM(s.DebitUnits) / 10000 ELSE SUM(s.DebitUnits) / 10000.0 END AS Debit,
             CASE WHEN SUM(s.CreditTerms) = 0 THEN NULL
                  WHEN SUM(s.CreditUnits) % 10000 = 0 THEN SUM(s.CreditUnits) / 10000 ELSE SUM(s.CreditUnits) / 10000.0 END AS Credit
      FROM tblMoneySums s
      INNER JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID
      WHERE s.Trans_Type IN (13, 16) AND s.Lines > 0
      GROUP BY JournalYearOf(s.YearMonth), a.Acc_Code, a.Acc_Name) x
ORDER BY x.AccntYear, x.AccCode, x.AccName;

-- VWBalance: each account's balance at the end of a year (YDate), from the journal's running
-- sums of every month up to that year's end, and the surplus of the revenues over the
-- expenses (the revenue and expense accounts together, on the liabilities' side). The years
-- are found by skipping through the year index from one year to the next; the months up to
-- the year asked for are read once, added per account, and the accounts' figures are then
-- added once more into the surplus. In the order the embedded engine gives them within a
-- year and side: by account code, the surplus last.
DROP VIEW IF EXISTS VWBalance;
CREATE VIEW VWBalance AS
WITH RECURSIVE y(YearNo) AS (
  SELECT LEAST((SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums WHERE Trans_Type = 13 AND Lines > 0),
               (SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums WHERE Trans_Type = 16 AND Lines > 0))
  UNION ALL
  SELECT LEAST((SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums
                WHERE Trans_Type = 13 AND Lines > 0 AND JournalYearOf(YearMonth) > y.YearNo),
               (SELECT MIN(JournalYearOf(YearMonth)) FROM tblMoneySums
                WHERE Trans_Type = 16 AND Lines > 0 AND JournalYearOf(YearMonth) > y.YearNo))
  FROM y WHERE y.YearNo IS NOT NULL)
SELECT x.YDate, x.Side, x.SideName, x.AccCode, x.AccName,
       ROUND(CASE x.Side WHEN 0 THEN x.Debit - x.Credit ELSE x.Credit - x.Debit END, 4) AS Balance
FROM (SELECT t.YearNo AS YDate,
             CASE WHEN t.Surplus OR a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 1 ELSE 0 END AS Side,
             CASE WHEN t.Surplus OR a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 'الخصوم' ELSE 'الأصول' END AS SideName,
             CASE WHEN t.Surplus THEN '' ELSE a.Acc_Code END AS AccCode,
             CASE WHEN t.Surplus THEN 'فائض الإيرادات على المصروفات' ELSE a.Acc_Name END AS AccName,
             t.Surplus,
             CASE WHEN SUM(t.DebitTerms) = 0 THEN NULL ELSE SUM(t.DebitUnits) / 10000.0 END AS Debit,
             CASE WHEN SUM(t.CreditTerms) = 0 THEN NULL ELSE SUM(t.CreditUnits) / 10000.0 END AS Credit
      FROM (SELECT y.YearNo, a.Acc_ID, a.Acc_Code LIKE '41%' OR a.Acc_Code LIKE '42%' OR a.Acc_Code LIKE '05%' AS Surplus,
                   SUM(s.DebitTerms) AS DebitTerms, SUM(s.CreditTerms) AS CreditTerms,
                   SUM(s.DebitUnits) AS DebitUnits, SUM(s.CreditUnits) AS CreditUnits
            FROM y
            INNER JOIN tblMoneySums s ON s.Trans_Type IN (13, 16) AND s.Lines > 0 AND JournalYearOf(s.YearMonth) <= y.YearNo
            INNER JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID
            WHERE y.YearNo IS NOT NULL
            GROUP BY y.YearNo, a.Acc_ID) t
      INNER JOIN tblAccounts a ON a.Acc_ID = t.Acc_ID
      GROUP BY t.YearNo, t.Surplus, CASE WHEN t.Surplus THEN '' ELSE a.Acc_Code END,
               CASE WHEN t.Surplus THEN 'فائض الإيرادات على المصروفات' ELSE a.Acc_Name END,
               CASE WHEN t.Surplus OR a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 1 ELSE 0 END,
               CASE WHEN t.Surplus OR a.Acc_Code LIKE '02%' OR a.Acc_Code LIKE '22%' THEN 'الخصوم' ELSE 'الأصول' END) x
ORDER BY x.YDate, x.Side, x.Surplus, x.AccCode;
