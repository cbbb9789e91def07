-- replaces the shared script: the same tables, moves, sums and views on the server engine, its
-- triggers as functions. The month and the day are compared as the dates are, byte by byte
-- (the dates' own collation), whatever the database's collation.
CREATE TABLE tblActivitySums (
  Dated           INTEGER NOT NULL,
  YearMonth       VARCHAR(7) COLLATE "C" NOT NULL,
  Dest_ID         INTEGER NOT NULL,
  Donation_Aim_ID INTEGER NOT NULL,
  Cur_ID          INTEGER NOT NULL,
  Lines           INTEGER NOT NULL,
  MoneyTerms      INTEGER NOT NULL,
  MoneyUnits      BIGINT NOT NULL,
  PRIMARY KEY (Dated, YearMonth, Dest_ID, Donation_Aim_ID, Cur_ID)
);

CREATE TABLE tblActivityDaySums (
  Dated           INTEGER NOT NULL,
  TransDay        VARCHAR(10) COLLATE "C" NOT NULL,
  Timed           INTEGER NOT NULL,
  Dest_ID         INTEGER NOT NULL,
  Donation_Aim_ID INTEGER NOT NULL,
  Cur_ID          INTEGER NOT NULL,
  Lines           INTEGER NOT NULL,
  MoneyTerms      INTEGER NOT NULL,
  MoneyUnits      BIGINT NOT NULL,
  PRIMARY KEY (Dated, TransDay, Timed, Dest_ID, Donation_Aim_ID, Cur_ID)
);

CREATE VIEW VWActivitySumMoves AS
SELECT 0 AS Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID,
       m.Currency_Type_ID AS Line_Currency_Type_ID, m.Donation_Aim_ID, m.Donation_Money
FROM tblTransHeaders h, tblTransDetailsMoney m
WHERE false;

CREATE FUNCTION TR_ActivitySums_Move() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type IN (0, 1) THEN
    INSERT INTO tblActivitySums (Dated, YearMonth, Dest_ID, Donation_Aim_ID, Cur_ID, Lines, MoneyTerms, MoneyUnits)
    VALUES (CASE WHEN NEW.Trans_Date IS NULL THEN 0 ELSE 1 END,
            COALESCE(SUBSTR(NEW.Trans_Date, 1, 7), ''),
            COALESCE(NEW.Dest_ID, 0),
            COALESCE(NEW.Donation_Aim_ID, 0),
            COALESCE(NEW.Currency_Type_ID, NEW.Line_Currency_Type_ID, 1),
            NEW.Sign,
            CASE WHEN NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0))
    ON CONFLICT (Dated, YearMonth, Dest_ID, Donation_Aim_ID, Cur_ID)
    DO UPDATE SET Lines = tblActivitySums.Lines + excluded.Lines,
                  MoneyTerms = tblActivitySums.MoneyTerms + excluded.MoneyTerms,
                  MoneyUnits = tblActivitySums.MoneyUnits + excluded.MoneyUnits;
    INSERT INTO tblActivityDaySums (Dated, TransDay, Timed, Dest_ID, Donation_Aim_ID, Cur_ID, Lines, MoneyTerms, MoneyUnits)
    VALUES (CASE WHEN NEW.Trans_Date IS NULL THEN 0 ELSE 1 END,
            COALESCE(SUBSTR(NEW.Trans_Date, 1, 10), ''),
            CASE WHEN LENGTH(NEW.Trans_Date) > 10 THEN 1 ELSE 0 END,
            COALESCE(NEW.Dest_ID, 0),
            COALESCE(NEW.Donation_Aim_ID, 0),
            COALESCE(NEW.Currency_Type_ID, NEW.Line_Currency_Type_ID, 1),
            NEW.Sign,
            CASE WHEN NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0))
    ON CONFLICT (Dated, TransDay, Timed, Dest_ID, Donation_Aim_ID, Cur_ID)
    DO UPDATE SET Lines = tblActivityDaySums.Lines + excluded.Lines,
                  MoneyTerms = tblActivityDaySums.MoneyTerms + excluded.MoneyTerms,
                  MoneyUnits = tblActivityDaySums.MoneyUnits + excluded.MoneyUnits;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_ActivitySums_Move INSTEAD OF INSERT ON VWActivitySumMoves
FOR EACH ROW EXECUTE FUNCTION TR_ActivitySums_Move();

-- A line written counts with its values, a line removed no longer does, a line changed moves
-- out with its old values and in with its new ones.
CREATE FUNCTION TR_ActivitySums_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    INSERT INTO VWActivitySumMoves
    SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, OLD.Currency_Type_ID, OLD.Donation_Aim_ID, OLD.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1);
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') THEN
    INSERT INTO VWActivitySumMoves
    SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, NEW.Currency_Type_ID, NEW.Donation_Aim_ID, NEW.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1);
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_ActivitySums_LineInsert BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_ActivitySums_Line();
CREATE TRIGGER TR_ActivitySums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_ActivitySums_Line();
CREATE TRIGGER TR_ActivitySums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Currency_Type_ID, Donation_Aim_ID, Donation_Money ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_ActivitySums_Line();

-- A header's changed kind, date, home or currency moves its lines out under its old values
-- and in under its new ones.
CREATE FUNCTION TR_ActivitySums_Header() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWActivitySumMoves
  SELECT -1, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Aim_ID, m.Donation_Money
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND OLD.Trans_Type IN (0, 1);
  INSERT INTO VWActivitySumMoves
  SELECT 1, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Aim_ID, m.Donation_Money
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND NEW.Trans_Type IN (0, 1);
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_ActivitySums_HeaderUpdate BEFORE UPDATE OF Trans_Type, Trans_Date, Dest_ID, Currency_Type_ID ON tblTransHeaders
FOR EACH ROW
WHEN ((OLD.Trans_Type IN (0, 1) OR NEW.Trans_Type IN (0, 1))
      AND (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date
           OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID OR OLD.Currency_Type_ID IS DISTINCT FROM NEW.Currency_Type_ID))
EXECUTE FUNCTION TR_ActivitySums_Header();

-- The sums of the documents a database already holds.
INSERT INTO VWActivitySumMoves
SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Aim_ID, m.Donation_Money
FROM tblTransDetailsMoney m INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
WHERE h.Trans_Type IN (0, 1);

-- VWEradat's rows summed per month and per day from the sums (see the shared script).
CREATE VIEW VWEradatMonths AS
SELECT s.Dated                                   AS Dated,
       s.YearMonth                               AS YearMonth,
       NULLIF(s.Dest_ID, 0)                      AS dest_id,
       d.Dep_Code                                AS Dep_Code,
       d.Dep_Name                                AS Dep_Name,
       NULLIF(s.Donation_Aim_ID, 0)              AS Donation_Aim_ID,
       a.Don_Name                                AS Don_Name,
       c.Cur_ID                                  AS Cur_ID,
       c.Cur_Name                                AS Cur_Name,
       s.Lines                                   AS Receipts,
       s.MoneyTerms                              AS MoneyTerms,
       CASE WHEN s.MoneyTerms = 0 THEN NULL WHEN s.MoneyUnits % 10000 = 0 THEN s.MoneyUnits / 10000
            ELSE s.MoneyUnits / 10000.0 END      AS Donation_Money
FROM tblActivitySums s
LEFT JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
LEFT JOIN tblDonations a ON a.Don_ID = s.Donation_Aim_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = s.Cur_ID
WHERE s.Lines <> 0;

CREATE VIEW VWEradatDays AS
SELECT s.Dated                                   AS Dated,
       s.TransDay                                AS TransDay,
       s.Timed                                   AS Timed,
       NULLIF(s.Dest_ID, 0)                      AS dest_id,
       d.Dep_Code                                AS Dep_Code,
       d.Dep_Name                                AS Dep_Name,
       NULLIF(s.Donation_Aim_ID, 0)              AS Donation_Aim_ID,
       a.Don_Name                                AS Don_Name,
       c.Cur_ID                                  AS Cur_ID,
       c.Cur_Name                                AS Cur_Name,
       s.Lines                                   AS Receipts,
       s.MoneyTerms                              AS MoneyTerms,
       CASE WHEN s.MoneyTerms = 0 THEN NULL WHEN s.MoneyUnits % 10000 = 0 THEN s.MoneyUnits / 10000
            ELSE s.MoneyUnits / 10000.0 END      AS Donation_Money
FROM tblActivityDaySums s
LEFT JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
LEFT JOIN tblDonations a ON a.Don_ID = s.Donation_Aim_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = s.Cur_ID
WHERE s.Lines <> 0;
