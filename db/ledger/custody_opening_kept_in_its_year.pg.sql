-- The server's side of a custody's opening kept in its fiscal year.

CREATE FUNCTION TR_CustodyOpening_KeptInItsYear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM VWCustodyOpeningYears y
             WHERE y.Trans_Head_ID = OLD.Trans_Head_ID
               AND CAST(NEW.Trans_Date AS DATE) >= CAST(y.NextYearStart AS DATE)) THEN
    RAISE EXCEPTION 'عفوا لا يجوز نقل القيد الافتتاحى لحساب العهدة الى سنة مالية تالية لسنته';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_CustodyOpening_KeptInItsYear BEFORE UPDATE OF Trans_Date ON tblTransHeaders
FOR EACH ROW WHEN (OLD.Trans_Type = 16 AND OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date)
EXECUTE FUNCTION TR_CustodyOpening_KeptInItsYear();
