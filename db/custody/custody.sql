-- Cash custody: the cheques the society hands to its homes, and the balances the spending
-- screens test and show. Each balance is read for one custody, home or account at a time,
-- so every view below finds that one's rows through an index and adds only those.
--
-- A department's custody is its account under "010204" (RltedTblID "tblDepartment/" and
-- its Dep_ID). Money moves on it through:
--   - journal lines naming the account (entries of kinds 13 and 16): the permanent advance,
--     debit less credit;
--   - the department's spending permissions (kind 9, Dep_ID): out;
--   - transfers between safes (kind 14): out of the giver (Dep_ID), into the receiver
--     (Dest_ID).
-- Amounts of the local currency only (a journal line names its currency; the other lines
-- none). Each figure is one sum of signed amounts, so that it stays exact.

-- One row per cheque handed to a home; a cheque without receiver or governorate keeps Null.
CREATE TABLE tblDep_Debits (
  rec_ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  Dep_ID        INTEGER REFERENCES tblDepartment (Dep_ID),
  Emp_ID        INTEGER REFERENCES tblEmployees (Emp_ID),
  BankBranch_ID INTEGER REFERENCES tblBankBranch (BankBranch_ID),
  Place_ID      INTEGER REFERENCES tblPlaces (Place_ID),
  Check_NO      NVARCHAR(50) COLLATE ARABIC_CI,
  Check_Value   MONEY,
  Check_Date    DATETIME,
  Notes         NVARCHAR(500) COLLATE ARABIC_CI
);
CREATE INDEX IX_tblDep_Debits_DepDate ON tblDep_Debits (Dep_ID, Check_Date);
CREATE INDEX IX_tblDep_Debits_Date ON tblDep_Debits (Check_Date);

-- A department's or home's documents of one kind: what it spent or gave (Dep_ID), and the
-- transfers it received (Dest_ID). The receiving side is indexed for the kinds these views
-- count alone, so that a read of a department's other documents keeps the order it had.
CREATE INDEX IX_tblTransHeaders_DepType ON tblTransHeaders (Dep_ID, Trans_Type);
CREATE INDEX IX_tblTransHeaders_DestTransfer ON tblTransHeaders (Dest_ID) WHERE Trans_Type = 14;

-- The permanent advance of each custody: its account's journal balance.
CREATE VIEW VWLoanPermanent AS
SELECT a.Acc_Code AS ReciverAcc_ID,
       (SELECT SUM(CASE m.Acc_Type WHEN 1 THEN m.Donation_Money WHEN 0 THEN -m.Donation_Money END)
        FROM tblTransDetailsMoney m
        INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
        WHERE m.Acc_ID = a.Acc_ID AND h.Trans_Type IN (13, 16)
          AND COALESCE(m.Currency_Type_ID, 1) = 1) AS Donation_Money
FROM tblAccounts a
WHERE a.Parent_ID = '010204';

-- The money in each custody now: the advance, less the department's spending permissions,
-- plus the transfers it received, less those it gave.
CREATE VIEW VWDepTotalMoney AS
SELECT d.Dep_ID   AS Dest_ID,
       a.Acc_Code AS Account_Code,
       COALESCE((SELECT SUM(x.Amount) FROM (
           SELECT CASE m.Acc_Type WHEN 1 THEN m.Donation_Money WHEN 0 THEN -m.Donation_Money END AS Amount
           FROM tblTransDetailsMoney m
           INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
           WHERE m.Acc_ID = a.Acc_ID AND h.Trans_Type IN (13, 16)
             AND COALESCE(m.Currency_Type_ID, 1) = 1
           UNION ALL
           SELECT -m.Donation_Money
           FROM tblTransHeaders h
           INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
           WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 9
           UNION ALL
           SELECT -m.Donation_Money
           FROM tblTransHeaders h
           INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
           WHERE h.Dep_ID = d.Dep_ID AND h.Trans_Type = 14
           UNION ALL
           SELECT m.Donation_Money
           FROM tblTransHeaders h
           INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
           WHERE h.Dest_ID = d.Dep_ID AND h.Trans_Type = 14) x), 0) AS CurrentValue
FROM tblAccounts a
INNER JOIN tblDepartment d ON a.RltedTblID = 'tblDepartment/' || d.Dep_ID
WHERE a.Parent_ID = '010204';

-- The journal balance of each account in each currency it has moved in.
CREATE VIEW VWDepDonationBalance AS
SELECT a.Acc_Code AS Acc_Code,
       cur.Cur_ID AS Currency_Type_ID,
       (SELECT SUM(CASE m.Acc_Type WHEN 1 THEN m.Donation_Money WHEN 0 THEN -m.Donation_Money END)
        FROM tblTransDetailsMoney m
        INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
        WHERE m.Acc_ID = a.Acc_ID AND m.Currency_Type_ID = cur.Cur_ID
          AND h.Trans_Type IN (13, 16)) AS total
FROM tblAccounts a
CROSS JOIN tblCurrencies cur
WHERE EXISTS (SELECT 1 FROM tblTransDetailsMoney m
              INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
              WHERE m.Acc_ID = a.Acc_ID AND m.Currency_Type_ID = cur.Cur_ID
                AND h.Trans_Type IN (13, 16));

-- What a home's committee still may spend in a year and governorate: the cheques handed to
-- the home for them, less the home's spending permissions (kind 10) of that year and
-- governorate. No governorate counts as 0; the year is text ('2011'). A row stands for each
-- home, year and governorate the home received a cheque for (without one a committee has
-- nothing to spend); its figure is one exact sum over that home's rows alone.
CREATE VIEW vwGetLgnaDataYearSum AS
SELECT k.Dep_ID   AS Dep_ID,
       k.yearDate AS yearDate,
       k.place_id AS place_id,
       (SELECT SUM(x.Amount) FROM (
           SELECT c.Check_Value AS Amount
           FROM tblDep_Debits c
           WHERE c.Dep_ID = k.Dep_ID
             AND SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4) = k.yearDate
             AND COALESCE(c.Place_ID, 0) = k.place_id
           UNION ALL
           SELECT -m.Donation_Money
           FROM tblTransHeaders h
           INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
           WHERE h.Dep_ID = k.Dep_ID AND h.Trans_Type = 10
             AND SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4) = k.yearDate
             AND COALESCE(h.Place_ID, 0) = k.place_id) x) AS curr_Money
FROM (SELECT c.Dep_ID                                        AS Dep_ID,
             SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4) AS yearDate,
             COALESCE(c.Place_ID, 0)                         AS place_id
      FROM tblDep_Debits c
      GROUP BY c.Dep_ID, SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4), COALESCE(c.Place_ID, 0)) k;

-- Each cheque of a home with the home's name and the bank of its branch.
CREATE VIEW vwDep_Debits_Info AS
SELECT c.rec_ID        AS Rec_ID,
       c.Dep_ID        AS Dep_ID,
       d.Dep_Name      AS Dep_Name,
       c.Check_NO      AS Check_NO,
       r.Bank_ID       AS Bank_ID,
       c.BankBranch_ID AS BankBranch_ID,
       c.Check_Value   AS Check_Value,
       c.Emp_ID        AS Emp_ID,
       c.Check_Date    AS Check_Date,
       c.Notes         AS Notes,
       c.Place_ID      AS Place_ID
FROM tblDep_Debits c
LEFT JOIN tblDepartment d ON d.Dep_ID = c.Dep_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = c.BankBranch_ID;

-- Each spending permission of a home (kind 10) with its total and its follow-up mark.
CREATE VIEW vwDap_MsrofatSum AS
SELECT h.Trans_Head_ID AS Trans_Head_ID,
       h.Trans_Code    AS Trans_Code,
       h.Trans_Date    AS Trans_Date,
       (SELECT SUM(m.Donation_Money) FROM tblTransDetailsMoney m
        WHERE m.Trans_Header_ID = h.Trans_Head_ID) AS sumDonation_Money,
       h.IsSk          AS IsSk,
       h.Dep_ID        AS Dep_ID
FROM tblTransHeaders h
WHERE h.Trans_Type = 10;
