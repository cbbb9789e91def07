-- The committee rule of a home's spending permission reads its committee's balance through a
-- view keyed by the permission itself. vwGetLgnaDataYearSum groups the cheques by committee;
-- read for the row a trigger stands on, the engine cannot narrow that grouping to the one
-- committee and adds up every home's cheques for each line written (tens of milliseconds a
-- line at a million documents). Here the one committee's cheques are found by their home and
-- their year's range of dates, its permissions in the running sums: the figure of
-- vwGetLgnaDataYearSum, with Null where that view has no row (no cheque of the committee).

CREATE VIEW vwPermissionCommitteeBalance AS
SELECT k.Trans_Head_ID,
       (SELECT CASE WHEN COUNT(*) = 0 THEN NULL
                    ELSE COALESCE(SUM(CAST(ROUND(c.Check_Value * 10000, 0) AS BIGINT)), 0) END
        FROM tblDep_Debits c
        WHERE c.Dep_ID = k.Dep_ID
          AND c.Check_Date >= k.yearDate || '-01-01'
          AND c.Check_Date < (CAST(k.yearDate AS INTEGER) + 1) || '-01-01'
          AND SUBSTR(CAST(c.Check_Date AS VARCHAR(10)), 1, 4) = k.yearDate
          AND COALESCE(c.Place_ID, 0) = k.place_id)
     - COALESCE((SELECT SUM(s.AmountUnits) FROM tblMoneySums s
                 WHERE s.Dep_ID = k.Dep_ID AND s.Trans_Type = 10
                   AND SUBSTR(s.YearMonth, 1, 4) = k.yearDate AND s.Place_ID = k.place_id), 0) AS Units
FROM (SELECT h.Trans_Head_ID, h.Dep_ID,
             SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4) AS yearDate,
             COALESCE(h.Place_ID, 0) AS place_id
      FROM tblTransHeaders h
      WHERE h.Trans_Type = 10) k;

DROP TRIGGER TR_tblTransDetailsMoney_CommitteeIns;
CREATE TRIGGER TR_tblTransDetailsMoney_CommitteeIns AFTER INSERT ON tblTransDetailsMoney
WHEN COALESCE(NEW.Donation_Money, 0) > 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: committee balance overdrawn')
  WHERE COALESCE((SELECT b.Units FROM vwPermissionCommitteeBalance b WHERE b.Trans_Head_ID = NEW.Trans_Header_ID), -1) < 0;
END;

DROP TRIGGER TR_tblTransDetailsMoney_CommitteeUpd;
CREATE TRIGGER TR_tblTransDetailsMoney_CommitteeUpd AFTER UPDATE OF Donation_Money, Trans_Header_ID ON tblTransDetailsMoney
WHEN COALESCE(NEW.Donation_Money, 0) > 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: committee balance overdrawn')
  WHERE COALESCE((SELECT b.Units FROM vwPermissionCommitteeBalance b WHERE b.Trans_Head_ID = NEW.Trans_Header_ID), -1) < 0;
END;

-- A permission moved to another home, year or governorate takes its lines with it.
DROP TRIGGER TR_tblTransHeaders_CommitteeUpd;
CREATE TRIGGER TR_tblTransHeaders_CommitteeUpd AFTER UPDATE OF Dep_ID, Trans_Date, Place_ID, Trans_Type ON tblTransHeaders
WHEN NEW.Trans_Type = 10
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m
             WHERE m.Trans_Header_ID = NEW.Trans_Head_ID AND COALESCE(m.Donation_Money, 0) > 0)
 AND COALESCE((SELECT b.Units FROM vwPermissionCommitteeBalance b WHERE b.Trans_Head_ID = NEW.Trans_Head_ID), -1) < 0
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: committee balance overdrawn');
END;
