-- A sponsor pays a month once, whatever the screen checked before: two copies of the program
-- saving the same month at the same moment cannot both store it.

-- A month row is refused when another receipt of the same sponsor pays that month.
CREATE FUNCTION TR_tblTransKfalaMonthDetails_PaidOnce() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (
    SELECT 1
    FROM tblTransHeaders h
    JOIN VWSponsorPaidMonths o ON o.Person_ID = h.Person_ID AND o.Trans_Head_ID <> h.Trans_Head_ID
    WHERE h.Trans_Head_ID = NEW.TransHead_ID AND h.Trans_Type = 20 AND o.PaidMonth = substr(NEW.KfalaMonth, 1, 7)) THEN
    RAISE EXCEPTION 'UNIQUE constraint failed: the sponsor has paid this month on another receipt';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_tblTransKfalaMonthDetails_PaidOnce
BEFORE INSERT ON tblTransKfalaMonthDetails
FOR EACH ROW EXECUTE FUNCTION TR_tblTransKfalaMonthDetails_PaidOnce();

-- The same when a receipt that pays months is given to another sponsor or made a
-- sponsorship receipt.
CREATE FUNCTION TR_tblTransHeaders_MonthsPaidOnce() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type = 20 AND EXISTS (
    SELECT 1
    FROM tblTransKfalaMonthDetails m
    JOIN VWSponsorPaidMonths o ON o.Person_ID = NEW.Person_ID AND o.Trans_Head_ID <> NEW.Trans_Head_ID
    WHERE m.TransHead_ID = NEW.Trans_Head_ID AND o.PaidMonth = substr(m.KfalaMonth, 1, 7)) THEN
    RAISE EXCEPTION 'UNIQUE constraint failed: the sponsor has paid this month on another receipt';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_tblTransHeaders_MonthsPaidOnce
BEFORE UPDATE OF Person_ID, Trans_Type ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_tblTransHeaders_MonthsPaidOnce();

-- The rules read other rows: the write takes the write lock first.
CREATE OR REPLACE TRIGGER TR_tblTransKfalaMonthDetails_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransKfalaMonthDetails
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblTransHeaders_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransHeaders
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
