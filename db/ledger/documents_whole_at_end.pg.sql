-- The documents tested when the transaction ends, and a permit's source fixed and taken in
-- once: the same marks and refusals as the embedded engine's triggers. A row of
-- tblDocumentFaults inserted and deleted again before the commit is not checked there.

CREATE FUNCTION TR_DocumentFaults_Touched() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM tblDocumentFaults WHERE Trans_Head_ID = NEW.Trans_Head_ID;
  INSERT INTO tblDocumentFaults (Trans_Head_ID, Fault)
  SELECT f.Trans_Head_ID, f.Fault FROM VWDocumentFaults f WHERE f.Trans_Head_ID = NEW.Trans_Head_ID;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_DocumentFaults_Touched INSTEAD OF INSERT ON VWDocumentTouched
FOR EACH ROW EXECUTE FUNCTION TR_DocumentFaults_Touched();

-- A line written: its document, when it is of the kind the trigger names (7 for the item
-- lines, 15 for the money lines), is tested anew.
CREATE FUNCTION TR_DocumentFaults_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID)
  SELECT h.Trans_Head_ID FROM tblTransHeaders h
  WHERE h.Trans_Head_ID IN (CASE WHEN TG_OP <> 'INSERT' THEN OLD.Trans_Header_ID END,
                            CASE WHEN TG_OP <> 'DELETE' THEN NEW.Trans_Header_ID END)
    AND h.Trans_Type = CAST(TG_ARGV[0] AS INTEGER);
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_DocumentFaults_ItemLine AFTER INSERT OR DELETE OR UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity
ON tblTransDetailsItems FOR EACH ROW EXECUTE FUNCTION TR_DocumentFaults_Line(7);
CREATE TRIGGER TR_DocumentFaults_MoneyLine AFTER INSERT OR DELETE
OR UPDATE OF Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType, ExchangeValue
ON tblTransDetailsMoney FOR EACH ROW EXECUTE FUNCTION TR_DocumentFaults_Line(15);

CREATE FUNCTION TR_DocumentFaults_Header() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'DELETE' THEN
    DELETE FROM tblDocumentFaults WHERE Trans_Head_ID = OLD.Trans_Head_ID;
  ELSIF (TG_OP = 'INSERT' AND NEW.Trans_Type = 7 AND COALESCE(NEW.Trans_Head_ID_Child, 0) <> 0)
        OR (TG_OP = 'UPDATE' AND NEW.Trans_Type IN (7, 15)
            AND (NEW.Trans_Type IS DISTINCT FROM OLD.Trans_Type OR NEW.Trans_Head_ID_Child IS DISTINCT FROM OLD.Trans_Head_ID_Child)) THEN
    INSERT INTO VWDocumentTouched (Trans_Head_ID) VALUES (NEW.Trans_Head_ID);
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_DocumentFaults_Header AFTER INSERT OR DELETE OR UPDATE OF Trans_Type, Trans_Head_ID_Child
ON tblTransHeaders FOR EACH ROW EXECUTE FUNCTION TR_DocumentFaults_Header();

CREATE FUNCTION TR_Permit_Source() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND OLD.Trans_Type = 7 AND COALESCE(OLD.Trans_Head_ID_Child, 0) <> 0
     AND COALESCE(NEW.Trans_Head_ID_Child, 0) IS DISTINCT FROM OLD.Trans_Head_ID_Child THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  IF NEW.Trans_Type = 7 AND COALESCE(NEW.Trans_Head_ID_Child, 0) <> 0
     AND (TG_OP = 'INSERT' OR NEW.Trans_Head_ID_Child IS DISTINCT FROM OLD.Trans_Head_ID_Child
          OR NEW.Trans_Type IS DISTINCT FROM OLD.Trans_Type) THEN
    IF EXISTS (SELECT 1 FROM tblTransHeaders p
               WHERE p.Trans_Head_ID_Child = NEW.Trans_Head_ID_Child AND p.Trans_Type = 7
                 AND p.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
      RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الايصال من قبل';
    END IF;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Permit_Source BEFORE INSERT OR UPDATE OF Trans_Head_ID_Child, Trans_Type ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Permit_Source();
