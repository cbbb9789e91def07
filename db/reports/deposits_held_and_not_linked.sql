-- The time deposits' list totals what is held: a deposit whose last period broke it is
-- listed with its value and state but counts in neither held figure (Held_Value and
-- Held_Returns, nothing for a broken one). Otherwise the view is as before.
DROP VIEW IF EXISTS RptRepDeposits;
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
       a.BankBranchAccNo                              AS BankBranchAccNo,
       CASE WHEN l.Deposit_Status = 1 THEN 0 ELSE d.Deposit_Value END   AS Held_Value,
       CASE WHEN l.Deposit_Status = 1 THEN 0 ELSE d.Deposit_Returns END AS Held_Returns
FROM tblDeposits d
LEFT JOIN tblDepositsTime f ON f.DepositTime_ID = (SELECT MIN(x.DepositTime_ID) FROM tblDepositsTime x
                                                   WHERE x.Deposit_ID = d.Deposit_ID)
LEFT JOIN tblDepositsTime l ON l.DepositTime_ID = (SELECT MAX(x.DepositTime_ID) FROM tblDepositsTime x
                                                   WHERE x.Deposit_ID = d.Deposit_ID)
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = d.Deposit_Person_ID
LEFT JOIN tblBank b ON b.Bank_ID = d.Deposit_Bank_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = d.Deposit_Bank_Branch_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = d.Deposit_Bank_Acc_ID;

-- The homes' bank deposits that no link holds yet, in every currency: one row per deposit
-- and currency (the cash-donation pound is the pound), so that the report keeps the
-- currencies apart. The linking screen offers pounds alone, so a deposit of another
-- currency is never linked and always listed here.
DROP VIEW IF EXISTS vwEda3at_NotJunked;
CREATE VIEW vwEda3at_NotJunked AS
SELECT h.Trans_Head_ID       AS Trans_Head_ID,
       h.Dep_ID              AS Dep_ID,
       d.Dep_Name            AS Dep_Name,
       h.Trans_Code          AS Trans_Code,
       h.Trans_Date          AS trans_Date,
       SUM(m.Donation_Money) AS Donation_Money,
       c.Cur_ID              AS Cur_ID,
       c.Cur_Name            AS Cur_Name
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(m.Currency_Type_ID, 1) = 12 THEN 1
                                             ELSE COALESCE(m.Currency_Type_ID, 1) END
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
WHERE h.Trans_Type = 11
  AND NOT EXISTS (SELECT 1 FROM tblJunkEda3No j
                  WHERE j.Dep_ID = h.Dep_ID AND j.Eda3_NO = h.Trans_Code
                    AND CAST(SUBSTR(j.Junk_Date, 1, 4) AS INTEGER) = CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER))
GROUP BY h.Trans_Head_ID, h.Dep_ID, d.Dep_Name, h.Trans_Code, h.Trans_Date, c.Cur_ID, c.Cur_Name;
