-- Money-gathering licences: each a numbered permit valid for a period. A licence number is
-- unique within the calendar year of its first day of validity (the screen tests it inside
-- its write); the same number may be given again in another year.
CREATE TABLE tblMoneyLicense (
  Lic_ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  Lic_Code      NVARCHAR(50) COLLATE ARABIC_CI NOT NULL,
  Lic_Date_From DATETIME,
  Lic_Date_To   DATETIME,
  Notes         NVARCHAR(500) COLLATE ARABIC_CI,
  User_ID       INTEGER REFERENCES tblUsers (User_ID)
);
CREATE INDEX IX_tblMoneyLicense_From ON tblMoneyLicense (Lic_Date_From);

-- The licences a money-gathering receipt may name: every licence.
CREATE VIEW VWLic_Code AS
SELECT l.Lic_ID        AS Lic_ID,
       l.Lic_Code      AS Lic_Code,
       l.Lic_Date_From AS Lic_Date_From,
       l.Lic_Date_To   AS Lic_Date_To
FROM tblMoneyLicense l;

CREATE INDEX IX_tblTransDetailsMoney_License ON tblTransDetailsMoney (MoneyGat_License_ID);

-- Income numbers are looked up by kind (the kind's index of numbers) or by department.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_DestCode ON tblTransHeaders (Dest_ID, Trans_Code);
