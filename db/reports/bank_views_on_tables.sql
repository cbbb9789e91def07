-- The bank reports' views read their money lines' bank, branch, account number and currency
-- straight from the tables. Joined through RptVWMoneyLineBank (a view of four left joins over
-- every money line), the engine made that view whole, with an index of its own, before the
-- first row of a report, and the conversions' view made it twice (its foreign and its local
-- line): a year's conversions read every money line of the database. The rows and columns are
-- those the views gave through RptVWMoneyLineBank; as there, a line of the cash-donation pound
-- (currency 12) is keyed and named as the pound.

-- RptExchangeMoney: the currency conversions of bank balances (kind 15), one row each: the
-- foreign line (its account, currency, amount and rate) beside the local amount it gave.
DROP VIEW IF EXISTS RptExchangeMoney;
CREATE VIEW RptExchangeMoney AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.HeadNotes          AS HeadNotes,
       f.Donation_Money     AS Donation_Money,
       f.ExchangeValue      AS ExchangeValue,
       l.Donation_Money     AS LocalMoney,
       lc.Cur_Name          AS LocalCur_Name,
       f.Bank_ID            AS Bank_ID,
       b.Bank_Code          AS Bank_Code,
       b.Bank_Name          AS Bank_Name,
       f.Bank_Branch_ID     AS BankBranch_ID,
       r.BankBranch_Code    AS BankBranch_Code,
       r.BankBranch_Name    AS BankBranch_Name,
       f.Bank_Account_ID    AS BankBranchAccNoID,
       a.BankBranchAccNo    AS BankBranchAccNo,
       CASE WHEN f.Currency_Type_ID = 12 THEN 1 ELSE f.Currency_Type_ID END AS Cur_ID,
       c.Cur_Name           AS Cur_Name
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney f ON f.Trans_Header_ID = h.Trans_Head_ID AND f.ExchangeType = 2
LEFT JOIN tblTransDetailsMoney l ON l.Trans_Header_ID = h.Trans_Head_ID AND l.ExchangeType = 1
LEFT JOIN tblCurrencies lc ON lc.Cur_ID = CASE WHEN l.Currency_Type_ID = 12 THEN 1 ELSE l.Currency_Type_ID END
LEFT JOIN tblBank b ON b.Bank_ID = f.Bank_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = f.Bank_Branch_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = f.Bank_Account_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN f.Currency_Type_ID = 12 THEN 1 ELSE f.Currency_Type_ID END
WHERE h.Trans_Type = 15;

-- RptOutCheckBook: one row per line of an outgoing cheque voucher (kind 8), its payee as the
-- voucher chose him: a department or home (kind 0), a person (kinds 1, 3, 5) or an employee
-- (kinds 2, 4). RptCheq and RptCheqDetails read the same rows.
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
       m.Bank_ID            AS Bank_ID,
       b.Bank_Code          AS Bank_Code,
       b.Bank_Name          AS Bank_Name,
       m.Bank_Branch_ID     AS BankBranch_ID,
       r.BankBranch_Code    AS BankBranch_Code,
       r.BankBranch_Name    AS BankBranch_Name,
       m.Bank_Account_ID    AS BankBranchAccNoID,
       a.BankBranchAccNo    AS BankBranchAccNo,
       CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END AS Cur_ID,
       c.Cur_Name           AS Cur_Name
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblBank b ON b.Bank_ID = m.Bank_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = m.Bank_Branch_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = m.Bank_Account_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Reciever_ID
LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = ds.Dest_Employee_ID
LEFT JOIN tblMsroofatType t ON t.Msroof_ID = m.Msroof_ID
WHERE h.Trans_Type = 8;

CREATE VIEW RptCheq AS SELECT * FROM RptOutCheckBook;
CREATE VIEW RptCheqDetails AS SELECT * FROM RptOutCheckBook;

-- RptVWEradBank: the money that reached the society through its bank accounts (kind 2), one
-- row per line with its bank, branch, account number, kind of income, donor and currency.
DROP VIEW IF EXISTS RptVWEradBank;
CREATE VIEW RptVWEradBank AS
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
       m.Bank_ID            AS Bank_ID,
       b.Bank_Code          AS Bank_Code,
       b.Bank_Name          AS Bank_Name,
       m.Bank_Branch_ID     AS BankBranch_ID,
       r.BankBranch_Code    AS BankBranch_Code,
       r.BankBranch_Name    AS BankBranch_Name,
       m.Bank_Account_ID    AS BankBranchAccNoID,
       a.BankBranchAccNo    AS BankBranchAccNo,
       CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END AS Cur_ID,
       c.Cur_Name           AS Cur_Name
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblBank b ON b.Bank_ID = m.Bank_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = m.Bank_Branch_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = m.Bank_Account_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = m.Donator_ID
WHERE h.Trans_Type = 2;
