-- The catalogue of in-kind donations: main items, and under each the sub-items with a unit
-- price for each condition in which a donated item arrives. Codes are digits kept as text,
-- built under the code of the items' parent account; a price of 0 is stored as Null.

CREATE TABLE tblItems (
  Item_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  Item_Code NVARCHAR(50) COLLATE ARABIC_CI,
  Item_Name NVARCHAR(200) COLLATE ARABIC_CI NOT NULL,
  Notes     NVARCHAR(150) COLLATE ARABIC_CI,
  User_ID   INTEGER
);
-- The next code is found from the largest one.
CREATE INDEX IX_tblItems_Code ON tblItems (Item_Code);

-- Item_Main_Code copies the main item's code at the save; the prices follow the item
-- conditions 0 new, 1 used as new, 2 used and old, 3 consumed.
CREATE TABLE tblItemsBranched (
  Item_Branched_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  Item_Branched_Code NVARCHAR(50) COLLATE ARABIC_CI,
  Item_Branched_Name NVARCHAR(200) COLLATE ARABIC_CI NOT NULL,
  Item_Main_ID       INTEGER REFERENCES tblItems (Item_ID),
  Item_Main_Code     NVARCHAR(50) COLLATE ARABIC_CI,
  ItemNewPrice       MONEY CHECK (ItemNewPrice <> 0),
  ItemNewUsedPrice   MONEY CHECK (ItemNewUsedPrice <> 0),
  ItemOldUsedPrice   MONEY CHECK (ItemOldUsedPrice <> 0),
  ItemBadPrice       MONEY CHECK (ItemBadPrice <> 0),
  Notes              NVARCHAR(150) COLLATE ARABIC_CI,
  User_ID            INTEGER
);
CREATE INDEX IX_tblItemsBranched_Main ON tblItemsBranched (Item_Main_ID);
-- A main item's sub-items, and the largest code among them.
CREATE INDEX IX_tblItemsBranched_MainCode ON tblItemsBranched (Item_Main_Code, Item_Branched_Code);

-- Every sub-item with its main item.
CREATE VIEW VWItems_BranchedItems AS
SELECT i.Item_ID            AS Item_ID,
       i.Item_Name          AS Item_Name,
       b.Item_Branched_ID   AS Item_Branched_ID,
       b.Item_Branched_Name AS Item_Branched_Name
FROM tblItemsBranched b
INNER JOIN tblItems i ON i.Item_ID = b.Item_Main_ID;

-- Item lines are read by the sub-item they name (a store's stock of one sub-item).
CREATE INDEX IX_tblTransDetailsItems_Item ON tblTransDetailsItems (Item_ID, Trans_Header_ID);
CREATE INDEX IX_tblTransDetailsItems_MainItem ON tblTransDetailsItems (Main_Item_ID);
