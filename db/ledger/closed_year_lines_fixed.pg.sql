-- The server's side of a closed year's lines fixed: a custody account's lines dated before
-- the year its latest opening entry carries are not written, moved there, changed or deleted.

CREATE FUNCTION ClosedYearLine(p_header INTEGER, p_account INTEGER) RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT EXISTS (SELECT 1 FROM VWCustodyOpenedOn o INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = p_header
                 WHERE o.Acc_ID = p_account AND CAST(h.Trans_Date AS DATE) < CAST(o.ClosedBefore AS DATE))
$$;

CREATE FUNCTION TR_ClosedYear_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    IF ClosedYearLine(NEW.Trans_Header_ID, NEW.Acc_ID) THEN
      RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
    END IF;
    RETURN NEW;
  ELSIF TG_OP = 'UPDATE' THEN
    IF (OLD.Trans_Header_ID IS DISTINCT FROM NEW.Trans_Header_ID OR OLD.Acc_ID IS DISTINCT FROM NEW.Acc_ID
        OR OLD.Acc_Type IS DISTINCT FROM NEW.Acc_Type OR OLD.Donation_Money IS DISTINCT FROM NEW.Donation_Money
        OR OLD.Currency_Type_ID IS DISTINCT FROM NEW.Currency_Type_ID)
       AND (ClosedYearLine(OLD.Trans_Header_ID, OLD.Acc_ID) OR ClosedYearLine(NEW.Trans_Header_ID, NEW.Acc_ID)) THEN
      RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
    END IF;
    RETURN NEW;
  END IF;
  IF ClosedYearLine(OLD.Trans_Header_ID, OLD.Acc_ID) THEN
    RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_ClosedYear_Line BEFORE INSERT OR UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_ClosedYear_Line();

CREATE FUNCTION TR_ClosedYear_Entry() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'UPDATE' THEN
    IF (OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type)
       AND EXISTS (SELECT 1 FROM tblTransDetailsMoney l INNER JOIN VWCustodyOpenedOn o ON o.Acc_ID = l.Acc_ID
                   WHERE l.Trans_Header_ID = NEW.Trans_Head_ID
                     AND (CAST(OLD.Trans_Date AS DATE) < CAST(o.ClosedBefore AS DATE)
                          OR CAST(NEW.Trans_Date AS DATE) < CAST(o.ClosedBefore AS DATE))) THEN
      RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
    END IF;
    RETURN NEW;
  END IF;
  IF EXISTS (SELECT 1 FROM VWClosedYearLines c WHERE c.Trans_Header_ID = OLD.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER TR_ClosedYear_Entry BEFORE UPDATE OF Trans_Date, Trans_Type OR DELETE ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_ClosedYear_Entry();
