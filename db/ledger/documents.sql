-- The documents: every receipt, voucher, store movement, transfer and journal entry is one
-- header row told apart by Trans_Type, with its money lines, item lines and the people of
-- the issuing and the receiving side. Detail rows go with their header; a row that other
-- rows still refer to cannot be deleted.
--
-- Codes (stored as small integers):
--   Trans_Type  0 home cash donation, 1 department income, 2 bank income, 3 other income,
--               4 money-gathering income, 5 in-kind receipt, 6 store issue, 7 addition to
--               store, 8 outgoing cheques, 9 department spending, 10 home spending,
--               11 bank deposit, 12 supply order, 13 journal entry, 14 transfer between
--               safes, 15 currency conversion, 16 opening-balance entry, 17 inspection,
--               20 home sponsorship receipt
--   MoneyType   0 revenues, 1 expenses, 2 opening balances
--   TreatType   0 donation, 1 purchase, 2 transfer, 3 internal use
--   Acc_Type    1 debit (code in ReciverAcc_ID), 0 credit (code in GiverAcc_ID)
--   Reciever_Type 0..5 the payee kinds of the cheque voucher
--   Payment_Type_ID 1 cash, 2 cheques
--   Item_Status_ID 0 new, 1 used as new, 2 used old, 3 worn out
--   Item_Unit_ID 0 count, 1 kilogram, 2 litre, 3 metre
--   Bank_Income_Type 1 donation, 0 deposits
--   ExchangeType 2 the foreign-currency line, 1 the converted line
-- A reference that names nothing is Null, never 0.

-- The persons register (donors, suppliers, customers, beneficiaries) is kept by its own
-- area, which widens this table with the rest of a person's record; documents need the
-- key and the name.
CREATE TABLE IF NOT EXISTS tblSuppClientDonator (
  Person_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  Person_Code NVARCHAR(50) COLLATE ARABIC_CI,
  Person_Name NVARCHAR(200) COLLATE ARABIC_CI
);

CREATE TABLE tblTransHeaders (
  Trans_Head_ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Code          NVARCHAR(50) COLLATE ARABIC_CI,
  Trans_Date          DATETIME,
  Trans_Type          SMALLINT NOT NULL CHECK (Trans_Type BETWEEN 0 AND 17 OR Trans_Type = 20),
  User_ID             INTEGER REFERENCES tblUsers (User_ID),
  Person_ID           INTEGER REFERENCES tblSuppClientDonator (Person_ID),
  Dest_ID             INTEGER REFERENCES tblDepartment (Dep_ID),
  Dep_ID              INTEGER REFERENCES tblDepartment (Dep_ID),
  DailyCode           NVARCHAR(50) COLLATE ARABIC_CI,
  MoneyType           SMALLINT CHECK (MoneyType IN (0, 1, 2)),
  TreatType           SMALLINT CHECK (TreatType IN (0, 1, 2, 3)),
  HeadNotes           NVARCHAR(500) COLLATE ARABIC_CI,
  DonType             SMALLINT,
  Doncat              SMALLINT,
  IsVisit             BIT,
  IsSk                BIT,
  BookNo              NVARCHAR(50) COLLATE ARABIC_CI,
  KnowningMethod_ID   INTEGER,
  Dest_Caller_ID      INTEGER REFERENCES tblEmployees (Emp_ID),
  Currency_Type_ID    INTEGER REFERENCES tblCurrencies (Cur_ID),
  Dest_Employee_ID    INTEGER REFERENCES tblEmployees (Emp_ID),
  Dest_Manager_ID     INTEGER REFERENCES tblEmployees (Emp_ID),
  Donation_Money      MONEY,
  Donation_Aim_ID     INTEGER REFERENCES tblDonations (Don_ID),
  -- Notes of the amount; kept here for every kind, mirrored from the money line for the
  -- receipts of kinds 0 and 1 (see the trigger below).
  Notes_Money         NVARCHAR(500) COLLATE ARABIC_CI,
  BounsValue          MONEY,
  -- The earlier document whose goods this one takes into store or inspects.
  Trans_Head_ID_Child INTEGER REFERENCES tblTransHeaders (Trans_Head_ID),
  Reciever_Type       SMALLINT CHECK (Reciever_Type BETWEEN 0 AND 5),
  Reciever_ID         INTEGER REFERENCES tblSuppClientDonator (Person_ID),
  ReciverName         NVARCHAR(200) COLLATE ARABIC_CI,
  Place_ID            INTEGER,
  Surrender_Date      DATETIME,
  Late_Fine           MONEY,
  SurrnderCondition   NVARCHAR(500) COLLATE ARABIC_CI
);
CREATE INDEX IX_tblTransHeaders_Type ON tblTransHeaders (Trans_Type, Trans_Head_ID);
CREATE INDEX IX_tblTransHeaders_Dest ON tblTransHeaders (Dest_ID);
CREATE INDEX IX_tblTransHeaders_Dep ON tblTransHeaders (Dep_ID);
CREATE INDEX IX_tblTransHeaders_Person ON tblTransHeaders (Person_ID);
CREATE INDEX IX_tblTransHeaders_Child ON tblTransHeaders (Trans_Head_ID_Child);

CREATE TABLE tblTransDetailsMoney (
  Trans_Details_ID    INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Header_ID     INTEGER REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE,
  Acc_ID              INTEGER REFERENCES tblAccounts (Acc_ID),
  Acc_Type            SMALLINT CHECK (Acc_Type IN (0, 1)),
  ReciverAcc_ID       NVARCHAR(50) COLLATE ARABIC_CI,
  GiverAcc_ID         NVARCHAR(50) COLLATE ARABIC_CI,
  Donation_Money      MONEY,
  Donation_Aim_ID     INTEGER REFERENCES tblDonations (Don_ID),
  Currency_Type_ID    INTEGER REFERENCES tblCurrencies (Cur_ID),
  Notes               NVARCHAR(500) COLLATE ARABIC_CI,
  Cheq_No             NVARCHAR(50) COLLATE ARABIC_CI,
  Earn_Date           DATETIME,
  Bank_ID             INTEGER,
  Bank_Branch_ID      INTEGER,
  Bank_Account_ID     INTEGER,
  Bank_Name           NVARCHAR(200) COLLATE ARABIC_CI,
  Bank_Income_Type    SMALLINT CHECK (Bank_Income_Type IN (0, 1)),
  Donator_ID          INTEGER REFERENCES tblSuppClientDonator (Person_ID),
  Msroof_ID           INTEGER REFERENCES tblMsroofatType (Msroof_ID),
  IsPayed             BIT,
  ExchangeType        SMALLINT CHECK (ExchangeType IN (1, 2)),
  ExchangeValue       DECIMAL(18, 6),
  -- Seen only through VWTransactions (money-gathering incomes).
  Payment_Type_ID     SMALLINT CHECK (Payment_Type_ID IN (1, 2)),
  MoneyGat_License_ID INTEGER,
  Bank_Branch         NVARCHAR(200) COLLATE ARABIC_CI
);
CREATE INDEX IX_tblTransDetailsMoney_Header ON tblTransDetailsMoney (Trans_Header_ID);
CREATE INDEX IX_tblTransDetailsMoney_Acc ON tblTransDetailsMoney (Acc_ID);

CREATE TABLE tblTransDetailsItems (
  Trans_Details_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Header_ID  INTEGER REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE,
  Main_Item_ID     INTEGER,
  Item_ID          INTEGER,
  Item_Unit_ID     SMALLINT CHECK (Item_Unit_ID BETWEEN 0 AND 3),
  Item_Quantity    DECIMAL(18, 4),
  Item_Status_ID   SMALLINT CHECK (Item_Status_ID BETWEEN 0 AND 3),
  Item_Value       MONEY,
  Notes            NVARCHAR(500) COLLATE ARABIC_CI,
  ItmGiverAcc_ID   NVARCHAR(50) COLLATE ARABIC_CI,
  ItmReciverAcc_ID NVARCHAR(50) COLLATE ARABIC_CI
);
CREATE INDEX IX_tblTransDetailsItems_Header ON tblTransDetailsItems (Trans_Header_ID);

-- The people of the issuing side: at most one row per document. The row has a key of its
-- own so that a row added through VWTransactions before its link is set can be found again.
CREATE TABLE tblDetailsDep (
  Details_Dep_ID  INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Header_ID INTEGER UNIQUE REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE,
  Dep_Employee_ID INTEGER REFERENCES tblEmployees (Emp_ID),
  Dep_Manager_ID  INTEGER REFERENCES tblEmployees (Emp_ID),
  Revisor_ID      INTEGER REFERENCES tblEmployees (Emp_ID),
  StoreKeeper_ID  INTEGER REFERENCES tblEmployees (Emp_ID)
);

-- The people of the receiving side: at most one row per document.
CREATE TABLE tblDetailsDest (
  Details_Dest_ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Header_ID     INTEGER UNIQUE REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE,
  Dest_Employee_ID    INTEGER REFERENCES tblEmployees (Emp_ID),
  Dest_Manager_ID     INTEGER REFERENCES tblEmployees (Emp_ID),
  Dest_Revisor_ID     INTEGER REFERENCES tblEmployees (Emp_ID),
  Dest_StoreKeeper_ID INTEGER REFERENCES tblEmployees (Emp_ID),
  Dest_Sec_Emp_ID     INTEGER REFERENCES tblEmployees (Emp_ID)
);
CREATE INDEX IX_tblDetailsDest_Emp ON tblDetailsDest (Dest_Employee_ID);
CREATE INDEX IX_tblDetailsDest_Mgr ON tblDetailsDest (Dest_Manager_ID);
CREATE INDEX IX_tblDetailsDep_Emp ON tblDetailsDep (Dep_Employee_ID);

-- Receipts of kinds 0 and 1 keep the notes of the amount on their money line; the view
-- reads every kind's notes of the amount from the header, so the header follows the line.
CREATE TRIGGER TR_tblTransDetailsMoney_NotesIns AFTER INSERT ON tblTransDetailsMoney
WHEN NEW.Trans_Header_ID IS NOT NULL
BEGIN
  UPDATE tblTransHeaders SET Notes_Money = NEW.Notes
  WHERE Trans_Head_ID = NEW.Trans_Header_ID AND Trans_Type IN (0, 1);
END;
CREATE TRIGGER TR_tblTransDetailsMoney_NotesUpd AFTER UPDATE OF Notes, Trans_Header_ID ON tblTransDetailsMoney
WHEN NEW.Trans_Header_ID IS NOT NULL
BEGIN
  UPDATE tblTransHeaders SET Notes_Money = NEW.Notes
  WHERE Trans_Head_ID = NEW.Trans_Header_ID AND Trans_Type IN (0, 1);
END;

-- A header with each combination of its detail rows; a header without detail rows comes
-- once, with their columns Null. Every column is a plain column of one base table, so a
-- client cursor writes each change to the table it comes from, and a new row inserts the
-- header first and then one money line, one receiving-side row and, when its columns are
-- set, one issuing-side row; the writer then sets their links to the header's new key.
CREATE VIEW VWTransactions AS
SELECT h.Trans_Head_ID       AS Trans_Head_ID,
       h.Trans_Code          AS Trans_Code,
       h.Trans_Date          AS Trans_Date,
       h.Trans_Type          AS Trans_Type,
       h.User_ID             AS User_ID,
       h.Person_ID           AS Person_ID,
       h.Dest_ID             AS Dest_ID,
       h.Dep_ID              AS Dep_ID,
       h.DailyCode           AS DailyCode,
       h.MoneyType           AS MoneyType,
       h.TreatType           AS TreatType,
       h.HeadNotes           AS HeadNotes,
       h.DonType             AS DonType,
       h.Doncat              AS Doncat,
       h.IsVisit             AS IsVisit,
       h.IsSk                AS IsSk,
       h.BookNo              AS BookNo,
       h.KnowningMethod_ID   AS KnowningMethod_ID,
       h.Dest_Caller_ID      AS Dest_Caller_ID,
       h.Donation_Aim_ID     AS Donation_Aim_ID,
       h.Currency_Type_ID    AS Cur_ID,
       h.Dest_Employee_ID    AS Dest_Employee_IDHead,
       h.Dest_Manager_ID     AS Dest_Manager_IDHead,
       h.Donation_Money      AS Donation_Money_value,
       h.Notes_Money         AS Notes_Money,
       p.Person_Name         AS Person_Name,
       m.Trans_Details_ID    AS Trans_Details_ID_Money,
       m.Trans_Header_ID     AS Trans_Header_ID_Money,
       m.Donation_Money      AS Donation_Money,
       m.Currency_Type_ID    AS Currency_Type_ID,
       m.Donation_Aim_ID     AS Donation_Aim_ID_Money,
       m.Cheq_No             AS Cheq_No,
       m.Earn_Date           AS Earn_Date,
       m.Bank_Name           AS Bank_Name,
       m.Bank_Income_Type    AS Bank_Income_Type,
       m.IsPayed             AS IsPayed,
       m.GiverAcc_ID         AS GiverAcc_ID,
       m.ReciverAcc_ID       AS ReciverAcc_ID,
       m.Payment_Type_ID     AS Payment_Type_ID,
       m.MoneyGat_License_ID AS MoneyGat_License_ID,
       m.Bank_Branch         AS Bank_Branch,
       ds.Details_Dest_ID    AS Details_Dest_ID,
       ds.Trans_Header_ID    AS Trans_Header_ID_Dest,
       ds.Dest_Employee_ID   AS Dest_Employee_ID,
       ds.Dest_Manager_ID    AS Dest_Manager_ID,
       dp.Details_Dep_ID     AS Details_Dep_ID,
       dp.Trans_Header_ID    AS Trans_Header_ID_Dep,
       dp.Dep_Employee_ID    AS Dep_Employee_ID,
       dp.StoreKeeper_ID     AS StoreKeeper_ID,
       i.Trans_Details_ID    AS Trans_Details_ID_Item,
       i.Main_Item_ID        AS Main_Item_ID,
       i.Item_ID             AS Item_ID,
       i.Item_Quantity       AS Item_Quantity,
       i.Item_Status_ID      AS Item_Status_ID,
       i.Item_Value          AS Item_Value
FROM tblTransHeaders h
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDetailsDep dp ON dp.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblTransDetailsItems i ON i.Trans_Header_ID = h.Trans_Head_ID;
