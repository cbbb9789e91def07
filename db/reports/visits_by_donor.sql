-- The visits report gives a row per home, donor and day: each kept visit names its donor
-- (none for a receipt of no donor, or of a donor without a name), as the names compare.
DROP VIEW VwVisitSums;
CREATE VIEW VwVisitSums AS
SELECT s.Dest_ID                                 AS Dep_ID,
       d.Dep_Name                                AS Dep_Name,
       s.IsVisit                                 AS isvisit,
       s.Trans_Date                              AS Trans_Date,
       s.Cur_ID                                  AS Cur_ID,
       s.Lines                                   AS Receipts,
       CASE WHEN s.MoneyTerms = 0 THEN NULL WHEN s.MoneyUnits % 10000 = 0 THEN s.MoneyUnits / 10000
            ELSE s.MoneyUnits / 10000.0 END      AS Donation_Money,
       CASE WHEN s.Named = 1 THEN s.Donor_Name END AS person_Name
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 1 AND s.Lines <> 0
UNION ALL
SELECT s.Dest_ID, d.Dep_Name, s.IsVisit, NULL, s.Cur_ID, s.Lines,
       CASE WHEN s.MoneyTerms = 0 THEN NULL WHEN s.MoneyUnits % 10000 = 0 THEN s.MoneyUnits / 10000
            ELSE s.MoneyUnits / 10000.0 END,
       CASE WHEN s.Named = 1 THEN s.Donor_Name END
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 0 AND s.Lines <> 0;
