-- Each account's debit and credit in each year and entry type, from the journal's running
-- sums per account and month (ledger/money_sums.sql): the trial balance, the balance sheet and
-- the other yearly views over it add a few rows per account and month, not every line.
DROP VIEW IF EXISTS RptVWJournalYear;
CREATE VIEW RptVWJournalYear AS
SELECT x.YearNo, x.MoneyType, x.Acc_ID, x.Acc_Code, x.Acc_Name,
       CASE WHEN x.DebitTerms = 0 THEN NULL
            WHEN x.DebitUnits % 10000 = 0 THEN x.DebitUnits / 10000 ELSE x.DebitUnits / 10000.0 END    AS Debit,
       CASE WHEN x.CreditTerms = 0 THEN NULL
            WHEN x.CreditUnits % 10000 = 0 THEN x.CreditUnits / 10000 ELSE x.CreditUnits / 10000.0 END AS Credit
FROM (SELECT CAST(NULLIF(SUBSTR(s.YearMonth, 1, 4), '') AS INTEGER)     AS YearNo,
             CASE WHEN s.MoneyType = -1 THEN NULL ELSE s.MoneyType END  AS MoneyType,
             a.Acc_ID                                                   AS Acc_ID,
             a.Acc_Code                                                 AS Acc_Code,
             a.Acc_Name                                                 AS Acc_Name,
             SUM(s.DebitTerms)                                          AS DebitTerms,
             SUM(s.CreditTerms)                                         AS CreditTerms,
             SUM(s.DebitUnits)                                          AS DebitUnits,
             SUM(s.CreditUnits)                                         AS CreditUnits
      FROM tblMoneySums s
      INNER JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID
      WHERE s.Trans_Type IN (13, 16) AND s.Lines > 0
      GROUP BY CAST(NULLIF(SUBSTR(s.YearMonth, 1, 4), '') AS INTEGER), s.MoneyType, a.Acc_ID, a.Acc_Code, a.Acc_Name) x;
