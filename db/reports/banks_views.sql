-- Report views over the banks: every bank with its branches and the society's account
-- numbers there (a bank without branches, a branch without accounts still show), and the
-- balance of each account number in each currency it has moved in. Their report screens
-- filter by Bank_ID, BankBranch_ID and BankBranchAccNoID.
CREATE VIEW IF NOT EXISTS RptVWBankInfo AS
SELECT b.Bank_ID             AS Bank_ID,
       b.Bank_Code           AS Bank_Code,
       b.Bank_Name           AS Bank_Name,
       b.Notes               AS Notes,
       r.BankBranch_ID       AS BankBranch_ID,
       r.BankBranch_Code     AS BankBranch_Code,
       r.BankBranch_Name     AS BankBranch_Name,
       r.BankBranchPhone     AS BankBranchPhone,
       r.BankBranchAddress   AS BankBranchAddress,
       a.BankBranchAccNoID   AS BankBranchAccNoID,
       a.BankBranchAccNo     AS BankBranchAccNo,
       a.Acc_Code            AS Acc_Code
FROM tblBank b
LEFT JOIN tblBankBranch r ON r.Bank_ID = b.Bank_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranch_ID = r.BankBranch_ID;

CREATE VIEW IF NOT EXISTS RptVWFinalBankBalance AS
SELECT v.Bank_ID             AS Bank_ID,
       b.Bank_Code           AS Bank_Code,
       b.Bank_Name           AS Bank_Name,
       v.Bank_Branch_ID      AS BankBranch_ID,
       r.BankBranch_Code     AS BankBranch_Code,
       r.BankBranch_Name     AS BankBranch_Name,
       v.Bank_Account_ID     AS BankBranchAccNoID,
       a.BankBranchAccNo     AS BankBranchAccNo,
       v.Currency_Type_ID    AS Cur_ID,
       c.Cur_Name            AS Cur_Name,
       v.Total_Balance       AS Total_Balance
FROM VWFinalBankBalance v
INNER JOIN tblBank b ON b.Bank_ID = v.Bank_ID
INNER JOIN tblBankBranch r ON r.BankBranch_ID = v.Bank_Branch_ID
INNER JOIN tblBankAccountNo a ON a.BankBranchAccNoID = v.Bank_Account_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = v.Currency_Type_ID;
