-- Amounts, quantities and values without a sign: the same refusals as the embedded engine's
-- triggers.

CREATE FUNCTION TR_MoneyLine_SignedByKind() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Donation_Money < 0
     AND (TG_OP = 'INSERT' OR NEW.Donation_Money IS DISTINCT FROM OLD.Donation_Money
          OR NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID)
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1, 2, 3, 4, 8, 11, 12, 13, 16)) THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_MoneyLine_SignedByKind BEFORE INSERT OR UPDATE OF Donation_Money, Trans_Header_ID ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_MoneyLine_SignedByKind();

CREATE FUNCTION TR_ItemLine_SignedByKind() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF ((NEW.Item_Quantity < 0 AND (TG_OP = 'INSERT' OR NEW.Item_Quantity IS DISTINCT FROM OLD.Item_Quantity
                                  OR NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID))
      OR (NEW.Item_Value < 0 AND (TG_OP = 'INSERT' OR NEW.Item_Value IS DISTINCT FROM OLD.Item_Value
                                  OR NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID)))
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (12, 17)) THEN
    RAISE EXCEPTION 'يرجى ادخال الكمية والقيمة بأرقام موجبة';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_ItemLine_SignedByKind BEFORE INSERT OR UPDATE OF Item_Quantity, Item_Value, Trans_Header_ID ON tblTransDetailsItems
FOR EACH ROW EXECUTE FUNCTION TR_ItemLine_SignedByKind();

CREATE FUNCTION TR_Sponsorship_Signed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type = 20 AND NEW.Donation_Money < 0
     AND (TG_OP = 'INSERT' OR NEW.Donation_Money IS DISTINCT FROM OLD.Donation_Money
          OR NEW.Trans_Type IS DISTINCT FROM OLD.Trans_Type) THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Sponsorship_Signed BEFORE INSERT OR UPDATE OF Donation_Money, Trans_Type ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Sponsorship_Signed();

CREATE FUNCTION TR_Deposit_Signed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Deposit_Value < 0 AND (TG_OP = 'INSERT' OR NEW.Deposit_Value IS DISTINCT FROM OLD.Deposit_Value) THEN
    RAISE EXCEPTION 'يرجى ادخال قيمة الوديعة بقيمة عددية';
  END IF;
  IF NEW.Deposit_Percentage < 0 AND (TG_OP = 'INSERT' OR NEW.Deposit_Percentage IS DISTINCT FROM OLD.Deposit_Percentage) THEN
    RAISE EXCEPTION 'يرجى ادخال نسبة الفائدة على الوديعة بقيمة عددية';
  END IF;
  IF NEW.Deposit_Returns < 0 AND (TG_OP = 'INSERT' OR NEW.Deposit_Returns IS DISTINCT FROM OLD.Deposit_Returns) THEN
    RAISE EXCEPTION 'يرجى ادخال قيمة عائد الوديعة بقيمة عددية';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Deposit_Signed BEFORE INSERT OR UPDATE OF Deposit_Value, Deposit_Percentage, Deposit_Returns ON tblDeposits
FOR EACH ROW EXECUTE FUNCTION TR_Deposit_Signed();
