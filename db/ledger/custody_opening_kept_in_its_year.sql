-- A custody is counted from the start of the fiscal year of its account's latest opening entry
-- (closed_year_lines_fixed.sql): an opening moved into a later fiscal year would close the year
-- it opened, and the custody would no longer count what was spent in it. An opening entry
-- holding a line of a custody account keeps its fiscal year: its date is not moved past the
-- year's last day (a move into an earlier year is refused as a line written into a closed
-- year). Within its year it moves freely (a late opening); the next year's carry-over is an
-- opening of its own.

-- Each such opening and the first day of the fiscal year after its own.
CREATE VIEW VWCustodyOpeningYears AS
SELECT h.Trans_Head_ID AS Trans_Head_ID,
       CAST(CAST(SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4) AS INTEGER) + 1
            - CASE WHEN SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 6, 5) < f.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
       || '-' || f.StartDay AS NextYearStart
FROM tblTransHeaders h
CROSS JOIN VWFiscalYearStart f
WHERE h.Trans_Type = 16 AND h.Trans_Date IS NOT NULL
  AND EXISTS (SELECT 1 FROM tblTransDetailsMoney l INNER JOIN VWCustodyOfAccount c ON c.Acc_ID = l.Acc_ID
              WHERE l.Trans_Header_ID = h.Trans_Head_ID AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12));

CREATE TRIGGER TR_CustodyOpening_KeptInItsYear BEFORE UPDATE OF Trans_Date ON tblTransHeaders
WHEN OLD.Trans_Type = 16 AND OLD.Trans_Date IS NOT NEW.Trans_Date
 AND EXISTS (SELECT 1 FROM VWCustodyOpeningYears y
             WHERE y.Trans_Head_ID = OLD.Trans_Head_ID
               AND SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 10) >= y.NextYearStart)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز نقل القيد الافتتاحى لحساب العهدة الى سنة مالية تالية لسنته');
END;
