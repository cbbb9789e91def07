-- The printed store reports: one row per item line of a permit or voucher, per line of a
-- receipt that no permit has taken, and per sub-item a store holds.

-- Store addition permits (kind 7): the receiving store, the giver (a person, or the giving
-- department in GiverDep_Name), the store keeper and manager of the receiving side.
CREATE VIEW RptAddItemToStore AS
SELECT h.Trans_Head_ID, h.Trans_Code, h.Trans_Date, h.TreatType,
       p.Person_Code, p.Person_Name,
       g.Dep_Name AS GiverDep_Name,
       d.Dep_ID, d.Dep_Code, d.Dep_Name,
       k.Emp_Name AS Emp_Name,
       m.Emp_Name AS Manager_Name,
       i.Item_Name, b.Item_Branched_Name,
       l.Item_Quantity, l.Item_Status_ID, l.Item_Value
FROM tblTransHeaders h
INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblDepartment g ON g.Dep_ID = h.Dep_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblDetailsDest s ON s.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees k ON k.Emp_ID = s.Dest_StoreKeeper_ID
LEFT JOIN tblEmployees m ON m.Emp_ID = s.Dest_Manager_ID
LEFT JOIN tblItems i ON i.Item_ID = l.Main_Item_ID
LEFT JOIN tblItemsBranched b ON b.Item_Branched_ID = l.Item_ID
WHERE h.Trans_Type = 7;

-- Store issue vouchers (kind 6): the issuing store, the beneficiary of a donation, the
-- receiving department of a transfer or internal use, the issuing side's store keeper and
-- manager.
CREATE VIEW RptSpendPermission AS
SELECT h.Trans_Head_ID, h.Trans_Code, h.Trans_Date, h.TreatType,
       p.Person_Code, p.Person_Name,
       t.Dep_Name AS DestDep_Name,
       d.Dep_ID, d.Dep_Code, d.Dep_Name,
       k.Emp_Name AS Dep_Emp_Name,
       m.Emp_Name AS Dep_MEmp_Name,
       i.Item_Name, b.Item_Branched_Name,
       l.Item_Quantity, l.Item_Status_ID, l.Item_Value
FROM tblTransHeaders h
INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = CASE WHEN h.TreatType = 0 THEN h.Dest_ID END
LEFT JOIN tblDepartment t ON t.Dep_ID = CASE WHEN h.TreatType = 0 THEN NULL ELSE h.Dest_ID END
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
LEFT JOIN tblDetailsDep s ON s.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblEmployees k ON k.Emp_ID = s.StoreKeeper_ID
LEFT JOIN tblEmployees m ON m.Emp_ID = s.Dep_Manager_ID
LEFT JOIN tblItems i ON i.Item_ID = l.Main_Item_ID
LEFT JOIN tblItemsBranched b ON b.Item_Branched_ID = l.Item_ID
WHERE h.Trans_Type = 6;

-- The lines of the in-kind receipts (kind 5) that no permit has taken into a store, under
-- the department that received them.
CREATE VIEW RptItemsNotAdded AS
SELECT h.Trans_Head_ID, h.Trans_Code, h.Trans_Date,
       d.Dep_ID, d.Dep_Code, d.Dep_Name,
       i.Item_Name, b.Item_Branched_Name,
       l.Item_Quantity, l.Item_Status_ID, l.Item_Value
FROM tblTransHeaders h
INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblItems i ON i.Item_ID = l.Main_Item_ID
LEFT JOIN tblItemsBranched b ON b.Item_Branched_ID = l.Item_ID
WHERE h.Trans_Type = 5
  AND NOT EXISTS (SELECT 1 FROM tblTransHeaders a
                  WHERE a.Trans_Head_ID_Child = h.Trans_Head_ID AND a.Trans_Type = 7);

-- What each store holds: the figures of the stock window.
CREATE VIEW RptItemsInStore AS
SELECT d.Dep_ID, d.Dep_Code, d.Dep_Name,
       i.Item_Name, b.Item_Branched_ID, b.Item_Branched_Code, b.Item_Branched_Name,
       v.Item_Total
FROM VWStoreItems v
INNER JOIN tblDepartment d ON d.Dep_ID = v.Dest_ID
INNER JOIN tblItemsBranched b ON b.Item_Branched_ID = v.Item_ID
LEFT JOIN tblItems i ON i.Item_ID = b.Item_Main_ID
WHERE v.Item_Total > 0;
