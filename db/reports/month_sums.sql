-- What each home or department took in each month, kept beside the documents as the running
-- money sums are (ledger/money_sums.sql), so that the yearly comparison reads a few rows per
-- home and month instead of every receipt line of the months it puts side by side.
--
-- One row per home (Dest_ID, 0 when the receipt names none: no real key is 0), month and
-- currency: a receipt's header currency, else its line's, else the local one. Dated is 0 for
-- receipts without a date (their year and month are then 0 here and none in the view). What
-- counts is what VWMonthComp has always summed: each money line of a cash receipt (kinds 0
-- and 1), other income or money gathering (3, 4), and the header of a sponsorship payment
-- (20, whose lines count for nothing). Lines counts them; each figure keeps its amount in
-- whole 1/10000s and how many terms gave it a value (a sum of no value is none).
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

-- A move: a line's values and its header's (Line 1), or a sponsorship header's own (Line 0),
-- signed 1 (it now counts) or -1 (it no longer does). The view is empty; its columns are the
-- documents' own, so that they keep the types the documents declare.
CREATE VIEW VWMonthSumMoves AS
SELECT 0 AS Sign, 0 AS Line, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID,
       m.Currency_Type_ID AS Line_Currency_Type_ID, m.Donation_Money
FROM tblTransHeaders h, tblTransDetailsMoney m
WHERE 0;

CREATE TRIGGER TR_MonthSums_Move INSTEAD OF INSERT ON VWMonthSumMoves
WHEN (NEW.Line = 1 AND NEW.Trans_Type IN (0, 1, 3, 4)) OR (NEW.Line = 0 AND NEW.Trans_Type = 20)
BEGIN
  INSERT INTO tblMonthSums (Dest_ID, Dated, RecYear, MonthNum, Cur_ID, Lines, DonationTerms, DonationUnits,
                            KfalaTerms, KfalaUnits, OtherTerms, OtherUnits, TotalTerms, TotalUnits)
  VALUES (COALESCE(NEW.Dest_ID, 0),
          CASE WHEN NEW.Trans_Date IS NULL THEN 0 ELSE 1 END,
          COALESCE(CAST(SUBSTR(NEW.Trans_Date, 1, 4) AS INTEGER), 0),
          COALESCE(CAST(SUBSTR(NEW.Trans_Date, 6, 2) AS INTEGER), 0),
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
  DO UPDATE SET Lines = Lines + excluded.Lines,
                DonationTerms = DonationTerms + excluded.DonationTerms, DonationUnits = DonationUnits + excluded.DonationUnits,
                KfalaTerms = KfalaTerms + excluded.KfalaTerms, KfalaUnits = KfalaUnits + excluded.KfalaUnits,
                OtherTerms = OtherTerms + excluded.OtherTerms, OtherUnits = OtherUnits + excluded.OtherUnits,
                TotalTerms = TotalTerms + excluded.TotalTerms, TotalUnits = TotalUnits + excluded.TotalUnits;
END;

-- The documents' writes, at the same moments as the running money sums' (BEFORE, a header
-- that goes having taken its lines out first).
CREATE TRIGGER TR_MonthSums_LineInsert BEFORE INSERT ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWMonthSumMoves
  SELECT 1, 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, NEW.Currency_Type_ID, NEW.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1, 3, 4);
END;

CREATE TRIGGER TR_MonthSums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWMonthSumMoves
  SELECT -1, 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, OLD.Currency_Type_ID, OLD.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1, 3, 4);
END;

CREATE TRIGGER TR_MonthSums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Currency_Type_ID, Donation_Money ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWMonthSumMoves
  SELECT -1, 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, OLD.Currency_Type_ID, OLD.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1, 3, 4)
  UNION ALL
  SELECT 1, 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, NEW.Currency_Type_ID, NEW.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1, 3, 4);
END;

CREATE TRIGGER TR_MonthSums_HeaderInsert AFTER INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 20
BEGIN
  INSERT INTO VWMonthSumMoves
  VALUES (1, 0, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.Currency_Type_ID, NULL, NEW.Donation_Money);
END;

-- A header's changed kind, date, home, currency or amount moves it and its lines out under
-- its old values and in under its new ones.
CREATE TRIGGER TR_MonthSums_HeaderUpdate BEFORE UPDATE OF Trans_Type, Trans_Date, Dest_ID, Currency_Type_ID, Donation_Money ON tblTransHeaders
WHEN OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Date IS NOT NEW.Trans_Date OR OLD.Dest_ID IS NOT NEW.Dest_ID
  OR OLD.Currency_Type_ID IS NOT NEW.Currency_Type_ID OR OLD.Donation_Money IS NOT NEW.Donation_Money
BEGIN
  INSERT INTO VWMonthSumMoves
  SELECT -1, 1, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Money
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID
  UNION ALL
  SELECT -1, 0, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.Currency_Type_ID, NULL, OLD.Donation_Money
  UNION ALL
  SELECT 1, 1, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Money
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID
  UNION ALL
  SELECT 1, 0, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.Currency_Type_ID, NULL, NEW.Donation_Money;
END;

CREATE TRIGGER TR_MonthSums_HeaderDelete BEFORE DELETE ON tblTransHeaders
WHEN OLD.Trans_Type = 20
BEGIN
  INSERT INTO VWMonthSumMoves
  VALUES (-1, 0, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.Currency_Type_ID, NULL, OLD.Donation_Money);
END;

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
