-- A document's kind fixed once stored, as on the embedded engine. The name sorts before the
-- other rules of a header's update, so that a change of kind is refused for what it is.

CREATE FUNCTION TR_Document_KindFixed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type
     AND NOT (OLD.Trans_Type IN (13, 16) AND NEW.Trans_Type IN (13, 16))
     AND NOT (OLD.Trans_Type IN (0, 20) AND NEW.Trans_Type IN (0, 20)) THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Document_KindFixed BEFORE UPDATE OF Trans_Type ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Document_KindFixed();
