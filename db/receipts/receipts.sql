-- The home receipts: a cash donation (Trans_Type 0) or a sponsorship payment (Trans_Type 20)
-- is a document header; a donation has one receiving-side row and one money line, a
-- sponsorship the months it pays. The views below are what the receipt screens, searches
-- and reports read.

-- The months a sponsorship receipt pays, each as the first day of the month. A month stands
-- once on a receipt; the months go with their receipt.
CREATE TABLE IF NOT EXISTS tblTransKfalaMonthDetails (
  KfalaMonth_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TransHead_ID  INTEGER NOT NULL REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE,
  KfalaMonth    DATETIME NOT NULL,
  UNIQUE (TransHead_ID, KfalaMonth)
);
CREATE INDEX IF NOT EXISTS IX_tblTransKfalaMonthDetails_Month ON tblTransKfalaMonthDetails (KfalaMonth);

-- The bonus settings of sponsorships: one row.
CREATE TABLE IF NOT EXISTS tblBouns (
  Bouns_ID    INTEGER PRIMARY KEY,
  BounsValue  INTEGER,
  BounsAdded  INTEGER
);
INSERT OR IGNORE INTO tblBouns (Bouns_ID, BounsValue, BounsAdded) VALUES (1, 0, 0);

-- The aims offered on a donation receipt, and on a sponsorship receipt (donation statuses).
CREATE VIEW IF NOT EXISTS vwDonations AS
SELECT Don_ID, Don_Name FROM tblDonations;

CREATE VIEW IF NOT EXISTS vwDonatStatus AS
SELECT DonStatus_ID, DonStatusName FROM tblDonatStatus;

-- One row per paid month of a sponsorship receipt, with the receipt's and its sponsor's
-- data. KfalaMonthNo and TransDateNo are the month and year as "M/yyyy" text.
CREATE VIEW IF NOT EXISTS QryDonatorMonthes AS
SELECT h.Person_ID        AS Person_ID,
       h.Trans_Head_ID    AS Trans_Head_ID,
       k.KfalaMonth       AS KfalaMonth,
       CAST(CAST(SUBSTR(k.KfalaMonth, 6, 2) AS INTEGER) AS VARCHAR(2)) || '/' || SUBSTR(k.KfalaMonth, 1, 4) AS KfalaMonthNo,
       CAST(CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER) AS VARCHAR(2)) || '/' || SUBSTR(h.Trans_Date, 1, 4) AS TransDateNo,
       h.Trans_Code       AS Trans_Code,
       h.Trans_Date       AS Trans_Date,
       h.Dep_ID           AS Dep_ID,
       d.Dep_Name         AS Dep_Name,
       h.Donation_Money   AS Donation_Money,
       h.Donation_Aim_ID  AS Donation_Aim_ID,
       s.DonStatusName    AS DonStatusName,
       h.Dest_Employee_ID AS Dest_Employee_ID,
       e.Emp_Name         AS Emp_Name,
       p.KfalaValue       AS KfalaValue,
       p.Person_Code      AS Person_Code,
       p.Person_Name      AS Person_Name,
       p.RecordDate       AS RecordDate
FROM tblTransKfalaMonthDetails k
JOIN tblTransHeaders h ON h.Trans_Head_ID = k.TransHead_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
LEFT JOIN tblDonatStatus s ON s.DonStatus_ID = h.Donation_Aim_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = h.Dest_Employee_ID
WHERE h.Trans_Type = 20;
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_PersonType ON tblTransHeaders (Person_ID, Trans_Type);

-- Cash receipts of the homes (kind 0) and of the departments (kind 1), with the home or
-- department that took them in dep_ID and the names the reports print.
CREATE VIEW IF NOT EXISTS RptVWEradDar AS
SELECT h.Trans_Head_ID                        AS Trans_Head_ID,
       h.Trans_Type                           AS Trans_Type,
       h.Trans_Code                           AS Trans_Code,
       h.Trans_Code                           AS TransCode,
       h.Trans_Date                           AS Trans_Date,
       h.Dest_ID                              AS dep_ID,
       d.Dep_Code                             AS Dep_Code,
       d.Dep_Name                             AS Dep_Name,
       p.Person_Code                          AS Person_Code,
       p.Person_Name                          AS Person_Name,
       m.Donation_Aim_ID                      AS Donation_Aim_ID,
       a.Don_Name                             AS Don_Name,
       m.Donation_Money                       AS donationmoney,
       m.Notes                                AS Notes,
       e.Emp_Name                             AS Emp_Name,
       mg.Emp_Name                            AS Manager,
       h.BookNo                               AS BookNo,
       h.IsVisit                              AS isvisit,
       h.IsSk                                 AS issk,
       h.Currency_Type_ID                     AS cur_id,
       h.DonType                              AS DonType,
       h.Doncat                               AS DonCat,
       p.PhoneHome                            AS PhoneHome,
       p.Mobile                               AS Mobile,
       c.Emp_Name                             AS Caller
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblDonations a ON a.Don_ID = m.Donation_Aim_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = ds.Dest_Employee_ID
LEFT JOIN tblEmployees mg ON mg.Emp_ID = ds.Dest_Manager_ID
LEFT JOIN tblEmployees c ON c.Emp_ID = h.Dest_Caller_ID
WHERE h.Trans_Type IN (0, 1);
