-- The server refuses a reference to a table not made yet: the documents' departments,
-- employees, currencies, donation aims and expense types are tied to their tables once those
-- exist (masterdata/masterdata.pg.sql).

CREATE TABLE tblTransHeaders (
  Trans_Head_ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Code          NVARCHAR(50) COLLATE ARABIC_CI,
  Trans_Date          DATETIME,
  Trans_Type          SMALLINT NOT NULL CHECK (Trans_Type BETWEEN 0 AND 17 OR Trans_Type = 20),
  User_ID             INTEGER REFERENCES tblUsers (User_ID),
  Person_ID           INTEGER REFERENCES tblSuppClientDonator (Person_ID),
  Dest_ID             INTEGER,
  Dep_ID              INTEGER,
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
  Dest_Caller_ID      INTEGER,
  Currency_Type_ID    INTEGER,
  Dest_Employee_ID    INTEGER,
  Dest_Manager_ID     INTEGER,
  Donation_Money      MONEY,
  Donation_Aim_ID     INTEGER,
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

CREATE TABLE tblTransDetailsMoney (
  Trans_Details_ID    INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Header_ID     INTEGER REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE,
  Acc_ID              INTEGER REFERENCES tblAccounts (Acc_ID),
  Acc_Type            SMALLINT CHECK (Acc_Type IN (0, 1)),
  ReciverAcc_ID       NVARCHAR(50) COLLATE ARABIC_CI,
  GiverAcc_ID         NVARCHAR(50) COLLATE ARABIC_CI,
  Donation_Money      MONEY,
  Donation_Aim_ID     INTEGER,
  Currency_Type_ID    INTEGER,
  Notes               NVARCHAR(500) COLLATE ARABIC_CI,
  Cheq_No             NVARCHAR(50) COLLATE ARABIC_CI,
  Earn_Date           DATETIME,
  Bank_ID             INTEGER,
  Bank_Branch_ID      INTEGER,
  Bank_Account_ID     INTEGER,
  Bank_Name           NVARCHAR(200) COLLATE ARABIC_CI,
  Bank_Income_Type    SMALLINT CHECK (Bank_Income_Type IN (0, 1)),
  Donator_ID          INTEGER REFERENCES tblSuppClientDonator (Person_ID),
  Msroof_ID           INTEGER,
  IsPayed             BIT,
  ExchangeType        SMALLINT CHECK (ExchangeType IN (1, 2)),
  ExchangeValue       DECIMAL(18, 6),
  -- Seen only through VWTransactions (money-gathering incomes).
  Payment_Type_ID     SMALLINT CHECK (Payment_Type_ID IN (1, 2)),
  MoneyGat_License_ID INTEGER,
  Bank_Branch         NVARCHAR(200) COLLATE ARABIC_CI
);

CREATE TABLE tblDetailsDep (
  Details_Dep_ID  INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Header_ID INTEGER UNIQUE REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE,
  Dep_Employee_ID INTEGER,
  Dep_Manager_ID  INTEGER,
  Revisor_ID      INTEGER,
  StoreKeeper_ID  INTEGER
);

CREATE TABLE tblDetailsDest (
  Details_Dest_ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Header_ID     INTEGER UNIQUE REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE,
  Dest_Employee_ID    INTEGER,
  Dest_Manager_ID     INTEGER,
  Dest_Revisor_ID     INTEGER,
  Dest_StoreKeeper_ID INTEGER,
  Dest_Sec_Emp_ID     INTEGER
);

-- Receipts of kinds 0 and 1 keep the notes of the amount on their money line; the view
-- reads every kind's notes of the amount from the header, so the header follows the line.
CREATE FUNCTION TR_tblTransDetailsMoney_Notes() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE tblTransHeaders SET Notes_Money = NEW.Notes
  WHERE Trans_Head_ID = NEW.Trans_Header_ID AND Trans_Type IN (0, 1);
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_tblTransDetailsMoney_NotesIns AFTER INSERT ON tblTransDetailsMoney
FOR EACH ROW WHEN (NEW.Trans_Header_ID IS NOT NULL)
EXECUTE FUNCTION TR_tblTransDetailsMoney_Notes();
CREATE TRIGGER TR_tblTransDetailsMoney_NotesUpd AFTER UPDATE OF Notes, Trans_Header_ID ON tblTransDetailsMoney
FOR EACH ROW WHEN (NEW.Trans_Header_ID IS NOT NULL)
EXECUTE FUNCTION TR_tblTransDetailsMoney_Notes();

-- A code or number kept as text, read as a whole number the way the embedded engine's
-- CAST(x AS INTEGER) reads it: its leading digits (after blanks and a sign), 0 when it has
-- none, Null for Null. Indexes of numbers kept as text are made over it, so that a code that
-- is no number ("D1", "") is stored as on the embedded engine instead of failing the write.
CREATE FUNCTION WholeNumberOf(code TEXT) RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN code IS NULL THEN NULL
              ELSE COALESCE(CAST(SUBSTRING(code COLLATE "C" FROM '^ *[-+]?[0-9]+') AS NUMERIC), 0) END
$$;
