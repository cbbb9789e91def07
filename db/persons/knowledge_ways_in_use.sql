-- A home receipt names the way its donor came to know the society without a foreign key (its
-- table was made before the ways'); these triggers hold the reference as a foreign key would.
-- A way that a receipt names cannot be removed: the receipt would be left naming none, and
-- its screen, which keeps the way of a stored receipt as it was, could never save it again.
-- A receipt names an existing way; a receipt already naming a way that is gone keeps it
-- until the way is changed.
CREATE TRIGGER IF NOT EXISTS TR_tblKnowledgeWay_InUse BEFORE DELETE ON tblKnowledgeWay
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.KnowningMethod_ID = OLD.Knowledge_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a receipt names this way of knowing');
END;

CREATE TRIGGER IF NOT EXISTS TR_tblTransHeaders_KnowingWayIns BEFORE INSERT ON tblTransHeaders
WHEN NEW.KnowningMethod_ID IS NOT NULL
 AND NOT EXISTS (SELECT 1 FROM tblKnowledgeWay k WHERE k.Knowledge_ID = NEW.KnowningMethod_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: no such way of knowing');
END;

CREATE TRIGGER IF NOT EXISTS TR_tblTransHeaders_KnowingWayUpd BEFORE UPDATE OF KnowningMethod_ID ON tblTransHeaders
WHEN NEW.KnowningMethod_ID IS NOT NULL AND NEW.KnowningMethod_ID IS NOT OLD.KnowningMethod_ID
 AND NOT EXISTS (SELECT 1 FROM tblKnowledgeWay k WHERE k.Knowledge_ID = NEW.KnowningMethod_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: no such way of knowing');
END;

-- The delete's test reads the receipts by the way they name.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_KnowningMethod ON tblTransHeaders (KnowningMethod_ID)
WHERE KnowningMethod_ID IS NOT NULL;
