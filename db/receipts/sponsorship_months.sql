-- A sponsor pays a month once, whatever the screen checked before: two copies of the program
-- saving the same month at the same moment cannot both store it.
--
-- The months paid, one row per sponsorship receipt and month ("yyyy-MM"). The void donor
-- ("لاغى"), whose receipts stand for spoilt receipt pages, pays nothing and is left out.
CREATE VIEW IF NOT EXISTS VWSponsorPaidMonths AS
SELECT h.Trans_Head_ID AS Trans_Head_ID,
       h.Person_ID AS Person_ID,
       substr(k.KfalaMonth, 1, 7) AS PaidMonth
FROM tblTransKfalaMonthDetails k
JOIN tblTransHeaders h ON h.Trans_Head_ID = k.TransHead_ID
WHERE h.Trans_Type = 20
  AND NOT EXISTS (SELECT 1 FROM tblSuppClientDonator p
                  WHERE p.Person_ID = h.Person_ID AND trim(p.Person_Name) IN ('لاغى', 'لاغي'));

-- A month row is refused when another receipt of the same sponsor pays that month.
CREATE TRIGGER IF NOT EXISTS TR_tblTransKfalaMonthDetails_PaidOnce
BEFORE INSERT ON tblTransKfalaMonthDetails
WHEN EXISTS (
  SELECT 1
  FROM tblTransHeaders h
  JOIN VWSponsorPaidMonths o ON o.Person_ID = h.Person_ID AND o.Trans_Head_ID <> h.Trans_Head_ID
  WHERE h.Trans_Head_ID = NEW.TransHead_ID AND h.Trans_Type = 20 AND o.PaidMonth = substr(NEW.KfalaMonth, 1, 7))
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
  JOIN VWSponsorPaidMonths o ON o.Person_ID = NEW.Person_ID AND o.Trans_Head_ID <> NEW.Trans_Head_ID
  WHERE m.TransHead_ID = NEW.Trans_Head_ID AND o.PaidMonth = substr(m.KfalaMonth, 1, 7))
BEGIN
  SELECT RAISE(ABORT, 'UNIQUE constraint failed: the sponsor has paid this month on another receipt');
END;
