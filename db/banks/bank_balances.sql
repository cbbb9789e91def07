-- The balance of each account number in each currency it has moved in, from the running sums
-- of the bank documents (ledger/money_sums.sql): bank incomes (2) and deposits (11) come in,
-- outgoing cheques (8) go out, and a currency conversion (15) takes the foreign amount out
-- (its lines of kind 2) and brings the local amount in (kind 1). A read for one account or
-- branch adds that account's few rows, however many documents moved it.
DROP VIEW IF EXISTS VWFinalBankBalance;
CREATE VIEW VWFinalBankBalance AS
SELECT x.Bank_ID, x.Bank_Branch_ID, x.Bank_Account_ID, x.Currency_Type_ID,
       CASE WHEN x.Units % 10000 = 0 THEN x.Units / 10000 ELSE x.Units / 10000.0 END AS Total_Balance
FROM (SELECT r.Bank_ID           AS Bank_ID,
             a.BankBranch_ID     AS Bank_Branch_ID,
             a.BankBranchAccNoID AS Bank_Account_ID,
             s.Currency_Type_ID  AS Currency_Type_ID,
             SUM(CASE
                   WHEN s.Trans_Type IN (2, 11) THEN s.AmountUnits
                   WHEN s.Trans_Type = 8 THEN -s.AmountUnits
                   WHEN s.Trans_Type = 15 AND s.ExchangeType = 1 THEN s.AmountUnits
                   WHEN s.Trans_Type = 15 AND s.ExchangeType = 2 THEN -s.AmountUnits
                   ELSE 0
                 END)            AS Units
      FROM tblMoneySums s
      INNER JOIN tblBankAccountNo a ON a.BankBranchAccNoID = s.Bank_Account_ID
      INNER JOIN tblBankBranch r ON r.BankBranch_ID = a.BankBranch_ID
      WHERE s.Trans_Type IN (2, 8, 11, 15) AND s.Currency_Type_ID <> 0 AND s.Lines > 0
      GROUP BY r.Bank_ID, a.BankBranch_ID, a.BankBranchAccNoID, s.Currency_Type_ID) x;

-- A cheque number is tested as a whole number ("0012" is 12) among the stored ones at every
-- save of a voucher: the test finds its few lines through this. The number keeps the
-- column's collation, as the test's CAST(Cheq_No AS INTEGER) does, or the index would not
-- serve it.
CREATE INDEX IX_tblTransDetailsMoney_ChequeNo ON tblTransDetailsMoney (CAST(Cheq_No AS INTEGER) COLLATE ARABIC_CI);
