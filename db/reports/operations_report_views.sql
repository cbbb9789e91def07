-- The control reports over the donors, the calls log, the receipt books and the receipt
-- numbers, with the parameter tables through which a report screen hands a date, a period
-- or a range of numbers to its view. A screen writes its parameters in the same transaction
-- in which the report's rows are first read, so no other copy changes them in between.

-- The date from which the new-donors report counts: one row, its date Null until a request
-- sets it.
CREATE TABLE tblDateComp (
  DateComp_ID INTEGER PRIMARY KEY CHECK (DateComp_ID = 1),
  recdate     DATETIME
);
INSERT INTO tblDateComp (DateComp_ID, recdate) VALUES (1, NULL);

-- The period of the books-not-linked report per home (dep_id 0: every home); a Null bound
-- is no bound.
CREATE TABLE tbldateRange (
  dep_id    INTEGER PRIMARY KEY,
  date_From DATETIME,
  date_To   DATETIME
);

-- The range of receipt numbers the not-recorded report asks for: one row.
CREATE TABLE tblEsalRange (
  EsalRange_ID INTEGER PRIMARY KEY CHECK (EsalRange_ID = 1),
  Esal_From    INTEGER NOT NULL,
  Esal_To      INTEGER NOT NULL
);
INSERT INTO tblEsalRange (EsalRange_ID, Esal_From, Esal_To) VALUES (1, 1, 100);

-- The donors recorded on or after the date of tblDateComp.
CREATE VIEW vwDonatorDataAfterdate AS
SELECT q.*
FROM QryDonatorData q
WHERE q.RecordDate >= (SELECT c.recdate FROM tblDateComp c WHERE c.DateComp_ID = 1);

-- The calls of the log with the names of what each refers to; the outgoing calls
-- (Caller_type 1) and the incoming ones (0) are each a report of their own.
CREATE VIEW vwEtsalat AS
SELECT c.Caller_ID          AS caller_id,
       c.Caller_type        AS Caller_type,
       c.Dep_ID             AS dep_id,
       d.Dep_Name           AS Dep_Name,
       c.Caller_Name        AS Caller_Name,
       c.Caller_Phone       AS Caller_Phone,
       c.Caller_Mobile      AS Caller_Mobile,
       c.Address            AS Address,
       c.Call_Time          AS Call_Time,
       e.Emp_Name           AS Emp_Name,
       p.Product_Name       AS Product_Name,
       k.KnowledgeName      AS KnowledgeName,
       rs.EtsalReason_Name  AS EtsalReason_Name,
       rr.EtsalResult_Name  AS EtsalResult_Name,
       so.Etsal_Source_Name AS Etsal_Source_Name,
       c.Notes              AS Notes
FROM tblCaller_Details c
LEFT JOIN tblDepartment d ON d.Dep_ID = c.Dep_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = c.RecieverEmployee_ID
LEFT JOIN tblProducts p ON p.Product_ID = c.product_ID
LEFT JOIN tblKnowledgeWay k ON k.Knowledge_ID = c.KnownMethod_ID
LEFT JOIN tblEtsalReasonsData rs ON rs.EtsalReason_ID = c.EtsalReason_ID
LEFT JOIN tblEtsalResultData rr ON rr.EtsalResult_ID = c.EtsalResult_ID
LEFT JOIN tblEtsalSourceData so ON so.EtsalSource_ID = c.EtsalSource_ID;

CREATE VIEW vwEtsalatSending AS SELECT * FROM vwEtsalat WHERE Caller_type = 1;
CREATE VIEW vwEtsalatComming AS SELECT * FROM vwEtsalat WHERE Caller_type = 0;

-- The deposits of each link with their dates: a link's deposit is the home's bank deposit
-- (kind 11) of that number in the link's year.
CREATE VIEW vwJunkEda3Dates AS
SELECT e.Dep_ID                                    AS Dep_ID,
       e.Code_NO                                   AS Code_NO,
       CAST(SUBSTR(e.Junk_Date, 1, 4) AS INTEGER)  AS JunkYear,
       e.Eda3_NO                                   AS Eda3_NO,
       e.Eda3_Value                                AS Eda3_Value,
       (SELECT MAX(h.Trans_Date) FROM tblTransHeaders h
        WHERE h.Trans_Type = 11 AND h.Dep_ID = e.Dep_ID AND h.Trans_Code = e.Eda3_NO
          AND SUBSTR(h.Trans_Date, 1, 4) = SUBSTR(e.Junk_Date, 1, 4)) AS Eda3_Date
FROM tblJunkEda3No e;

-- Each link's books and deposits, one row for each (a book row has no deposit, a deposit
-- row no book), with the link's latest deposit date in maxdate.
CREATE VIEW rptJunkBook_Eda3 AS
SELECT r.Dep_ID                                        AS Dep_ID,
       d.Dep_Name                                      AS Dep_Name,
       r.Code_NO                                       AS Code_NO,
       r.JunkYear                                      AS JunkYear,
       CAST(r.Dep_ID AS VARCHAR(10)) || '/' || CAST(r.JunkYear AS VARCHAR(4)) || '/' || r.Code_NO AS LinkKey,
       r.Book_NO                                       AS Book_NO,
       r.Book_Value                                    AS Book_Value,
       r.Eda3_NO                                       AS Eda3_NO,
       r.Eda3_Value                                    AS Eda3_Value,
       r.Eda3_Date                                     AS Eda3_Date,
       (SELECT MAX(x.Eda3_Date) FROM vwJunkEda3Dates x
        WHERE x.Dep_ID = r.Dep_ID AND x.Code_NO = r.Code_NO AND x.JunkYear = r.JunkYear) AS maxdate
FROM (SELECT b.Dep_ID AS Dep_ID, b.Code_NO AS Code_NO, CAST(SUBSTR(b.Junk_Date, 1, 4) AS INTEGER) AS JunkYear,
             b.Book_NO AS Book_NO, b.Book_Value AS Book_Value, NULL AS Eda3_NO, NULL AS Eda3_Value,
             NULL AS Eda3_Date
      FROM tblJunkBooksNo b
      UNION ALL
      SELECT e.Dep_ID, e.Code_NO, e.JunkYear, NULL, NULL, e.Eda3_NO, e.Eda3_Value, e.Eda3_Date
      FROM vwJunkEda3Dates e) r
LEFT JOIN tblDepartment d ON d.Dep_ID = r.Dep_ID;

-- The bank deposits of the homes that no link holds yet.
CREATE VIEW vwEda3at_NotJunked AS
SELECT v.Trans_Head_ID  AS Trans_Head_ID,
       v.dep_ID         AS Dep_ID,
       d.Dep_Name       AS Dep_Name,
       v.Trans_Code     AS Trans_Code,
       v.Trans_date     AS trans_Date,
       v.Donation_Money AS Donation_Money
FROM VwGetBankEda3No v
LEFT JOIN tblDepartment d ON d.Dep_ID = v.dep_ID;

-- The receipts (donations and sponsorships) taken on books that no link of their home and
-- year holds, inside the period written for their home in tbldateRange (the row of dep_id 0
-- when the home has none).
CREATE VIEW vwBookNumNotLinked AS
SELECT h.Trans_Head_ID  AS Trans_Head_ID,
       h.Dest_ID        AS Dep_ID,
       d.Dep_Name       AS Dep_Name,
       h.BookNo         AS Book_NO,
       h.Trans_Code     AS Trans_Code,
       h.Trans_Date     AS Trans_Date,
       h.Trans_Type     AS Trans_Type
FROM tblTransHeaders h
INNER JOIN tbldateRange r
  ON r.dep_id = CASE WHEN EXISTS (SELECT 1 FROM tbldateRange o WHERE o.dep_id = h.Dest_ID) THEN h.Dest_ID ELSE 0 END
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
WHERE h.Trans_Type IN (0, 20)
  AND h.BookNo IS NOT NULL AND TRIM(h.BookNo) <> ''
  AND (r.date_From IS NULL OR h.Trans_Date >= r.date_From)
  AND (r.date_To IS NULL OR SUBSTR(h.Trans_Date, 1, 10) <= r.date_To)
  AND NOT EXISTS (SELECT 1 FROM tblJunkBooksNo j
                  WHERE j.Dep_ID = h.Dest_ID AND j.Book_NO = h.BookNo
                    AND SUBSTR(j.Junk_Date, 1, 4) = SUBSTR(h.Trans_Date, 1, 4));

-- The receipt numbers recorded by the homes (donations and sponsorships), as numbers.
CREATE VIEW vwTransDep AS
SELECT CAST(h.Trans_Code AS INTEGER) AS transcode,
       h.Dest_ID                     AS Dep_ID,
       h.Trans_Date                  AS trans_Date
FROM tblTransHeaders h
WHERE h.Trans_Type IN (0, 20) AND h.Trans_Code IS NOT NULL;

-- Every number of the range in tblEsalRange, once per home.
CREATE VIEW vwDepEsalRange AS
WITH RECURSIVE n (NUM) AS (
  SELECT Esal_From FROM tblEsalRange WHERE EsalRange_ID = 1
  UNION ALL
  SELECT n.NUM + 1 FROM n WHERE n.NUM < (SELECT Esal_To FROM tblEsalRange WHERE EsalRange_ID = 1)
)
SELECT n.NUM     AS NUM,
       d.Dep_ID  AS Dep_ID,
       d.Dep_Name AS Dep_Name
FROM n
CROSS JOIN tblDepartment d
WHERE d.Dep_Type = 2;
