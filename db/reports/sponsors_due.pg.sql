-- The server's view keeps the grouping of the months by sponsor: it would evaluate a donor's
-- last month paid once for each time the search names it (three times, more inside the date
-- test's own expression). The grouping and the months of the month asked for read the
-- sponsorship receipts from an index that holds their sponsor and home (no table page per
-- receipt).
-- The view reads the donors' table itself with the four names it shows, not the persons'
-- view: fewer relations for the server to open and plan on every search.
-- The search's date test (the donor's record date, taken as a date, up to the month asked)
-- is served by an index of each home's donors over that same expression: the home's donors
-- recorded after the month are never read.
-- The server takes an expression in an index's list inside parentheses of its own.
CREATE INDEX IF NOT EXISTS IX_tblTransKfalaMonthDetails_MonthYear
  ON tblTransKfalaMonthDetails ((SUBSTR(KfalaMonth, 6, 2) || '/' || SUBSTR(KfalaMonth, 1, 4)), TransHead_ID);
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_SponsorshipPersons
  ON tblTransHeaders (Trans_Head_ID) INCLUDE (Person_ID, Dest_ID) WHERE Trans_Type = 20;
CREATE INDEX IF NOT EXISTS IX_tblSuppClientDonator_HomeRecordDate
  ON tblSuppClientDonator (DepID, tsql_datetime(RecordDate));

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
       lp.LastMonthPaied           AS LastMonthPaied
FROM tblSuppClientDonator p
LEFT JOIN tblDepartment d ON d.Dep_ID = p.DepID
LEFT JOIN tblPlaces g ON g.Place_ID = p.ParentPlace_ID
LEFT JOIN tblPlaces c ON c.Place_ID = p.City_ID
LEFT JOIN tblDonatStatus s ON s.DonStatus_ID = p.DonStatus_ID
LEFT JOIN (SELECT h.Person_ID AS Person_ID, MAX(k.KfalaMonth) AS LastMonthPaied
           FROM tblTransKfalaMonthDetails k
           INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = k.TransHead_ID
           WHERE h.Trans_Type = 20
           GROUP BY h.Person_ID) lp ON lp.Person_ID = p.Person_ID
WHERE p.IsDonator = 1;
