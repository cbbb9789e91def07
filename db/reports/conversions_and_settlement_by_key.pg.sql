-- The currency conversions of a period, in key order, and the custody settlement of a home,
-- read on the server as far as the page needs and looked up once.
--
-- The conversions of a period, asked for in key order (ORDER BY Trans_Head_ID NULLS FIRST):
-- the server read the period's conversions from their date index, joined every one of them
-- (5,000 a year) and sorted them before the first row (20 ms of a first page, and 2 to 4 ms of
-- planning the view's eight tables at each opening). No index gave the order asked for (the
-- key's own index puts empty values last, the report asks for them first), and the planner,
-- guessing the conversions' foreign lines from every money line (214 rows for 5,000), hashed
-- all 50,000 of them. Here the conversions are indexed in that order with their date: the walk
-- tests the period in the index, passing over the conversions of other periods as the
-- embedded engine's walk does, and stops at the page (3 to 5 ms). Each conversion's two sides
-- are looked up by its key in a sub-select of their own (OFFSET 0 keeps the planner from
-- folding it into a join it would guess from every money line), each line of a side a row of
-- the view as the joins gave; the names of the bank, branch, account number and currencies,
-- each found by its key, are looked up for the rows read, not joined in the planner's search.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_ConversionsByKey
  ON tblTransHeaders (Trans_Head_ID NULLS FIRST, Trans_Date) INCLUDE (Trans_Code, HeadNotes)
  WHERE Trans_Type = 15;

DROP VIEW IF EXISTS RptExchangeMoney;
CREATE VIEW RptExchangeMoney AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.HeadNotes          AS HeadNotes,
       f.Donation_Money     AS Donation_Money,
       f.ExchangeValue      AS ExchangeValue,
       l.Donation_Money     AS LocalMoney,
       (SELECT c.Cur_Name FROM tblCurrencies c
        WHERE c.Cur_ID = CASE WHEN l.Currency_Type_ID = 12 THEN 1 ELSE l.Currency_Type_ID END)        AS LocalCur_Name,
       f.Bank_ID            AS Bank_ID,
       (SELECT b.Bank_Code FROM tblBank b WHERE b.Bank_ID = f.Bank_ID)                                 AS Bank_Code,
       (SELECT b.Bank_Name FROM tblBank b WHERE b.Bank_ID = f.Bank_ID)                                 AS Bank_Name,
       f.Bank_Branch_ID     AS BankBranch_ID,
       (SELECT r.BankBranch_Code FROM tblBankBranch r WHERE r.BankBranch_ID = f.Bank_Branch_ID)        AS BankBranch_Code,
       (SELECT r.BankBranch_Name FROM tblBankBranch r WHERE r.BankBranch_ID = f.Bank_Branch_ID)        AS BankBranch_Name,
       f.Bank_Account_ID    AS BankBranchAccNoID,
       (SELECT a.BankBranchAccNo FROM tblBankAccountNo a WHERE a.BankBranchAccNoID = f.Bank_Account_ID) AS BankBranchAccNo,
       CASE WHEN f.Currency_Type_ID = 12 THEN 1 ELSE f.Currency_Type_ID END AS Cur_ID,
       (SELECT c.Cur_Name FROM tblCurrencies c
        WHERE c.Cur_ID = CASE WHEN f.Currency_Type_ID = 12 THEN 1 ELSE f.Currency_Type_ID END)        AS Cur_Name
FROM tblTransHeaders h
CROSS JOIN LATERAL (SELECT m.Donation_Money, m.ExchangeValue, m.Currency_Type_ID, m.Bank_ID, m.Bank_Branch_ID,
                           m.Bank_Account_ID
                    FROM tblTransDetailsMoney m
                    WHERE m.Trans_Header_ID = h.Trans_Head_ID AND m.ExchangeType = 2
                    OFFSET 0) f
LEFT JOIN LATERAL (SELECT m.Donation_Money, m.Currency_Type_ID
                   FROM tblTransDetailsMoney m
                   WHERE m.Trans_Header_ID = h.Trans_Head_ID AND m.ExchangeType = 1
                   OFFSET 0) l ON TRUE
WHERE h.Trans_Type = 15;

-- The settlement's spending of a home and period: its permissions' lines added up per
-- permission and expense account. The permission's number, date, home, receiver and mark were
-- read a second time by its key after the groups (1,000 look-ups for a home's year); the
-- server takes them from the row grouped by its key, and reads a home's permissions of a
-- period with them from an index of their own (the homes' index of every kind sent the server
-- to the table for each one). The accounts' names are joined to the groups, which the planner
-- then hashes or looks up as their number asks.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_HomeSpending
  ON tblTransHeaders (Dep_ID, Trans_Date) INCLUDE (Trans_Head_ID, Trans_Code, ReciverName, IsSk, Place_ID)
  WHERE Trans_Type = 10;

DROP VIEW IF EXISTS vwDepMsrofatDatasum;
CREATE VIEW vwDepMsrofatDatasum AS
SELECT g.Trans_Head_ID          AS Trans_Head_ID,
       g.Trans_Code             AS Trans_Code,
       g.trans_Date             AS trans_Date,
       g.Dep_ID                 AS Dep_ID,
       g.Place_ID               AS Place_ID,
       g.ReciverName            AS ReciverName,
       g.IsSk                   AS IsSk,
       g.Msroof_ID              AS Msroof_ID,
       a.Acc_Name               AS MsroofName,
       g.sumDonation_Money      AS sumDonation_Money
FROM (SELECT s.Trans_Head_ID AS Trans_Head_ID, s.Trans_Code AS Trans_Code, s.Trans_Date AS trans_Date,
             s.Dep_ID AS Dep_ID, COALESCE(s.Place_ID, 0) AS Place_ID, s.ReciverName AS ReciverName,
             COALESCE(s.IsSk, 0) AS IsSk, m.Msroof_ID AS Msroof_ID, SUM(m.Donation_Money) AS sumDonation_Money
      FROM tblTransHeaders s
      INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = s.Trans_Head_ID
      WHERE s.Trans_Type = 10
      GROUP BY s.Trans_Head_ID, m.Msroof_ID) g
LEFT JOIN tblAccounts a ON a.Acc_ID = g.Msroof_ID;

-- What each home still holds: the homes' cheques and their permissions' running sums, each
-- added up per home once. Named twice (the figure and the remainder), each sum's sub-select
-- was run twice per home; a home asked for reaches both groups through its key.
DROP VIEW IF EXISTS vwDepData;
CREATE VIEW vwDepData AS
SELECT d.Dep_ID                                                               AS Dep_ID,
       d.Dep_Code                                                             AS Dep_Code,
       d.Dep_Name                                                             AS Dep_Name,
       COALESCE(r.Received, 0)                                                AS Received,
       COALESCE(s.SpentUnits, 0) / 10000.0                                    AS Spent,
       ROUND(COALESCE(r.Received, 0) - COALESCE(s.SpentUnits, 0) / 10000.0, 4) AS Remaining
FROM tblDepartment d
LEFT JOIN (SELECT c.Dep_ID AS Dep_ID, SUM(c.Check_Value) AS Received
           FROM tblDep_Debits c GROUP BY c.Dep_ID) r ON r.Dep_ID = d.Dep_ID
LEFT JOIN (SELECT m.Dep_ID AS Dep_ID, SUM(m.AmountUnits) AS SpentUnits
           FROM tblMoneySums m WHERE m.Trans_Type = 10 GROUP BY m.Dep_ID) s ON s.Dep_ID = d.Dep_ID
WHERE r.Dep_ID IS NOT NULL
   OR EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 10);
