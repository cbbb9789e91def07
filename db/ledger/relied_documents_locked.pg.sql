-- A document a later one relies on, locked before its rules test whether a later document
-- relies on it. A writer of the document's lines or header locks the header FOR UPDATE first,
-- which waits for every transaction that holds it: a permit taking it in (its own FOR SHARE
-- of the header, or its foreign key's key share), the journal marking a permission followed
-- (its update of IsSk). The test after the lock is a statement of its own, so it sees what
-- such a transaction committed meanwhile. The other way round, the later document's writer
-- waits for this one's lock and then reads the document as this one left it.

CREATE OR REPLACE FUNCTION TR_Stock_GuardTakenInLine() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    PERFORM 1 FROM tblTransHeaders WHERE Trans_Head_ID = OLD.Trans_Header_ID AND Trans_Type IN (5, 6) FOR UPDATE;
  END IF;
  IF TG_OP = 'INSERT' OR (TG_OP = 'UPDATE' AND NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID) THEN
    PERFORM 1 FROM tblTransHeaders WHERE Trans_Head_ID = NEW.Trans_Header_ID AND Trans_Type IN (5, 6) FOR UPDATE;
  END IF;
  IF (TG_OP IN ('UPDATE', 'DELETE') AND Stock_TakenIn(OLD.Trans_Header_ID))
     OR (TG_OP IN ('UPDATE', 'INSERT') AND Stock_TakenIn(NEW.Trans_Header_ID)) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a store addition permit took this document in';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

CREATE OR REPLACE FUNCTION TR_Stock_GuardTakenInHeaderUpdate() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  -- The update itself holds the row only against other writers of it: a permit's key share
  -- passes it. The lock as a writer of the key does not.
  PERFORM 1 FROM tblTransHeaders WHERE Trans_Head_ID = OLD.Trans_Head_ID FOR UPDATE;
  IF Stock_TakenIn(OLD.Trans_Head_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a store addition permit took this document in';
  END IF;
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION TR_Permission_FollowedLine() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1 FROM tblTransHeaders h
  WHERE h.Trans_Head_ID IN (OLD.Trans_Header_ID, CASE WHEN TG_OP = 'UPDATE' THEN NEW.Trans_Header_ID END)
    AND h.Trans_Type = 10
  FOR UPDATE;
  IF EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID IN (OLD.Trans_Header_ID, CASE WHEN TG_OP = 'UPDATE' THEN NEW.Trans_Header_ID END)
               AND h.Trans_Type = 10 AND COALESCE(h.IsSk, 0) <> 0) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: the permission is in the journal';
  END IF;
  IF TG_OP = 'DELETE' THEN
    RETURN OLD;
  END IF;
  RETURN NEW;
END $$;

-- A permission's header needs no more: its update or delete takes the row as a writer, and
-- the mark it tests (OLD) is then the row as the journal left it.
