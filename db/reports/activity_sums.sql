-- What each home took for each activity (donation aim) in each month and on each day, per
-- currency, kept beside the documents as the yearly comparison's month sums are
-- (reports/month_sums.sql), so that the donations by activity of a period read a few rows per
-- home and activity for the months the period holds whole and for the days it cuts off a
-- month, never the receipts' lines themselves.
--
-- What counts is what VWEradat lists: each money line of a cash receipt (kinds 0 and 1). A
-- row per home (Dest_ID, 0 when the receipt names none), activity (0 for a line of none: no
-- real key is 0) and currency (the header's, else the line's, else the local one), and:
-- - in tblActivitySums, per month: YearMonth, the first seven characters of the date as
--   stored;
-- - in tblActivityDaySums, per day: TransDay, its first ten characters, and Timed 1 for the
--   dates stored with a time of day after them (a period that ends on that day leaves them
--   out, as the date compares after the day).
-- Dated is 0, with YearMonth and TransDay '', for a receipt without a date. Lines counts the
-- lines; their amounts are kept in whole 1/10000s with how many of them had a value (a sum
-- of no value is none).
CREATE TABLE tblActivitySums (
  Dated           INTEGER NOT NULL,
  YearMonth       VARCHAR(7) NOT NULL,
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
  TransDay        VARCHAR(10) NOT NULL,
  Timed           INTEGER NOT NULL,
  Dest_ID         INTEGER NOT NULL,
  Donation_Aim_ID INTEGER NOT NULL,
  Cur_ID          INTEGER NOT NULL,
  Lines           INTEGER NOT NULL,
  MoneyTerms      INTEGER NOT NULL,
  MoneyUnits      BIGINT NOT NULL,
  PRIMARY KEY (Dated, TransDay, Timed, Dest_ID, Donation_Aim_ID, Cur_ID)
);

-- A move: a line's values and its header's, signed 1 (it now counts) or -1 (it no longer
-- does). The view is empty; its columns are the documents' own, so that they keep the types
-- the documents declare.
CREATE VIEW VWActivitySumMoves AS
SELECT 0 AS Sign, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID,
       m.Currency_Type_ID AS Line_Currency_Type_ID, m.Donation_Aim_ID, m.Donation_Money
FROM tblTransHeaders h, tblTransDetailsMoney m
WHERE 0;

CREATE TRIGGER TR_ActivitySums_Move INSTEAD OF INSERT ON VWActivitySumMoves
WHEN NEW.Trans_Type IN (0, 1)
BEGIN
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
  DO UPDATE SET Lines = Lines + excluded.Lines, MoneyTerms = MoneyTerms + excluded.MoneyTerms,
                MoneyUnits = MoneyUnits + excluded.MoneyUnits;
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
  DO UPDATE SET Lines = Lines + excluded.Lines, MoneyTerms = MoneyTerms + excluded.MoneyTerms,
                MoneyUnits = MoneyUnits + excluded.MoneyUnits;
END;

-- The documents' writes, at the same moments as the running money sums' (BEFORE, a header
-- that goes having taken its lines out first).
CREATE TRIGGER TR_ActivitySums_LineInsert BEFORE INSERT ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWActivitySumMoves
  SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, NEW.Currency_Type_ID, NEW.Donation_Aim_ID, NEW.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1);
END;

CREATE TRIGGER TR_ActivitySums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWActivitySumMoves
  SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, OLD.Currency_Type_ID, OLD.Donation_Aim_ID, OLD.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1);
END;

CREATE TRIGGER TR_ActivitySums_LineUpdate BEFORE UPDATE OF Trans_Header_ID, Currency_Type_ID, Donation_Aim_ID, Donation_Money ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWActivitySumMoves
  SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, OLD.Currency_Type_ID, OLD.Donation_Aim_ID, OLD.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type IN (0, 1)
  UNION ALL
  SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, NEW.Currency_Type_ID, NEW.Donation_Aim_ID, NEW.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1);
END;

-- A header's changed kind, date, home or currency moves its lines out under its old values
-- and in under its new ones.
CREATE TRIGGER TR_ActivitySums_HeaderUpdate BEFORE UPDATE OF Trans_Type, Trans_Date, Dest_ID, Currency_Type_ID ON tblTransHeaders
WHEN (OLD.Trans_Type IN (0, 1) OR NEW.Trans_Type IN (0, 1))
  AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Date IS NOT NEW.Trans_Date OR OLD.Dest_ID IS NOT NEW.Dest_ID
       OR OLD.Currency_Type_ID IS NOT NEW.Currency_Type_ID)
BEGIN
  INSERT INTO VWActivitySumMoves
  SELECT -1, OLD.Trans_Type, OLD.Trans_Date, OLD.Dest_ID, OLD.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Aim_ID, m.Donation_Money
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID
  UNION ALL
  SELECT 1, NEW.Trans_Type, NEW.Trans_Date, NEW.Dest_ID, NEW.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Aim_ID, m.Donation_Money
  FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = OLD.Trans_Head_ID;
END;

-- The sums of the documents a database already holds.
INSERT INTO VWActivitySumMoves
SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, m.Currency_Type_ID, m.Donation_Aim_ID, m.Donation_Money
FROM tblTransDetailsMoney m INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID
WHERE h.Trans_Type IN (0, 1);

-- VWEradat's rows summed per month and per day from the sums: the same columns a report of
-- the donations by activity filters on (home, its name, activity, currency), the month or
-- day, the lines' count in Receipts, their sum in Donation_Money and how many of them had an
-- amount in MoneyTerms.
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
