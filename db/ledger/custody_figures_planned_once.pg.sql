-- The custodies' figures on the server, giving the same rows, written so that its planner
-- works each step of the day a custody counts from out once a row. Written as nested selects,
-- the server copied a select's expression into every place a later layer named it: the day
-- a custody is carried from (named five times) held the latest opening's day (named four
-- times), which held the latest opening's month (named four times), each a subquery of its
-- own; a department's figure, named three times by VWDepTotalMoney, held all of it again. One
-- read of a balance planned 80 to 240 subqueries (tenths of a second, seconds on a
-- busy server), and every save pays it in the balances' rule. Here each step is a LATERAL
-- select of its own (an aggregate, or an OFFSET 0 that keeps the planner from copying it),
-- read by the next as a column: a condition on a department or an account still reaches
-- their indexes as before, since the steps follow the custody's own row.

CREATE OR REPLACE VIEW VWCustodyAdvance AS
SELECT c.Acc_Code, c.RltedTblID, c.CarriedFrom,
       COALESCE((SELECT SUM(s.DebitUnits - s.CreditUnits) FROM tblMoneySums s
                 WHERE s.Acc_ID = c.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12)
                   AND +s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
                   AND s.YearMonth >= SUBSTR(c.CarriedFrom, 1, 7)), 0)
     - COALESCE((SELECT SUM(CASE l.Acc_Type WHEN 1 THEN COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            WHEN 0 THEN -COALESCE(CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT), 0)
                                            ELSE 0 END)
                 FROM tblTransDetailsMoney l
                 INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
                 WHERE SUBSTR(c.CarriedFrom, 9, 2) > '01'
                   AND l.Acc_ID = c.Acc_ID
                   AND +h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
                   AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12)
                   AND h.Trans_Date >= SUBSTR(c.CarriedFrom, 1, 7) || '-01' AND h.Trans_Date < c.CarriedFrom), 0) AS Units,
       COALESCE((SELECT SUM(s.Sided) FROM tblMoneySums s
                 WHERE s.Acc_ID = c.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12)
                   AND +s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Way = 'Acc_ID')
                   AND s.YearMonth >= SUBSTR(c.CarriedFrom, 1, 7)), 0) AS Sided
FROM (SELECT a.Acc_ID, a.Acc_Code, a.RltedTblID, y.CarriedFrom
      FROM VWCustodyOfAccount co
      INNER JOIN tblAccounts a ON a.Acc_ID = co.Acc_ID
      CROSS JOIN VWFiscalYearStart f
      CROSS JOIN LATERAL (SELECT MAX(s.YearMonth) AS LastMonth FROM tblMoneySums s
                          WHERE s.Acc_ID = a.Acc_ID AND s.Currency_Type_ID IN (0, 1, 12)
                            AND +s.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
                            AND s.Lines > 0 AND s.YearMonth <> '') m
      CROSS JOIN LATERAL (SELECT CASE WHEN m.LastMonth IS NULL THEN NULL
                                      WHEN SUBSTR(f.StartDay, 4, 2) <> '01' AND SUBSTR(m.LastMonth, 6, 2) = SUBSTR(f.StartDay, 1, 2)
                                      THEN (SELECT MAX(SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10))
                                            FROM tblTransDetailsMoney l
                                            INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
                                            WHERE l.Acc_ID = a.Acc_ID
                                              AND +h.Trans_Type IN (SELECT k.Trans_Type FROM tblBalanceKinds k WHERE k.Balance = 1 AND k.Opens = 1)
                                              AND COALESCE(l.Currency_Type_ID, 0) IN (0, 1, 12)
                                              AND h.Trans_Date >= m.LastMonth || '-01' AND h.Trans_Date < m.LastMonth || '-32')
                                      ELSE m.LastMonth || '-01' END AS Opened
                          OFFSET 0) o
      CROSS JOIN LATERAL (SELECT CASE WHEN o.Opened IS NULL THEN ''
                                      ELSE CAST(CAST(SUBSTR(o.Opened, 1, 4) AS INTEGER)
                                                - CASE WHEN SUBSTR(o.Opened, 6, 5) < f.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
                                           || '-' || f.StartDay END AS CarriedFrom
                          OFFSET 0) y) c;

-- A department's custody, read once for its row.
CREATE OR REPLACE VIEW VWDepTotalMoney AS
SELECT o.Dep_ID   AS Dest_ID,
       a.Acc_Code AS Account_Code,
       CASE WHEN c.Units % 10000 = 0 THEN c.Units / 10000 ELSE c.Units / 10000.0 END AS CurrentValue
FROM VWCustodyOfAccount o
INNER JOIN tblAccounts a ON a.Acc_ID = o.Acc_ID
CROSS JOIN LATERAL (SELECT m.Units FROM VWCustodyMoney m WHERE m.Dep_ID = o.Dep_ID OFFSET 0) c;

-- An account's latest opening, read once for its row.
CREATE OR REPLACE VIEW VWCustodyOpenedOn AS
SELECT c.Acc_ID AS Acc_ID, c.Dep_ID AS Dep_ID, x.OpenedOn AS OpenedOn,
       CASE WHEN x.OpenedOn IS NULL THEN NULL
            ELSE CAST(CAST(SUBSTR(x.OpenedOn, 1, 4) AS INTEGER)
                      - CASE WHEN SUBSTR(x.OpenedOn, 6, 5) < f.StartDay THEN 1 ELSE 0 END AS VARCHAR(4))
                 || '-' || f.StartDay END AS ClosedBefore
FROM VWCustodyOfAccount c
CROSS JOIN LATERAL (SELECT (SELECT SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 10) FROM tblTransHeaders h
                            WHERE h.Trans_Type = 16 AND h.Trans_Date IS NOT NULL
                              AND EXISTS (SELECT 1 FROM tblTransDetailsMoney o
                                          WHERE o.Trans_Header_ID = h.Trans_Head_ID AND +o.Acc_ID = c.Acc_ID
                                            AND COALESCE(o.Currency_Type_ID, 0) IN (0, 1, 12))
                            ORDER BY h.Trans_Date DESC LIMIT 1) AS OpenedOn
                    OFFSET 0) x
CROSS JOIN VWFiscalYearStart f;
