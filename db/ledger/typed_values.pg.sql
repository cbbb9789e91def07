-- Years of four digits, from 1000: the same refusals as the embedded engine's triggers (the
-- server's typed columns refuse a text that is no number, and keep a rate's places, alone).

CREATE FUNCTION TR_Dated_Header() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Date IS NOT NULL AND (TG_OP = 'INSERT' OR NEW.Trans_Date IS DISTINCT FROM OLD.Trans_Date)
     AND CAST(SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 4) AS INTEGER) < 1000 THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Dated_Header BEFORE INSERT OR UPDATE OF Trans_Date ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Dated_Header();

CREATE FUNCTION TR_Dated_Cheque() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Check_Date IS NOT NULL AND (TG_OP = 'INSERT' OR NEW.Check_Date IS DISTINCT FROM OLD.Check_Date)
     AND CAST(SUBSTR(CAST(NEW.Check_Date AS VARCHAR(10)), 1, 4) AS INTEGER) < 1000 THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Dated_Cheque BEFORE INSERT OR UPDATE OF Check_Date ON tblDep_Debits
FOR EACH ROW EXECUTE FUNCTION TR_Dated_Cheque();
