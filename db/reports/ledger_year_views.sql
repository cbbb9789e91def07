-- Report views that sum the journal (entries of kinds 13 and 16) per account and year: the
-- revenues and expenses of the entries of those types, the movements of an account as a
-- cost centre, a year's incomes and outcomes by the accounts' classes, and a year's trial
-- balance. Their screens filter by the year (TransDate, YDate, AccntYear: a number), the
-- entry type (monytype) and the account's code.

-- Each account's debit and credit in each year and entry type (MoneyType 0 revenues,
-- 1 expenses, 2 opening balances).
CREATE VIEW IF NOT EXISTS RptVWJournalYear AS
SELECT CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)                     AS YearNo,
       h.MoneyType                                                     AS MoneyType,
       a.Acc_ID                                                        AS Acc_ID,
       a.Acc_Code                                                      AS Acc_Code,
       a.Acc_Name                                                      AS Acc_Name,
       SUM(CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END)  AS Debit,
       SUM(CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END)  AS Credit
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16)
GROUP BY CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), h.MoneyType, a.Acc_ID, a.Acc_Code, a.Acc_Name;

-- RptVWEradatMsrofat: what the revenue entries brought in (their credit lines) and what
-- the expense entries spent (their debit lines), account by account and year (TransDate).
CREATE VIEW IF NOT EXISTS RptVWEradatMsrofat AS
SELECT j.MoneyType                                                       AS monytype,
       CASE j.MoneyType WHEN 0 THEN 'الإيرادات' ELSE 'المصروفات' END     AS MonyTypeName,
       j.YearNo                                                          AS TransDate,
       j.Acc_Code                                                        AS AccCode,
       j.Acc_Name                                                        AS AccName,
       CASE j.MoneyType WHEN 0 THEN j.Credit ELSE j.Debit END            AS Amount
FROM RptVWJournalYear j
WHERE (j.MoneyType = 0 AND j.Credit <> 0) OR (j.MoneyType = 1 AND j.Debit <> 0);

-- VIEWTarvo: the movements of each account in each year and entry type; its screen names
-- the account by its code as a number (Acc_Code), the leading zeros dropped.
CREATE VIEW IF NOT EXISTS VIEWTarvo AS
SELECT j.MoneyType                                                       AS monytype,
       CASE j.MoneyType WHEN 0 THEN 'إيرادات' WHEN 1 THEN 'مصروفات'
                        WHEN 2 THEN 'أرصدة افتتاحية' ELSE '' END         AS MonyTypeName,
       j.YearNo                                                          AS TransDate,
       CAST(j.Acc_Code AS INTEGER)                                       AS Acc_Code,
       j.Acc_Code                                                        AS AccCode,
       j.Acc_Name                                                        AS AccName,
       j.Debit                                                           AS Debit,
       j.Credit                                                          AS Credit,
       j.Debit - j.Credit                                                AS Balance
FROM RptVWJournalYear j;

-- VWEradatMsrofat2: a year's (YDate) revenues (the accounts under 41 and 42, credit less
-- debit) and expenses (the accounts under 05, debit less credit), account by account.
CREATE VIEW IF NOT EXISTS VWEradatMsrofat2 AS
SELECT x.YDate, x.AccKind, x.AccKindName, x.AccCode, x.AccName,
       CASE x.AccKind WHEN 0 THEN x.Credit - x.Debit ELSE x.Debit - x.Credit END AS Amount
FROM (SELECT j.YearNo AS YDate,
             CASE WHEN j.Acc_Code LIKE '05%' THEN 1 ELSE 0 END                      AS AccKind,
             CASE WHEN j.Acc_Code LIKE '05%' THEN 'المصروفات' ELSE 'الإيرادات' END  AS AccKindName,
             j.Acc_Code AS AccCode, j.Acc_Name AS AccName,
             SUM(j.Debit) AS Debit, SUM(j.Credit) AS Credit
      FROM RptVWJournalYear j
      WHERE j.Acc_Code LIKE '41%' OR j.Acc_Code LIKE '42%' OR j.Acc_Code LIKE '05%'
      GROUP BY j.YearNo, j.Acc_Code, j.Acc_Name) x;

-- VWRevBalance2: a year's (AccntYear) trial balance: each account's debit and credit and
-- the balance on its side.
CREATE VIEW IF NOT EXISTS VWRevBalance2 AS
SELECT x.AccntYear, x.AccCode, x.AccName, x.Debit, x.Credit,
       CASE WHEN x.Debit > x.Credit THEN x.Debit - x.Credit ELSE 0 END AS DebitBalance,
       CASE WHEN x.Credit > x.Debit THEN x.Credit - x.Debit ELSE 0 END AS CreditBalance
FROM (SELECT j.YearNo AS AccntYear, j.Acc_Code AS AccCode, j.Acc_Name AS AccName,
             SUM(j.Debit) AS Debit, SUM(j.Credit) AS Credit
      FROM RptVWJournalYear j
      GROUP BY j.YearNo, j.Acc_Code, j.Acc_Name) x;
