-- A home's committee may not spend more in a year and governorate than the cheques it was
-- handed for them: a spending permission (kind 10) whose lines take the committee's balance
-- below nothing is refused, whichever program or copy writes it. The balance is the one the
-- permission screen tests, read through vwGetLgnaDataYearSum; a committee without a row
-- there (no cheque) has nothing to spend. The permission screen writes a document's header
-- before its lines, and takes an edited document's old lines away before it moves the
-- header, so every step of a save that is within the balance passes.

-- A line written or edited.
CREATE FUNCTION TR_Committee_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(NEW.Donation_Money, 0) > 0
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10
                   AND COALESCE((SELECT v.curr_Money FROM vwGetLgnaDataYearSum v
                                 WHERE v.Dep_ID = h.Dep_ID
                                   AND v.yearDate = SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4)
                                   AND v.place_id = COALESCE(h.Place_ID, 0) LIMIT 1), -1) < 0) THEN
    RAISE EXCEPTION 'CHECK constraint failed: committee balance overdrawn';
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_tblTransDetailsMoney_CommitteeIns AFTER INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Committee_Line();
CREATE TRIGGER TR_tblTransDetailsMoney_CommitteeUpd AFTER UPDATE OF Donation_Money, Trans_Header_ID ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Committee_Line();

-- A permission moved to another home, year or governorate takes its lines with it.
CREATE FUNCTION TR_Committee_Document() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type = 10
     AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m
                 WHERE m.Trans_Header_ID = NEW.Trans_Head_ID AND COALESCE(m.Donation_Money, 0) > 0)
     AND COALESCE((SELECT v.curr_Money FROM vwGetLgnaDataYearSum v
                   WHERE v.Dep_ID = NEW.Dep_ID
                     AND v.yearDate = SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 4)
                     AND v.place_id = COALESCE(NEW.Place_ID, 0) LIMIT 1), -1) < 0 THEN
    RAISE EXCEPTION 'CHECK constraint failed: committee balance overdrawn';
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_tblTransHeaders_CommitteeUpd AFTER UPDATE OF Dep_ID, Trans_Date, Place_ID, Trans_Type ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Committee_Document();

-- The rules read other rows: the write takes the write lock first.
CREATE OR REPLACE TRIGGER TR_tblTransDetailsMoney_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblTransHeaders_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransHeaders
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
