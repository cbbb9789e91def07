-- What the document columns refer to, as the later document screens write them:
--   - a sponsorship receipt (kind 20) keeps a donation status in the header's
--     Donation_Aim_ID, so the header refers to tblDonatStatus (the money line keeps the
--     donation aim of tblDonations);
--   - the money line's Msroof_ID holds an expense type (kinds 8 and 9) or the key of an
--     expense account (kind 10), so it refers to no one table;
--   - TreatType -1 is "none chosen".
-- "None" in a reference column is Null (read as 0).
--
-- The engine cannot change a column's constraints in place: the header and money-line
-- tables are made again and their rows copied with their keys. The other detail tables
-- keep their definition; their rows are held aside while the header table is replaced,
-- because dropping a header table deletes its detail rows (ON DELETE CASCADE). Checks of
-- the keys wait for the end of the upgrade, when every row is back.

PRAGMA defer_foreign_keys = ON;

-- Statuses of donation, kept by the persons registry.
CREATE TABLE tblDonatStatus (
  DonStatus_ID  INTEGER PRIMARY KEY AUTOINCREMENT,
  DonStatusName NVARCHAR(200) COLLATE ARABIC_CI,
  User_ID       INTEGER
);

CREATE TEMP TABLE Keep_Headers AS SELECT * FROM tblTransHeaders;
CREATE TEMP TABLE Keep_Money AS SELECT * FROM tblTransDetailsMoney;
CREATE TEMP TABLE Keep_Items AS SELECT * FROM tblTransDetailsItems;
CREATE TEMP TABLE Keep_Dep AS SELECT * FROM tblDetailsDep;
CREATE TEMP TABLE Keep_Dest AS SELECT * FROM tblDetailsDest;
CREATE TEMP TABLE Keep_Sequence AS
  SELECT name, seq FROM sqlite_sequence WHERE name IN ('tblTransHeaders', 'tblTransDetailsMoney');

DELETE FROM tblTransDetailsItems;
DELETE FROM tblDetailsDep;
DELETE FROM tblDetailsDest;
DROP TABLE tblTransDetailsMoney;
DROP TABLE tblTransHeaders;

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
  -- -1 none chosen, 0 donation, 1 purchase, 2 transfer, 3 internal use.
  TreatType           SMALLINT CHECK (TreatType IN (-1, 0, 1, 2, 3)),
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
  -- The donation status of a sponsorship receipt.
  Donation_Aim_ID     INTEGER REFERENCES tblDonatStatus (DonStatus_ID),
  Notes_Money         NVARCHAR(500) COLLATE ARABIC_CI,
  BounsValue          MONEY,
  Trans_Head_ID_Child INTEGER REFERENCES tblTransHeaders (Trans_Head_ID),
  Reciever_Type       SMALLINT CHECK (Reciever_Type BETWEEN 0 AND 5),
  Reciever_ID         INTEGER REFERENCES tblSuppClientDonator (Person_ID),
  ReciverName         NVARCHAR(200) COLLATE ARABIC_CI,
  Place_ID            INTEGER,
  Surrender_Date      DATETIME,
  Late_Fine           MONEY,
  SurrnderCondition   NVARCHAR(500) COLLATE ARABIC_CI
);

-- Until now the header's aim named a row of tblDonations, which no screen wrote; such a
-- value names no status and is kept as "none".
INSERT INTO tblTransHeaders (
  Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, User_ID, Person_ID, Dest_ID, Dep_ID,
  DailyCode, MoneyType, TreatType, HeadNotes, DonType, Doncat, IsVisit, IsSk, BookNo,
  KnowningMethod_ID, Dest_Caller_ID, Currency_Type_ID, Dest_Employee_ID, Dest_Manager_ID,
  Donation_Money, Donation_Aim_ID, Notes_Money, BounsValue, Trans_Head_ID_Child,
  Reciever_Type, Reciever_ID, ReciverName, Place_ID, Surrender_Date, Late_Fine,
  SurrnderCondition)
SELECT
  Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, User_ID, Person_ID, Dest_ID, Dep_ID,
  DailyCode, MoneyType, TreatType, HeadNotes, DonType, Doncat, IsVisit, IsSk, BookNo,
  KnowningMethod_ID, Dest_Caller_ID, Currency_Type_ID, Dest_Employee_ID, Dest_Manager_ID,
  Donation_Money,
  CASE WHEN Donation_Aim_ID IN (SELECT DonStatus_ID FROM tblDonatStatus) THEN Donation_Aim_ID END,
  Notes_Money, BounsValue, Trans_Head_ID_Child,
  Reciever_Type, Reciever_ID, ReciverName, Place_ID, Surrender_Date, Late_Fine,
  SurrnderCondition
FROM temp.Keep_Headers;

CREATE INDEX IX_tblTransHeaders_Type ON tblTransHeaders (Trans_Type, Trans_Head_ID);
CREATE INDEX IX_tblTransHeaders_Dest ON tblTransHeaders (Dest_ID);
CREATE INDEX IX_tblTransHeaders_Dep ON tblTransHeaders (Dep_ID);
CREATE INDEX IX_tblTransHeaders_Person ON tblTransHeaders (Person_ID);
CREATE INDEX IX_tblTransHeaders_Child ON tblTransHeaders (Trans_Head_ID_Child);
CREATE INDEX IX_tblTransHeaders_DailyCode ON tblTransHeaders (DailyCode, Trans_Type);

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
  -- An expense type (tblMsroofatType) for kinds 8 and 9, an expense account's key
  -- (tblAccounts) for kind 10.
  Msroof_ID           INTEGER,
  IsPayed             BIT,
  ExchangeType        SMALLINT CHECK (ExchangeType IN (1, 2)),
  ExchangeValue       DECIMAL(18, 6),
  Payment_Type_ID     SMALLINT CHECK (Payment_Type_ID IN (1, 2)),
  MoneyGat_License_ID INTEGER,
  Bank_Branch         NVARCHAR(200) COLLATE ARABIC_CI
);

INSERT INTO tblTransDetailsMoney (
  Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, ReciverAcc_ID, GiverAcc_ID,
  Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes, Cheq_No, Earn_Date, Bank_ID,
  Bank_Branch_ID, Bank_Account_ID, Bank_Name, Bank_Income_Type, Donator_ID, Msroof_ID,
  IsPayed, ExchangeType, ExchangeValue, Payment_Type_ID, MoneyGat_License_ID, Bank_Branch)
SELECT
  Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, ReciverAcc_ID, GiverAcc_ID,
  Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes, Cheq_No, Earn_Date, Bank_ID,
  Bank_Branch_ID, Bank_Account_ID, Bank_Name, Bank_Income_Type, Donator_ID, Msroof_ID,
  IsPayed, ExchangeType, ExchangeValue, Payment_Type_ID, MoneyGat_License_ID, Bank_Branch
FROM temp.Keep_Money;

CREATE INDEX IX_tblTransDetailsMoney_Header ON tblTransDetailsMoney (Trans_Header_ID);
CREATE INDEX IX_tblTransDetailsMoney_Acc ON tblTransDetailsMoney (Acc_ID);

-- The detail rows come back with their own keys and links.
INSERT INTO tblTransDetailsItems SELECT * FROM temp.Keep_Items;
INSERT INTO tblDetailsDep SELECT * FROM temp.Keep_Dep;
INSERT INTO tblDetailsDest SELECT * FROM temp.Keep_Dest;

-- A key once given is never given again, also after the rows that had it were deleted.
UPDATE sqlite_sequence
SET seq = (SELECT k.seq FROM temp.Keep_Sequence k WHERE k.name = sqlite_sequence.name)
WHERE name IN (SELECT name FROM temp.Keep_Sequence)
  AND seq < (SELECT k.seq FROM temp.Keep_Sequence k WHERE k.name = sqlite_sequence.name);
INSERT INTO sqlite_sequence (name, seq)
SELECT k.name, k.seq FROM temp.Keep_Sequence k
WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence s WHERE s.name = k.name);

DROP TABLE temp.Keep_Headers;
DROP TABLE temp.Keep_Money;
DROP TABLE temp.Keep_Items;
DROP TABLE temp.Keep_Dep;
DROP TABLE temp.Keep_Dest;
DROP TABLE temp.Keep_Sequence;

-- The money line's triggers went with its table.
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
CREATE TRIGGER TR_tblTransDetailsMoney_Link AFTER INSERT ON tblTransDetailsMoney
WHEN NEW.Trans_Header_ID IS NULL
BEGIN
  UPDATE tblTransDetailsMoney
  SET Trans_Header_ID = (SELECT seq FROM sqlite_sequence WHERE name = 'tblTransHeaders')
  WHERE Trans_Details_ID = NEW.Trans_Details_ID;
END;
