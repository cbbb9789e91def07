-- A sponsor pays a month once: a month row is refused when another sponsorship receipt of
-- the same sponsor already pays that month, whatever the screen checked before; two copies
-- of the program saving the same month at the same moment cannot both store it. The void
-- donor ("لاغى"), whose receipts stand for spoilt receipt pages, pays nothing and is exempt.
CREATE TRIGGER IF NOT EXISTS TR_tblTransKfalaMonthDetails_PaidOnce
BEFORE INSERT ON tblTransKfalaMonthDetails
WHEN EXISTS (
  SELECT 1
  FROM tblTransHeaders h
  JOIN tblTransHeaders o ON o.Person_ID = h.Person_ID AND o.Trans_Type = 20 AND o.Trans_Head_ID <> h.Trans_Head_ID
  JOIN tblTransKfalaMonthDetails k ON k.TransHead_ID = o.Trans_Head_ID
  WHERE h.Trans_Head_ID = NEW.TransHead_ID
    AND h.Trans_Type = 20
    AND substr(k.KfalaMonth, 1, 7) = substr(NEW.KfalaMonth, 1, 7)
    AND NOT EXISTS (SELECT 1 FROM tblSuppClientDonator p
                    WHERE p.Person_ID = h.Person_ID AND trim(p.Person_Name) IN ('لاغى', 'لاغي')))
BEGIN
  SELECT RAISE(ABORT, 'UNIQUE constraint failed: the sponsor has paid this month on another receipt');
END;

-- The same when a receipt that pays months is given to another sponsor or made a
-- sponsorship receipt.
CREATE TRIGGER IF NOT EXISTS TR_tblTransHeaders_MonthsPaidOnce
BEFORE UPDATE OF Person_ID, Trans_Type ON tblTransHeaders
WHEN NEW.Trans_Type = 20 AND EXISTS (
  SELECT 1
  FROM tblTransKfalaMonthDetails m
  JOIN tblTransHeaders o ON o.Person_ID = NEW.Person_ID AND o.Trans_Type = 20 AND o.Trans_Head_ID <> NEW.Trans_Head_ID
  JOIN tblTransKfalaMonthDetails k ON k.TransHead_ID = o.Trans_Head_ID
  WHERE m.TransHead_ID = NEW.Trans_Head_ID
    AND substr(k.KfalaMonth, 1, 7) = substr(m.KfalaMonth, 1, 7)
    AND NOT EXISTS (SELECT 1 FROM tblSuppClientDonator p
                    WHERE p.Person_ID = NEW.Person_ID AND trim(p.Person_Name) IN ('لاغى', 'لاغي')))
BEGIN
  SELECT RAISE(ABORT, 'UNIQUE constraint failed: the sponsor has paid this month on another receipt');
END;
