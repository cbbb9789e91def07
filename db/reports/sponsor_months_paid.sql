-- The sponsors-due search leaves out the sponsors who paid the month it asks for
-- (QryDonMonthKfala). The view was read through the months-paid view, which also counts every
-- receipt's months to spread its amount: a grouping of every sponsorship month of every home,
-- done anew on each search for a count the search never reads. The same rows come from the
-- months and their receipts alone (every month's receipt has a count of at least one).
DROP VIEW IF EXISTS QryDonMonthKfala;
CREATE VIEW QryDonMonthKfala AS
SELECT DISTINCT h.Person_ID                                          AS person_Id,
       h.Dest_ID                                                     AS DepID,
       SUBSTR(k.KfalaMonth, 6, 2) || '/' || SUBSTR(k.KfalaMonth, 1, 4) AS MonthYear
FROM tblTransKfalaMonthDetails k
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = k.TransHead_ID
WHERE h.Trans_Type = 20;
