-- Report views over the persons register: one row per person with the names of the lists
-- it points at, and one view per kind of person for the basic-data reports. Their report
-- screens filter by the kind's flag, Person_Code, Person_Name and the list keys (Pos_ID,
-- ParentPlace_ID, City_ID, KnownVisbile_ID, KnownAudio_ID, KnownRead_ID; for donors also
-- DonNtur_ID, DonStatus_ID and CallPrmsion), so each view keeps those columns as stored.
CREATE VIEW IF NOT EXISTS RptVWPersons AS
SELECT p.Person_ID       AS Person_ID,
       p.Person_Code     AS Person_Code,
       p.Person_Name     AS Person_Name,
       p.IsDonator       AS IsDonator,
       p.IsSupp          AS IsSupp,
       p.IsClient        AS IsClient,
       p.IsBeneficary    AS IsBeneficary,
       p.KfalaValue      AS KfalaValue,
       p.RecordDate      AS RecordDate,
       p.DepID           AS DepID,
       d.Dep_Name        AS Dep_Name,
       p.Pos_ID          AS Pos_ID,
       j.Pos_Name        AS Pos_Name,
       p.ParentPlace_ID  AS ParentPlace_ID,
       g.Place_Name      AS Governorate_Name,
       p.City_ID         AS City_ID,
       c.Place_Name      AS City_Name,
       p.Address         AS Address,
       p.PhoneHome       AS PhoneHome,
       p.PhoneWork       AS PhoneWork,
       p.Mobile          AS Mobile,
       p.Email           AS Email,
       p.KnownVisbile_ID AS KnownVisbile_ID,
       kv.KnowledgeName  AS KnownVisbile_Name,
       p.KnownAudio_ID   AS KnownAudio_ID,
       ka.KnowledgeName  AS KnownAudio_Name,
       p.KnownRead_ID    AS KnownRead_ID,
       kr.KnowledgeName  AS KnownRead_Name,
       p.DonNtur_ID      AS DonNtur_ID,
       n.DonNaturName    AS DonNaturName,
       p.DonStatus_ID    AS DonStatus_ID,
       s.DonStatusName   AS DonStatusName,
       p.CallPrmsion     AS CallPrmsion,
       CASE p.CallPrmsion WHEN 0 THEN 'نعم' WHEN 1 THEN 'لا' ELSE '' END AS CallPrmsionName,
       p.Notes           AS Notes
FROM tblSuppClientDonator p
LEFT JOIN tblDepartment d ON d.Dep_ID = p.DepID
LEFT JOIN tblDonPostion j ON j.Pos_ID = p.Pos_ID
LEFT JOIN tblPlaces g ON g.Place_ID = p.ParentPlace_ID
LEFT JOIN tblPlaces c ON c.Place_ID = p.City_ID
LEFT JOIN tblKnowledgeWay kv ON kv.Knowledge_ID = p.KnownVisbile_ID
LEFT JOIN tblKnowledgeWay ka ON ka.Knowledge_ID = p.KnownAudio_ID
LEFT JOIN tblKnowledgeWay kr ON kr.Knowledge_ID = p.KnownRead_ID
LEFT JOIN tblDonatNature n ON n.DonNatur_ID = p.DonNtur_ID
LEFT JOIN tblDonatStatus s ON s.DonStatus_ID = p.DonStatus_ID;

-- Each kind's report lists that kind alone, also when its screen hands no filter.
CREATE VIEW IF NOT EXISTS RptVWDonatorInfo AS SELECT * FROM RptVWPersons WHERE IsDonator = 1;
CREATE VIEW IF NOT EXISTS RptSupplierInfo AS SELECT * FROM RptVWPersons WHERE IsSupp = 1;
CREATE VIEW IF NOT EXISTS RptVWClientInfo AS SELECT * FROM RptVWPersons WHERE IsClient = 1;
CREATE VIEW IF NOT EXISTS RptVWBeneficary AS SELECT * FROM RptVWPersons WHERE IsBeneficary = 1;

-- The donors and monthly sponsors of the homes, for the donor-data and sponsor-data reports:
-- KfalaValue is 0 for a donor who sponsors nothing, the monthly amount for a sponsor. Their
-- screens filter by DepID.
CREATE VIEW IF NOT EXISTS QryDonatorData AS
SELECT Person_ID, Person_Code, Person_Name, DepID, Dep_Name,
       COALESCE(KfalaValue, 0) AS KfalaValue,
       RecordDate, Governorate_Name, City_Name, Address, PhoneHome, PhoneWork, Mobile, Email,
       DonStatusName, CallPrmsion, CallPrmsionName, Notes
FROM RptVWPersons
WHERE IsDonator = 1;
