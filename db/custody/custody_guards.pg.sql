-- No custody is spent or transferred below nothing: a department's spending permission
-- (kind 9) or a transfer it gives (kind 14) is refused by the database when, once written,
-- the giving custody's money as VWDepTotalMoney counts it would be below 0; so is moving such
-- a document to another department, and taking back a transfer its receiver has already
-- spent. A department without a custody row has nothing: any amount above 0 is refused.
-- The screens test the same inside the transaction of their save and say why; these rules
-- stand behind them for every other writer. A money line counts in the balance from its
-- BEFORE triggers on, so the rules that read it run after the write.

-- A line written or edited.
CREATE FUNCTION TR_Custody_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Header_ID IS NOT NULL
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (9, 14)
                   AND COALESCE((SELECT v.CurrentValue FROM VWDepTotalMoney v WHERE v.Dest_ID = h.Dep_ID LIMIT 1),
                                -COALESCE(NEW.Donation_Money, 0)) < 0) THEN
    RAISE EXCEPTION 'custody below nothing';
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_Custody_LineAdded AFTER INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Custody_Line();
CREATE TRIGGER TR_Custody_LineChanged AFTER UPDATE OF Donation_Money, Trans_Header_ID ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Custody_Line();

-- A document moved to another giving department, or a transfer to another receiver (the
-- receiver it leaves loses the money).
CREATE FUNCTION TR_Custody_DocumentMoved() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (NEW.Trans_Type IN (9, 14) OR OLD.Trans_Type = 14)
     AND EXISTS (SELECT 1 FROM VWDepTotalMoney v
                 WHERE ((NEW.Trans_Type IN (9, 14) AND v.Dest_ID = NEW.Dep_ID)
                        OR (OLD.Trans_Type = 14 AND v.Dest_ID = OLD.Dest_ID))
                   AND v.CurrentValue < 0) THEN
    RAISE EXCEPTION 'custody below nothing';
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_Custody_DocumentMoved AFTER UPDATE OF Dep_ID, Dest_ID, Trans_Type ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Custody_DocumentMoved();

-- A transfer taken back: its receiver gives the amount back.
CREATE FUNCTION TR_Custody_TransferDeleted() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF OLD.Trans_Type = 14 AND OLD.Dest_ID IS NOT NULL
     AND EXISTS (SELECT 1 FROM VWDepTotalMoney v
                 WHERE v.Dest_ID = OLD.Dest_ID
                   AND v.CurrentValue - COALESCE((SELECT SUM(m.Donation_Money) FROM tblTransDetailsMoney m
                                                  WHERE m.Trans_Header_ID = OLD.Trans_Head_ID), 0) < 0) THEN
    RAISE EXCEPTION 'custody below nothing';
  END IF;
  RETURN OLD;
END $$;
CREATE TRIGGER TR_Custody_TransferDeleted BEFORE DELETE ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Custody_TransferDeleted();

-- The rules read other rows: the write takes the write lock first.
CREATE OR REPLACE TRIGGER TR_tblTransDetailsMoney_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblTransHeaders_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransHeaders
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
