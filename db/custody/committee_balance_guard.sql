-- A home's committee may not spend more in a year and governorate than the cheques it was
-- handed for them: a spending permission (kind 10) whose lines take the committee's balance
-- below nothing is refused, whichever program or copy writes it. The balance is the one the
-- permission screen tests, read through vwGetLgnaDataYearSum; a committee without a row
-- there (no cheque) has nothing to spend. The permission screen writes a document's header
-- before its lines, and takes an edited document's old lines away before it moves the
-- header, so every step of a save that is within the balance passes.

-- A committee's permissions of one year, for the next committee number read in the save.
CREATE INDEX IX_tblTransHeaders_DepTypeDate ON tblTransHeaders (Dep_ID, Trans_Type, Trans_Date);

CREATE TRIGGER TR_tblTransDetailsMoney_CommitteeIns AFTER INSERT ON tblTransDetailsMoney
WHEN COALESCE(NEW.Donation_Money, 0) > 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: committee balance overdrawn')
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = NEW.Trans_Header_ID
    AND COALESCE((SELECT v.curr_Money FROM vwGetLgnaDataYearSum v
                  WHERE v.Dep_ID = h.Dep_ID
                    AND v.yearDate = SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4)
                    AND v.place_id = COALESCE(h.Place_ID, 0)), -1) < 0;
END;

CREATE TRIGGER TR_tblTransDetailsMoney_CommitteeUpd AFTER UPDATE OF Donation_Money, Trans_Header_ID ON tblTransDetailsMoney
WHEN COALESCE(NEW.Donation_Money, 0) > 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: committee balance overdrawn')
  FROM tblTransHeaders h
  WHERE h.Trans_Head_ID = NEW.Trans_Header_ID
    AND COALESCE((SELECT v.curr_Money FROM vwGetLgnaDataYearSum v
                  WHERE v.Dep_ID = h.Dep_ID
                    AND v.yearDate = SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4)
                    AND v.place_id = COALESCE(h.Place_ID, 0)), -1) < 0;
END;

-- A permission moved to another home, year or governorate takes its lines with it.
CREATE TRIGGER TR_tblTransHeaders_CommitteeUpd AFTER UPDATE OF Dep_ID, Trans_Date, Place_ID, Trans_Type ON tblTransHeaders
WHEN NEW.Trans_Type = 10
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m
             WHERE m.Trans_Header_ID = NEW.Trans_Head_ID AND COALESCE(m.Donation_Money, 0) > 0)
 AND COALESCE((SELECT v.curr_Money FROM vwGetLgnaDataYearSum v
               WHERE v.Dep_ID = NEW.Dep_ID
                 AND v.yearDate = SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 4)
                 AND v.place_id = COALESCE(NEW.Place_ID, 0)), -1) < 0
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: committee balance overdrawn');
END;
