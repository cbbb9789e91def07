-- A custody is counted from the start of the fiscal year of its account's latest opening entry
-- (VWCustodyAdvance): the opening carries every line before that day, which the custody then
-- no longer counts. Such lines belong to a year the opening closed: none is written there,
-- moved there (its entry's date or kind changed, or the line put under such an entry or onto
-- the account) or changed in what the custody counts, nor deleted; else a custody could take
-- back what it spent by moving a return into the closed year. A late opening (dated after its
-- year's first day) closes only the years before its own, as the custody counts them.
--
-- The latest opening of an account is found through the openings by kind and date, newest
-- first (an opening entry is one a year), each read by its own lines, never by reading the
-- account's lines of every year.

-- Each custody account's latest opening day and the first day the custody counts from it
-- (Null while no opening names the account).
CREATE VIEW VWCustodyOpenedOn AS
SELECT x.Acc_ID AS Acc_ID, x.Dep_ID AS Dep_ID, x.OpenedOn AS OpenedOn,
       CASE WHEN x.OpenedOn IS NULL THEN NULL
            ELSE CAST(CAST(SUBSTR(x.OpenedOn, 1, 4) AS INTEGER)
                      - CASE WHEN SUBSTR(x.OpenedOn, 6, 5) < f.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
                 || '-' || f.StartDay END AS ClosedBefore
FROM (SELECT c.Acc_ID AS Acc_ID, c.Dep_ID AS Dep_ID,
             (SELECT SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10) FROM tblTransHeaders h
              WHERE h.Trans_Type = 16 AND h.Trans_Date IS NOT NULL
                AND EXISTS (SELECT 1 FROM tblTransDetailsMoney o
                            WHERE o.Trans_Header_ID = h.Trans_Head_ID AND +o.Acc_ID = c.Acc_ID
                              AND COALESCE(o.Currency_Type_ID, 0) IN (0, 1, 12))
              ORDER BY h.Trans_Date DESC LIMIT 1) AS OpenedOn
      FROM VWCustodyOfAccount c) x
CROSS JOIN VWFiscalYearStart f;

-- The lines standing in a closed year.
CREATE VIEW VWClosedYearLines AS
SELECT l.Trans_Details_ID AS Trans_Details_ID, l.Trans_Header_ID AS Trans_Header_ID, l.Acc_ID AS Acc_ID
FROM tblTransDetailsMoney l
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
INNER JOIN VWCustodyOpenedOn o ON o.Acc_ID = l.Acc_ID
WHERE SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10) < o.ClosedBefore;

CREATE TRIGGER TR_ClosedYear_LineInsert BEFORE INSERT ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM VWCustodyOpenedOn o INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = NEW.Trans_Header_ID
             WHERE o.Acc_ID = NEW.Acc_ID AND h.Trans_Date < o.ClosedBefore)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

CREATE TRIGGER TR_ClosedYear_LineChanged BEFORE UPDATE OF Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID
ON tblTransDetailsMoney
WHEN (OLD.Trans_Header_ID IS NOT NEW.Trans_Header_ID OR OLD.Acc_ID IS NOT NEW.Acc_ID OR OLD.Acc_Type IS NOT NEW.Acc_Type
      OR OLD.Donation_Money IS NOT NEW.Donation_Money OR OLD.Currency_Type_ID IS NOT NEW.Currency_Type_ID)
 AND (EXISTS (SELECT 1 FROM VWCustodyOpenedOn o INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = OLD.Trans_Header_ID
              WHERE o.Acc_ID = OLD.Acc_ID AND h.Trans_Date < o.ClosedBefore)
      OR EXISTS (SELECT 1 FROM VWCustodyOpenedOn o INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = NEW.Trans_Header_ID
                 WHERE o.Acc_ID = NEW.Acc_ID AND h.Trans_Date < o.ClosedBefore))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

CREATE TRIGGER TR_ClosedYear_LineDeleted BEFORE DELETE ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM VWCustodyOpenedOn o INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = OLD.Trans_Header_ID
             WHERE o.Acc_ID = OLD.Acc_ID AND h.Trans_Date < o.ClosedBefore)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

CREATE TRIGGER TR_ClosedYear_EntryChanged BEFORE UPDATE OF Trans_Date, Trans_Type ON tblTransHeaders
WHEN (OLD.Trans_Date IS NOT NEW.Trans_Date OR OLD.Trans_Type IS NOT NEW.Trans_Type)
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney l INNER JOIN VWCustodyOpenedOn o ON o.Acc_ID = l.Acc_ID
             WHERE l.Trans_Header_ID = NEW.Trans_Head_ID
               AND (OLD.Trans_Date < o.ClosedBefore OR NEW.Trans_Date < o.ClosedBefore))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;

CREATE TRIGGER TR_ClosedYear_EntryDeleted BEFORE DELETE ON tblTransHeaders
WHEN EXISTS (SELECT 1 FROM VWClosedYearLines c WHERE c.Trans_Header_ID = OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى');
END;
