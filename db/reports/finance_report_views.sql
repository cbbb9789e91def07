-- The outgoing cheque report names each voucher's payee kind, and its payee as the voucher
-- chose him: a department or home (kind 0), a person (kinds 1, 3, 5) or an employee
-- (kinds 2, 4); its screen lists the payees of a kind and matches them by name.
DROP VIEW IF EXISTS RptCheq;
DROP VIEW IF EXISTS RptCheqDetails;
DROP VIEW IF EXISTS RptOutCheckBook;
CREATE VIEW RptOutCheckBook AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.Reciever_Type      AS Reciever_Type,
       h.Reciever_Type      AS MsroofType,
       CASE WHEN h.Reciever_Type IN (1, 3, 5) THEN p.Person_Name
            WHEN h.Reciever_Type IN (2, 4) THEN e.Emp_Name
            ELSE d.Dep_Name END AS Des_Name,
       e.Emp_Name           AS Des_Emp_Name,
       h.HeadNotes          AS HeadNotes,
       m.Trans_Details_ID   AS Trans_Details_ID,
       m.Donation_Money     AS Donation_Money,
       m.Cheq_No            AS Cheq_No,
       m.Earn_Date          AS Earn_Date,
       m.Notes              AS Notes,
       COALESCE(m.IsPayed, 0) AS IsPayed,
       CASE WHEN m.IsPayed = 1 THEN 'تم الصرف' ELSE 'لم يصرف' END AS IsPayedName,
       m.Msroof_ID          AS Msroof_ID,
       t.MsroofName         AS MsroofName,
       m.Bank_ID, m.Bank_Code, m.Bank_Name, m.BankBranch_ID, m.BankBranch_Code, m.BankBranch_Name,
       m.BankBranchAccNoID, m.BankBranchAccNo, m.Cur_ID, m.Cur_Name
FROM tblTransHeaders h
INNER JOIN RptVWMoneyLineBank m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Reciever_ID
LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = ds.Dest_Employee_ID
LEFT JOIN tblMsroofatType t ON t.Msroof_ID = m.Msroof_ID
WHERE h.Trans_Type = 8;

CREATE VIEW RptCheq AS SELECT * FROM RptOutCheckBook;
CREATE VIEW RptCheqDetails AS SELECT * FROM RptOutCheckBook;

-- The homes' bank deposits read their money line's bank, branch, account and currency
-- straight from their tables: joined through the money-line view, every report of a home
-- and a month read the money lines of the whole database first.
DROP VIEW IF EXISTS RptInCheckBook;
CREATE VIEW RptInCheckBook AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       COALESCE(h.Dep_ID, 0) AS dep_id,
       d.Dep_Code           AS Dep_Code,
       d.Dep_Name           AS Dep_Name,
       e.Emp_Name           AS Depositor_Name,
       h.HeadNotes          AS HeadNotes,
       m.Donation_Money     AS Donation_Money,
       m.Bank_ID            AS Bank_ID,
       b.Bank_Code          AS Bank_Code,
       b.Bank_Name          AS Bank_Name,
       m.Bank_Branch_ID     AS BankBranch_ID,
       r.BankBranch_Code    AS BankBranch_Code,
       r.BankBranch_Name    AS BankBranch_Name,
       m.Bank_Account_ID    AS BankBranchAccNoID,
       a.BankBranchAccNo    AS BankBranchAccNo,
       m.Currency_Type_ID   AS Cur_ID,
       c.Cur_Name           AS Cur_Name
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblBank b ON b.Bank_ID = m.Bank_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = m.Bank_Branch_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = m.Bank_Account_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = m.Currency_Type_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
LEFT JOIN tblDetailsDep dp ON dp.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = dp.Dep_Employee_ID
WHERE h.Trans_Type = 11;
