-- The sponsors-due search asks for the donors of a home who did not pay a month and whose last
-- month paid is recent. Each sponsor's last month paid was a grouping of every sponsorship
-- receipt's months of every home, made in full on each search before one donor was looked
-- at; it is now looked up for each donor the search reads, from the donor's own sponsorship
-- receipts (IX_tblTransHeaders_PersonType). The view reads the donors' table itself with the
-- four names it shows, not the persons' view and its joins the search never reads.
-- The month the search asks for ("MM/yyyy" of KfalaMonth) is served by an index over that
-- same text, so the months paid that month are read alone, not every month of every receipt.
CREATE INDEX IF NOT EXISTS IX_tblTransKfalaMonthDetails_MonthYear
  ON tblTransKfalaMonthDetails (SUBSTR(KfalaMonth, 6, 2) || '/' || SUBSTR(KfalaMonth, 1, 4), TransHead_ID);

DROP VIEW IF EXISTS QryDonatorData;
CREATE VIEW QryDonatorData AS
SELECT p.Person_ID                 AS Person_ID,
       p.Person_Code               AS Person_Code,
       p.Person_Name               AS Person_Name,
       p.DepID                     AS DepID,
       d.Dep_Name                  AS Dep_Name,
       COALESCE(p.KfalaValue, 0)   AS KfalaValue,
       p.RecordDate                AS RecordDate,
       g.Place_Name                AS Governorate_Name,
       c.Place_Name                AS City_Name,
       p.Address                   AS Address,
       p.PhoneHome                 AS PhoneHome,
       p.PhoneWork                 AS PhoneWork,
       p.Mobile                    AS Mobile,
       p.Email                     AS Email,
       s.DonStatusName             AS DonStatusName,
       p.CallPrmsion               AS CallPrmsion,
       CASE p.CallPrmsion WHEN 0 THEN 'نعم' WHEN 1 THEN 'لا' ELSE '' END AS CallPrmsionName,
       p.Notes                     AS Notes,
       p.ParentPlace_ID            AS ParentPlace_ID,
       p.City_ID                   AS City_ID,
       g.Place_Name                AS Place_Name,
       c.Place_Name                AS City,
       (SELECT MAX(k.KfalaMonth)
        FROM tblTransHeaders h
        INNER JOIN tblTransKfalaMonthDetails k ON k.TransHead_ID = h.Trans_Head_ID
        WHERE h.Person_ID = p.Person_ID AND h.Trans_Type = 20) AS LastMonthPaied
FROM tblSuppClientDonator p
LEFT JOIN tblDepartment d ON d.Dep_ID = p.DepID
LEFT JOIN tblPlaces g ON g.Place_ID = p.ParentPlace_ID
LEFT JOIN tblPlaces c ON c.Place_ID = p.City_ID
LEFT JOIN tblDonatStatus s ON s.DonStatus_ID = p.DonStatus_ID
WHERE p.IsDonator = 1;
