-- The custody and committee balances read from the running sums of the documents
-- (ledger/money_sums.sql) instead of every document: the same figures, each from the few
-- rows of one account, department or home.

-- The permanent advance of each custody: its account's journal balance (local currency).
DROP VIEW IF EXISTS VWLoanPermanent;
CREATE VIEW VWLoanPermanent AS
SELECT a.Acc_Code AS ReciverAcc_ID,
       (SELECT CASE WHEN SUM(s.Sided) > 0 THEN
                 CASE WHEN SUM(s.DebitUnits - s.CreditUnits) % 10000 = 0 THEN SUM(s.DebitUnits - s.CreditUnits) / 10000
                      ELSE SUM(s.DebitUnits - s.CreditUnits) / 10000.0 END
               END
        FROM tblMoneySums s
        WHERE s.Acc_ID = a.Acc_ID AND s.Currency_Type_ID IN (0, 1) AND s.Trans_Type IN (13, 16)) AS Donation_Money
FROM tblAccounts a
WHERE a.Parent_ID = '010204';

-- The money in each custody now: the advance, less the department's spending permissions,
-- plus the transfers it received, less those it gave.
DROP VIEW IF EXISTS VWDepTotalMoney;
CREATE VIEW VWDepTotalMoney AS
SELECT x.Dest_ID, x.Account_Code,
       CASE WHEN x.Units % 10000 = 0 THEN x.Units / 10000 ELSE x.Units / 10000.0 END AS CurrentValue
FROM (SELECT d.Dep_ID   AS Dest_ID,
             a.Acc_Code AS Account_Code,
             COALESCE((SELECT SUM(s.DebitUnits - s.CreditUnits) FROM tblMoneySums s
                       WHERE s.Acc_ID = a.Acc_ID AND s.Currency_Type_ID IN (0, 1) AND s.Trans_Type IN (13, 16)), 0)
           - COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                       WHERE s.Dep_ID = d.Dep_ID AND s.Trans_Type IN (9, 14)), 0)
           + COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                       WHERE s.Dest_ID = d.Dep_ID AND s.Trans_Type = 14), 0) AS Units
      FROM tblAccounts a
      INNER JOIN tblDepartment d ON a.RltedTblID = 'tblDepartment/' || d.Dep_ID
      WHERE a.Parent_ID = '010204') x;

-- The journal balance of each account in each currency it has moved in.
DROP VIEW IF EXISTS VWDepDonationBalance;
CREATE VIEW VWDepDonationBalance AS
SELECT a.Acc_Code AS Acc_Code,
       cur.Cur_ID AS Currency_Type_ID,
       (SELECT CASE WHEN SUM(s.Sided) > 0 THEN
                 CASE WHEN SUM(s.DebitUnits - s.CreditUnits) % 10000 = 0 THEN SUM(s.DebitUnits - s.CreditUnits) / 10000
                      ELSE SUM(s.DebitUnits - s.CreditUnits) / 10000.0 END
               END
        FROM tblMoneySums s
        WHERE s.Acc_ID = a.Acc_ID AND s.Currency_Type_ID = cur.Cur_ID AND s.Trans_Type IN (13, 16)) AS total
FROM tblAccounts a
CROSS JOIN tblCurrencies cur
WHERE EXISTS (SELECT 1 FROM tblMoneySums s
              WHERE s.Acc_ID = a.Acc_ID AND s.Currency_Type_ID = cur.Cur_ID AND s.Trans_Type IN (13, 16)
                AND s.Lines > 0);

-- What a home's committee still may spend in a year and governorate: the cheques handed to
-- the home for them, less the home's spending permissions (kind 10) of that year and
-- governorate. The cheques of the year are found by their date's range.
DROP VIEW IF EXISTS vwGetLgnaDataYearSum;
CREATE VIEW vwGetLgnaDataYearSum AS
SELECT y.Dep_ID, y.yearDate, y.place_id,
       CASE WHEN y.Terms = 0 THEN NULL
            WHEN y.Units % 10000 = 0 THEN y.Units / 10000
            ELSE y.Units / 10000.0 END AS curr_Money
FROM (SELECT k.Dep_ID   AS Dep_ID,
             k.yearDate AS yearDate,
             k.place_id AS place_id,
             k.Cheques + COALESCE((SELECT SUM(s.Counted) FROM tblMoneySums s
                                   WHERE s.Dep_ID = k.Dep_ID AND s.Trans_Type = 10
                                     AND SUBSTR(s.YearMonth, 1, 4) = k.yearDate AND s.Place_ID = k.place_id), 0) AS Terms,
             k.ChequeUnits - COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                                       WHERE s.Dep_ID = k.Dep_ID AND s.Trans_Type = 10
                                         AND SUBSTR(s.YearMonth, 1, 4) = k.yearDate AND s.Place_ID = k.place_id), 0) AS Units
      FROM (SELECT c.Dep_ID                                        AS Dep_ID,
                   SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4) AS yearDate,
                   COALESCE(c.Place_ID, 0)                         AS place_id,
                   COUNT(c.Check_Value)                            AS Cheques,
                   COALESCE(SUM(CAST(ROUND(c.Check_Value * 10000, 0) AS BIGINT)), 0) AS ChequeUnits
            FROM tblDep_Debits c
            GROUP BY c.Dep_ID, SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4), COALESCE(c.Place_ID, 0)) k) y;
