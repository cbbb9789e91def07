-- The banks the society works with, their branches and the society's account numbers at
-- each branch. A branch owns an account in the chart (made by the banks screen, its code
-- the branch code under the bank code); an account number carries a ledger code under its
-- branch's code. Removing a bank takes its branches and their account numbers with it,
-- unless a money line still names one of them (see bank_guards.sql).

CREATE TABLE tblBank (
  Bank_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  Bank_Code NVARCHAR(50) COLLATE ARABIC_CI,
  Bank_Name NVARCHAR(50) COLLATE ARABIC_CI,
  Notes     NVARCHAR(150) COLLATE ARABIC_CI,
  User_ID   INTEGER
);
CREATE UNIQUE INDEX UX_tblBank_Bank_Code ON tblBank (Bank_Code);
CREATE UNIQUE INDEX UX_tblBank_Bank_Name ON tblBank (Bank_Name);

CREATE TABLE tblBankBranch (
  BankBranch_ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  Bank_ID           INTEGER NOT NULL REFERENCES tblBank (Bank_ID) ON DELETE CASCADE,
  BankBranch_Code   NVARCHAR(50) COLLATE ARABIC_CI,
  BankBranch_Name   NVARCHAR(50) COLLATE ARABIC_CI,
  BankBranchPhone   NVARCHAR(50) COLLATE ARABIC_CI,
  BankBranchAddress NVARCHAR(150) COLLATE ARABIC_CI,
  User_ID           INTEGER
);
-- Branch codes are ledger codes: unique over all banks.
CREATE UNIQUE INDEX UX_tblBankBranch_Code ON tblBankBranch (BankBranch_Code);
CREATE INDEX IX_tblBankBranch_Bank ON tblBankBranch (Bank_ID);

CREATE TABLE tblBankAccountNo (
  BankBranchAccNoID INTEGER PRIMARY KEY AUTOINCREMENT,
  BankBranch_ID     INTEGER NOT NULL REFERENCES tblBankBranch (BankBranch_ID) ON DELETE CASCADE,
  BankBranchAccNo   NVARCHAR(50) COLLATE ARABIC_CI,
  Acc_Code          NVARCHAR(50) COLLATE ARABIC_CI,
  Notes             NVARCHAR(150) COLLATE ARABIC_CI,
  User_ID           INTEGER
);
CREATE INDEX IX_tblBankAccountNo_Branch ON tblBankAccountNo (BankBranch_ID);

-- One row per branch with its bank; a bank without branches is absent.
CREATE VIEW VWBankBranchDetails AS
SELECT b.Bank_ID           AS Bank_ID,
       b.Bank_Code         AS Bank_Code,
       b.Bank_Name         AS Bank_Name,
       r.BankBranch_ID     AS BankBranch_ID,
       r.BankBranch_Code   AS BankBranch_Code,
       r.BankBranch_Name   AS BankBranch_Name,
       r.BankBranch_Name   AS BankBranchName,
       r.BankBranchPhone   AS BankBranchPhone,
       r.BankBranchAddress AS BankBranchAddress
FROM tblBank b
INNER JOIN tblBankBranch r ON r.Bank_ID = b.Bank_ID;

-- One row per account number with its branch and bank.
CREATE VIEW VWBanckAccountNoDetails AS
SELECT a.BankBranch_ID     AS BankBranch_ID,
       a.BankBranchAccNoID AS BankBranchAccNoID,
       a.BankBranchAccNo   AS BankBranchAccNo,
       a.Acc_Code          AS Acc_Code,
       a.Notes             AS Notes,
       r.BankBranch_Code   AS BankBranch_Code,
       r.BankBranch_Name   AS BankBranch_Name,
       r.Bank_ID           AS Bank_ID
FROM tblBankAccountNo a
INNER JOIN tblBankBranch r ON r.BankBranch_ID = a.BankBranch_ID;

-- The money each document moves on a bank account, signed: bank incomes (2) and deposits
-- (11) come in, outgoing cheques (8) go out, and a currency conversion (15) takes the
-- foreign amount out (its line of kind 2) and brings the local amount in (kind 1).
CREATE VIEW VWBankMovements AS
SELECT m.Bank_ID          AS Bank_ID,
       m.Bank_Branch_ID   AS Bank_Branch_ID,
       m.Bank_Account_ID  AS Bank_Account_ID,
       m.Currency_Type_ID AS Currency_Type_ID,
       CASE
         WHEN h.Trans_Type IN (2, 11) THEN COALESCE(m.Donation_Money, 0)
         WHEN h.Trans_Type = 8 THEN -COALESCE(m.Donation_Money, 0)
         WHEN h.Trans_Type = 15 AND m.ExchangeType = 1 THEN COALESCE(m.Donation_Money, 0)
         WHEN h.Trans_Type = 15 AND m.ExchangeType = 2 THEN -COALESCE(m.Donation_Money, 0)
         ELSE 0
       END AS Amount
FROM tblTransDetailsMoney m
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
WHERE h.Trans_Type IN (2, 8, 11, 15)
  AND m.Bank_Account_ID IS NOT NULL
  AND m.Currency_Type_ID IS NOT NULL;

-- The balance of each account number in each currency it has moved in.
CREATE VIEW VWFinalBankBalance AS
SELECT r.Bank_ID           AS Bank_ID,
       a.BankBranch_ID     AS Bank_Branch_ID,
       a.BankBranchAccNoID AS Bank_Account_ID,
       v.Currency_Type_ID  AS Currency_Type_ID,
       SUM(v.Amount)       AS Total_Balance
FROM VWBankMovements v
INNER JOIN tblBankAccountNo a ON a.BankBranchAccNoID = v.Bank_Account_ID
INNER JOIN tblBankBranch r ON r.BankBranch_ID = a.BankBranch_ID
GROUP BY r.Bank_ID, a.BankBranch_ID, a.BankBranchAccNoID, v.Currency_Type_ID;
