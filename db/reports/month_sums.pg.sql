-- replaces the shared script: the same table, moves, sums and view on the server engine,
-- its triggers as functions. The year and month are read from the date as the embedded
-- engine's CAST reads them (tsql_cast_int), so that a date the server cannot read as a
-- number fails no save.
CREATE TABLE tblMonthSums (
  Dest_ID       INTEGER NOT NULL,
  Dated         INTEGER NOT NULL,
  RecYear       INTEGER NOT NULL,
  MonthNum      INTEGER NOT NULL,
  Cur_ID        INTEGER NOT NULL,
  Lines         INTEGER NOT NULL,
  DonationTerms INTEGER NOT NULL,
  DonationUnits BIGINT NOT NULL,
  KfalaTerms    INTEGER NOT NULL,
  KfalaUnits    BIGINT NOT NULL,
  OtherTerms    INTEGER NOT NULL,
  OtherUnits    BIGINT NOT NULL,
  TotalTerms    INTEGER NOT NULL,
  TotalUnits    BIGINT NOT NULL,
  PRIMARY KEY (Dest_ID, Dated, RecYear, MonthNum, Cur_ID)
);

CREATE VIEW VWMonthSumMoves AS
SELECT 0 AS Sign, 0 AS Line, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID,
       m.Currency_Type_ID AS Line_Currency_Type_ID, m.Donation_Money
FROM tblTransHeaders h, tblTransDetailsMoney m
WHERE false;

CREATE FUNCTION TR_MonthSums_Move() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (NEW.Line = 1 AND NEW.Trans_Type IN (0, 1, 3, 4)) OR (NEW.Line = 0 AND NEW.Trans_Type = 20) THEN
    INSERT INTO tblMonthSums (Dest_ID, Dated, RecYear, MonthNum, Cur_ID, Lines, DonationTerms, DonationUnits,
                              KfalaTerms, KfalaUnits, OtherTerms, OtherUnits, TotalTerms, TotalUnits)
    VALUES (COALESCE(NEW.Dest_ID, 0),
            CASE WHEN NEW.Trans_Date IS NULL THEN 0 ELSE 1 END,
            COALESCE(tsql_cast_int(SUBSTR(NEW.Trans_Date, 1, 4)), 0),
            COALESCE(tsql_cast_int(SUBSTR(NEW.Trans_Date, 6, 2)), 0),
            COALESCE(NEW.Currency_Type_ID, NEW.Line_Currency_Type_ID, 1),
            NEW.Sign,
            CASE WHEN NEW.Trans_Type IN (0, 1) AND NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            CASE WHEN NEW.Trans_Type IN (0, 1) THEN NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0) ELSE 0 END,
            CASE WHEN NEW.Trans_Type = 20 AND NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            CASE WHEN NEW.Trans_Type = 20 THEN NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0) ELSE 0 END,
            CASE WHEN NEW.Trans_Type IN (3, 4) AND NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            CASE WHEN NEW.Trans_Type IN (3, 4) THEN NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0) ELSE 0 END,
            CASE WHEN NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
            NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0))
    ON CONFLICT (Dest_ID, Dated, RecYear, MonthNum, Cur_ID)
    DO UPDATE SET Lines = tblMonthSums.Lines + excluded.Lines,
                  DonationTerms = tblMonthSums.DonationTerms + excluded.DonationTerms,
                  DonationUnits = tblMonthSums.DonationUnits + excluded.DonationUnits,
                  KfalaTerms = tblMonthSums.KfalaTerms + excluded.KfalaTerms, KfalaUnits = tblMonthSums.KfalaUnits + excluded.KfalaUnits,
                  OtherTerms = tblMonthSums.OtherTerms + excluded.OtherTerms, OtherUnits = tblMonthSums.OtherUnits + excluded.OtherUnits,
                  TotalTerms = tblMonthSums.TotalTerms + excluded.TotalTerms, TotalUnits = tblMonthSums.TotalUnits + excluded.TotalUnits;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_MonthSums_Move INSTEAD OF INSERT ON VWMonthSumMoves
FOR EACH ROW EXECUTE FUNCTION TR_MonthSums_Move();

-- A line written counts with its values, a line removed no longer does, a line changed moves
-- out with its old values and in with its new ones.
CREATE FUNCTION TR_MonthSums_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    INSERT INTO VWMonthSumMoves
    SELECT -1, 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, OLD.Currency_Type_ID, OLD.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1, 3, 4);
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') THEN
    INSERT INTO VWMonthSumMoves
    SELECT 1, 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, NEW.Currency_Type_ID, NEW.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1, 3, 4);
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_MonthSums_LineInsert BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_MonthSums_Line();
CREATE TRIGGER TR_MonthSums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_MonthSums_Line();
CREATE TRIGGER TR_MonthSums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Currency_Type_ID, Donation_Money ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_MonthSums_Line();

CREATE FUNCTION TR_MonthSums_Header() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    IF TG_OP = 'UPDATE' THEN
      INSERT INTO VWMonthSumMoves
      SELECT -1, 1, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Money
      FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND OLD.Trans_Type IN (0, 1, 3, 4);
    END IF;
    INSERT INTO VWMonthSumMoves
    SELECT -1, 0, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.Currency_Type_ID, NULL, OLD.Donation_Money
    WHERE OLD.Trans_Type = 20;
  END IF;
  IF TG_OP IN ('UPDATE', 'INSERT') THEN
    IF TG_OP = 'UPDATE' THEN
      INSERT INTO VWMonthSumMoves
      SELECT 1, 1, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Money
      FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID AND NEW.Trans_Type IN (0, 1, 3, 4);
    END IF;
    INSERT INTO VWMonthSumMoves
    SELECT 1, 0, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.Currency_Type_ID, NULL, NEW.Donation_Money
    WHERE NEW.Trans_Type = 20;
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER TR_MonthSums_HeaderInsert AFTER INSERT ON tblTransHeaders
FOR EACH ROW WHEN (NEW.Trans_Type = 20) EXECUTE FUNCTION TR_MonthSums_Header();
-- A header's changed kind, date, home, currency or amount moves it and its lines out under
-- its old values and in under its new ones.
CREATE TRIGGER TR_MonthSums_HeaderUpdate BEFORE UPDATE OF Trans_Type, Trans_Date, Dest_ID, Currency_Type_ID, Donation_Money ON tblTransHeaders
FOR EACH ROW
WHEN ((OLD.Trans_Type IN (0, 1, 3, 4, 20) OR NEW.Trans_Type IN (0, 1, 3, 4, 20))
      AND (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date
           OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID OR OLD.Currency_Type_ID IS DISTINCT FROM NEW.Currency_Type_ID
           OR OLD.Donation_Money IS DISTINCT FROM NEW.Donation_Money))
EXECUTE FUNCTION TR_MonthSums_Header();
CREATE TRIGGER TR_MonthSums_HeaderDelete BEFORE DELETE ON tblTransHeaders
FOR EACH ROW WHEN (OLD.Trans_Type = 20) EXECUTE FUNCTION TR_MonthSums_Header();

-- The sums of the documents a database already holds.
INSERT INTO VWMonthSumMoves
SELECT 1, 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Money
FROM tblTransDetailsMoney m INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
WHERE h.Trans_Type IN (0, 1, 3, 4);
INSERT INTO VWMonthSumMoves
SELECT 1, 0, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, NULL, h.Donation_Money
FROM tblTransHeaders h
WHERE h.Trans_Type = 20;

-- The yearly comparison from the sums: the same rows and figures as the view over the
-- receipts it replaces, in the order of home, year, month and currency.
DROP VIEW IF EXISTS VWMonthComp;
CREATE VIEW VWMonthComp AS
SELECT NULLIF(s.Dest_ID, 0)                                   AS Dep_ID,
       d.Dep_Code                                             AS Dep_Code,
       d.Dep_Name                                             AS Dep_Name,
       CASE WHEN s.Dated = 1 THEN s.RecYear END               AS RecYear,
       CASE WHEN s.Dated = 1 THEN s.MonthNum END              AS MonthNum,
       s.Cur_ID                                               AS Cur_ID,
       c.Cur_Name                                             AS Cur_Name,
       CASE WHEN s.DonationTerms = 0 THEN NULL WHEN s.DonationUnits % 10000 = 0 THEN s.DonationUnits / 10000
            ELSE s.DonationUnits / 10000.0 END                AS DonationMoney,
       CASE WHEN s.KfalaTerms = 0 THEN NULL WHEN s.KfalaUnits % 10000 = 0 THEN s.KfalaUnits / 10000
            ELSE s.KfalaUnits / 10000.0 END                   AS KfalaMoney,
       CASE WHEN s.OtherTerms = 0 THEN NULL WHEN s.OtherUnits % 10000 = 0 THEN s.OtherUnits / 10000
            ELSE s.OtherUnits / 10000.0 END                   AS OtherMoney,
       CASE WHEN s.TotalTerms = 0 THEN NULL WHEN s.TotalUnits % 10000 = 0 THEN s.TotalUnits / 10000
            ELSE s.TotalUnits / 10000.0 END                   AS TotalMoney
FROM tblMonthSums s
LEFT JOIN tblDepartment d ON d.Dep_ID = s.Dest_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = s.Cur_ID
WHERE s.Lines > 0
ORDER BY s.Dest_ID, s.Dated, s.RecYear, s.MonthNum, s.Cur_ID;
