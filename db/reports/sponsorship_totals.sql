-- The sponsorship totals of the homes month by month. The months are every month of the
-- period asked for (a calendar of months), not only those some sponsor paid for: a month in
-- which nobody paid still has its dues. Each sponsor is due his monthly sponsorship from the
-- month he was recorded (his sponsorship's start) until the month he was cancelled in. A
-- sponsorship is pledged in the local pound, so what was paid against it (and what remains)
-- is what was paid in pounds (the cash-donation pound, 12, is the pound); what was paid in any
-- other currency is shown in its own currency beside it and never added to the pounds.

CREATE TABLE IF NOT EXISTS tblCalendarMonths (
  KfalaMonth DATETIME NOT NULL PRIMARY KEY
);
INSERT INTO tblCalendarMonths (KfalaMonth)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2399)
SELECT CAST(1950 + i / 12 AS VARCHAR(4)) || '-' || CASE WHEN i % 12 < 9 THEN '0' ELSE '' END
       || CAST(i % 12 + 1 AS VARCHAR(2)) || '-01'
FROM n
WHERE NOT EXISTS (SELECT 1 FROM tblCalendarMonths);

-- Per home, month of the calendar and currency (the pound always, another currency where it
-- was paid for or taken that month): the dues (SumOfkfalavalue_, pounds only), what was paid
-- for the month (SumOfMonthValue_: each receipt spread evenly over the months it pays), what
-- the home took in that month whatever months it paid (SumOFPayied_), and what remains of the
-- dues (SumOfRequest_, pounds only).
DROP VIEW IF EXISTS QryTotalRequest_ColectedKfala;
CREATE VIEW QryTotalRequest_ColectedKfala AS
SELECT x.DepID, x.Dep_Name, x.dayyear, x.Cur_ID, x.Cur_Name,
       x.SumOfkfalavalue_,
       ROUND(x.SumOfMonthValue_, 4)                                                         AS SumOfMonthValue_,
       x.SumOFPayied_,
       CASE WHEN x.Cur_ID = 1 THEN ROUND(x.SumOfkfalavalue_ - x.SumOfMonthValue_, 4) ELSE 0 END AS SumOfRequest_
FROM (SELECT d.Dep_ID     AS DepID,
             d.Dep_Name   AS Dep_Name,
             mo.KfalaMonth AS dayyear,
             c.Cur_ID     AS Cur_ID,
             c.Cur_Name   AS Cur_Name,
             CASE WHEN c.Cur_ID = 1 THEN
               COALESCE((SELECT SUM(p.KfalaValue) FROM tblSuppClientDonator p
                         WHERE p.DepID = d.Dep_ID AND p.IsDonator = 1 AND p.KfalaValue > 0
                           AND (p.RecordDate IS NULL OR SUBSTR(p.RecordDate, 1, 7) <= SUBSTR(mo.KfalaMonth, 1, 7))
                           AND (COALESCE(p.isDeleted, 0) = 0 OR SUBSTR(p.CancelDate, 1, 7) > SUBSTR(mo.KfalaMonth, 1, 7))), 0)
             ELSE 0 END AS SumOfkfalavalue_,
             COALESCE((SELECT SUM(h.Donation_Money * 1.0 /
                                  (SELECT COUNT(*) FROM tblTransKfalaMonthDetails n WHERE n.TransHead_ID = h.Trans_Head_ID))
                       FROM tblTransKfalaMonthDetails k
                       INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = k.TransHead_ID
                       WHERE k.KfalaMonth = mo.KfalaMonth AND h.Trans_Type = 20 AND h.Dest_ID = d.Dep_ID
                         AND CASE WHEN COALESCE(h.Currency_Type_ID, 1) = 12 THEN 1
                                  ELSE COALESCE(h.Currency_Type_ID, 1) END = c.Cur_ID), 0) AS SumOfMonthValue_,
             COALESCE((SELECT SUM(h.Donation_Money) FROM tblTransHeaders h
                       WHERE h.Trans_Type = 20 AND h.Dest_ID = d.Dep_ID
                         AND h.Trans_Date >= mo.KfalaMonth AND SUBSTR(h.Trans_Date, 1, 7) = SUBSTR(mo.KfalaMonth, 1, 7)
                         AND CASE WHEN COALESCE(h.Currency_Type_ID, 1) = 12 THEN 1
                                  ELSE COALESCE(h.Currency_Type_ID, 1) END = c.Cur_ID), 0) AS SumOFPayied_
      FROM tblDepartment d
      CROSS JOIN tblCalendarMonths mo
      INNER JOIN tblCurrencies c ON c.Cur_ID <> 12
      WHERE d.Dep_Type = 2
        AND (c.Cur_ID = 1
             OR EXISTS (SELECT 1 FROM tblTransKfalaMonthDetails k
                        INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = k.TransHead_ID
                        WHERE k.KfalaMonth = mo.KfalaMonth AND h.Trans_Type = 20 AND h.Dest_ID = d.Dep_ID
                          AND h.Currency_Type_ID = c.Cur_ID)
             OR EXISTS (SELECT 1 FROM tblTransHeaders h
                        WHERE h.Trans_Type = 20 AND h.Dest_ID = d.Dep_ID
                          AND h.Trans_Date >= mo.KfalaMonth AND SUBSTR(h.Trans_Date, 1, 7) = SUBSTR(mo.KfalaMonth, 1, 7)
                          AND h.Currency_Type_ID = c.Cur_ID))) x;
