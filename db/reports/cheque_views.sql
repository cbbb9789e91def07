-- Report views over the bank documents: cheque vouchers, deposit receipts, bank incomes and
-- currency conversions.
--
-- Every money line with the names of its bank, branch, account number and currency.
CREATE VIEW IF NOT EXISTS RptVWMoneyLineBank AS
SELECT m.Trans_Details_ID   AS Trans_Details_ID,
       m.Trans_Header_ID    AS Trans_Header_ID,
       m.Donation_Money     AS Donation_Money,
       m.Cheq_No            AS Cheq_No,
       m.Earn_Date          AS Earn_Date,
       m.Notes              AS Notes,
       m.IsPayed            AS IsPayed,
       m.Msroof_ID          AS Msroof_ID,
       m.Bank_Income_Type   AS Bank_Income_Type,
       m.Donator_ID         AS Donator_ID,
       m.ExchangeType       AS ExchangeType,
       m.ExchangeValue      AS ExchangeValue,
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
FROM tblTransDetailsMoney m
LEFT JOIN tblBank b ON b.Bank_ID = m.Bank_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = m.Bank_Branch_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = m.Bank_Account_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = m.Currency_Type_ID;

-- RptOutCheckBook: one row per line of an outgoing cheque voucher (kind 8) with its bank,
-- branch, account number, currency and expense type, and the payee: a department or home
-- (payee kinds 0, 2, 4, with the employee of kinds 2 and 4) or a person (kinds 1, 3, 5).
-- The cheque reports read the same lines: RptCheq by voucher, RptCheqDetails cheque by
-- cheque; IsPayed is 1 once a cheque is marked as collected.
CREATE VIEW IF NOT EXISTS RptOutCheckBook AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.Reciever_Type      AS Reciever_Type,
       CASE WHEN h.Reciever_Type IN (1, 3, 5) THEN p.Person_Name ELSE d.Dep_Name END AS Des_Name,
       e.Emp_Name           AS Des_Emp_Name,
       h.HeadNotes          AS HeadNotes,
       m.Trans_Details_ID   AS Trans_Details_ID,
       m.Donation_Money     AS Donation_Money,
       m.Cheq_No            AS Cheq_No,
       m.Earn_Date          AS Earn_Date,
       m.Notes              AS Notes,
       COALESCE(m.IsPayed, 0) AS IsPayed,
       CASE WHEN m.IsPayed = 1 THEN 'تم الصرف' ELSE 'لم يصرف' END AS IsPayedName,
       m.Msroof_ID          AS MsroofType,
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

CREATE VIEW IF NOT EXISTS RptCheq AS SELECT * FROM RptOutCheckBook;
CREATE VIEW IF NOT EXISTS RptCheqDetails AS SELECT * FROM RptOutCheckBook;

-- RptInCheckBook: the bank deposit receipts of the homes and departments (kind 11), one row
-- each with its money line and the employee who deposited; dep_id is the home's key.
CREATE VIEW IF NOT EXISTS RptInCheckBook AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       COALESCE(h.Dep_ID, 0) AS dep_id,
       d.Dep_Code           AS Dep_Code,
       d.Dep_Name           AS Dep_Name,
       e.Emp_Name           AS Depositor_Name,
       h.HeadNotes          AS HeadNotes,
       m.Donation_Money     AS Donation_Money,
       m.Bank_ID, m.Bank_Code, m.Bank_Name, m.BankBranch_ID, m.BankBranch_Code, m.BankBranch_Name,
       m.BankBranchAccNoID, m.BankBranchAccNo, m.Cur_ID, m.Cur_Name
FROM tblTransHeaders h
LEFT JOIN RptVWMoneyLineBank m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
LEFT JOIN tblDetailsDep dp ON dp.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = dp.Dep_Employee_ID
WHERE h.Trans_Type = 11;

-- RptVWEradBank: the money that reached the society through its bank accounts (kind 2),
-- one row per line with its bank, branch, account number, kind of income, donor and
-- currency.
CREATE VIEW IF NOT EXISTS RptVWEradBank AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.HeadNotes          AS HeadNotes,
       m.Donation_Money     AS Donation_Money,
       m.Earn_Date          AS Earn_Date,
       m.Cheq_No            AS Cheq_No,
       m.Bank_Income_Type   AS Bank_Income_Type,
       CASE m.Bank_Income_Type WHEN 1 THEN 'تبرع' WHEN 0 THEN 'عائد ودائع' ELSE '' END AS IncomeTypeName,
       p.Person_Code        AS Person_Code,
       p.Person_Name        AS Person_Name,
       m.Notes              AS Notes,
       m.Bank_ID, m.Bank_Code, m.Bank_Name, m.BankBranch_ID, m.BankBranch_Code, m.BankBranch_Name,
       m.BankBranchAccNoID, m.BankBranchAccNo, m.Cur_ID, m.Cur_Name
FROM tblTransHeaders h
INNER JOIN RptVWMoneyLineBank m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = m.Donator_ID
WHERE h.Trans_Type = 2;

-- RptExchangeMoney: the currency conversions of bank balances (kind 15), one row each: the
-- foreign line (its account, currency, amount and rate) beside the local amount it gave.
CREATE VIEW IF NOT EXISTS RptExchangeMoney AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.HeadNotes          AS HeadNotes,
       f.Donation_Money     AS Donation_Money,
       f.ExchangeValue      AS ExchangeValue,
       l.Donation_Money     AS LocalMoney,
       l.Cur_Name           AS LocalCur_Name,
       f.Bank_ID, f.Bank_Code, f.Bank_Name, f.BankBranch_ID, f.BankBranch_Code, f.BankBranch_Name,
       f.BankBranchAccNoID, f.BankBranchAccNo, f.Cur_ID, f.Cur_Name
FROM tblTransHeaders h
INNER JOIN RptVWMoneyLineBank f ON f.Trans_Header_ID = h.Trans_Head_ID AND f.ExchangeType = 2
LEFT JOIN RptVWMoneyLineBank l ON l.Trans_Header_ID = h.Trans_Head_ID AND l.ExchangeType = 1
WHERE h.Trans_Type = 15;
