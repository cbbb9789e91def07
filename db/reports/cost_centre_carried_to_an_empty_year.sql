-- VWCostCentreYears as before (the movements of each account in each fiscal year and entry
-- type, a later year's first-day opening entries as their difference from the old year's
-- closing), with two changes. The carried line is captioned "فرق الرصيد المرحل": it is that
-- difference, not the balance brought forward, and reads as such. And a period reaching past
-- the last fiscal year the journal holds lines in counts the year after it too, which holds no
-- line and so opens nothing: its carried line takes every old closing off, so the years added
-- up close at nothing, as the trial balance closes such a period (the first days of every new
-- year, before its opening entry is typed). That year's lines are marked CrossedInto 2: a
-- period shows them only when its To date reaches that year, not a period asked without one
-- (which runs to the last year the journal holds). A year past it has nothing to carry.
DROP VIEW IF EXISTS VIEWTarvo;
DROP VIEW IF EXISTS VWCostCentreYears;
CREATE VIEW VWCostCentreYears AS
SELECT x.MoneyType                                                       AS monytype,
       CASE WHEN x.LineOrder = 0 THEN 'فرق الرصيد المرحل'
            WHEN x.MoneyType = 0 THEN 'إيرادات' WHEN x.MoneyType = 1 THEN 'مصروفات'
            WHEN x.MoneyType = 2 THEN 'أرصدة افتتاحية' ELSE '' END       AS MonyTypeName,
       x.YearNo                                                          AS TransDate,
       a.Acc_Code                                                        AS AccCode,
       a.Acc_Name                                                        AS AccName,
       CASE WHEN x.DebitUnits % 10000 = 0 THEN x.DebitUnits / 10000
            ELSE x.DebitUnits / 10000.0 END                              AS Debit,
       CASE WHEN x.CreditUnits % 10000 = 0 THEN x.CreditUnits / 10000
            ELSE x.CreditUnits / 10000.0 END                             AS Credit,
       CASE WHEN (x.DebitUnits - x.CreditUnits) % 10000 = 0 THEN (x.DebitUnits - x.CreditUnits) / 10000
            ELSE (x.DebitUnits - x.CreditUnits) / 10000.0 END            AS Balance,
       x.CrossedInto                                                     AS CrossedInto,
       x.LineOrder                                                       AS LineOrder
FROM (-- The year's revenues and expenses (and entries of no type), every period; its opening
      -- entries whole, in the year a period starts in.
      SELECT t.YearNo AS YearNo, t.MoneyType AS MoneyType, t.Acc_ID AS Acc_ID,
             SUM(t.DebitUnits) AS DebitUnits, SUM(t.CreditUnits) AS CreditUnits,
             CASE WHEN t.MoneyType = 2 THEN 0 END AS CrossedInto, 1 AS LineOrder
      FROM VWJournalFiscalTerms t
      GROUP BY t.YearNo, t.MoneyType, t.Acc_ID
      UNION ALL
      -- In a year a period crosses into: its opening entries entered late, lines of the year.
      SELECT CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)
               - CASE WHEN SUBSTR(h.Trans_Date, 6, 5) < fy.StartDay THEN 1 ELSE 0 END,
             2, m.Acc_ID,
             SUM(CASE WHEN m.Acc_Type = 1 THEN ROUND(m.Donation_Money * 10000, 0) ELSE 0 END),
             SUM(CASE WHEN m.Acc_Type = 0 THEN ROUND(m.Donation_Money * 10000, 0) ELSE 0 END),
             1, 1
      FROM VWFiscalYearStart fy
      INNER JOIN tblTransHeaders h ON h.Trans_Type IN (13, 16) AND h.MoneyType = 2
                                  AND SUBSTR(h.Trans_Date, 6, 5) <> fy.StartDay
      INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
      GROUP BY CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)
                 - CASE WHEN SUBSTR(h.Trans_Date, 6, 5) < fy.StartDay THEN 1 ELSE 0 END, m.Acc_ID
      UNION ALL
      -- ... and what its first day's opening entries carry less the old year's closing, on its
      -- side: none where nothing was carried and there was nothing to carry. The old closing
      -- of the last year with lines is carried into the next year as well (CrossedInto 2).
      SELECT c.YearNo, 2, c.Acc_ID,
             CASE WHEN SUM(c.Units) > 0 THEN SUM(c.Units) ELSE 0 END,
             CASE WHEN SUM(c.Units) < 0 THEN -SUM(c.Units) ELSE 0 END,
             CASE WHEN c.YearNo > (SELECT MAX(l.YearNo) FROM VWJournalFiscalTerms l) THEN 2 ELSE 1 END, 0
      FROM (SELECT CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)
                     - CASE WHEN SUBSTR(h.Trans_Date, 6, 5) < fy.StartDay THEN 1 ELSE 0 END AS YearNo,
                   m.Acc_ID AS Acc_ID,
                   CASE WHEN m.Acc_Type = 1 THEN ROUND(m.Donation_Money * 10000, 0)
                        WHEN m.Acc_Type = 0 THEN -ROUND(m.Donation_Money * 10000, 0) ELSE 0 END AS Units,
                   1 AS Carried
            FROM VWFiscalYearStart fy
            INNER JOIN tblTransHeaders h ON h.Trans_Type IN (13, 16) AND h.MoneyType = 2
                                        AND SUBSTR(h.Trans_Date, 6, 5) = fy.StartDay
            INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
            UNION ALL
            SELECT t.YearNo + 1, t.Acc_ID, t.CreditUnits - t.DebitUnits, 0
            FROM VWJournalFiscalTerms t
            WHERE t.MoneyType IN (0, 1, 2)) c
      GROUP BY c.YearNo, c.Acc_ID
      HAVING SUM(c.Carried) > 0 OR SUM(c.Units) <> 0) x
INNER JOIN tblAccounts a ON a.Acc_ID = x.Acc_ID;

CREATE VIEW VIEWTarvo AS
SELECT c.monytype, c.MonyTypeName, c.TransDate, CAST(c.AccCode AS INTEGER) AS Acc_Code, c.AccCode, c.AccName,
       c.Debit, c.Credit, c.Balance, c.CrossedInto, c.LineOrder
FROM VWCostCentreYears c;
