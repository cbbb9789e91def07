-- replaces the shared script
-- The stock of each store and sub-item from the running stock sums (ledger/money_sums.sql):
-- what the store addition permits brought into the store less what its issue vouchers took
-- out, all conditions together; one row per store and sub-item that a document moved.
-- The store reports are views over this one, and this engine keeps a view that others read:
-- it is replaced in place, with the same columns. A part of a unit keeps its four decimals.
CREATE OR REPLACE VIEW VWStoreItems AS
SELECT s.Dep_ID AS Dest_ID,
       CASE WHEN k.Item_ID = 0 THEN NULL ELSE k.Item_ID END AS Item_ID,
       CASE WHEN k.Counted = 0 THEN NULL
            WHEN k.QuantityUnits % 10000 = 0 THEN k.QuantityUnits / 10000
            ELSE ROUND(k.QuantityUnits / 10000.0, 4) END AS Item_Total
FROM tblDepartment s
INNER JOIN tblStockSums k ON k.Store_ID = s.Dep_ID
WHERE k.Lines > 0;
