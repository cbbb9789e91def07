-- A store issue to a beneficiary (kind 6, TreatType 0) names the person it goes to in
-- Dest_ID; every other document names a department or home there. Dest_ID so refers to one
-- table or the other by kind and carries no foreign key: the triggers of
-- store_destination_guards.sql check it by kind instead.
--
-- The engine cannot drop a column's reference in place: the header table is made again and
-- its rows copied with their keys, as the reference upgrade of the documents did. The
-- detail rows are held aside meanwhile, because dropping a header table deletes its
-- detail rows (ON DELETE CASCADE); the checks of the keys wait for the end of the upgrade.

PRAGMA defer_foreign_keys = ON;

CREATE TEMP TABLE Keep_Headers AS SELECT * FROM tblTransHeaders;
CREATE TEMP TABLE Keep_Money AS SELECT * FROM tblTransDetailsMoney;
CREATE TEMP TABLE Keep_Items AS SELECT * FROM tblTransDetailsItems;
CREATE TEMP TABLE Keep_Dep AS SELECT * FROM tblDetailsDep;
CREATE TEMP TABLE Keep_Dest AS SELECT * FROM tblDetailsDest;
CREATE TEMP TABLE Keep_Months AS SELECT * FROM tblTransKfalaMonthDetails;
CREATE TEMP TABLE Keep_Sequence AS
  SELECT name, seq FROM sqlite_sequence WHERE name = 'tblTransHeaders';

DELETE FROM tblTransKfalaMonthDetails;
DELETE FROM tblTransDetailsItems;
DELETE FROM tblDetailsDep;
DELETE FROM tblDetailsDest;
DELETE FROM tblTransDetailsMoney;
DROP TABLE tblTransHeaders;

CREATE TABLE tblTransHeaders (
  Trans_Head_ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  Trans_Code          NVARCHAR(50) COLLATE ARABIC_CI,
  Trans_Date          DATETIME,
  Trans_Type          SMALLINT NOT NULL CHECK (Trans_Type BETWEEN 0 AND 17 OR Trans_Type = 20),
  User_ID             INTEGER REFERENCES tblUsers (User_ID),
  Person_ID           INTEGER REFERENCES tblSuppClientDonator (Person_ID),
  -- The receiving department or home; the beneficiary (a person) on a store issue of
  -- kind 6 with TreatType 0.
  Dest_ID             INTEGER,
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
  Donation_Aim_ID     INTEGER REFERENCES tblDonatStatus (DonStatus_ID),
  Notes_Money         NVARCHAR(500) COLLATE ARABIC_CI,
  BounsValue          MONEY,
  -- The earlier document whose goods this one takes into store or inspects: that document
  -- cannot be deleted while this one names it.
  Trans_Head_ID_Child INTEGER REFERENCES tblTransHeaders (Trans_Head_ID),
  Reciever_Type       SMALLINT CHECK (Reciever_Type BETWEEN 0 AND 5),
  Reciever_ID         INTEGER REFERENCES tblSuppClientDonator (Person_ID),
  ReciverName         NVARCHAR(200) COLLATE ARABIC_CI,
  Place_ID            INTEGER,
  Surrender_Date      DATETIME,
  Late_Fine           MONEY,
  SurrnderCondition   NVARCHAR(500) COLLATE ARABIC_CI
);

INSERT INTO tblTransHeaders SELECT * FROM temp.Keep_Headers;

-- Every index the header table had.
CREATE INDEX IX_tblTransHeaders_Type ON tblTransHeaders (Trans_Type, Trans_Head_ID);
CREATE INDEX IX_tblTransHeaders_Dest ON tblTransHeaders (Dest_ID);
CREATE INDEX IX_tblTransHeaders_Dep ON tblTransHeaders (Dep_ID);
CREATE INDEX IX_tblTransHeaders_Person ON tblTransHeaders (Person_ID);
CREATE INDEX IX_tblTransHeaders_Child ON tblTransHeaders (Trans_Head_ID_Child);
CREATE INDEX IX_tblTransHeaders_DailyCode ON tblTransHeaders (DailyCode, Trans_Type);
CREATE INDEX IX_tblTransHeaders_TypeDate ON tblTransHeaders (Trans_Type, Trans_Date);
CREATE INDEX IX_tblTransHeaders_TypeCode ON tblTransHeaders (Trans_Type, Trans_Code);
CREATE INDEX IX_tblTransHeaders_TypeDaily ON tblTransHeaders (Trans_Type, DailyCode, MoneyType, Trans_Date);
CREATE INDEX IX_tblTransHeaders_PersonType ON tblTransHeaders (Person_ID, Trans_Type);
CREATE INDEX IX_tblTransHeaders_DestCode ON tblTransHeaders (Dest_ID, Trans_Code);
CREATE INDEX IX_tblTransHeaders_Code ON tblTransHeaders (Trans_Code);
CREATE UNIQUE INDEX UX_tblTransHeaders_HomeReceiptNo
ON tblTransHeaders (Dest_ID, strftime('%Y', Trans_Date), ifnull(IsSk, 0), Trans_Code)
WHERE Trans_Type IN (0, 20);

-- The detail rows come back with their own keys and links.
INSERT INTO tblTransDetailsMoney SELECT * FROM temp.Keep_Money;
INSERT INTO tblTransDetailsItems SELECT * FROM temp.Keep_Items;
INSERT INTO tblDetailsDep SELECT * FROM temp.Keep_Dep;
INSERT INTO tblDetailsDest SELECT * FROM temp.Keep_Dest;
INSERT INTO tblTransKfalaMonthDetails SELECT * FROM temp.Keep_Months;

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
DROP TABLE temp.Keep_Months;
DROP TABLE temp.Keep_Sequence;
