-- The one-year reports (the trial balance, the balance sheet and the incomes and expenses of a
-- year) count a year as the statement, the trial balance of a period and the account balances
-- count a balance: from the start of the fiscal year (the month and day of TblYearAccount's
-- start), with that year's opening entries and its movements, never calendar years nor every
-- year before. A year is named by the calendar year it starts in, and each row says the day it
-- counts from (YearFrom, yyyy/MM/dd) for its heading.
--
-- The journal's running sums are kept per month: a month lies whole in one fiscal year, except
-- the month a year starts in when the start is not its first day, whose lines are read one by
-- one.

DROP VIEW IF EXISTS VWFiscalYearStart;
CREATE VIEW VWFiscalYearStart AS
SELECT COALESCE(SUBSTR(MIN(YearStart), 6, 5), '01-01') AS StartDay
FROM TblYearAccount;

-- Each part of the journal's figures with its fiscal year: whole months from the sums, the
-- lines of a month the year's start cuts.
DROP VIEW IF EXISTS VWJournalFiscalTerms;
CREATE VIEW VWJournalFiscalTerms AS
SELECT CAST(SUBSTR(s.YearMonth, 1, 4) AS INTEGER)
         - CASE WHEN SUBSTR(s.YearMonth, 6, 2) || '-01' < f.StartDay THEN 1 ELSE 0 END AS YearNo,
       CASE WHEN s.MoneyType = -1 THEN NULL ELSE s.MoneyType END                  AS MoneyType,
       s.Acc_ID                                                                   AS Acc_ID,
       s.DebitTerms                                                               AS DebitTerms,
       s.CreditTerms                                                              AS CreditTerms,
       s.DebitUnits                                                               AS DebitUnits,
       s.CreditUnits                                                              AS CreditUnits
FROM tblMoneySums s
CROSS JOIN VWFiscalYearStart f
WHERE s.Trans_Type IN (13, 16) AND s.Lines > 0 AND s.YearMonth <> ''
  AND (SUBSTR(f.StartDay, 4, 2) = '01' OR SUBSTR(s.YearMonth, 6, 2) <> SUBSTR(f.StartDay, 1, 2))
UNION ALL
SELECT CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)
         - CASE WHEN SUBSTR(h.Trans_Date, 6, 5) < f.StartDay THEN 1 ELSE 0 END,
       h.MoneyType,
       m.Acc_ID,
       CASE WHEN m.Acc_Type = 1 THEN 1 ELSE 0 END,
       CASE WHEN m.Acc_Type = 0 THEN 1 ELSE 0 END,
       CASE WHEN m.Acc_Type = 1 THEN ROUND(m.Donation_Money * 10000, 0) ELSE 0 END,
       CASE WHEN m.Acc_Type = 0 THEN ROUND(m.Donation_Money * 10000, 0) ELSE 0 END
FROM VWFiscalYearStart f
INNER JOIN tblTransHeaders h ON SUBSTR(f.StartDay, 4, 2) <> '01'
                            AND SUBSTR(h.Trans_Date, 6, 2) = SUBSTR(f.StartDay, 1, 2)
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
WHERE h.Trans_Type IN (13, 16);

-- Each account's debit and credit in each fiscal year and entry type (MoneyType 0 revenues,
-- 1 expenses, 2 opening balances); none on a side no line gave a figure.
DROP VIEW IF EXISTS RptVWJournalYear;
CREATE VIEW RptVWJournalYear AS
SELECT x.YearNo, x.MoneyType, x.Acc_ID, a.Acc_Code, a.Acc_Name,
       CASE WHEN x.DebitTerms = 0 THEN NULL
            WHEN x.DebitUnits % 10000 = 0 THEN x.DebitUnits / 10000 ELSE x.DebitUnits / 10000.0 END    AS Debit,
       CASE WHEN x.CreditTerms = 0 THEN NULL
            WHEN x.CreditUnits % 10000 = 0 THEN x.CreditUnits / 10000 ELSE x.CreditUnits / 10000.0 END AS Credit
FROM (SELECT t.YearNo AS YearNo, t.MoneyType AS MoneyType, t.Acc_ID AS Acc_ID,
             SUM(t.DebitTerms) AS DebitTerms, SUM(t.CreditTerms) AS CreditTerms,
             SUM(t.DebitUnits) AS DebitUnits, SUM(t.CreditUnits) AS CreditUnits
      FROM VWJournalFiscalTerms t
      GROUP BY t.YearNo, t.MoneyType, t.Acc_ID) x
INNER JOIN tblAccounts a ON a.Acc_ID = x.Acc_ID;

-- A year's (AccntYear) trial balance: each account's debit and credit of the year (its
-- opening entries with the rest) and the balance on its side.
DROP VIEW IF EXISTS VWRevBalance2;
CREATE VIEW VWRevBalance2 AS
SELECT x.AccntYear, x.AccCode, x.AccName, x.Debit, x.Credit,
       ROUND(CASE WHEN COALESCE(x.Debit, 0) > COALESCE(x.Credit, 0)
                  THEN COALESCE(x.Debit, 0) - COALESCE(x.Credit, 0) ELSE 0 END, 4) AS DebitBalance,
       ROUND(CASE WHEN COALESCE(x.Credit, 0) > COALESCE(x.Debit, 0)
                  THEN COALESCE(x.Credit, 0) - COALESCE(x.Debit, 0) ELSE 0 END, 4) AS CreditBalance,
       CAST(x.AccntYear AS VARCHAR(4)) || '/' || REPLACE(f.StartDay, '-', '/')       AS YearFrom
FROM (SELECT j.YearNo AS AccntYear, j.Acc_Code AS AccCode, j.Acc_Name AS AccName,
             SUM(j.Debit) AS Debit, SUM(j.Credit) AS Credit
      FROM RptVWJournalYear j
      GROUP BY j.YearNo, j.Acc_Code, j.Acc_Name) x
CROSS JOIN VWFiscalYearStart f
ORDER BY x.AccntYear, x.AccCode, x.AccName;

-- A year's (YDate) balance sheet: each account's balance at the year's end (the year's
-- opening entries and its movements) and the surplus of the year's revenues over its
-- expenses, on the liabilities' side.
DROP VIEW IF EXISTS VWBalance;
CREATE VIEW VWBalance AS
SELECT x.YDate, x.Side, x.SideName, x.AccCode, x.AccName,
       ROUND(CASE x.Side WHEN 0 THEN x.Debit - x.Credit ELSE x.Credit - x.Debit END, 4) AS Balance,
       CAST(x.YDate AS VARCHAR(4)) || '/' || REPLACE(f.StartDay, '-', '/')              AS YearFrom
FROM (SELECT j.YearNo AS YDate,
             CASE WHEN j.Acc_Code LIKE '02%' OR j.Acc_Code LIKE '22%' THEN 1 ELSE 0 END AS Side,
             CASE WHEN j.Acc_Code LIKE '02%' OR j.Acc_Code LIKE '22%' THEN 'الخصوم' ELSE 'الأصول' END AS SideName,
             j.Acc_Code AS AccCode, j.Acc_Name AS AccName,
             SUM(COALESCE(j.Debit, 0)) AS Debit, SUM(COALESCE(j.Credit, 0)) AS Credit, 0 AS Surplus
      FROM RptVWJournalYear j
      WHERE NOT (j.Acc_Code LIKE '41%' OR j.Acc_Code LIKE '42%' OR j.Acc_Code LIKE '05%')
      GROUP BY j.YearNo, j.Acc_Code, j.Acc_Name
      UNION ALL
      SELECT j.YearNo, 1, 'الخصوم', '', 'فائض الإيرادات على المصروفات',
             SUM(COALESCE(j.Debit, 0)), SUM(COALESCE(j.Credit, 0)), 1
      FROM RptVWJournalYear j
      WHERE j.Acc_Code LIKE '41%' OR j.Acc_Code LIKE '42%' OR j.Acc_Code LIKE '05%'
      GROUP BY j.YearNo) x
CROSS JOIN VWFiscalYearStart f
ORDER BY x.YDate, x.Side, x.Surplus, x.AccCode;

-- A year's (YDate) revenues (the accounts under 41 and 42, credit less debit) and expenses
-- (the accounts under 05, debit less credit), account by account.
DROP VIEW IF EXISTS VWEradatMsrofat2;
CREATE VIEW VWEradatMsrofat2 AS
SELECT x.YDate, x.AccKind, x.AccKindName, x.AccCode, x.AccName,
       ROUND(CASE x.AccKind WHEN 0 THEN x.Credit - x.Debit ELSE x.Debit - x.Credit END, 4) AS Amount,
       CAST(x.YDate AS VARCHAR(4)) || '/' || REPLACE(f.StartDay, '-', '/')               AS YearFrom
FROM (SELECT j.YearNo AS YDate,
             CASE WHEN j.Acc_Code LIKE '05%' THEN 1 ELSE 0 END                      AS AccKind,
             CASE WHEN j.Acc_Code LIKE '05%' THEN 'المصروفات' ELSE 'الإيرادات' END  AS AccKindName,
             j.Acc_Code AS AccCode, j.Acc_Name AS AccName,
             SUM(COALESCE(j.Debit, 0)) AS Debit, SUM(COALESCE(j.Credit, 0)) AS Credit
      FROM RptVWJournalYear j
      WHERE j.Acc_Code LIKE '41%' OR j.Acc_Code LIKE '42%' OR j.Acc_Code LIKE '05%'
      GROUP BY j.YearNo, j.Acc_Code, j.Acc_Name) x
CROSS JOIN VWFiscalYearStart f
ORDER BY x.YDate, x.AccKind, x.AccCode;

-- The journal's revenues and expenses of a year (monytype 0 and 1, TransDate the fiscal year):
-- the same lines as the year's incomes and expenses, classed by the account (its revenues
-- under 41 and 42, its expenses under 05), whatever the kind of the entry that wrote them.
DROP VIEW IF EXISTS RptVWEradatMsrofat;
CREATE VIEW RptVWEradatMsrofat AS
SELECT e.AccKind     AS monytype,
       e.AccKindName AS MonyTypeName,
       e.YDate       AS TransDate,
       e.AccCode     AS AccCode,
       e.AccName     AS AccName,
       e.Amount      AS Amount,
       e.YearFrom    AS YearFrom
FROM VWEradatMsrofat2 e;
