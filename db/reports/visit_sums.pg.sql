-- replaces the shared script: the same table, moves and view on the server engine, its
-- triggers as functions. A donor's name is kept without its trailing blanks, in the names'
-- collation, as the server's VwSumDonationManyVisit groups it ("Ahmed" and "AHMED " are one
-- donor's visit); the dates are compared byte by byte, as they are stored.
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
);

CREATE VIEW VWVisitSumMoves AS
SELECT 0 AS Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID,
       m.Currency_Type_ID AS Line_Currency_Type_ID, p.Person_Name, m.Donation_Money
FROM tblTransHeaders h, tblTransDetailsMoney m, tblSuppClientDonator p
WHERE false;

CREATE FUNCTION TR_VisitSums_Move() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type IN (0, 1, 20) AND NEW.Dest_ID IS NOT NULL THEN
    INSERT INTO tblVisitSums (Dest_ID, IsVisit, Dated, Trans_Date, Cur_ID, Named, Donor_Name, Lines, MoneyTerms, MoneyUnits)
    VALUES (NEW.Dest_ID,
            COALESCE(NEW.IsVisit, 0),
            CASE WHEN NEW.Trans_Date IS NULL THEN 0 ELSE 1 END,
            COALESCE(NEW.Trans_Date, ''),
            COALESCE(NEW.Currency_Type_ID, NEW.Line_Currency_Type_ID, 1),
            CASE WHEN NEW.Person_Name IS NULL THEN 0 ELSE 1 END,
            COALESCE(RTRIM(NEW.Person_Name), ''),
            NEW.Sign,
            CASE WHEN NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0))
    ON CONFLICT (Dest_ID, IsVisit, Dated, Trans_Date, Cur_ID, Named, Donor_Name)
    DO UPDATE SET Lines = tblVisitSums.Lines + excluded.Lines,
                  MoneyTerms = tblVisitSums.MoneyTerms + excluded.MoneyTerms,
                  MoneyUnits = tblVisitSums.MoneyUnits + excluded.MoneyUnits;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_VisitSums_Move INSTEAD OF INSERT ON VWVisitSumMoves
FOR EACH ROW EXECUTE FUNCTION TR_VisitSums_Move();

-- A header's rows: its lines (once without any, once with its own amount for kind 20) under
-- its values, as the view joins them; out under the old values and in under the new ones.
-- A header that goes has had its lines taken out first (ledger/money_sums_triggers), so what
-- leaves after it is its no-lines row.
CREATE FUNCTION TR_VisitSums_Header() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    INSERT INTO VWVisitSumMoves
    SELECT -1, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.IsVisit, OLD.Currency_Type_ID, m.Currency_Type_ID,
           (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = OLD.Person_ID),
           CASE WHEN OLD.Trans_Type = 20 THEN OLD.Donation_Money ELSE m.Donation_Money END
    FROM (SELECT 1) one
    LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = OLD.Trans_Head_ID AND OLD.Trans_Type <> 20;
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') THEN
    INSERT INTO VWVisitSumMoves
    SELECT 1, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.IsVisit, NEW.Currency_Type_ID, m.Currency_Type_ID,
           (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = NEW.Person_ID),
           CASE WHEN NEW.Trans_Type = 20 THEN NEW.Donation_Money ELSE m.Donation_Money END
    FROM (SELECT 1) one
    LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = NEW.Trans_Head_ID AND NEW.Trans_Type <> 20;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_VisitSums_HeaderInsert AFTER INSERT ON tblTransHeaders
FOR EACH ROW WHEN (NEW.Trans_Type IN (0, 1, 20) AND NEW.Dest_ID IS NOT NULL)
EXECUTE FUNCTION TR_VisitSums_Header();
CREATE TRIGGER TR_VisitSums_HeaderUpdate
BEFORE UPDATE OF Trans_Type, Trans_Date, Dest_ID, IsVisit, Currency_Type_ID, Person_ID, Donation_Money ON tblTransHeaders
FOR EACH ROW
WHEN (((OLD.Trans_Type IN (0, 1, 20) AND OLD.Dest_ID IS NOT NULL) OR (NEW.Trans_Type IN (0, 1, 20) AND NEW.Dest_ID IS NOT NULL))
      AND (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date
           OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID OR OLD.IsVisit IS DISTINCT FROM NEW.IsVisit
           OR OLD.Currency_Type_ID IS DISTINCT FROM NEW.Currency_Type_ID OR OLD.Person_ID IS DISTINCT FROM NEW.Person_ID
           OR OLD.Donation_Money IS DISTINCT FROM NEW.Donation_Money))
EXECUTE FUNCTION TR_VisitSums_Header();
CREATE TRIGGER TR_VisitSums_HeaderDelete AFTER DELETE ON tblTransHeaders
FOR EACH ROW WHEN (OLD.Trans_Type IN (0, 1, 20) AND OLD.Dest_ID IS NOT NULL)
EXECUTE FUNCTION TR_VisitSums_Header();

-- A line of a receipt of kind 0 or 1: its header's no-lines row leaves with the first line
-- and comes back with the last one gone (BEFORE: the header's other lines are the ones
-- already stored).
CREATE FUNCTION TR_VisitSums_Line() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  moved boolean := false;
BEGIN
  IF TG_OP = 'UPDATE' THEN
    moved := OLD.Trans_Header_ID IS DISTINCT FROM NEW.Trans_Header_ID;
  END IF;
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    INSERT INTO VWVisitSumMoves
    SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, OLD.Currency_Type_ID,
           (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), OLD.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1)
    UNION ALL
    SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NULL,
           (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NULL
    FROM tblTransHeaders h
    WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1) AND (TG_OP = 'DELETE' OR moved)
      AND NOT EXISTS (SELECT 1 FROM tblTransDetailsMoney o
                      WHERE o.Trans_Header_ID = OLD.Trans_Header_ID AND o.Trans_Details_ID <> OLD.Trans_Details_ID);
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') THEN
    INSERT INTO VWVisitSumMoves
    SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NULL,
           (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NULL
    FROM tblTransHeaders h
    WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1) AND (TG_OP = 'INSERT' OR moved)
      AND NOT EXISTS (SELECT 1 FROM tblTransDetailsMoney o WHERE o.Trans_Header_ID = NEW.Trans_Header_ID)
    UNION ALL
    SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NEW.Currency_Type_ID,
           (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NEW.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1);
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_VisitSums_LineInsert BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_VisitSums_Line();
CREATE TRIGGER TR_VisitSums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_VisitSums_Line();
CREATE TRIGGER TR_VisitSums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Currency_Type_ID, Donation_Money ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_VisitSums_Line();

-- A donor renamed (or a key changed) moves the rows of every receipt of his from his old name
-- to his new one; a donor made or removed, from no name to his name and back.
CREATE FUNCTION TR_VisitSums_Person() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  renamed VARCHAR(200);
BEGIN
  IF TG_OP = 'UPDATE' AND NEW.Person_ID = OLD.Person_ID THEN
    renamed := NEW.Person_Name;
  END IF;
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    INSERT INTO VWVisitSumMoves
    SELECT s.Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, m.Currency_Type_ID,
           CASE WHEN s.Sign = -1 THEN OLD.Person_Name ELSE renamed END,
           CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END
    FROM (VALUES (-1), (1)) s (Sign)
    INNER JOIN tblTransHeaders h ON h.Person_ID = OLD.Person_ID AND h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NOT NULL
    LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20;
  END IF;
  IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.Person_ID IS DISTINCT FROM OLD.Person_ID) THEN
    INSERT INTO VWVisitSumMoves
    SELECT s.Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, m.Currency_Type_ID,
           CASE WHEN s.Sign = 1 THEN NEW.Person_Name END,
           CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END
    FROM (VALUES (-1), (1)) s (Sign)
    INNER JOIN tblTransHeaders h ON h.Person_ID = NEW.Person_ID AND h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NOT NULL
    LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_VisitSums_PersonInsert AFTER INSERT ON tblSuppClientDonator
FOR EACH ROW EXECUTE FUNCTION TR_VisitSums_Person();
CREATE TRIGGER TR_VisitSums_PersonUpdate BEFORE UPDATE OF Person_ID, Person_Name ON tblSuppClientDonator
FOR EACH ROW
WHEN (OLD.Person_ID IS DISTINCT FROM NEW.Person_ID OR OLD.Person_Name COLLATE "C" IS DISTINCT FROM NEW.Person_Name COLLATE "C")
EXECUTE FUNCTION TR_VisitSums_Person();
CREATE TRIGGER TR_VisitSums_PersonDelete AFTER DELETE ON tblSuppClientDonator
FOR EACH ROW EXECUTE FUNCTION TR_VisitSums_Person();

-- The visits made anew from the documents: here those of the documents a database already
-- holds (a copy brought in without its triggers calls it too).
CREATE FUNCTION VisitSumsFromDocuments() RETURNS void LANGUAGE sql AS $$
  DELETE FROM tblVisitSums;
  INSERT INTO tblVisitSums (Dest_ID, IsVisit, Dated, Trans_Date, Cur_ID, Named, Donor_Name, Lines, MoneyTerms, MoneyUnits)
  SELECT h.Dest_ID, COALESCE(h.IsVisit, 0), CASE WHEN h.Trans_Date IS NULL THEN 0 ELSE 1 END, COALESCE(h.Trans_Date, ''),
         COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), CASE WHEN p.Person_Name IS NULL THEN 0 ELSE 1 END,
         COALESCE(RTRIM(p.Person_Name), ''), COUNT(*),
         COUNT(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END),
         COALESCE(SUM(CAST(ROUND((CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END) * 10000, 0) AS BIGINT)), 0)
  FROM tblTransHeaders h
  LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
  LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
  WHERE h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NOT NULL
  GROUP BY h.Dest_ID, COALESCE(h.IsVisit, 0), CASE WHEN h.Trans_Date IS NULL THEN 0 ELSE 1 END, COALESCE(h.Trans_Date, ''),
           COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), CASE WHEN p.Person_Name IS NULL THEN 0 ELSE 1 END,
           COALESCE(RTRIM(p.Person_Name), '')
$$;
SELECT VisitSumsFromDocuments();

-- A visit per row (see the shared script); the amounts in the documents' own four decimals.
CREATE VIEW VwVisitSums AS
SELECT s.Dest_ID                                 AS Dep_ID,
       d.Dep_Name                                AS Dep_Name,
       s.IsVisit                                 AS isvisit,
       s.Trans_Date                              AS Trans_Date,
       s.Cur_ID                                  AS Cur_ID,
       s.Lines                                   AS Receipts,
       CASE WHEN s.MoneyTerms <> 0 THEN ROUND(s.MoneyUnits / 10000.0, 4) END AS Donation_Money
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 1 AND s.Lines <> 0
UNION ALL
SELECT s.Dest_ID, d.Dep_Name, s.IsVisit, CAST(NULL AS DATETIME), s.Cur_ID, s.Lines,
       CASE WHEN s.MoneyTerms <> 0 THEN ROUND(s.MoneyUnits / 10000.0, 4) END
FROM tblVisitSums s
INNER JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
WHERE s.Dated = 0 AND s.Lines <> 0;
