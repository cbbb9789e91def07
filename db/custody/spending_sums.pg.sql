-- replaces the shared script: each spending permission's total (kind 10) kept beside the
-- documents by triggers, at the same moments as the running money sums, so that a home's
-- permissions are listed with their totals by joining two runs of rows of that home (its
-- permissions from the headers' index, their totals from this table's key) instead of one
-- look-up of the lines per permission, which took longer than the 50 ms of a screen for a
-- home of 16,000 permissions. Each plan the server may choose for the join reads that home's
-- rows alone: both sides are looked up by the home.
--
-- One row per home and permission (a permission of no home is left out: the view sums its
-- lines itself). Lines counts the lines; Terms those with an amount (a sum of no amount is
-- none); Money their sum, as exact as the lines' amounts.
CREATE TABLE tblSpendingSums (
  Dep_ID          INTEGER NOT NULL,
  Trans_Header_ID INTEGER NOT NULL,
  Lines           INTEGER NOT NULL,
  Terms           INTEGER NOT NULL,
  Money           NUMERIC NOT NULL,
  PRIMARY KEY (Dep_ID, Trans_Header_ID)
);

-- Adds a line's amount (sign 1) to its permission's total or takes it out (-1).
CREATE FUNCTION SpendingSumsMove(sign INTEGER, dep INTEGER, header INTEGER, amount NUMERIC) RETURNS void LANGUAGE sql AS $$
  INSERT INTO tblSpendingSums (Dep_ID, Trans_Header_ID, Lines, Terms, Money)
  VALUES (dep, header, sign, CASE WHEN amount IS NULL THEN 0 ELSE sign END, sign * COALESCE(amount, 0))
  ON CONFLICT (Dep_ID, Trans_Header_ID)
  DO UPDATE SET Lines = tblSpendingSums.Lines + excluded.Lines, Terms = tblSpendingSums.Terms + excluded.Terms,
                Money = tblSpendingSums.Money + excluded.Money
$$;

-- A line written counts with its amount, a line removed no longer does, a line changed moves
-- out with its old values and in with its new ones.
CREATE FUNCTION TR_SpendingSums_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    PERFORM SpendingSumsMove(-1, h.Dep_ID, h.Trans_Head_ID, OLD.Donation_Money)
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type = 10 AND h.Dep_ID IS NOT NULL;
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') THEN
    PERFORM SpendingSumsMove(1, h.Dep_ID, h.Trans_Head_ID, NEW.Donation_Money)
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10 AND h.Dep_ID IS NOT NULL;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_SpendingSums_LineInsert BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_SpendingSums_Line();
CREATE TRIGGER TR_SpendingSums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_SpendingSums_Line();
CREATE TRIGGER TR_SpendingSums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Donation_Money ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_SpendingSums_Line();

-- A header that becomes or stops being a permission, or changes home, moves its lines out
-- under its old values and in under its new ones. (A header that goes takes its lines out
-- first.)
CREATE FUNCTION TR_SpendingSums_Header() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM SpendingSumsMove(-1, OLD.Dep_ID, OLD.Trans_Head_ID, m.Donation_Money)
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND OLD.Trans_Type = 10 AND OLD.Dep_ID IS NOT NULL;
  PERFORM SpendingSumsMove(1, NEW.Dep_ID, NEW.Trans_Head_ID, m.Donation_Money)
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND NEW.Trans_Type = 10 AND NEW.Dep_ID IS NOT NULL;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_SpendingSums_HeaderUpdate BEFORE UPDATE OF Trans_Type, Dep_ID ON tblTransHeaders
FOR EACH ROW
WHEN ((OLD.Trans_Type = 10 OR NEW.Trans_Type = 10)
      AND (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Dep_ID IS DISTINCT FROM NEW.Dep_ID))
EXECUTE FUNCTION TR_SpendingSums_Header();

-- The totals made anew from the permissions' lines: for a database that already holds
-- documents, and for one whose rows were copied in without their triggers.
CREATE FUNCTION SpendingSumsFromDocuments() RETURNS void LANGUAGE sql AS $$
  DELETE FROM tblSpendingSums;
  INSERT INTO tblSpendingSums (Dep_ID, Trans_Header_ID, Lines, Terms, Money)
  SELECT h.Dep_ID, h.Trans_Head_ID, COUNT(*), COUNT(m.Donation_Money), COALESCE(SUM(m.Donation_Money), 0)
  FROM tblTransHeaders h INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
  WHERE h.Trans_Type = 10 AND h.Dep_ID IS NOT NULL
  GROUP BY h.Dep_ID, h.Trans_Head_ID
$$;
SELECT SpendingSumsFromDocuments();

-- The same rows as before: a permission's total is its lines' sum, none when no line has an
-- amount.
DROP VIEW IF EXISTS vwDap_MsrofatSum;
CREATE VIEW vwDap_MsrofatSum AS
SELECT h.Trans_Head_ID AS Trans_Head_ID,
       h.Trans_Code    AS Trans_Code,
       h.Trans_Date    AS Trans_Date,
       CASE WHEN h.Dep_ID IS NULL
            THEN (SELECT SUM(m.Donation_Money) FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = h.Trans_Head_ID)
            WHEN s.Terms > 0 THEN s.Money
       END             AS sumDonation_Money,
       h.IsSk          AS IsSk,
       h.Dep_ID        AS Dep_ID
FROM tblTransHeaders h
LEFT JOIN tblSpendingSums s ON s.Dep_ID = h.Dep_ID AND s.Trans_Header_ID = h.Trans_Head_ID
WHERE h.Trans_Type = 10;
