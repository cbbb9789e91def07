-- The donors and sponsors of the homes with what the sponsors-due report selects and prints
-- besides their data: the governorate and district (their keys and names, as Place_Name and
-- City) and the last month a sponsor paid (LastMonthPaied, Null for one who never paid).
-- The view is made again with its earlier columns kept.
DROP VIEW IF EXISTS QryDonatorData;
CREATE VIEW QryDonatorData AS
SELECT v.Person_ID                 AS Person_ID,
       v.Person_Code               AS Person_Code,
       v.Person_Name               AS Person_Name,
       v.DepID                     AS DepID,
       v.Dep_Name                  AS Dep_Name,
       COALESCE(v.KfalaValue, 0)   AS KfalaValue,
       v.RecordDate                AS RecordDate,
       v.Governorate_Name          AS Governorate_Name,
       v.City_Name                 AS City_Name,
       v.Address                   AS Address,
       v.PhoneHome                 AS PhoneHome,
       v.PhoneWork                 AS PhoneWork,
       v.Mobile                    AS Mobile,
       v.Email                     AS Email,
       v.DonStatusName             AS DonStatusName,
       v.CallPrmsion               AS CallPrmsion,
       v.CallPrmsionName           AS CallPrmsionName,
       v.Notes                     AS Notes,
       v.ParentPlace_ID            AS ParentPlace_ID,
       v.City_ID                   AS City_ID,
       v.Governorate_Name          AS Place_Name,
       v.City_Name                 AS City,
       lp.LastMonthPaied           AS LastMonthPaied
FROM RptVWPersons v
LEFT JOIN (SELECT h.Person_ID AS Person_ID, MAX(k.KfalaMonth) AS LastMonthPaied
           FROM tblTransKfalaMonthDetails k
           INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = k.TransHead_ID
           WHERE h.Trans_Type = 20
           GROUP BY h.Person_ID) lp ON lp.Person_ID = v.Person_ID
WHERE v.IsDonator = 1;
