-- A home receipt names the way its donor came to know the society without a foreign key;
-- these triggers hold the reference as a foreign key would: a way that a receipt names
-- cannot be removed, and a receipt names an existing way (one already naming a way that is
-- gone keeps it until the way is changed).
CREATE FUNCTION TR_tblKnowledgeWay_InUse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.KnowningMethod_ID = OLD.Knowledge_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a receipt names this way of knowing';
  END IF;
  RETURN OLD;
END $$;
CREATE TRIGGER TR_tblKnowledgeWay_InUse BEFORE DELETE ON tblKnowledgeWay
FOR EACH ROW EXECUTE FUNCTION TR_tblKnowledgeWay_InUse();

CREATE FUNCTION TR_tblTransHeaders_KnowingWay() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.KnowningMethod_ID IS NOT NULL
     AND (TG_OP = 'INSERT' OR NEW.KnowningMethod_ID IS DISTINCT FROM OLD.KnowningMethod_ID)
     AND NOT EXISTS (SELECT 1 FROM tblKnowledgeWay k WHERE k.Knowledge_ID = NEW.KnowningMethod_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: no such way of knowing';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_tblTransHeaders_KnowingWayIns BEFORE INSERT ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_tblTransHeaders_KnowingWay();
CREATE TRIGGER TR_tblTransHeaders_KnowingWayUpd BEFORE UPDATE OF KnowningMethod_ID ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_tblTransHeaders_KnowingWay();

-- The rules read other rows: the write takes the write lock first (the receipts' table
-- takes it already).
CREATE OR REPLACE TRIGGER TR_tblKnowledgeWay_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblKnowledgeWay
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
