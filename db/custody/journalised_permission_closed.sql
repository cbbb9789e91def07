-- A home's spending permission taken into the journal is closed: no line is added to it
-- while the entry that took it stands (its edits and deletes were closed by the mark
-- already), and its follow-up mark (IsSk) goes only with that entry. The entry names the permission it journalised
-- (Trans_Head_ID_Child of the kind-13 or 16 header): writing such an entry marks the
-- permission, the mark is refused its clearing while the entry stands, deleting the entry
-- clears it, and the permission an entry names is fixed. A permission marked by hand on the
-- follow-up screen, which no entry names, may be unmarked there as before (and a writer that
-- marks a permission before writing its lines still may).

CREATE TRIGGER TR_Permission_FollowedLineInsert BEFORE INSERT ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10 AND COALESCE(h.IsSk, 0) <> 0
               AND EXISTS (SELECT 1 FROM tblTransHeaders e WHERE e.Trans_Head_ID_Child = h.Trans_Head_ID AND e.Trans_Type IN (13, 16)))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد تمت متابعة هذا الايصال ');
END;

CREATE TRIGGER TR_Permission_MarkKept BEFORE UPDATE OF IsSk ON tblTransHeaders
WHEN OLD.Trans_Type = 10 AND COALESCE(OLD.IsSk, 0) <> 0 AND COALESCE(NEW.IsSk, 0) = 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders e WHERE e.Trans_Head_ID_Child = OLD.Trans_Head_ID AND e.Trans_Type IN (13, 16))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

CREATE TRIGGER TR_JournalEntry_PermissionFixed BEFORE UPDATE OF Trans_Head_ID_Child ON tblTransHeaders
WHEN OLD.Trans_Type IN (13, 16) AND COALESCE(OLD.Trans_Head_ID_Child, 0) <> 0
 AND COALESCE(NEW.Trans_Head_ID_Child, 0) IS NOT OLD.Trans_Head_ID_Child
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

CREATE TRIGGER TR_JournalEntry_MarksPermission AFTER INSERT ON tblTransHeaders
WHEN NEW.Trans_Type IN (13, 16) AND COALESCE(NEW.Trans_Head_ID_Child, 0) <> 0
BEGIN
  UPDATE tblTransHeaders SET IsSk = 1
  WHERE Trans_Head_ID = NEW.Trans_Head_ID_Child AND Trans_Type = 10 AND COALESCE(IsSk, 0) = 0;
END;

CREATE TRIGGER TR_JournalEntry_MarksPermissionEdit AFTER UPDATE OF Trans_Head_ID_Child ON tblTransHeaders
WHEN NEW.Trans_Type IN (13, 16) AND COALESCE(NEW.Trans_Head_ID_Child, 0) <> 0
BEGIN
  UPDATE tblTransHeaders SET IsSk = 1
  WHERE Trans_Head_ID = NEW.Trans_Head_ID_Child AND Trans_Type = 10 AND COALESCE(IsSk, 0) = 0;
END;

CREATE TRIGGER TR_JournalEntry_UnmarksPermission AFTER DELETE ON tblTransHeaders
WHEN OLD.Trans_Type IN (13, 16) AND COALESCE(OLD.Trans_Head_ID_Child, 0) <> 0
BEGIN
  UPDATE tblTransHeaders SET IsSk = 0
  WHERE Trans_Head_ID = OLD.Trans_Head_ID_Child AND Trans_Type = 10
    AND NOT EXISTS (SELECT 1 FROM tblTransHeaders e
                    WHERE e.Trans_Head_ID_Child = OLD.Trans_Head_ID_Child AND e.Trans_Type IN (13, 16));
END;
