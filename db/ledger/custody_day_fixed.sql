-- A custody counts its account's lines from the first day of the fiscal year of its latest
-- opening entry: the lines before that day belong to a year the opening closed, and the
-- opening carries them. That day is stated once, in VWCustodyOpenedOn, and both the custody's
-- figure (VWCustodyAdvance) and the closed year's lines read it there.
--
-- The day moves when the latest opening does: its kind switched to an ordinary entry's (or an
-- entry switched to an opening), the opening deleted or its custody line taken off it, or the
-- fiscal year's start moved. Moved back, the custody would count again the lines its opening
-- carried, beside the opening itself. Such a write is refused, in the closed-year rule's words,
-- wherever the custody would then count more than it does; one that counts no more (a
-- faithful carry-over deleted, a first opening with nothing before it) still passes.
--
-- A custody's lines are its journal's, in the pound: a journal or opening entry writes every
-- line in the pound, and a line of a custody account in another currency would count in no
-- custody at all. Such a line is refused as well.
--
-- The opening kinds and the kinds that count on a custody's account are read from
-- tblBalanceKinds (Opens, Way 'Acc_ID').

DROP VIEW VWCustodyOpenedOn;
CREATE VIEW VWCustodyOpenedOn AS
SELECT x.Acc_ID AS Acc_ID, x.Dep_ID AS Dep_ID, x.OpenedOn AS OpenedOn,
       CASE WHEN x.OpenedOn IS NULL THEN NULL
            ELSE CAST(CAST(SUBSTR(x.OpenedOn, 1, 4) AS INTEGER)
                      - CASE WHEN SUBSTR(x.OpenedOn, 6, 5) < f.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
                 || '-' || f.StartDay END AS ClosedBefore
FROM (SELECT c.Acc_ID AS Acc_ID, c.Dep_ID AS Dep_ID,
             (SELECT SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10) FROM tblTransHeaders h
              WHERE h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
                AND h.Trans_Date IS NOT NULL
                AND EXISTS (SELECT 1 FROM tblTransDetailsMoney o
                            WHERE o.Trans_Header_ID = h.Trans_Head_ID AND +o.Acc_ID = c.Acc_ID
                              AND COALESCE(o.Currency_Type_ID, 0) IN (0, 1, 12))
              ORDER BY h.Trans_Date DESC LIMIT 1) AS OpenedOn
      FROM VWCustodyOfAccount c) x
CROSS JOIN VWFiscalYearStart f;

-- Each custody's figure, counted from the day above ('' while no opening names its account:
-- every line counts).
DROP VIEW VWCustodyAdvance;
CREATE VIEW VWCustodyAdvance AS
SELECT c.Acc_Code, c.RltedTblID, c.CarriedFrom,
       COALESCE((SELECT SUM(s.DebitUnits - s.CreditUnits) FROM tblMoneySums s
                 WHERE s.Acc_ID = c.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12)
                   AND +s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
                   AND s.YearMonth >= SUBSTR(c.CarriedFrom, 1, 7)), 0)
     - COALESCE((SELECT SUM(CASE l.Acc_Type WHEN 1 THEN COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            WHEN 0 THEN -COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            ELSE 0 END)
                 FROM tblTransDetailsMoney l
                 INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
                 WHERE SUBSTR(c.CarriedFrom, 9, 2) > '01'
                   AND l.Acc_ID = c.Acc_ID
                   AND +h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
                   AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12)
                   AND h.Trans_Date >= SUBSTR(c.CarriedFrom, 1, 7) || '-01' AND h.Trans_Date < c.CarriedFrom), 0) AS Units,
       COALESCE((SELECT SUM(s.Sided) FROM tblMoneySums s
                 WHERE s.Acc_ID = c.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12)
                   AND +s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
                   AND s.YearMonth >= SUBSTR(c.CarriedFrom, 1, 7)), 0) AS Sided
FROM (SELECT a.Acc_ID, a.Acc_Code, a.RltedTblID, COALESCE(o.ClosedBefore, '') AS CarriedFrom
      FROM VWCustodyOpenedOn o
      INNER JOIN tblAccounts a ON a.Acc_ID = o.Acc_ID) c;

-- Each opening entry holding a custody account's line in the pound, and the first day of the
-- fiscal year after its own.
DROP VIEW VWCustodyOpeningYears;
CREATE VIEW VWCustodyOpeningYears AS
SELECT h.Trans_Head_ID AS Trans_Head_ID,
       CAST(CAST(SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4) AS INTEGER) + 1
            - CASE WHEN SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 6, 5) < f.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
       || '-' || f.StartDay AS NextYearStart
FROM tblTransHeaders h
CROSS JOIN VWFiscalYearStart f
WHERE h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
  AND h.Trans_Date IS NOT NULL
  AND EXISTS (SELECT 1 FROM tblTransDetailsMoney l INNER JOIN VWCustodyOfAccount c ON c.Acc_ID = l.Acc_ID
              WHERE l.Trans_Header_ID = h.Trans_Head_ID AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12));

DROP TRIGGER TR_CustodyOpening_KeptInItsYear;
CREATE TRIGGER TR_CustodyOpening_KeptInItsYear BEFORE UPDATE OF Trans_Date ON tblTransHeaders
WHEN OLD.Trans_Date IS NOT NEW.Trans_Date
 AND EXISTS (SELECT 1 FROM VWCustodyOpeningYears y
             WHERE y.Trans_Head_ID = OLD.Trans_Head_ID
               AND SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 10) >= y.NextYearStart)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز نقل القيد الافتتاحى لحساب العهدة الى سنة مالية تالية لسنته');
END;

-- The lines a custody counts, each with its day ('' without a date), whether its entry is an
-- opening, and its amount in 1/10000s, debit in and credit out.
CREATE VIEW VWCustodyCountedLines AS
SELECT l.Acc_ID AS Acc_ID, l.Trans_Details_ID AS Trans_Details_ID, l.Trans_Header_ID AS Trans_Header_ID,
       COALESCE(SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10), '') AS Day, k.Opens AS Opens,
       CASE l.Acc_Type WHEN 1 THEN COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                       WHEN 0 THEN -COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                       ELSE 0 END AS Units
FROM VWCustodyOfAccount c
INNER JOIN tblTransDetailsMoney l ON l.Acc_ID = c.Acc_ID
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
INNER JOIN tblBalanceKinds k ON k.Trans_Type = h.Trans_Type AND k.Balance = 1 AND k.Way = 'Acc_ID'
WHERE COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12);

-- Each custody account's opening entries, by their day.
CREATE VIEW VWCustodyOpenings AS
SELECT DISTINCT c.Acc_ID AS Acc_ID, c.Trans_Header_ID AS Trans_Head_ID, c.Day AS OpenedOn
FROM VWCustodyCountedLines c
WHERE c.Opens = 1 AND c.Day <> '';

-- Each custody account's opening entries, each with the day the custody counts from now and
-- the day it would count from without that entry: its latest other opening's fiscal year ('',
-- every line, for none).
CREATE VIEW VWCustodyDayWithout AS
SELECT a.Acc_ID AS Acc_ID, a.Trans_Head_ID AS Trans_Head_ID, a.CountsFrom AS CountsFrom,
       CASE WHEN a.OpenedOn IS NULL THEN ''
            ELSE CAST(CAST(SUBSTR(a.OpenedOn, 1, 4) AS INTEGER)
                      - CASE WHEN SUBSTR(a.OpenedOn, 6, 5) < f.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
                 || '-' || f.StartDay END AS NewFrom
FROM (SELECT p.Acc_ID AS Acc_ID, p.Trans_Head_ID AS Trans_Head_ID, COALESCE(o.ClosedBefore, '') AS CountsFrom,
             (SELECT MAX(q.OpenedOn) FROM VWCustodyOpenings q
              WHERE q.Acc_ID = p.Acc_ID AND q.Trans_Head_ID <> p.Trans_Head_ID) AS OpenedOn
      FROM VWCustodyOpenings p
      INNER JOIN VWCustodyOpenedOn o ON o.Acc_ID = p.Acc_ID) a
CROSS JOIN VWFiscalYearStart f;

-- An entry switched between an opening and an ordinary entry, or an opening's date moved:
-- each custody account the entry holds a line of is counted from the fiscal year of its latest
-- opening after the change, the entry's lines at their new date. (An opening moved past its
-- fiscal year is refused as such, by its own rule.)
CREATE TRIGGER TR_CustodyDay_EntryChanged BEFORE UPDATE OF Trans_Type, Trans_Date ON tblTransHeaders
WHEN (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Date IS NOT NEW.Trans_Date)
 AND (OLD.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
      OR NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1))
 AND NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
 AND NOT EXISTS (SELECT 1 FROM VWCustodyOpeningYears y
                 WHERE y.Trans_Head_ID = OLD.Trans_Head_ID
                   AND SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 10) >= y.NextYearStart)
 AND EXISTS (
   SELECT 1
   FROM (SELECT a.Acc_ID AS Acc_ID, a.CountsFrom AS CountsFrom,
                CASE WHEN a.OpenedOn IS NULL THEN ''
                     ELSE CAST(CAST(SUBSTR(a.OpenedOn, 1, 4) AS INTEGER)
                               - CASE WHEN SUBSTR(a.OpenedOn, 6, 5) < f.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
                          || '-' || f.StartDay END AS NewFrom
         FROM (SELECT o.Acc_ID AS Acc_ID, COALESCE(o.ClosedBefore, '') AS CountsFrom,
                      (SELECT MAX(d.OpenedOn)
                       FROM (SELECT p.OpenedOn AS OpenedOn FROM VWCustodyOpenings p
                             WHERE p.Acc_ID = o.Acc_ID AND p.Trans_Head_ID <> NEW.Trans_Head_ID
                             UNION ALL
                             SELECT SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 10)
                             WHERE NEW.Trans_Date IS NOT NULL
                               AND NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k
                                                      WHERE k.Balance = 1 AND k.Opens = 1)) d) AS OpenedOn
               FROM VWCustodyOpenedOn o
               WHERE o.Acc_ID IN (SELECT l.Acc_ID FROM tblTransDetailsMoney l
                                  WHERE l.Trans_Header_ID = NEW.Trans_Head_ID
                                    AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12))) a
         CROSS JOIN VWFiscalYearStart f) m
   WHERE m.NewFrom <> m.CountsFrom
     AND (SELECT SUM(CASE WHEN (CASE WHEN c.Trans_Header_ID = NEW.Trans_Head_ID
                                     THEN COALESCE(SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 10), '')
                                     ELSE c.Day END) >= m.NewFrom THEN c.Units ELSE 0 END)
               - SUM(CASE WHEN c.Day >= m.CountsFrom THEN c.Units ELSE 0 END)
          FROM VWCustodyCountedLines c WHERE c.Acc_ID = m.Acc_ID) > 0)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

-- An opening entry deleted, with its lines.
CREATE TRIGGER TR_CustodyDay_EntryDeleted BEFORE DELETE ON tblTransHeaders
WHEN OLD.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
 AND EXISTS (
   SELECT 1 FROM VWCustodyDayWithout m
   WHERE m.Trans_Head_ID = OLD.Trans_Head_ID AND m.NewFrom <> m.CountsFrom
     AND (SELECT SUM(CASE WHEN c.Trans_Header_ID <> OLD.Trans_Head_ID AND c.Day >= m.NewFrom THEN c.Units ELSE 0 END)
               - SUM(CASE WHEN c.Day >= m.CountsFrom THEN c.Units ELSE 0 END)
          FROM VWCustodyCountedLines c WHERE c.Acc_ID = m.Acc_ID) > 0)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

-- The last line of a custody account taken off an opening entry: deleted, or moved to another
-- entry or account (a line kept on the same entry and account changes no day; its amount is
-- an ordinary edit). The line moved counts, if it still does, at its new entry's date.
CREATE TRIGGER TR_CustodyDay_LineDeleted BEFORE DELETE ON tblTransDetailsMoney
WHEN COALESCE(OLD.Currency_Type_ID, 0) IN (0, 1, 12)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Date IS NOT NULL
               AND h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1))
 AND EXISTS (SELECT 1 FROM VWCustodyOfAccount a WHERE a.Acc_ID = OLD.Acc_ID)
 AND NOT EXISTS (SELECT 1 FROM tblTransDetailsMoney l
                 WHERE l.Trans_Header_ID = OLD.Trans_Header_ID AND l.Acc_ID = OLD.Acc_ID
                   AND l.Trans_Details_ID <> OLD.Trans_Details_ID AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12))
 AND EXISTS (
   SELECT 1
   FROM VWCustodyDayWithout m
   WHERE m.Acc_ID = OLD.Acc_ID AND m.Trans_Head_ID = OLD.Trans_Header_ID AND m.NewFrom <> m.CountsFrom
     AND (SELECT SUM(CASE WHEN c.Trans_Details_ID <> OLD.Trans_Details_ID AND c.Day >= m.NewFrom THEN c.Units ELSE 0 END)
               - SUM(CASE WHEN c.Day >= m.CountsFrom THEN c.Units ELSE 0 END)
          FROM VWCustodyCountedLines c WHERE c.Acc_ID = m.Acc_ID) > 0)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

CREATE TRIGGER TR_CustodyDay_LineMoved BEFORE UPDATE OF Trans_Header_ID, Acc_ID, Currency_Type_ID ON tblTransDetailsMoney
WHEN NOT (NEW.Trans_Header_ID IS OLD.Trans_Header_ID AND NEW.Acc_ID IS OLD.Acc_ID
          AND COALESCE(NEW.Currency_Type_ID, 0) IN (0, 1, 12))
 AND COALESCE(OLD.Currency_Type_ID, 0) IN (0, 1, 12)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Date IS NOT NULL
               AND h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1))
 AND EXISTS (SELECT 1 FROM VWCustodyOfAccount a WHERE a.Acc_ID = OLD.Acc_ID)
 AND NOT EXISTS (SELECT 1 FROM tblTransDetailsMoney l
                 WHERE l.Trans_Header_ID = OLD.Trans_Header_ID AND l.Acc_ID = OLD.Acc_ID
                   AND l.Trans_Details_ID <> OLD.Trans_Details_ID AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12))
 AND EXISTS (
   SELECT 1
   FROM VWCustodyDayWithout m
   WHERE m.Acc_ID = OLD.Acc_ID AND m.Trans_Head_ID = OLD.Trans_Header_ID AND m.NewFrom <> m.CountsFrom
     AND (SELECT SUM(CASE WHEN c.Trans_Details_ID <> OLD.Trans_Details_ID AND c.Day >= m.NewFrom THEN c.Units ELSE 0 END)
               - SUM(CASE WHEN c.Day >= m.CountsFrom THEN c.Units ELSE 0 END)
          FROM VWCustodyCountedLines c WHERE c.Acc_ID = m.Acc_ID)
       + COALESCE((SELECT CASE NEW.Acc_Type WHEN 1 THEN COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            WHEN 0 THEN -COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            ELSE 0 END
                   FROM tblTransHeaders h
                   INNER JOIN tblBalanceKinds k ON k.Trans_Type = h.Trans_Type AND k.Balance = 1 AND k.Way = 'Acc_ID'
                   WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND NEW.Acc_ID IS OLD.Acc_ID
                     AND COALESCE(NEW.Currency_Type_ID, 0) IN (0, 1, 12)
                     AND COALESCE(SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10), '') >= m.NewFrom), 0) > 0)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

-- The fiscal year's start moved (its row written, added or deleted): each custody that has an
-- opening is counted from that opening's fiscal year under the new start (VWCustodyOpenedOn,
-- read after the write) instead of the old start's.
CREATE VIEW VWCustodyDayMovedByYearStart AS
SELECT o.Acc_ID AS Acc_ID, o.OpenedOn AS OpenedOn, o.ClosedBefore AS NewFrom
FROM VWCustodyOpenedOn o WHERE o.OpenedOn IS NOT NULL;

CREATE TRIGGER TR_CustodyDay_YearStartAdded AFTER INSERT ON TblYearAccount
WHEN EXISTS (
  SELECT 1
  FROM (SELECT m.Acc_ID AS Acc_ID, m.NewFrom AS NewFrom,
               CAST(CAST(SUBSTR(m.OpenedOn, 1, 4) AS INTEGER)
                    - CASE WHEN SUBSTR(m.OpenedOn, 6, 5) < s.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
               || '-' || s.StartDay AS CountsFrom
        FROM VWCustodyDayMovedByYearStart m
        CROSS JOIN (SELECT COALESCE(SUBSTR(MIN(y.YearStart), 6, 5), '01-01') AS StartDay
                    FROM TblYearAccount y WHERE y.rowid <> NEW.rowid) s) m
  WHERE m.NewFrom <> m.CountsFrom
    AND (SELECT SUM(CASE WHEN c.Day >= m.NewFrom THEN c.Units ELSE 0 END)
              - SUM(CASE WHEN c.Day >= m.CountsFrom THEN c.Units ELSE 0 END)
         FROM VWCustodyCountedLines c WHERE c.Acc_ID = m.Acc_ID) > 0)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

CREATE TRIGGER TR_CustodyDay_YearStartChanged AFTER UPDATE OF YearStart ON TblYearAccount
WHEN NEW.YearStart IS NOT OLD.YearStart AND EXISTS (
  SELECT 1
  FROM (SELECT m.Acc_ID AS Acc_ID, m.NewFrom AS NewFrom,
               CAST(CAST(SUBSTR(m.OpenedOn, 1, 4) AS INTEGER)
                    - CASE WHEN SUBSTR(m.OpenedOn, 6, 5) < s.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
               || '-' || s.StartDay AS CountsFrom
        FROM VWCustodyDayMovedByYearStart m
        CROSS JOIN (SELECT COALESCE(SUBSTR(MIN(y.YearStart), 6, 5), '01-01') AS StartDay
                    FROM (SELECT x.YearStart AS YearStart FROM TblYearAccount x WHERE x.rowid <> NEW.rowid
                          UNION ALL SELECT OLD.YearStart) y) s) m
  WHERE m.NewFrom <> m.CountsFrom
    AND (SELECT SUM(CASE WHEN c.Day >= m.NewFrom THEN c.Units ELSE 0 END)
              - SUM(CASE WHEN c.Day >= m.CountsFrom THEN c.Units ELSE 0 END)
         FROM VWCustodyCountedLines c WHERE c.Acc_ID = m.Acc_ID) > 0)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

CREATE TRIGGER TR_CustodyDay_YearStartDeleted AFTER DELETE ON TblYearAccount
WHEN EXISTS (
  SELECT 1
  FROM (SELECT m.Acc_ID AS Acc_ID, m.NewFrom AS NewFrom,
               CAST(CAST(SUBSTR(m.OpenedOn, 1, 4) AS INTEGER)
                    - CASE WHEN SUBSTR(m.OpenedOn, 6, 5) < s.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
               || '-' || s.StartDay AS CountsFrom
        FROM VWCustodyDayMovedByYearStart m
        CROSS JOIN (SELECT COALESCE(SUBSTR(MIN(y.YearStart), 6, 5), '01-01') AS StartDay
                    FROM (SELECT x.YearStart AS YearStart FROM TblYearAccount x UNION ALL SELECT OLD.YearStart) y) s) m
  WHERE m.NewFrom <> m.CountsFrom
    AND (SELECT SUM(CASE WHEN c.Day >= m.NewFrom THEN c.Units ELSE 0 END)
              - SUM(CASE WHEN c.Day >= m.CountsFrom THEN c.Units ELSE 0 END)
         FROM VWCustodyCountedLines c WHERE c.Acc_ID = m.Acc_ID) > 0)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

-- A custody account's line on an entry that counts on it is in the pound (0 or Null, 1, 12).
CREATE TRIGGER TR_CustodyLine_InThePound BEFORE INSERT ON tblTransDetailsMoney
WHEN COALESCE(NEW.Currency_Type_ID, 0) NOT IN (0, 1, 12)
 AND EXISTS (SELECT 1 FROM VWCustodyOfAccount c WHERE c.Acc_ID = NEW.Acc_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             INNER JOIN tblBalanceKinds k ON k.Trans_Type = h.Trans_Type AND k.Balance = 1 AND k.Way = 'Acc_ID'
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

CREATE TRIGGER TR_CustodyLine_KeptInThePound BEFORE UPDATE OF Trans_Header_ID, Acc_ID, Currency_Type_ID ON tblTransDetailsMoney
WHEN (NEW.Trans_Header_ID IS NOT OLD.Trans_Header_ID OR NEW.Acc_ID IS NOT OLD.Acc_ID
      OR NEW.Currency_Type_ID IS NOT OLD.Currency_Type_ID)
 AND COALESCE(NEW.Currency_Type_ID, 0) NOT IN (0, 1, 12)
 AND EXISTS (SELECT 1 FROM VWCustodyOfAccount c WHERE c.Acc_ID = NEW.Acc_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             INNER JOIN tblBalanceKinds k ON k.Trans_Type = h.Trans_Type AND k.Balance = 1 AND k.Way = 'Acc_ID'
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

-- The running sums mark a custody while its line is being written, before the line stands,
-- and the day it counts from is read from the opening entries' lines: a custody whose opening
-- entry gains, loses or moves a line, or changes kind or date, is marked again once the write
-- stands.
CREATE TRIGGER TR_CustodyDay_MarkedLineAdded AFTER INSERT ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID
               AND h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1))
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID = NEW.Acc_ID;
END;

CREATE TRIGGER TR_CustodyDay_MarkedLineChanged AFTER UPDATE ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID IN (OLD.Trans_Header_ID, NEW.Trans_Header_ID)
               AND h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1))
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT DISTINCT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID IN (OLD.Acc_ID, NEW.Acc_ID);
END;

CREATE TRIGGER TR_CustodyDay_MarkedLineDeleted AFTER DELETE ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID
               AND h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1))
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID = OLD.Acc_ID;
END;

CREATE TRIGGER TR_CustodyDay_MarkedEntryChanged AFTER UPDATE OF Trans_Type, Trans_Date ON tblTransHeaders
WHEN (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Date IS NOT NEW.Trans_Date)
 AND (OLD.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
      OR NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1))
BEGIN
  INSERT INTO VWMoneyBalanceMoved
  SELECT DISTINCT 1, c.Dep_ID, 0, 0 FROM tblTransDetailsMoney l
  INNER JOIN VWCustodyOfAccount c ON c.Acc_ID = l.Acc_ID
  WHERE l.Trans_Header_ID = NEW.Trans_Head_ID;
END;
