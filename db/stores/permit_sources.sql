-- A store addition permit brings into a store what came with its source, and only a source
-- the program takes in: an in-kind receipt (kind 5, from a donor or a department) or a
-- transfer from another store (kind 6 with TreatType 2). A permit with lines that names no
-- source, names itself or another permit, an issue to a beneficiary or any other document,
-- would make goods from nothing: it is faulty, as a permit whose lines differ from its
-- source's is, and refused when the transaction ends (tblDocumentFaults). Its giving
-- department (Dep_ID), when it names one, is the one its source names: no other home's
-- stock follows a permit, so naming one would only make it read as that home's.

DROP VIEW VWDocumentFaults;
-- Fault 1: a permit apart from its source; 2: a conversion that is no pair.
CREATE VIEW VWDocumentFaults AS
SELECT h.Trans_Head_ID AS Trans_Head_ID, 1 AS Fault
FROM tblTransHeaders h
WHERE h.Trans_Type = 7
  AND ((EXISTS (SELECT 1 FROM tblTransDetailsItems l WHERE l.Trans_Header_ID = h.Trans_Head_ID)
        AND NOT EXISTS (SELECT 1 FROM tblTransHeaders s
                        WHERE s.Trans_Head_ID = h.Trans_Head_ID_Child
                          AND ((s.Trans_Type = 5 AND COALESCE(s.TreatType, 0) IN (0, 2))
                               OR (s.Trans_Type = 6 AND s.TreatType = 2))))
       OR (COALESCE(h.Trans_Head_ID_Child, 0) <> 0 AND h.Dep_ID IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM tblTransHeaders s
                           WHERE s.Trans_Head_ID = h.Trans_Head_ID_Child AND s.Dep_ID = h.Dep_ID))
       OR (COALESCE(h.Trans_Head_ID_Child, 0) <> 0
           AND (EXISTS (SELECT l.Item_ID, SUM(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT))
                        FROM tblTransDetailsItems l WHERE l.Trans_Header_ID = h.Trans_Head_ID AND l.Item_ID IS NOT NULL
                        GROUP BY l.Item_ID
                        EXCEPT
                        SELECT s.Item_ID, SUM(CAST(ROUND(s.Item_Quantity * 10000, 0) AS BIGINT))
                        FROM tblTransDetailsItems s WHERE s.Trans_Header_ID = h.Trans_Head_ID_Child AND s.Item_ID IS NOT NULL
                        GROUP BY s.Item_ID)
                OR EXISTS (SELECT s.Item_ID, SUM(CAST(ROUND(s.Item_Quantity * 10000, 0) AS BIGINT))
                           FROM tblTransDetailsItems s WHERE s.Trans_Header_ID = h.Trans_Head_ID_Child AND s.Item_ID IS NOT NULL
                           GROUP BY s.Item_ID
                           EXCEPT
                           SELECT l.Item_ID, SUM(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT))
                           FROM tblTransDetailsItems l WHERE l.Trans_Header_ID = h.Trans_Head_ID AND l.Item_ID IS NOT NULL
                           GROUP BY l.Item_ID))))
UNION ALL
SELECT h.Trans_Head_ID, 2
FROM tblTransHeaders h
WHERE h.Trans_Type = 15
  AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = h.Trans_Head_ID)
  AND NOT EXISTS (
    SELECT 1
    FROM tblTransDetailsMoney f
    WHERE f.Trans_Header_ID = h.Trans_Head_ID AND f.ExchangeType = 2
      AND f.Currency_Type_ID IS NOT NULL AND f.Currency_Type_ID NOT IN (0, 1, 12)
      AND f.Bank_Account_ID IS NOT NULL AND f.Donation_Money > 0
      AND ((SELECT COUNT(*) FROM tblTransDetailsMoney c WHERE c.Trans_Header_ID = h.Trans_Head_ID) = 1
           OR ((SELECT COUNT(*) FROM tblTransDetailsMoney c WHERE c.Trans_Header_ID = h.Trans_Head_ID) = 2
               AND EXISTS (
                 SELECT 1 FROM tblTransDetailsMoney l
                 WHERE l.Trans_Header_ID = h.Trans_Head_ID AND l.ExchangeType = 1 AND f.ExchangeValue > 0
                   AND l.Currency_Type_ID IN (1, 12) AND l.Bank_Account_ID = f.Bank_Account_ID
                   -- The product in 1/10000s, exact: the amount's units times the rate's whole
                   -- part, plus the amount's units times the rate's millionths, rounded once.
                   AND CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT)
                       = CAST(ROUND(f.Donation_Money * 10000, 0) AS BIGINT) * (CAST(ROUND(f.ExchangeValue * 1000000, 0) AS BIGINT) / 1000000)
                         + (CAST(ROUND(f.Donation_Money * 10000, 0) AS BIGINT) * (CAST(ROUND(f.ExchangeValue * 1000000, 0) AS BIGINT) % 1000000)
                            + 500000) / 1000000))));

-- A permit's giving department changed: the permit is tested anew.
CREATE TRIGGER TR_DocumentFaults_PermitGiver AFTER UPDATE OF Dep_ID ON tblTransHeaders
WHEN NEW.Trans_Type = 7 AND NEW.Dep_ID IS NOT OLD.Dep_ID
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID) VALUES (NEW.Trans_Head_ID);
END;
