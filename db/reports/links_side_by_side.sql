-- The links report lists a link's books beside its deposits: its first book on the line of
-- its first deposit, its second beside its second, each in the order the link was written
-- (Link_Line). A link of one book and one deposit is one line; the side with fewer rows is
-- left empty on the lines past its last, never printed as a book or deposit of nothing.

-- A link's books, numbered in the order they were written.
DROP VIEW IF EXISTS vwJunkBookLines;
CREATE VIEW vwJunkBookLines AS
SELECT b.Dep_ID                                   AS Dep_ID,
       b.Code_NO                                  AS Code_NO,
       CAST(SUBSTR(b.Junk_Date, 1, 4) AS INTEGER) AS JunkYear,
       ROW_NUMBER() OVER (PARTITION BY b.Dep_ID, b.Code_NO, SUBSTR(b.Junk_Date, 1, 4) ORDER BY b.rec_ID) AS Link_Line,
       b.Book_NO                                  AS Book_NO,
       b.Book_Value                               AS Book_Value
FROM tblJunkBooksNo b;

-- A link's deposits, numbered in the order they were written, each with the date of the
-- home's bank deposit of that number in the link's year.
DROP VIEW IF EXISTS vwJunkEda3Lines;
CREATE VIEW vwJunkEda3Lines AS
SELECT e.Dep_ID                                   AS Dep_ID,
       e.Code_NO                                  AS Code_NO,
       CAST(SUBSTR(e.Junk_Date, 1, 4) AS INTEGER) AS JunkYear,
       ROW_NUMBER() OVER (PARTITION BY e.Dep_ID, e.Code_NO, SUBSTR(e.Junk_Date, 1, 4) ORDER BY e.rec_ID) AS Link_Line,
       e.Eda3_NO                                  AS Eda3_NO,
       e.Eda3_Value                               AS Eda3_Value,
       (SELECT MAX(h.Trans_Date) FROM tblTransHeaders h
        WHERE h.Trans_Type = 11 AND h.Dep_ID = e.Dep_ID AND h.Trans_Code = e.Eda3_NO
          AND SUBSTR(h.Trans_Date, 1, 4) = SUBSTR(e.Junk_Date, 1, 4)) AS Eda3_Date
FROM tblJunkEda3No e;

-- Each line of each link: its book and its deposit of that line (either may be missing),
-- with the link's latest deposit date in maxdate.
DROP VIEW IF EXISTS rptJunkBook_Eda3;
CREATE VIEW rptJunkBook_Eda3 AS
SELECT k.Dep_ID                                        AS Dep_ID,
       d.Dep_Name                                      AS Dep_Name,
       k.Code_NO                                       AS Code_NO,
       k.JunkYear                                      AS JunkYear,
       CAST(k.Dep_ID AS VARCHAR(10)) || '/' || CAST(k.JunkYear AS VARCHAR(4)) || '/' || k.Code_NO AS LinkKey,
       k.Link_Line                                     AS Link_Line,
       b.Book_NO                                       AS Book_NO,
       b.Book_Value                                    AS Book_Value,
       e.Eda3_NO                                       AS Eda3_NO,
       e.Eda3_Value                                    AS Eda3_Value,
       e.Eda3_Date                                     AS Eda3_Date,
       (SELECT MAX(x.Eda3_Date) FROM vwJunkEda3Lines x
        WHERE x.Dep_ID = k.Dep_ID AND x.Code_NO = k.Code_NO AND x.JunkYear = k.JunkYear) AS maxdate
FROM (SELECT Dep_ID, Code_NO, JunkYear, Link_Line FROM vwJunkBookLines
      UNION
      SELECT Dep_ID, Code_NO, JunkYear, Link_Line FROM vwJunkEda3Lines) k
LEFT JOIN vwJunkBookLines b
  ON b.Dep_ID = k.Dep_ID AND b.Code_NO = k.Code_NO AND b.JunkYear = k.JunkYear AND b.Link_Line = k.Link_Line
LEFT JOIN vwJunkEda3Lines e
  ON e.Dep_ID = k.Dep_ID AND e.Code_NO = k.Code_NO AND e.JunkYear = k.JunkYear AND e.Link_Line = k.Link_Line
LEFT JOIN tblDepartment d ON d.Dep_ID = k.Dep_ID;
