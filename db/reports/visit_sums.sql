-- The visits a home had, kept beside the documents as the donations by activity are
-- (reports/activity_sums.sql): the visits report counts one visit per home, visit mark, date,
-- currency and donor's name as the names compare (letter case and trailing blanks aside), and
-- over every year one home has 10,000 of them; read from the receipts that is 15,000 money
-- lines and their donors grouped by name per request. Here each such visit is a row, so the
-- report counts rows of one home.
--
-- What counts is what VwSumDonationManyVisit groups: a receipt of kind 0 or 1 of a home, each
-- of its money lines (a receipt without lines once, with no amount), and a sponsorship payment
-- (kind 20) once with the amount on its header. A row per home, visit mark (none is 0), date
-- (Dated 0 and '' for a receipt without one), currency (the header's, else the line's, else
-- the local one) and donor's name (Named 0 and '' for a receipt of no donor, or of a donor
-- without a name), holding the count of lines, their amounts in whole 1/10000s and how many
-- of them had a value (a sum of no value is none). The name is kept in its column's
-- collation, so that the names the report takes as one donor's are one row; the text kept is
-- the first one written. A row whose lines are all gone stays with Lines 0. The rows are
-- stored in their key's order: a home's visits of a period are one range of them.
CREATE TABLE tblVisitSums (
  Dest_ID    INTEGER NOT NULL,
  IsVisit    INTEGER NOT NULL,
  Dated      INTEGER NOT NULL,
  Trans_Date DATETIME NOT NULL,
  Cur_ID     INTEGER NOT NULL,
  Named      INTEGER NOT NULL,
  Donor_Name NVARCHAR(200) COLLATE ARABIC_CI NOT NULL,
  Lines      INTEGER NOT NULL,
  MoneyTerms INTEGER NOT NULL,
  MoneyUnits BIGINT NOT NULL,
  PRIMARY KEY (Dest_ID, IsVisit, Dated, Trans_Date, Cur_ID, Named, Donor_Name)
) WITHOUT ROWID;

-- A move: a line's values, its header's and its donor's name, signed 1 (it now counts) or -1
-- (it no longer does). The view is empty; its columns are the documents' own.
CREATE VIEW VWVisitSumMoves AS
SELECT 0 AS Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID,
       m.Currency_Type_ID AS Line_Currency_Type_ID, p.Person_Name, m.Donation_Money
FROM tblTransHeaders h, tblTransDetailsMoney m, tblSuppClientDonator p
WHERE 0;

CREATE TRIGGER TR_VisitSums_Move INSTEAD OF INSERT ON VWVisitSumMoves
WHEN NEW.Trans_Type IN (0, 1, 20) AND NEW.Dest_ID IS NOT NULL
BEGIN
  INSERT INTO tblVisitSums (Dest_ID, IsVisit, Dated, Trans_Date, Cur_ID, Named, Donor_Name, Lines, MoneyTerms, MoneyUnits)
  VALUES (NEW.Dest_ID,
          COALESCE(NEW.IsVisit, 0),
          CASE WHEN NEW.Trans_Date IS NULL THEN 0 ELSE 1 END,
          COALESCE(NEW.Trans_Date, ''),
          COALESCE(NEW.Currency_Type_ID, NEW.Line_Currency_Type_ID, 1),
          CASE WHEN NEW.Person_Name IS NULL THEN 0 ELSE 1 END,
          COALESCE(NEW.Person_Name, ''),
          NEW.Sign,
          CASE WHEN NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
          NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0))
  ON CONFLICT (Dest_ID, IsVisit, Dated, Trans_Date, Cur_ID, Named, Donor_Name)
  DO UPDATE SET Lines = Lines + excluded.Lines, MoneyTerms = MoneyTerms + excluded.MoneyTerms,
                MoneyUnits = MoneyUnits + excluded.MoneyUnits;
END;

-- A header counts with its lines (once without any, or once with its own amount for kind 20),
-- written the way the view joins them: a header's rows leave under its old values and come
-- back under its new ones when its kind, date, home, mark, currency, donor or amount change.
-- Its lines stay as they are through the header's own writes; a header that goes has had its
-- lines taken out first (ledger/money_sums_triggers.sql), so what leaves after it is its
-- no-lines row.
CREATE TRIGGER TR_VisitSums_HeaderInsert AFTER INSERT ON tblTransHeaders
WHEN NEW.Trans_Type IN (0, 1, 20) AND NEW.Dest_ID IS NOT NULL
BEGIN
  INSERT INTO VWVisitSumMoves
  SELECT 1, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.IsVisit, NEW.Currency_Type_ID, m.Currency_Type_ID,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = NEW.Person_ID),
         CASE WHEN NEW.Trans_Type = 20 THEN NEW.Donation_Money ELSE m.Donation_Money END
  FROM (SELECT 1) one
  LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = NEW.Trans_Head_ID AND NEW.Trans_Type <> 20;
END;

CREATE TRIGGER TR_VisitSums_HeaderUpdate
BEFORE UPDATE OF Trans_Type, Trans_Date, Dest_ID, IsVisit, Currency_Type_ID, Person_ID, Donation_Money ON tblTransHeaders
WHEN ((OLD.Trans_Type IN (0, 1, 20) AND OLD.Dest_ID IS NOT NULL) OR (NEW.Trans_Type IN (0, 1, 20) AND NEW.Dest_ID IS NOT NULL))
  AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Date IS NOT NEW.Trans_Date OR OLD.Dest_ID IS NOT NEW.Dest_ID
       OR OLD.IsVisit IS NOT NEW.IsVisit OR OLD.Currency_Type_ID IS NOT NEW.Currency_Type_ID
       OR OLD.Person_ID IS NOT NEW.Person_ID OR OLD.Donation_Money IS NOT NEW.Donation_Money)
BEGIN
  INSERT INTO VWVisitSumMoves
  SELECT -1, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.IsVisit, OLD.Currency_Type_ID, m.Currency_Type_ID,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = OLD.Person_ID),
         CASE WHEN OLD.Trans_Type = 20 THEN OLD.Donation_Money ELSE m.Donation_Money END
  FROM (SELECT 1) one
  LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = OLD.Trans_Head_ID AND OLD.Trans_Type <> 20;
  INSERT INTO VWVisitSumMoves
  SELECT 1, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.IsVisit, NEW.Currency_Type_ID, m.Currency_Type_ID,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = NEW.Person_ID),
         CASE WHEN NEW.Trans_Type = 20 THEN NEW.Donation_Money ELSE m.Donation_Money END
  FROM (SELECT 1) one
  LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = OLD.Trans_Head_ID AND NEW.Trans_Type <> 20;
END;

CREATE TRIGGER TR_VisitSums_HeaderDelete AFTER DELETE ON tblTransHeaders
WHEN OLD.Trans_Type IN (0, 1, 20) AND OLD.Dest_ID IS NOT NULL
BEGIN
  INSERT INTO VWVisitSumMoves
  SELECT -1, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.IsVisit, OLD.Currency_Type_ID, m.Currency_Type_ID,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = OLD.Person_ID),
         CASE WHEN OLD.Trans_Type = 20 THEN OLD.Donation_Money ELSE m.Donation_Money END
  FROM (SELECT 1) one
  LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = OLD.Trans_Head_ID AND OLD.Trans_Type <> 20;
END;

-- A line of a receipt of kind 0 or 1: its header's no-lines row leaves with the first line
-- and comes back with the last one gone. The same moments as the running money sums
-- (BEFORE: the header's other lines are the ones already stored).
CREATE TRIGGER TR_VisitSums_LineInsert BEFORE INSERT ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWVisitSumMoves
  SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NULL,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NULL
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1)
    AND NOT EXISTS (SELECT 1 FROM tblTransDetailsMoney o WHERE o.Trans_Header_ID = NEW.Trans_Header_ID)
  UNION ALL
  SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NEW.Currency_Type_ID,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NEW.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1);
END;

CREATE TRIGGER TR_VisitSums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWVisitSumMoves
  SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, OLD.Currency_Type_ID,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), OLD.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1)
  UNION ALL
  SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NULL,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NULL
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1)
    AND NOT EXISTS (SELECT 1 FROM tblTransDetailsMoney o
                    WHERE o.Trans_Header_ID = OLD.Trans_Header_ID AND o.Trans_Details_ID <> OLD.Trans_Details_ID);
END;

CREATE TRIGGER TR_VisitSums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Currency_Type_ID, Donation_Money ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWVisitSumMoves
  SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, OLD.Currency_Type_ID,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), OLD.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1)
  UNION ALL
  SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NULL,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NULL
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1) AND OLD.Trans_Header_ID IS NOT NEW.Trans_Header_ID
    AND NOT EXISTS (SELECT 1 FROM tblTransDetailsMoney o
                    WHERE o.Trans_Header_ID = OLD.Trans_Header_ID AND o.Trans_Details_ID <> OLD.Trans_Details_ID)
  UNION ALL
  SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NULL,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NULL
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1) AND OLD.Trans_Header_ID IS NOT NEW.Trans_Header_ID
    AND NOT EXISTS (SELECT 1 FROM tblTransDetailsMoney o WHERE o.Trans_Header_ID = NEW.Trans_Header_ID)
  UNION ALL
  SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NEW.Currency_Type_ID,
         (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NEW.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1);
END;

-- A donor renamed (or a key changed) moves the rows of every receipt of his from his old name
-- to his new one; a donor made or removed, from no name to his name and back.
CREATE TRIGGER TR_VisitSums_PersonInsert AFTER INSERT ON tblSuppClientDonator
BEGIN
  INSERT INTO VWVisitSumMoves
  SELECT s.Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, m.Currency_Type_ID,
         CASE WHEN s.Sign = 1 THEN NEW.Person_Name END,
         CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END
  FROM (SELECT -1 AS Sign UNION ALL SELECT 1) s
  INNER JOIN tblTransHeaders h ON h.Person_ID = NEW.Person_ID AND h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NOT NULL
  LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20;
END;

CREATE TRIGGER TR_VisitSums_PersonUpdate BEFORE UPDATE OF Person_ID, Person_Name ON tblSuppClientDonator
WHEN OLD.Person_ID IS NOT NEW.Person_ID OR OLD.Person_Name IS NOT NEW.Person_Name COLLATE BINARY
BEGIN
  INSERT INTO VWVisitSumMoves
  SELECT s.Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, m.Currency_Type_ID,
         CASE WHEN s.Sign = -1 THEN OLD.Person_Name WHEN NEW.Person_ID = OLD.Person_ID THEN NEW.Person_Name END,
         CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END
  FROM (SELECT -1 AS Sign UNION ALL SELECT 1) s
  INNER JOIN tblTransHeaders h ON h.Person_ID = OLD.Person_ID AND h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NOT NULL
  LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
  UNION ALL
  SELECT s.Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, m.Currency_Type_ID,
         CASE WHEN s.Sign = 1 THEN NEW.Person_Name END,
         CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END
  FROM (SELECT -1 AS Sign UNION ALL SELECT 1) s
  INNER JOIN tblTransHeaders h ON h.Person_ID = NEW.Person_ID AND OLD.Person_ID IS NOT NEW.Person_ID
                               AND h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NOT NULL
  LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20;
END;

CREATE TRIGGER TR_VisitSums_PersonDelete AFTER DELETE ON tblSuppClientDonator
BEGIN
  INSERT INTO VWVisitSumMoves
  SELECT s.Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, m.Currency_Type_ID,
         CASE WHEN s.Sign = -1 THEN OLD.Person_Name END,
         CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END
  FROM (SELECT -1 AS Sign UNION ALL SELECT 1) s
  INNER JOIN tblTransHeaders h ON h.Person_ID = OLD.Person_ID AND h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NOT NULL
  LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20;
END;

-- The visits of the documents a database already holds.
INSERT INTO VWVisitSumMoves
SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, m.Currency_Type_ID, p.Person_Name,
       CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
WHERE h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NOT NULL;

-- A visit per row, with its home's name and its currency: the columns the visits report
-- filters on (home, its name, visit mark, date), the lines' count in Receipts, their sum in
-- Donation_Money. The undated visits are an arm of their own, so that a period is a range of
-- the stored dates.
CREATE VIEW VwVisitSums AS
SELECT s.Dest_ID                                 AS Dep_ID,
       d.Dep_Name                                AS Dep_Name,
       s.IsVisit                                 AS isvisit,
       s.Trans_Date                              AS Trans_Date,
       s.Cur_ID                                  AS Cur_ID,
       s.Lines                                   AS Receipts,
       CASE WHEN s.MoneyTerms = 0 THEN NULL WHEN s.MoneyUnits % 10000 = 0 THEN s.MoneyUnits / 10000
            ELSE s.MoneyUnits / 10000.0 END      AS Donation_Money
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 1 AND s.Lines <> 0
UNION ALL
SELECT s.Dest_ID, d.Dep_Name, s.IsVisit, NULL, s.Cur_ID, s.Lines,
       CASE WHEN s.MoneyTerms = 0 THEN NULL WHEN s.MoneyUnits % 10000 = 0 THEN s.MoneyUnits / 10000
            ELSE s.MoneyUnits / 10000.0 END
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 0 AND s.Lines <> 0;
