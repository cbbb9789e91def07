-- The server's side of the day a custody counts from, stated once and kept from moving back
-- over what its opening carried. The views are written so that the server plans the day once
-- a row (each step a LATERAL select kept whole by OFFSET 0, as the custodies' figures are).

CREATE VIEW VWCustodyOpenedOn AS
SELECT c.Acc_ID AS Acc_ID, c.Dep_ID AS Dep_ID, x.OpenedOn AS OpenedOn,
       CASE WHEN x.OpenedOn IS NULL THEN NULL
            ELSE CAST(CAST(SUBSTR(x.OpenedOn, 1, 4) AS INTEGER)
                      - CASE WHEN SUBSTR(x.OpenedOn, 6, 5) < f.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
                 || '-' || f.StartDay END AS ClosedBefore
FROM VWCustodyOfAccount c
CROSS JOIN LATERAL (SELECT (SELECT SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10) FROM tblTransHeaders h
                            WHERE h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
                              AND h.Trans_Date IS NOT NULL
                              AND EXISTS (SELECT 1 FROM tblTransDetailsMoney o
                                          WHERE o.Trans_Header_ID = h.Trans_Head_ID AND +o.Acc_ID = c.Acc_ID
                                            AND COALESCE(o.Currency_Type_ID, 0) IN (0, 1, 12))
                            ORDER BY h.Trans_Date DESC LIMIT 1) AS OpenedOn
                    OFFSET 0) x
CROSS JOIN VWFiscalYearStart f;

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
FROM (SELECT a.Acc_ID, a.Acc_Code, a.RltedTblID, y.CarriedFrom
      FROM tblAccounts a
      CROSS JOIN LATERAL (SELECT COALESCE(o.ClosedBefore, '') AS CarriedFrom FROM VWCustodyOpenedOn o
                          WHERE o.Acc_ID = a.Acc_ID LIMIT 1) y) c;

-- The custody line's rule reads the opening kinds from the list: the trigger fires on every
-- date moved, the view says which entries are a custody's openings.
DROP TRIGGER TR_CustodyOpening_KeptInItsYear ON tblTransHeaders;
CREATE TRIGGER TR_CustodyOpening_KeptInItsYear BEFORE UPDATE OF Trans_Date ON tblTransHeaders
FOR EACH ROW WHEN (OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date)
EXECUTE FUNCTION TR_CustodyOpening_KeptInItsYear();

-- The first day of the fiscal year holding a day ('' for none), under a year's start 'MM-DD'.
CREATE FUNCTION CustodyYearStartOf(p_day text, p_start text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_day IS NULL OR p_day = '' THEN ''
              ELSE CAST(CAST(SUBSTR(p_day, 1, 4) AS INTEGER) - CASE WHEN SUBSTR(p_day, 6, 5) < p_start THEN 1 ELSE 0 END
                        AS VARCHAR(4)) || '-' || p_start END
$$;

-- Whether an account counted from p_to would count more than from p_from: without the line
-- p_line, the lines of the entry p_head at the day p_head_day (none for Null), and p_extra
-- 1/10000s more.
CREATE FUNCTION CustodyDayRaises(p_account integer, p_from text, p_to text, p_line integer, p_head integer,
                                 p_head_day text, p_extra bigint) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT p_to IS DISTINCT FROM p_from
     AND COALESCE((SELECT SUM(CASE WHEN c.Trans_Details_ID IS NOT DISTINCT FROM p_line THEN 0
                                   WHEN (CASE WHEN c.Trans_Header_ID = p_head THEN p_head_day ELSE c.Day END) >= p_to
                                   THEN c.Units ELSE 0 END)
                        - SUM(CASE WHEN c.Day >= p_from THEN c.Units ELSE 0 END)
                   FROM VWCustodyCountedLines c WHERE c.Acc_ID = p_account), 0) + p_extra > 0
$$;

-- The day each custody account counts from now ('' for every line).
CREATE FUNCTION CustodyCountsFrom(p_account integer) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT o.ClosedBefore FROM VWCustodyOpenedOn o WHERE o.Acc_ID = p_account LIMIT 1), '')
$$;

CREATE FUNCTION TR_CustodyDay_Entry() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_start text := (SELECT f.StartDay FROM VWFiscalYearStart f);
  v_account integer;
  v_day text;
  r record;
BEGIN
  IF TG_OP = 'UPDATE' THEN
    IF (OLD.Trans_Type IS NOT DISTINCT FROM NEW.Trans_Type AND OLD.Trans_Date IS NOT DISTINCT FROM NEW.Trans_Date)
       OR NOT (OLD.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
               OR NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1))
       OR NOT COALESCE(NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID'),
                       false)
       OR EXISTS (SELECT 1 FROM VWCustodyOpeningYears y
                  WHERE y.Trans_Head_ID = OLD.Trans_Head_ID
                    AND CAST(NEW.Trans_Date AS DATE) >= CAST(y.NextYearStart AS DATE)) THEN
      RETURN NEW;  -- an opening moved past its fiscal year is refused as such, by its own rule
    END IF;
    v_day := COALESCE(SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 10), '');
    FOR v_account IN SELECT DISTINCT l.Acc_ID FROM tblTransDetailsMoney l INNER JOIN VWCustodyOfAccount c ON c.Acc_ID = l.Acc_ID
                     WHERE l.Trans_Header_ID = NEW.Trans_Head_ID AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12) LOOP
      IF CustodyDayRaises(v_account, CustodyCountsFrom(v_account),
                          CustodyYearStartOf((SELECT MAX(d.OpenedOn)
                                              FROM (SELECT p.OpenedOn FROM VWCustodyOpenings p
                                                    WHERE p.Acc_ID = v_account AND p.Trans_Head_ID <> NEW.Trans_Head_ID
                                                    UNION ALL
                                                    SELECT NULLIF(v_day, '')
                                                    WHERE NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k
                                                                             WHERE k.Balance = 1 AND k.Opens = 1)) d),
                                             v_start),
                          NULL, NEW.Trans_Head_ID, v_day, 0) THEN
        RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
      END IF;
    END LOOP;
    RETURN NEW;
  END IF;
  IF OLD.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1) THEN
    FOR r IN SELECT w.Acc_ID, w.CountsFrom, w.NewFrom FROM VWCustodyDayWithout w WHERE w.Trans_Head_ID = OLD.Trans_Head_ID LOOP
      IF CustodyDayRaises(r.Acc_ID, r.CountsFrom, r.NewFrom, NULL, OLD.Trans_Head_ID, NULL, 0) THEN
        RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
      END IF;
    END LOOP;
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_CustodyDay_Entry BEFORE UPDATE OF Trans_Type, Trans_Date OR DELETE ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_CustodyDay_Entry();

CREATE FUNCTION TR_CustodyDay_Line() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_extra bigint := 0;
  v_from text;
  v_to text;
BEGIN
  IF TG_OP = 'UPDATE' THEN
    IF NEW.Trans_Header_ID IS NOT DISTINCT FROM OLD.Trans_Header_ID AND NEW.Acc_ID IS NOT DISTINCT FROM OLD.Acc_ID
       AND COALESCE(NEW.Currency_Type_ID, 0) IN (0, 1, 12) THEN
      RETURN NEW;
    END IF;
  END IF;
  IF NOT (COALESCE(OLD.Currency_Type_ID, 0) IN (0, 1, 12)
          AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Date IS NOT NULL
                        AND h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1))
          AND EXISTS (SELECT 1 FROM VWCustodyOfAccount a WHERE a.Acc_ID = OLD.Acc_ID))
     OR EXISTS (SELECT 1 FROM tblTransDetailsMoney l
                WHERE l.Trans_Header_ID = OLD.Trans_Header_ID AND l.Acc_ID = OLD.Acc_ID
                  AND l.Trans_Details_ID <> OLD.Trans_Details_ID AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12)) THEN
    IF TG_OP = 'UPDATE' THEN RETURN NEW; END IF;
    RETURN OLD;
  END IF;
  SELECT w.CountsFrom, w.NewFrom INTO v_from, v_to FROM VWCustodyDayWithout w
  WHERE w.Acc_ID = OLD.Acc_ID AND w.Trans_Head_ID = OLD.Trans_Header_ID LIMIT 1;
  IF TG_OP = 'UPDATE' AND NEW.Acc_ID IS NOT DISTINCT FROM OLD.Acc_ID AND COALESCE(NEW.Currency_Type_ID, 0) IN (0, 1, 12) THEN
    v_extra := COALESCE((SELECT CASE NEW.Acc_Type WHEN 1 THEN COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0)
                                                  WHEN 0 THEN -COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0)
                                                  ELSE 0 END
                         FROM tblTransHeaders h
                         INNER JOIN tblBalanceKinds k ON k.Trans_Type = h.Trans_Type AND k.Balance = 1 AND k.Way = 'Acc_ID'
                         WHERE h.Trans_Head_ID = NEW.Trans_Header_ID
                           AND COALESCE(SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10), '') >= v_to), 0);
  END IF;
  IF CustodyDayRaises(OLD.Acc_ID, v_from, v_to, OLD.Trans_Details_ID, NULL, NULL, v_extra) THEN
    RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
  END IF;
  IF TG_OP = 'UPDATE' THEN RETURN NEW; END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_CustodyDay_Line BEFORE UPDATE OF Trans_Header_ID, Acc_ID, Currency_Type_ID OR DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_CustodyDay_Line();

-- The year's start moved: the old start is read from the rows as they stood before the
-- statement (those left, less what it wrote, with what it took away).
CREATE FUNCTION TR_CustodyDay_YearStart() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_old text;
  r record;
BEGIN
  IF TG_OP = 'INSERT' THEN
    v_old := (SELECT COALESCE(SUBSTR(CAST(MIN(y.YearStart) AS VARCHAR(10)), 6, 5), '01-01')
              FROM (SELECT x.YearStart FROM TblYearAccount x EXCEPT ALL SELECT n.YearStart FROM changed_new n) y);
  ELSIF TG_OP = 'UPDATE' THEN
    v_old := (SELECT COALESCE(SUBSTR(CAST(MIN(y.YearStart) AS VARCHAR(10)), 6, 5), '01-01')
              FROM ((SELECT x.YearStart FROM TblYearAccount x EXCEPT ALL SELECT n.YearStart FROM changed_new n)
                    UNION ALL SELECT o.YearStart FROM changed_old o) y);
  ELSE
    v_old := (SELECT COALESCE(SUBSTR(CAST(MIN(y.YearStart) AS VARCHAR(10)), 6, 5), '01-01')
              FROM (SELECT x.YearStart FROM TblYearAccount x UNION ALL SELECT o.YearStart FROM changed_old o) y);
  END IF;
  FOR r IN SELECT o.Acc_ID, o.OpenedOn, o.ClosedBefore FROM VWCustodyOpenedOn o WHERE o.OpenedOn IS NOT NULL LOOP
    IF CustodyDayRaises(r.Acc_ID, CustodyYearStartOf(r.OpenedOn, v_old), r.ClosedBefore, NULL, NULL, NULL, 0) THEN
      RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
    END IF;
  END LOOP;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_CustodyDay_YearStartAdded AFTER INSERT ON TblYearAccount
REFERENCING NEW TABLE AS changed_new FOR EACH STATEMENT EXECUTE FUNCTION TR_CustodyDay_YearStart();
CREATE TRIGGER TR_CustodyDay_YearStartChanged AFTER UPDATE ON TblYearAccount
REFERENCING OLD TABLE AS changed_old NEW TABLE AS changed_new FOR EACH STATEMENT EXECUTE FUNCTION TR_CustodyDay_YearStart();
CREATE TRIGGER TR_CustodyDay_YearStartDeleted AFTER DELETE ON TblYearAccount
REFERENCING OLD TABLE AS changed_old FOR EACH STATEMENT EXECUTE FUNCTION TR_CustodyDay_YearStart();

-- A custody account's line on an entry that counts on it is in the pound.
CREATE FUNCTION TR_CustodyLine_InThePound() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (TG_OP = 'INSERT' OR NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID OR NEW.Acc_ID IS DISTINCT FROM OLD.Acc_ID
      OR NEW.Currency_Type_ID IS DISTINCT FROM OLD.Currency_Type_ID)
     AND COALESCE(NEW.Currency_Type_ID, 0) NOT IN (0, 1, 12)
     AND EXISTS (SELECT 1 FROM VWCustodyOfAccount c WHERE c.Acc_ID = NEW.Acc_ID)
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 INNER JOIN tblBalanceKinds k ON k.Trans_Type = h.Trans_Type AND k.Balance = 1 AND k.Way = 'Acc_ID'
                 WHERE h.Trans_Head_ID = NEW.Trans_Header_ID) THEN
    RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_CustodyLine_InThePound BEFORE INSERT OR UPDATE OF Trans_Header_ID, Acc_ID, Currency_Type_ID
ON tblTransDetailsMoney FOR EACH ROW EXECUTE FUNCTION TR_CustodyLine_InThePound();

-- A custody marked again once its opening entry's line stands, moves or is gone, and once
-- the entry's kind or date has changed (the day it counts from is read from those lines).
CREATE FUNCTION TR_CustodyDay_MarkedLine() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('INSERT', 'UPDATE')
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID
                   AND h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)) THEN
    INSERT INTO VWMoneyBalanceMoved SELECT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID = NEW.Acc_ID;
  END IF;
  IF TG_OP IN ('DELETE', 'UPDATE')
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID
                   AND h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)) THEN
    INSERT INTO VWMoneyBalanceMoved SELECT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID = OLD.Acc_ID;
  END IF;
  IF TG_OP = 'UPDATE' AND OLD.Acc_ID IS DISTINCT FROM NEW.Acc_ID
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID
                   AND h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)) THEN
    INSERT INTO VWMoneyBalanceMoved SELECT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID = NEW.Acc_ID;
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_CustodyDay_MarkedLine AFTER INSERT OR UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_CustodyDay_MarkedLine();

CREATE FUNCTION TR_CustodyDay_MarkedEntry() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date)
     AND (OLD.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
          OR NEW.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)) THEN
    INSERT INTO VWMoneyBalanceMoved
    SELECT DISTINCT 1, c.Dep_ID, 0, 0 FROM tblTransDetailsMoney l
    INNER JOIN VWCustodyOfAccount c ON c.Acc_ID = l.Acc_ID
    WHERE l.Trans_Header_ID = NEW.Trans_Head_ID;
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_CustodyDay_MarkedEntry AFTER UPDATE OF Trans_Type, Trans_Date ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_CustodyDay_MarkedEntry();
