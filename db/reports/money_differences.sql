-- Balances and differences of amounts, as the views that report them give them: the engine
-- holds an amount as the double nearest it, so a difference of two amounts is off by a
-- rounding error (1000.10 - 999.90 is 0.20000000000004547) and would neither equal the amount
-- it means in a filter nor add up exactly. Each is rounded to the four decimals of money.

DROP VIEW IF EXISTS RptVwUnBalanceAcount;
CREATE VIEW RptVwUnBalanceAcount AS
SELECT h.Trans_Head_ID                                    AS Trans_Head_ID,
       h.DailyCode                                        AS Daily_Code,
       h.Trans_Date                                       AS Trans_Date,
       h.MoneyType                                        AS MoneyType,
       a.Acc_Code                                         AS Acc_Code,
       CAST(a.Acc_Code AS INTEGER)                        AS AccCode,
       a.Acc_Name                                         AS Acc_Name,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money END AS Mdeen,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money END AS Daen,
       t.TotalDebit                                       AS TotalDebit,
       t.TotalCredit                                      AS TotalCredit,
       ROUND(t.TotalDebit - t.TotalCredit, 4)             AS Difference
FROM tblTransHeaders h
INNER JOIN (SELECT Trans_Header_ID,
                   SUM(CASE WHEN Acc_Type = 1 THEN Donation_Money ELSE 0 END) AS TotalDebit,
                   SUM(CASE WHEN Acc_Type = 0 THEN Donation_Money ELSE 0 END) AS TotalCredit
            FROM tblTransDetailsMoney
            GROUP BY Trans_Header_ID) t ON t.Trans_Header_ID = h.Trans_Head_ID
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16)
  AND t.TotalDebit <> t.TotalCredit;

DROP VIEW IF EXISTS VWBalance;
CREATE VIEW VWBalance AS
SELECT x.YDate, x.Side, x.SideName, x.AccCode, x.AccName,
       ROUND(CASE x.Side WHEN 0 THEN x.Debit - x.Credit ELSE x.Credit - x.Debit END, 4) AS Balance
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

DROP VIEW IF EXISTS VIEWTarvo;
CREATE VIEW VIEWTarvo AS
SELECT j.MoneyType                                                       AS monytype,
       CASE j.MoneyType WHEN 0 THEN 'إيرادات' WHEN 1 THEN 'مصروفات'
                        WHEN 2 THEN 'أرصدة افتتاحية' ELSE '' END         AS MonyTypeName,
       j.YearNo                                                          AS TransDate,
       CAST(j.Acc_Code AS INTEGER)                                       AS Acc_Code,
       j.Acc_Code                                                        AS AccCode,
       j.Acc_Name                                                        AS AccName,
       j.Debit                                                           AS Debit,
       j.Credit                                                          AS Credit,
       ROUND(j.Debit - j.Credit, 4)                                      AS Balance
FROM RptVWJournalYear j;

DROP VIEW IF EXISTS VWEradatMsrofat2;
CREATE VIEW VWEradatMsrofat2 AS
SELECT x.YDate, x.AccKind, x.AccKindName, x.AccCode, x.AccName,
       ROUND(CASE x.AccKind WHEN 0 THEN x.Credit - x.Debit ELSE x.Debit - x.Credit END, 4) AS Amount
FROM (SELECT j.YearNo AS YDate,
             CASE WHEN j.Acc_Code LIKE '05%' THEN 1 ELSE 0 END                      AS AccKind,
             CASE WHEN j.Acc_Code LIKE '05%' THEN 'المصروفات' ELSE 'الإيرادات' END  AS AccKindName,
             j.Acc_Code AS AccCode, j.Acc_Name AS AccName,
             SUM(j.Debit) AS Debit, SUM(j.Credit) AS Credit
      FROM RptVWJournalYear j
      WHERE j.Acc_Code LIKE '41%' OR j.Acc_Code LIKE '42%' OR j.Acc_Code LIKE '05%'
      GROUP BY j.YearNo, j.Acc_Code, j.Acc_Name) x;

DROP VIEW IF EXISTS VWRevBalance2;
CREATE VIEW VWRevBalance2 AS
SELECT x.AccntYear, x.AccCode, x.AccName, x.Debit, x.Credit,
       ROUND(CASE WHEN x.Debit > x.Credit THEN x.Debit - x.Credit ELSE 0 END, 4) AS DebitBalance,
       ROUND(CASE WHEN x.Credit > x.Debit THEN x.Credit - x.Debit ELSE 0 END, 4) AS CreditBalance
FROM (SELECT j.YearNo AS AccntYear, j.Acc_Code AS AccCode, j.Acc_Name AS AccName,
             SUM(j.Debit) AS Debit, SUM(j.Credit) AS Credit
      FROM RptVWJournalYear j
      GROUP BY j.YearNo, j.Acc_Code, j.Acc_Name) x;

DROP VIEW IF EXISTS QryTotalRequest_ColectedKfala;
CREATE VIEW QryTotalRequest_ColectedKfala AS
SELECT d.Dep_ID                                          AS DepID,
       d.Dep_Name                                        AS Dep_Name,
       mo.KfalaMonth                                     AS dayyear,
       COALESCE(due.Amount, 0)                           AS SumOfkfalavalue_,
       COALESCE(paid.Amount, 0)                          AS SumOfMonthValue_,
       COALESCE(rec.Amount, 0)                           AS SumOFPayied_,
       ROUND(COALESCE(due.Amount, 0) - COALESCE(paid.Amount, 0), 4) AS SumOfRequest_
FROM tblDepartment d
CROSS JOIN (SELECT DISTINCT KfalaMonth FROM tblTransKfalaMonthDetails) mo
LEFT JOIN (SELECT p.DepID AS DepID, m.KfalaMonth AS KfalaMonth, SUM(p.KfalaValue) AS Amount
           FROM tblSuppClientDonator p
           INNER JOIN (SELECT DISTINCT KfalaMonth FROM tblTransKfalaMonthDetails) m
             ON (p.RecordDate IS NULL OR SUBSTR(p.RecordDate, 1, 7) <= SUBSTR(m.KfalaMonth, 1, 7))
            AND (COALESCE(p.isDeleted, 0) = 0 OR SUBSTR(p.CancelDate, 1, 7) > SUBSTR(m.KfalaMonth, 1, 7))
           WHERE p.IsDonator = 1 AND p.KfalaValue > 0
           GROUP BY p.DepID, m.KfalaMonth) due ON due.DepID = d.Dep_ID AND due.KfalaMonth = mo.KfalaMonth
LEFT JOIN (SELECT DepID, KfalaMonth, SUM(MonthValue) AS Amount
           FROM RptVWKfalaMonthPaid
           GROUP BY DepID, KfalaMonth) paid ON paid.DepID = d.Dep_ID AND paid.KfalaMonth = mo.KfalaMonth
LEFT JOIN (SELECT Dest_ID, SUBSTR(Trans_Date, 1, 7) AS MonthText, SUM(Donation_Money) AS Amount
           FROM tblTransHeaders
           WHERE Trans_Type = 20
           GROUP BY Dest_ID, SUBSTR(Trans_Date, 1, 7)) rec
  ON rec.Dest_ID = d.Dep_ID AND rec.MonthText = SUBSTR(mo.KfalaMonth, 1, 7)
WHERE d.Dep_Type = 2;
