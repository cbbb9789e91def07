-- The stores: what each department or home holds, and the in-kind receipts whose items
-- have not entered a store yet.

-- The stock of each store and sub-item: the item lines of the store addition permits into
-- the store (kind 7, Dest_ID) less those of the store issue vouchers out of it (kind 6,
-- Dep_ID), all conditions together. A transfer leaves the issuing store with its voucher and
-- enters the receiving one with that department's permit. The store's documents are found
-- through its own index entries (a view of one store reads only that store's documents),
-- and the quantities are added in one exact sum.
CREATE VIEW VWStoreItems AS
SELECT s.Dep_ID  AS Dest_ID,
       l.Item_ID AS Item_ID,
       SUM(CASE WHEN h.Trans_Type = 7 THEN l.Item_Quantity ELSE -l.Item_Quantity END) AS Item_Total
FROM tblDepartment s
INNER JOIN tblTransHeaders h
        ON (h.Trans_Type = 7 AND h.Dest_ID = s.Dep_ID) OR (h.Trans_Type = 6 AND h.Dep_ID = s.Dep_ID)
INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = h.Trans_Head_ID
GROUP BY s.Dep_ID, l.Item_ID;

-- The in-kind receipts (kind 5) that no store addition permit (kind 7) names as its source.
CREATE VIEW VWUnionDocTreats3 AS
SELECT h.Dest_ID    AS Dest_ID,
       h.Trans_Code AS Trans_Code
FROM tblTransHeaders h
WHERE h.Trans_Type = 5
  AND NOT EXISTS (SELECT 1 FROM tblTransHeaders p
                  WHERE p.Trans_Head_ID_Child = h.Trans_Head_ID AND p.Trans_Type = 7);

-- A store's permits, a department's receipts, and the permits that name a document, each
-- kind's documents alone (a store's issues are found by IX_tblTransHeaders_DepType).
CREATE INDEX IX_tblTransHeaders_DestReceipt ON tblTransHeaders (Dest_ID) WHERE Trans_Type = 5;
CREATE INDEX IX_tblTransHeaders_DestPermit ON tblTransHeaders (Dest_ID) WHERE Trans_Type = 7;
CREATE INDEX IX_tblTransHeaders_ChildPermit ON tblTransHeaders (Trans_Head_ID_Child) WHERE Trans_Type = 7;
