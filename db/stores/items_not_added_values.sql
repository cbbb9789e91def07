-- The in-kind receipts no store addition has taken in, line by line: a receipt's line holds
-- the unit price (Item_Price), and the line's value (Item_Value, what the report sums) is the
-- quantity by that price.
DROP VIEW IF EXISTS RptItemsNotAdded;
CREATE VIEW RptItemsNotAdded AS
SELECT h.Trans_Head_ID, h.Trans_Code, h.Trans_Date,
       d.Dep_ID, d.Dep_Code, d.Dep_Name,
       i.Item_Name, b.Item_Branched_Name,
       l.Item_Quantity, l.Item_Status_ID,
       l.Item_Value                                  AS Item_Price,
       ROUND(l.Item_Quantity * l.Item_Value, 4)      AS Item_Value
FROM tblTransHeaders h
INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblItems i ON i.Item_ID = l.Main_Item_ID
LEFT JOIN tblItemsBranched b ON b.Item_Branched_ID = l.Item_ID
WHERE h.Trans_Type = 5
  AND NOT EXISTS (SELECT 1 FROM tblTransHeaders a
                  WHERE a.Trans_Head_ID_Child = h.Trans_Head_ID AND a.Trans_Type = 7)
ORDER BY h.Trans_Date, h.Trans_Head_ID, l.Trans_Details_ID;
