-- The calls log of the homes with the persons a donor suggests, and the links between the
-- receipt books of a home and the bank deposits that paid their cash in.

-- What a call was about, how it ended and how it came about: lists the calls screens offer.
CREATE TABLE tblEtsalReasonsData (
  EtsalReason_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  EtsalReason_Name NVARCHAR(100) COLLATE ARABIC_CI NOT NULL
);
CREATE TABLE tblEtsalResultData (
  EtsalResult_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  EtsalResult_Name NVARCHAR(100) COLLATE ARABIC_CI NOT NULL
);
CREATE TABLE tblEtsalSourceData (
  EtsalSource_ID    INTEGER PRIMARY KEY AUTOINCREMENT,
  Etsal_Source_Name NVARCHAR(100) COLLATE ARABIC_CI NOT NULL
);

INSERT INTO tblEtsalReasonsData (EtsalReason_Name) VALUES
  ('استفسار عن الكفالة'),
  ('تبرع جديد'),
  ('متابعة متبرع'),
  ('شكوى'),
  ('تهنئة بمناسبة');
INSERT INTO tblEtsalResultData (EtsalResult_Name) VALUES
  ('تم الاتفاق على التبرع'),
  ('سيعاود الاتصال'),
  ('لا يرغب'),
  ('لم يرد');
INSERT INTO tblEtsalSourceData (Etsal_Source_Name) VALUES
  ('اعلان تليفزيونى'),
  ('اعلان بالجرائد'),
  ('متبرع سابق'),
  ('ترشيح من متبرع');

-- One row per call. Call_Time is the day of the call. Caller_type: 0 incoming, 1 outgoing;
-- DonationType_ID: 0 صدقة, 1 زكاة, -1 none chosen.
CREATE TABLE tblCaller_Details (
  Caller_ID           INTEGER PRIMARY KEY AUTOINCREMENT,
  Caller_Name         NVARCHAR(200) COLLATE ARABIC_CI NOT NULL,
  Caller_Phone        NVARCHAR(50) COLLATE ARABIC_CI NOT NULL DEFAULT '',
  product_ID          INTEGER REFERENCES tblProducts (Product_ID),
  Dep_ID              INTEGER NOT NULL REFERENCES tblDepartment (Dep_ID),
  KnownMethod_ID      INTEGER REFERENCES tblKnowledgeWay (Knowledge_ID),
  Caller_Mobile       NVARCHAR(50) COLLATE ARABIC_CI NOT NULL DEFAULT '',
  RecieverEmployee_ID INTEGER REFERENCES tblEmployees (Emp_ID),
  Notes               NVARCHAR(1000) COLLATE ARABIC_CI NOT NULL DEFAULT '',
  Call_Time           DATETIME NOT NULL,
  EtsalResult_ID      INTEGER REFERENCES tblEtsalResultData (EtsalResult_ID),
  EtsalReason_ID      INTEGER REFERENCES tblEtsalReasonsData (EtsalReason_ID),
  EtsalSource_ID      INTEGER REFERENCES tblEtsalSourceData (EtsalSource_ID),
  DonationType_ID     SMALLINT NOT NULL DEFAULT -1 CHECK (DonationType_ID IN (-1, 0, 1)),
  Address             NVARCHAR(500) COLLATE ARABIC_CI NOT NULL DEFAULT '',
  Caller_type         SMALLINT NOT NULL CHECK (Caller_type IN (0, 1))
);
CREATE INDEX IX_tblCaller_Details_Dep ON tblCaller_Details (Dep_ID, Call_Time);

-- The persons a donor named during an outgoing call; they go with their call.
CREATE TABLE tblSuggestPersonData (
  SuggestPerson_ID    INTEGER PRIMARY KEY AUTOINCREMENT,
  SuggestPerson_Name  NVARCHAR(200) COLLATE ARABIC_CI NOT NULL,
  SuggestPerson_Phone NVARCHAR(50) COLLATE ARABIC_CI NOT NULL DEFAULT '',
  Caller_ID           INTEGER NOT NULL REFERENCES tblCaller_Details (Caller_ID) ON DELETE CASCADE
);
CREATE INDEX IX_tblSuggestPersonData_Caller ON tblSuggestPersonData (Caller_ID);

-- A link: the books (tblJunkBooksNo) and the deposits (tblJunkEda3No) of one home that share
-- Code_NO and the year of Junk_Date. The books' total equals the deposits' total.
CREATE TABLE tblJunkBooksNo (
  rec_ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  Code_NO    NVARCHAR(50) COLLATE ARABIC_CI NOT NULL,
  Dep_ID     INTEGER NOT NULL REFERENCES tblDepartment (Dep_ID),
  Book_NO    NVARCHAR(50) COLLATE ARABIC_CI NOT NULL,
  Book_Value MONEY NOT NULL,
  Junk_Date  DATETIME NOT NULL
);
CREATE INDEX IX_tblJunkBooksNo_Link ON tblJunkBooksNo (Dep_ID, Code_NO);
CREATE TABLE tblJunkEda3No (
  rec_ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  Code_NO    NVARCHAR(50) COLLATE ARABIC_CI NOT NULL,
  Dep_ID     INTEGER NOT NULL REFERENCES tblDepartment (Dep_ID),
  Eda3_NO    NVARCHAR(50) COLLATE ARABIC_CI NOT NULL,
  Eda3_Value MONEY NOT NULL,
  Junk_Date  DATETIME NOT NULL
);
CREATE INDEX IX_tblJunkEda3No_Link ON tblJunkEda3No (Dep_ID, Code_NO);

-- The bank deposits (kind 11) of each home in the local pound that no link holds yet: one
-- row per deposit with its number, date and total. A deposit number comes back every year,
-- so a link takes it for the year of the link.
CREATE VIEW VwGetBankEda3No AS
SELECT h.Trans_Head_ID       AS Trans_Head_ID,
       h.Dep_ID              AS dep_ID,
       h.Trans_Date          AS Trans_date,
       h.Trans_Code          AS Trans_Code,
       SUM(m.Donation_Money) AS Donation_Money
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
WHERE h.Trans_Type = 11
  AND COALESCE(m.Currency_Type_ID, 1) IN (1, 12)
  AND NOT EXISTS (SELECT 1 FROM tblJunkEda3No j
                  WHERE j.Dep_ID = h.Dep_ID AND j.Eda3_NO = h.Trans_Code
                    AND CAST(SUBSTR(j.Junk_Date, 1, 4) AS INTEGER) = CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER))
GROUP BY h.Trans_Head_ID, h.Dep_ID, h.Trans_Date, h.Trans_Code;

-- The receipt books of each home and year that no link holds yet: what the home's donation
-- receipts (kind 0, their money lines) and sponsorship receipts (kind 20, the amount on the
-- header) in the local pound took on each book.
CREATE VIEW VwGetKafala_DonationBookNo_Sum AS
SELECT h.Dest_ID                                     AS dep_ID,
       CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)   AS transyear,
       h.BookNo                                      AS Book_NO,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END) AS SumDonation_Money
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type = 0
WHERE h.Trans_Type IN (0, 20)
  AND COALESCE(h.Currency_Type_ID, 1) = 1
  AND h.BookNo IS NOT NULL AND TRIM(h.BookNo) <> ''
GROUP BY h.Dest_ID, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), h.BookNo
HAVING NOT EXISTS (SELECT 1 FROM tblJunkBooksNo j
                   WHERE j.Dep_ID = h.Dest_ID AND j.Book_NO = h.BookNo
                     AND CAST(SUBSTR(j.Junk_Date, 1, 4) AS INTEGER) = CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER));

-- Every book of a link beside every deposit of the same link, for the link search.
CREATE VIEW VwJunkEd3aNo_JunkBooksNo AS
SELECT b.Dep_ID    AS Dep_ID,
       b.Junk_Date AS Junk_Date,
       b.Code_NO   AS Code_NO,
       b.Book_NO   AS Book_NO,
       e.Eda3_NO   AS Eda3_NO,
       b.Junk_Date AS junkDate
FROM tblJunkBooksNo b
INNER JOIN tblJunkEda3No e
  ON e.Dep_ID = b.Dep_ID AND e.Code_NO = b.Code_NO
 AND CAST(SUBSTR(e.Junk_Date, 1, 4) AS INTEGER) = CAST(SUBSTR(b.Junk_Date, 1, 4) AS INTEGER);
