-- The cash-donation pound (currency 12) is the local pound (1) in the rest of the report
-- views too: the bank documents (cheques, deposits, bank incomes, conversions and the
-- accounts' balances), the department and money-gathering incomes, the licences and the
-- visits. Each names and keys a line of 12 as the pound, and sums it with the pound's lines,
-- so that a report's pound total is one figure and a filter on the pound finds them all.

-- Every money line with the names of its bank, branch, account number and currency; the
-- cheque, bank income and conversion reports read it.
DROP VIEW IF EXISTS RptVWMoneyLineBank;
CREATE VIEW RptVWMoneyLineBank AS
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
       CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END AS Cur_ID,
       c.Cur_Name           AS Cur_Name
FROM tblTransDetailsMoney m
LEFT JOIN tblBank b ON b.Bank_ID = m.Bank_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = m.Bank_Branch_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = m.Bank_Account_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END;

-- The homes' bank deposits (kind 11), reading their money line's tables directly.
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
       CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END AS Cur_ID,
       c.Cur_Name           AS Cur_Name
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblBank b ON b.Bank_ID = m.Bank_ID
LEFT JOIN tblBankBranch r ON r.BankBranch_ID = m.Bank_Branch_ID
LEFT JOIN tblBankAccountNo a ON a.BankBranchAccNoID = m.Bank_Account_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN m.Currency_Type_ID = 12 THEN 1 ELSE m.Currency_Type_ID END
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
LEFT JOIN tblDetailsDep dp ON dp.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = dp.Dep_Employee_ID
WHERE h.Trans_Type = 11;

-- The balance of each account number in each currency, the pound's taking in what came as
-- the cash-donation pound.
DROP VIEW IF EXISTS RptVWFinalBankBalance;
CREATE VIEW RptVWFinalBankBalance AS
SELECT x.Bank_ID             AS Bank_ID,
       b.Bank_Code           AS Bank_Code,
       b.Bank_Name           AS Bank_Name,
       x.BankBranch_ID       AS BankBranch_ID,
       r.BankBranch_Code     AS BankBranch_Code,
       r.BankBranch_Name     AS BankBranch_Name,
       x.BankBranchAccNoID   AS BankBranchAccNoID,
       a.BankBranchAccNo     AS BankBranchAccNo,
       x.Cur_ID              AS Cur_ID,
       c.Cur_Name            AS Cur_Name,
       x.Total_Balance       AS Total_Balance
FROM (SELECT v.Bank_ID AS Bank_ID, v.Bank_Branch_ID AS BankBranch_ID, v.Bank_Account_ID AS BankBranchAccNoID,
             CASE WHEN v.Currency_Type_ID = 12 THEN 1 ELSE v.Currency_Type_ID END AS Cur_ID,
             CASE WHEN COUNT(*) = 1 THEN MIN(v.Total_Balance) ELSE ROUND(SUM(v.Total_Balance), 4) END AS Total_Balance
      FROM VWFinalBankBalance v
      GROUP BY v.Bank_ID, v.Bank_Branch_ID, v.Bank_Account_ID,
               CASE WHEN v.Currency_Type_ID = 12 THEN 1 ELSE v.Currency_Type_ID END) x
INNER JOIN tblBank b ON b.Bank_ID = x.Bank_ID
INNER JOIN tblBankBranch r ON r.BankBranch_ID = x.BankBranch_ID
INNER JOIN tblBankAccountNo a ON a.BankBranchAccNoID = x.BankBranchAccNoID
LEFT JOIN tblCurrencies c ON c.Cur_ID = x.Cur_ID;

-- The department incomes (kind 1), a row per receipt line with its currency.
DROP VIEW IF EXISTS RptEradatDep1;
CREATE VIEW RptEradatDep1 AS
SELECT r.Trans_Head_ID, r.Trans_Code, r.Trans_Date, r.Dep_ID, r.Dep_Code, r.Dep_Name, r.Person_Code,
       r.Person_Name, r.Don_Name, r.Donation_Money, r.Line_Notes AS Notes, r.Emp_Name, r.Manager_Name,
       c.Cur_ID AS Cur_ID, c.Cur_Name AS Cur_Name
FROM vwIncomeReceiptLines r
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(r.Currency_Type_ID, 1) = 12 THEN 1
                                             ELSE COALESCE(r.Currency_Type_ID, 1) END
WHERE r.Trans_Type = 1;

-- The money-gathering receipts (kind 4), one row each with its licence and currency.
DROP VIEW IF EXISTS RptVWGatheringLicense;
CREATE VIEW RptVWGatheringLicense AS
SELECT r.Trans_Head_ID      AS Trans_Head_ID,
       r.Trans_Code         AS Trans_Code,
       r.Trans_Date         AS Trans_Date,
       l.Lic_ID             AS Lic_ID,
       l.Lic_Code           AS Lic_Code,
       l.Lic_Date_From      AS Lic_Date_From,
       l.Lic_Date_To        AS Lic_Date_To,
       r.Dep_ID             AS Dep_ID,
       r.Dep_Name           AS Dep_Name,
       r.Person_Code        AS Person_Code,
       r.Person_Name        AS Person_Name,
       r.Don_Name           AS Don_Name,
       r.Payment_Type_ID    AS Payment_Type_ID,
       CASE r.Payment_Type_ID WHEN 1 THEN 'نقدى' WHEN 2 THEN 'شيك' ELSE '' END AS PaymentTypeName,
       r.Cheq_No            AS Cheq_No,
       r.Bank_Name          AS Bank_Name,
       r.Bank_Branch        AS Bank_Branch,
       r.Earn_Date          AS Earn_Date,
       r.Donation_Money     AS Donation_Money,
       c.Cur_Name           AS Cur_Name,
       r.Notes_Money        AS Notes,
       r.Emp_Name           AS Emp_Name,
       r.Manager_Name       AS Manager
FROM vwIncomeReceiptLines r
LEFT JOIN tblMoneyLicense l ON l.Lic_ID = r.MoneyGat_License_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(r.Currency_Type_ID, 1) = 12 THEN 1
                                             ELSE COALESCE(r.Currency_Type_ID, 1) END
WHERE r.Trans_Type = 4;

-- Every licence with its period, and per currency the receipts taken under it and their
-- total; a licence under which nothing was collected has one row with 0.
DROP VIEW IF EXISTS RptMoneyLicense;
CREATE VIEW RptMoneyLicense AS
SELECT l.Lic_ID                          AS Lic_ID,
       l.Lic_Code                        AS Lic_Code,
       l.Lic_Date_From                   AS Lic_Date_From,
       l.Lic_Date_To                     AS Lic_Date_To,
       l.Notes                           AS Notes,
       r.Cur_ID                          AS Cur_ID,
       c.Cur_Name                        AS Cur_Name,
       COALESCE(r.ReceiptCount, 0)       AS ReceiptCount,
       COALESCE(r.CollectedMoney, 0)     AS CollectedMoney
FROM tblMoneyLicense l
LEFT JOIN (SELECT m.MoneyGat_License_ID AS Lic_ID,
                  CASE WHEN COALESCE(m.Currency_Type_ID, 1) = 12 THEN 1 ELSE COALESCE(m.Currency_Type_ID, 1) END AS Cur_ID,
                  COUNT(DISTINCT h.Trans_Head_ID) AS ReceiptCount,
                  SUM(m.Donation_Money) AS CollectedMoney
           FROM tblTransDetailsMoney m
           INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
           WHERE h.Trans_Type = 4
           GROUP BY m.MoneyGat_License_ID,
                    CASE WHEN COALESCE(m.Currency_Type_ID, 1) = 12 THEN 1 ELSE COALESCE(m.Currency_Type_ID, 1) END) r
  ON r.Lic_ID = l.Lic_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = r.Cur_ID;

-- The cash donations of the homes and departments (kinds 0 and 1), a row per money line.
DROP VIEW IF EXISTS VWEradat;
CREATE VIEW VWEradat AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.Trans_Type         AS Trans_Type,
       h.Dest_ID            AS dest_id,
       d.Dep_Code           AS Dep_Code,
       d.Dep_Name           AS Dep_Name,
       m.Donation_Aim_ID    AS Donation_Aim_ID,
       a.Don_Name           AS Don_Name,
       m.Donation_Money     AS Donation_Money,
       c.Cur_ID             AS Cur_ID,
       c.Cur_Name           AS Cur_Name
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblDonations a ON a.Don_ID = m.Donation_Aim_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
                                             ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END
WHERE h.Trans_Type IN (0, 1);

-- The visits in detail: what each donor gave each home on each day, per currency, on a visit
-- or by a delegate. Grouped as before (a home's receipts of one day compared by name), with
-- the currency read as the report names it.
DROP VIEW IF EXISTS VwSumDonationManyVisit;
CREATE VIEW VwSumDonationManyVisit AS
SELECT h.Dest_ID                                                                     AS Dep_ID,
       d.Dep_Name                                                                    AS Dep_Name,
       p.Person_Name                                                                 AS person_Name,
       h.Trans_Date                                                                  AS Trans_Date,
       COALESCE(h.IsVisit, 0)                                                        AS isvisit,
       CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
            ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END             AS Cur_ID,
       c.Cur_Name                                                                    AS Cur_Name,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END) AS SumDonationMoney,
       COUNT(*)                                                                      AS ReceiptCount
FROM tblTransHeaders h
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
                                             ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END
WHERE h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NULL
GROUP BY h.Dest_ID, h.Trans_Date, COALESCE(h.IsVisit, 0),
         CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
              ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END,
         d.Dep_Name COLLATE BINARY, p.Person_Name, c.Cur_Name
UNION ALL
SELECT h.Dest_ID, d.Dep_Name, p.Person_Name, h.Trans_Date, COALESCE(h.IsVisit, 0),
       CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
            ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END,
       c.Cur_Name,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END), COUNT(*)
FROM tblDepartment d
INNER JOIN tblTransHeaders h ON h.Dest_ID = d.Dep_ID
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
                                             ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END
WHERE h.Trans_Type IN (0, 1, 20)
GROUP BY h.Dest_ID, h.Trans_Date, COALESCE(h.IsVisit, 0),
         CASE WHEN COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) = 12 THEN 1
              ELSE COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1) END,
         d.Dep_Name COLLATE BINARY, p.Person_Name, c.Cur_Name;

-- The visits kept beside the documents, a row per visit with its donor's name; the kept rows
-- stay per currency as written, and the pound's visits of a day take in the cash-donation
-- pound's when the report groups them by currency.
DROP VIEW IF EXISTS VwVisitSums;
CREATE VIEW VwVisitSums AS
SELECT s.Dest_ID                                 AS Dep_ID,
       d.Dep_Name                                AS Dep_Name,
       s.IsVisit                                 AS isvisit,
       s.Trans_Date                              AS Trans_Date,
       CASE WHEN s.Cur_ID = 12 THEN 1 ELSE s.Cur_ID END AS Cur_ID,
       s.Lines                                   AS Receipts,
       CASE WHEN s.MoneyTerms = 0 THEN NULL WHEN s.MoneyUnits % 10000 = 0 THEN s.MoneyUnits / 10000
            ELSE s.MoneyUnits / 10000.0 END      AS Donation_Money,
       CASE WHEN s.Named = 1 THEN s.Donor_Name END AS person_Name
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 1 AND s.Lines <> 0
UNION ALL
SELECT s.Dest_ID, d.Dep_Name, s.IsVisit, NULL, CASE WHEN s.Cur_ID = 12 THEN 1 ELSE s.Cur_ID END, s.Lines,
       CASE WHEN s.MoneyTerms = 0 THEN NULL WHEN s.MoneyUnits % 10000 = 0 THEN s.MoneyUnits / 10000
            ELSE s.MoneyUnits / 10000.0 END,
       CASE WHEN s.Named = 1 THEN s.Donor_Name END
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 0 AND s.Lines <> 0;
