-- An in-kind receipt's line carries its value: the same refusal as the embedded engine's
-- triggers.

CREATE FUNCTION TR_InKindLine_Valued() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Item_Value IS NULL
     AND (TG_OP = 'INSERT' OR OLD.Item_Value IS NOT NULL OR NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID)
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 5) THEN
    RAISE EXCEPTION 'يرجى استكمال بيانات الصنف';
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_InKindLine_Valued AFTER INSERT OR UPDATE OF Item_Value, Trans_Header_ID ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_InKindLine_Valued();
