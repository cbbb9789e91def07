-- A document number once in its scope: the same refusals as the embedded engine's triggers,
-- the whole-number reading being tsql_cast_int (the embedded engine's CAST(x AS INTEGER)).

CREATE FUNCTION TR_Numbers_Once() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type IN (5, 6, 7) AND tsql_cast_int(NEW.Trans_Code) > 0
     AND (TG_OP = 'INSERT' OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type
          OR tsql_cast_int(OLD.Trans_Code) IS DISTINCT FROM tsql_cast_int(NEW.Trans_Code))
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Type = NEW.Trans_Type AND tsql_cast_int(h.Trans_Code) = tsql_cast_int(NEW.Trans_Code)
                   AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا كود الايصال مدخل من قبل';
  END IF;
  IF NEW.Trans_Type = 10 AND NEW.Trans_Code IS NOT NULL AND NEW.Trans_Date IS NOT NULL
     AND (TG_OP = 'INSERT' OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Code IS DISTINCT FROM NEW.Trans_Code
          OR OLD.Dep_ID IS DISTINCT FROM NEW.Dep_ID
          OR SUBSTR(CAST(OLD.Trans_Date AS VARCHAR(10)), 1, 4) IS DISTINCT FROM SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 4))
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Type = 10 AND h.Dep_ID IS NOT DISTINCT FROM NEW.Dep_ID AND h.Trans_Code = NEW.Trans_Code
                   AND SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4) = SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 4)
                   AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الايصال من قبل';
  END IF;
  IF NEW.Trans_Type = 15 AND NEW.Trans_Code IS NOT NULL
     AND (TG_OP = 'INSERT' OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Code IS DISTINCT FROM NEW.Trans_Code)
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Type = 15 AND h.Trans_Code = NEW.Trans_Code AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الكود من قبل';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Numbers_OnceInsert BEFORE INSERT ON tblTransHeaders
FOR EACH ROW WHEN (NEW.Trans_Type IN (5, 6, 7, 10, 15))
EXECUTE FUNCTION TR_Numbers_Once();
CREATE TRIGGER TR_Numbers_OnceUpdate BEFORE UPDATE OF Trans_Type, Trans_Code, Dep_ID, Trans_Date ON tblTransHeaders
FOR EACH ROW WHEN (NEW.Trans_Type IN (5, 6, 7, 10, 15))
EXECUTE FUNCTION TR_Numbers_Once();
