-- The stock of each store and sub-item from the running stock sums, as the shared script
-- makes it; a part of a unit keeps its four decimals here (a division of whole numbers by
-- 10000.0 would carry sixteen).
CREATE VIEW VWStoreItems AS
SELECT s.Dep_ID AS Dest_ID,
       CASE WHEN k.Item_ID = 0 THEN NULL ELSE k.Item_ID END AS Item_ID,
       CASE WHEN k.Counted = 0 THEN NULL
            WHEN k.QuantityUnits % 10000 = 0 THEN k.QuantityUnits / 10000
            ELSE ROUND(k.QuantityUnits / 10000.0, 4) END AS Item_Total
FROM tblDepartment s
INNER JOIN tblStockSums k ON k.Store_ID = s.Dep_ID
WHERE k.Lines > 0;
