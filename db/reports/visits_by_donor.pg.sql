-- A visit per row with its donor's name (see the shared script); the amounts in the
-- documents' own four decimals.
CREATE VIEW VwVisitSums AS
SELECT s.Dest_ID                                 AS Dep_ID,
       d.Dep_Name                                AS Dep_Name,
       s.IsVisit                                 AS isvisit,
       s.Trans_Date                              AS Trans_Date,
       s.Cur_ID                                  AS Cur_ID,
       s.Lines                                   AS Receipts,
       CASE WHEN s.MoneyTerms <> 0 THEN ROUND(s.MoneyUnits / 10000.0, 4) END AS Donation_Money,
       CASE WHEN s.Named = 1 THEN s.Donor_Name END AS person_Name
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 1 AND s.Lines <> 0
UNION ALL
SELECT s.Dest_ID, d.Dep_Name, s.IsVisit, CAST(NULL AS DATETIME), s.Cur_ID, s.Lines,
       CASE WHEN s.MoneyTerms <> 0 THEN ROUND(s.MoneyUnits / 10000.0, 4) END,
       CASE WHEN s.Named = 1 THEN s.Donor_Name END
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 0 AND s.Lines <> 0;
