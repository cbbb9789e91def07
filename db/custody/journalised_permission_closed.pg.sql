-- A journalised home spending permission closed to new lines, its mark going only with its
-- journal entry: the same rules as the embedded engine's triggers. A line's writer locks the
-- permission's header first, as its edits and deletes do, so that it waits for a journal
-- entry marking the permission and then sees the mark.

CREATE FUNCTION TR_Permission_FollowedLineInsert() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10 FOR UPDATE;
  IF EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10 AND COALESCE(h.IsSk, 0) <> 0
               AND EXISTS (SELECT 1 FROM tblTransHeaders e WHERE e.Trans_Head_ID_Child = h.Trans_Head_ID AND e.Trans_Type IN (13, 16))) THEN
    RAISE EXCEPTION 'عفوا لقد تمت متابعة هذا الايصال ';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Permission_FollowedLineInsert BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Permission_FollowedLineInsert();

CREATE FUNCTION TR_Permission_MarkKept() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF OLD.Trans_Type = 10 AND COALESCE(OLD.IsSk, 0) <> 0 AND COALESCE(NEW.IsSk, 0) = 0
     AND EXISTS (SELECT 1 FROM tblTransHeaders e WHERE e.Trans_Head_ID_Child = OLD.Trans_Head_ID AND e.Trans_Type IN (13, 16)) THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  IF OLD.Trans_Type IN (13, 16) AND COALESCE(OLD.Trans_Head_ID_Child, 0) <> 0
     AND COALESCE(NEW.Trans_Head_ID_Child, 0) IS DISTINCT FROM OLD.Trans_Head_ID_Child THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Permission_MarkKept BEFORE UPDATE OF IsSk, Trans_Head_ID_Child ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Permission_MarkKept();

CREATE FUNCTION TR_JournalEntry_Permission() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'DELETE' THEN
    IF OLD.Trans_Type IN (13, 16) AND COALESCE(OLD.Trans_Head_ID_Child, 0) <> 0 THEN
      UPDATE tblTransHeaders SET IsSk = 0
      WHERE Trans_Head_ID = OLD.Trans_Head_ID_Child AND Trans_Type = 10
        AND NOT EXISTS (SELECT 1 FROM tblTransHeaders e
                        WHERE e.Trans_Head_ID_Child = OLD.Trans_Head_ID_Child AND e.Trans_Type IN (13, 16));
    END IF;
    RETURN NULL;
  END IF;
  IF NEW.Trans_Type IN (13, 16) AND COALESCE(NEW.Trans_Head_ID_Child, 0) <> 0 THEN
    UPDATE tblTransHeaders SET IsSk = 1
    WHERE Trans_Head_ID = NEW.Trans_Head_ID_Child AND Trans_Type = 10 AND COALESCE(IsSk, 0) = 0;
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_JournalEntry_Permission AFTER INSERT OR DELETE OR UPDATE OF Trans_Head_ID_Child ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_JournalEntry_Permission();
