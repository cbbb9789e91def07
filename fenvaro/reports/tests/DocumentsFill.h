// The documents of the report benchmarks: 1,000,000 documents (200,000 home cash receipts of
// two lines, 100,000 sponsorship payments and 50,000 department receipts among them, over ten
// homes and ten years) and 100,000 donors.
#pragma once

namespace fenvaro::bench {

// Builds a large, repeatable set of documents in one SQL script, with each value computed from a
// row counter instead of drawn at random. Order matters: the last three statements read
// tblTransHeaders back by Trans_Type to write money lines and receivers, so the headers must
// already be there. Divisions are whole-number ones. Document 24, for example, has 24 % 20 = 4 and
// so becomes kind 20, dated 2020-03-01, for home 2 + 1 = 3, with employee 103, whom the script
// placed in department 3, and the amount 124 on the header itself.
inline const char* const kDocumentsFill = R"SQL(
INSERT OR IGNORE INTO tblUsers (User_ID, User_Name, Sec_Level) VALUES (1, 'admin', 1);
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) VALUES (1, 'الادارة', 1, -1);
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblDepartment (Dep_ID, Dep_Name, Dep_Type, DarType) SELECT i, 'دار ' || i, 2, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID)
SELECT 100 + i, CAST(100 + i AS TEXT), 'مستلم الدار ' || i, 1, i FROM n;
INSERT OR IGNORE INTO tblDonations (Don_ID, Don_Name) VALUES (1, 'تبرع عام'), (2, 'زكاة');
INSERT OR IGNORE INTO tblDonatStatus (DonStatus_ID, DonStatusName) VALUES (1, 'كفالة يتيم');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID, PhoneHome, Mobile)
SELECT i, CAST(i AS TEXT), 'متبرع رقم ' || i, 1, 2 + i % 10, '02' || (20000000 + i), '010' || (10000000 + i) FROM n;
-- Kinds by i % 20: 0-3 home cash receipts (two lines), 4-5 sponsorships, 6 department
-- receipts (one line), the rest journal entries, spending and bank documents.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000)
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Person_ID, Dest_ID, Dep_ID, BookNo,
                             IsSk, IsVisit, Currency_Type_ID, Dest_Employee_ID, Donation_Money, Donation_Aim_ID)
SELECT i, CAST(i AS TEXT),
       CASE WHEN i % 20 < 4 THEN 0 WHEN i % 20 < 6 THEN 20 WHEN i % 20 = 6 THEN 1
            WHEN i % 20 < 12 THEN 13 WHEN i % 20 < 16 THEN 9 ELSE 2 END,
       printf('%04d-%02d-%02d', 2016 + i % 10, 1 + (i / 10) % 12, 1 + (i / 120) % 28),
       1 + i % 100000, 2 + (i / 20) % 10, 2 + (i / 20) % 10, CAST(1 + i / 5000 AS TEXT), 0, 0, 1,
       CASE WHEN i % 20 IN (4, 5) THEN 102 + (i / 20) % 10 END,
       CASE WHEN i % 20 IN (4, 5) THEN 100 + i % 50 END,
       CASE WHEN i % 20 IN (4, 5) THEN 1 END
FROM n;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
SELECT Trans_Head_ID, 50 + Trans_Head_ID % 200, 1, 12, '' FROM tblTransHeaders WHERE Trans_Type IN (0, 1);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
SELECT Trans_Head_ID, 25.5, 2, 12, '' FROM tblTransHeaders WHERE Trans_Type = 0;
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID)
SELECT Trans_Head_ID, 102 + (Trans_Head_ID / 20) % 10 FROM tblTransHeaders WHERE Trans_Type IN (0, 1);
)SQL";

}  // namespace fenvaro::bench
