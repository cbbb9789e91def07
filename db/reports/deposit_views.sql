-- RptRepDeposits: the time deposits, one row each: the number, the day its first period
-- began (Trans_Date), the depositor, the bank, branch and account number, the amount, the
-- rate and the return with where it goes, and the last period: its end and its state as the
-- deposits screen names it. A deposit without periods is listed with no dates. The codes are
-- text, so that a filter matches them as typed ("1" finds 1 and 12).
CREATE VIEW RptRepDeposits AS
SELECT d.Deposit_ID                                   AS Deposit_ID,
       CAST(d.Deposit_Code AS VARCHAR(20))            AS Deposit_Code,
       f.Deposit_Start_Date                           AS Trans_Date,
       l.Deposit_End_Date                             AS End_Date,
       l.Deposit_Status                               AS Deposit_Status,
       CASE WHEN l.DepositTime_ID IS NULL THEN NULL
            WHEN l.Deposit_Status = 1 THEN 'كسر الوديعة'
            WHEN l.Deposit_Status = 0 THEN 'تجديد الوديعة'
            ELSE 'بداية الوديعة' END                  AS StatusName,
       d.Deposit_Person_ID                            AS Person_ID,
       p.Person_Code                                  AS Person_Code,
       p.Person_Name                                  AS Person_Name,
       d.Deposit_Value                                AS Deposit_Value,
       d.Deposit_Percentage                           AS Deposit_Percentage,
       d.Deposit_Returns                              AS Deposit_Returns,
       d.Deposit_Returns_Type                         AS Deposit_Returns_Type,
       CASE WHEN d.Deposit_Returns_Type = 0 THEN 'للحساب الجارى'
            ELSE 'يضاف على الوديعة' END               AS ReturnsTypeName,
       d.Deposit_Bank_ID                              AS Bank_ID,
       b.Bank_Code                                    AS Bank_Code,
       b.Bank_Name                                    AS Bank_Name,
       d.Deposit_Bank_Branch_ID                       AS BankBranch_ID,
       r.BankBranch_Code                              AS BankBranch_Code,
       r.BankBranch_Name                              AS BankBranch_Name,
       d.Deposit_Bank_Acc_ID                          AS BankBranchAccNoID,
       a.BankBranchAccNo                              AS BankBranchAccNo
FROM tblDeposits d
LEFT JOIN tblDepositsTime f ON f.DepositTime_ID = (SELECT MIN(x.DepositTime_ID) FROM tblDepositsTime x
                                                   WHERE x.Deposit_ID = d.Deposit_ID)
LEFT JOIN tblDepositsTime l ON l.DepositTime_ID = (SELECT MAX(x.DepositTime_ID) FROM tblDepositsTime x
                                                   WHERE x.Deposit_ID = d.Deposit_ID)
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = d.Deposit_Person_ID
LEFT JOIN tblBank b ON b.Bank_ID = d.Deposit_Bank_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = d.Deposit_Bank_Branch_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = d.Deposit_Bank_Acc_ID;
