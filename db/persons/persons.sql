-- The persons register: donors and monthly sponsors of the homes, suppliers, customers and
-- beneficiaries, one row each in tblSuppClientDonator, with the lists that describe them.
-- A lookup row, a home or a place that a person names cannot be deleted.
--
-- Kinds of person (one flag set to 1, the others Null):
--   IsDonator 1 with KfalaValue Null  a donor of the home in DepID
--   IsDonator 1 with KfalaValue > 0   a monthly sponsor of the home in DepID
--   IsSupp, IsClient, IsBeneficary 1  a supplier, customer, beneficiary (no home)
-- CallPrmsion 0 the person may be called, 1 not. KnowledgeType 0 seen, 1 heard, 2 read.

CREATE TABLE tblDonatNature (
  DonNatur_ID  INTEGER PRIMARY KEY AUTOINCREMENT,
  DonNaturName NVARCHAR(50) COLLATE ARABIC_CI,
  User_ID      INTEGER
);

CREATE TABLE tblDonPostion (
  Pos_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  Pos_Name NVARCHAR(50) COLLATE ARABIC_CI,
  User_ID  INTEGER
);

CREATE TABLE tblKnowledgeWay (
  Knowledge_ID  INTEGER PRIMARY KEY AUTOINCREMENT,
  KnowledgeName NVARCHAR(50) COLLATE ARABIC_CI,
  KnowledgeType SMALLINT CHECK (KnowledgeType IN (0, 1, 2)),
  User_ID       INTEGER
);

-- Two levels: a governorate has no parent, a district names its governorate.
CREATE TABLE tblPlaces (
  Place_ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  Place_Name     NVARCHAR(50) COLLATE ARABIC_CI,
  ParentPlace_ID INTEGER REFERENCES tblPlaces (Place_ID),
  User_ID        INTEGER
);
CREATE INDEX IX_tblPlaces_Parent ON tblPlaces (ParentPlace_ID, Place_Name);

-- Products named in calls and on persons; no screen writes them.
CREATE TABLE tblProducts (
  Product_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  Product_Name NVARCHAR(100) COLLATE ARABIC_CI
);

ALTER TABLE tblSuppClientDonator ADD COLUMN IsDonator BIT;
ALTER TABLE tblSuppClientDonator ADD COLUMN IsSupp BIT;
ALTER TABLE tblSuppClientDonator ADD COLUMN IsClient BIT;
ALTER TABLE tblSuppClientDonator ADD COLUMN IsBeneficary BIT;
ALTER TABLE tblSuppClientDonator ADD COLUMN KfalaValue MONEY;
-- The first day of the month from which a sponsorship runs.
ALTER TABLE tblSuppClientDonator ADD COLUMN RecordDate DATETIME;
ALTER TABLE tblSuppClientDonator ADD COLUMN DepID INTEGER REFERENCES tblDepartment (Dep_ID);
ALTER TABLE tblSuppClientDonator ADD COLUMN User_ID INTEGER;
ALTER TABLE tblSuppClientDonator ADD COLUMN ParentPlace_ID INTEGER REFERENCES tblPlaces (Place_ID);
ALTER TABLE tblSuppClientDonator ADD COLUMN City_ID INTEGER REFERENCES tblPlaces (Place_ID);
-- Earlier addresses stay in front, each followed by "#": the text after the last "#" is
-- the current address.
ALTER TABLE tblSuppClientDonator ADD COLUMN Address NVARCHAR(2000) COLLATE ARABIC_CI;
ALTER TABLE tblSuppClientDonator ADD COLUMN Pos_ID INTEGER REFERENCES tblDonPostion (Pos_ID);
ALTER TABLE tblSuppClientDonator ADD COLUMN PhoneHome NVARCHAR(50) COLLATE ARABIC_CI;
ALTER TABLE tblSuppClientDonator ADD COLUMN PhoneWork NVARCHAR(50) COLLATE ARABIC_CI;
ALTER TABLE tblSuppClientDonator ADD COLUMN Mobile NVARCHAR(50) COLLATE ARABIC_CI;
ALTER TABLE tblSuppClientDonator ADD COLUMN Email NVARCHAR(1000) COLLATE ARABIC_CI;
ALTER TABLE tblSuppClientDonator ADD COLUMN DonNtur_ID INTEGER REFERENCES tblDonatNature (DonNatur_ID);
ALTER TABLE tblSuppClientDonator ADD COLUMN KnownVisbile_ID INTEGER REFERENCES tblKnowledgeWay (Knowledge_ID);
ALTER TABLE tblSuppClientDonator ADD COLUMN KnownAudio_ID INTEGER REFERENCES tblKnowledgeWay (Knowledge_ID);
ALTER TABLE tblSuppClientDonator ADD COLUMN KnownRead_ID INTEGER REFERENCES tblKnowledgeWay (Knowledge_ID);
ALTER TABLE tblSuppClientDonator ADD COLUMN CallPrmsion SMALLINT CHECK (CallPrmsion IN (0, 1));
ALTER TABLE tblSuppClientDonator ADD COLUMN product_ID INTEGER REFERENCES tblProducts (Product_ID);
ALTER TABLE tblSuppClientDonator ADD COLUMN Notes NVARCHAR(500) COLLATE ARABIC_CI;
ALTER TABLE tblSuppClientDonator ADD COLUMN isDeleted BIT;
ALTER TABLE tblSuppClientDonator ADD COLUMN CancelDate DATETIME;
-- 1 once a home receipt was taken from the person, with the caller's name.
ALTER TABLE tblSuppClientDonator ADD COLUMN call BIT;
ALTER TABLE tblSuppClientDonator ADD COLUMN comempname NVARCHAR(200) COLLATE ARABIC_CI;

-- A home's donors and sponsors are browsed, numbered and named within the home; the other
-- kinds within their flag. The references are indexed so that a lookup row's delete finds
-- its persons at once.
CREATE INDEX IX_tblSuppClientDonator_Home ON tblSuppClientDonator (DepID, IsDonator, Person_ID);
CREATE INDEX IX_tblSuppClientDonator_HomeName ON tblSuppClientDonator (DepID, Person_Name);
CREATE INDEX IX_tblSuppClientDonator_Name ON tblSuppClientDonator (Person_Name);
CREATE INDEX IX_tblSuppClientDonator_Supp ON tblSuppClientDonator (IsSupp);
CREATE INDEX IX_tblSuppClientDonator_Client ON tblSuppClientDonator (IsClient);
CREATE INDEX IX_tblSuppClientDonator_Beneficary ON tblSuppClientDonator (IsBeneficary);
CREATE INDEX IX_tblSuppClientDonator_PhoneHome ON tblSuppClientDonator (PhoneHome);
CREATE INDEX IX_tblSuppClientDonator_Mobile ON tblSuppClientDonator (Mobile);
CREATE INDEX IX_tblSuppClientDonator_Governorate ON tblSuppClientDonator (ParentPlace_ID);
CREATE INDEX IX_tblSuppClientDonator_District ON tblSuppClientDonator (City_ID);
CREATE INDEX IX_tblSuppClientDonator_Job ON tblSuppClientDonator (Pos_ID);
CREATE INDEX IX_tblSuppClientDonator_Nature ON tblSuppClientDonator (DonNtur_ID);
CREATE INDEX IX_tblSuppClientDonator_Visible ON tblSuppClientDonator (KnownVisbile_ID);
CREATE INDEX IX_tblSuppClientDonator_Audio ON tblSuppClientDonator (KnownAudio_ID);
CREATE INDEX IX_tblSuppClientDonator_Reading ON tblSuppClientDonator (KnownRead_ID);
CREATE INDEX IX_tblSuppClientDonator_Product ON tblSuppClientDonator (product_ID);

-- The homes offered in the home lists of the searches and reports.
CREATE VIEW QryDepartment AS
SELECT Dep_ID, Dep_Name FROM tblDepartment WHERE Dep_Type = 2;

-- The call centre's data, kept in the same database: its offices (an office serves one
-- home) and the calls waiting at an office for a phone number.
CREATE TABLE offices (
  officeid   INTEGER PRIMARY KEY,
  officename NVARCHAR(100) COLLATE ARABIC_CI,
  dovekid    INTEGER REFERENCES tblDepartment (Dep_ID)
);
CREATE INDEX IX_offices_dovekid ON offices (dovekid);

CREATE TABLE oldcalls (
  oldcall_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  officeid   INTEGER,
  Phone      NVARCHAR(50) COLLATE ARABIC_CI,
  isCanceled BIT,
  comempname NVARCHAR(200) COLLATE ARABIC_CI,
  calldate   DATETIME
);
CREATE INDEX IX_oldcalls_Phone ON oldcalls (officeid, Phone);

-- A home's office number; a home without an office has no row.
CREATE VIEW vwGetOfficeID AS
SELECT officeid, dovekid FROM offices WHERE dovekid IS NOT NULL;

INSERT INTO tblProducts (Product_Name) VALUES
  ('كفالة يتيم'),
  ('كفالة اسرة'),
  ('صدقة جارية'),
  ('زكاة المال'),
  ('افطار صائم');
