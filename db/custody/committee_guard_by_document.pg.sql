-- The committee rule of a home's spending permission reads its committee's balance through
-- vwPermissionCommitteeBalance, keyed by the permission itself, instead of grouping every
-- home's cheques for each line written. The rules themselves are unchanged.

-- A line written or edited.
CREATE OR REPLACE FUNCTION TR_Committee_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(NEW.Donation_Money, 0) > 0
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10)
     AND COALESCE((SELECT b.Units FROM vwPermissionCommitteeBalance b
                   WHERE b.Trans_Head_ID = NEW.Trans_Header_ID), -1) < 0 THEN
    RAISE EXCEPTION 'CHECK constraint failed: committee balance overdrawn';
  END IF;
  RETURN NULL;
END $$;

-- A permission moved to another home, year or governorate takes its lines with it.
CREATE OR REPLACE FUNCTION TR_Committee_Document() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type = 10
     AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m
                 WHERE m.Trans_Header_ID = NEW.Trans_Head_ID AND COALESCE(m.Donation_Money, 0) > 0)
     AND COALESCE((SELECT b.Units FROM vwPermissionCommitteeBalance b
                   WHERE b.Trans_Head_ID = NEW.Trans_Head_ID), -1) < 0 THEN
    RAISE EXCEPTION 'CHECK constraint failed: committee balance overdrawn';
  END IF;
  RETURN NULL;
END $$;
