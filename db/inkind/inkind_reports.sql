-- Report views over the in-kind documents, one row per item line.
--
-- RptStuffIncome: the in-kind receipts (kind 5). Its screen filters by Trans_Code,
-- Trans_Date, Person_Code and Person_Name (the donor), Dep_Code and Dep_Name (the home that
-- received), Rec_Name (the employee who received), Emp_Name (the responsible manager),
-- Item_Name (the main item) and Item_Branched_Name (the sub-item). A receipt's line keeps
-- the unit price; Line_Value is that price times the quantity.
CREATE VIEW IF NOT EXISTS RptStuffIncome AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.Person_ID          AS Person_ID,
       p.Person_Code        AS Person_Code,
       p.Person_Name        AS Person_Name,
       h.Dest_ID            AS Dep_ID,
       d.Dep_Code           AS Dep_Code,
       d.Dep_Name           AS Dep_Name,
       r.Emp_Name           AS Rec_Name,
       m.Emp_Name           AS Emp_Name,
       h.HeadNotes          AS HeadNotes,
       i.Trans_Details_ID   AS Trans_Details_ID,
       mi.Item_Name         AS Item_Name,
       b.Item_Branched_Name AS Item_Branched_Name,
       i.Item_Quantity      AS Item_Quantity,
       i.Item_Status_ID     AS Item_Status_ID,
       CASE i.Item_Status_ID WHEN 0 THEN 'جديد' WHEN 1 THEN 'مستعمل جديد' WHEN 2 THEN 'مستعمل قديم'
                             WHEN 3 THEN 'مستهلك' END AS Status_Name,
       i.Item_Value         AS Item_Price,
       ROUND(COALESCE(i.Item_Value, 0) * COALESCE(i.Item_Quantity, 0), 4) AS Line_Value
FROM tblTransHeaders h
INNER JOIN tblTransDetailsItems i ON i.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees r ON r.Emp_ID = ds.Dest_Employee_ID
LEFT JOIN tblEmployees m ON m.Emp_ID = ds.Dest_Manager_ID
LEFT JOIN tblItems mi ON mi.Item_ID = i.Main_Item_ID
LEFT JOIN tblItemsBranched b ON b.Item_Branched_ID = i.Item_ID
WHERE h.Trans_Type = 5;

-- RptTwreedOrder: the supply orders (kind 12). Its screen filters by Trans_Code,
-- Person_Code and Person_Name (the supplier), Dep_Name (the department supplied),
-- Item_Name (the sub-item's main item), Item_Branched_Name and Trans_Date. An order's line
-- keeps its value; Unit_Price is that value over the quantity (none for no quantity).
CREATE VIEW IF NOT EXISTS RptTwreedOrder AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.Person_ID          AS Person_ID,
       p.Person_Code        AS Person_Code,
       p.Person_Name        AS Person_Name,
       h.Dest_ID            AS Dep_ID,
       d.Dep_Code           AS Dep_Code,
       d.Dep_Name           AS Dep_Name,
       h.Surrender_Date     AS Surrender_Date,
       h.Late_Fine          AS Late_Fine,
       h.SurrnderCondition  AS SurrnderCondition,
       h.HeadNotes          AS HeadNotes,
       i.Trans_Details_ID   AS Trans_Details_ID,
       mi.Item_Name         AS Item_Name,
       b.Item_Branched_Name AS Item_Branched_Name,
       i.Item_Quantity      AS Item_Quantity,
       CASE i.Item_Status_ID WHEN 0 THEN 'جديد' WHEN 1 THEN 'مستعمل جديد' WHEN 2 THEN 'مستعمل قديم'
                             WHEN 3 THEN 'مستهلك' END AS Status_Name,
       CASE WHEN COALESCE(i.Item_Quantity, 0) <> 0 THEN ROUND(i.Item_Value * 1.0 / i.Item_Quantity, 4) END AS Unit_Price,
       i.Item_Value         AS Item_Value
FROM tblTransHeaders h
INNER JOIN tblTransDetailsItems i ON i.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblItemsBranched b ON b.Item_Branched_ID = i.Item_ID
LEFT JOIN tblItems mi ON mi.Item_ID = b.Item_Main_ID
WHERE h.Trans_Type = 12;
