-- The chart of accounts: a tree whose every account knows its parent by the parent's code.
-- A child's code is its parent's code followed by a two-digit suffix.

CREATE TABLE tblAccounts (
  Acc_ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  Acc_Code        NVARCHAR(50) COLLATE ARABIC_CI NOT NULL CHECK (trim(Acc_Code) <> ''),
  -- The parent's Acc_Code, not its Acc_ID; Null at the top of the tree.
  Parent_ID       NVARCHAR(50) COLLATE ARABIC_CI,
  Acc_Name        NVARCHAR(200) COLLATE ARABIC_CI,
  Acc_Level       INTEGER,
  -- 1 main account, 2 account of a record (deleted with it), 3 made in the accounts tree;
  -- 10 and above are kept but not shown.
  Sec_Level       INTEGER,
  -- "tblDepartment/12": the owning table and the record's key, for an account of a record.
  RltedTblID      NVARCHAR(100) COLLATE ARABIC_CI,
  RltedTblChildID NVARCHAR(50) COLLATE ARABIC_CI,
  User_ID         INTEGER
);
-- Two accounts never share a code: journal lines and balances are keyed by it.
CREATE UNIQUE INDEX UX_tblAccounts_Acc_Code ON tblAccounts (Acc_Code);
CREATE INDEX IX_tblAccounts_Parent_ID ON tblAccounts (Parent_ID);
CREATE INDEX IX_tblAccounts_RltedTblID ON tblAccounts (RltedTblID);

-- The accounts a journal line may name: the last level of the tree (accounts without
-- children), the hidden ones left out.
CREATE VIEW VWLastAccountName AS
SELECT a.Acc_ID     AS Acc_ID,
       a.Acc_Code   AS Acc_Code,
       a.Acc_Name   AS Acc_Name,
       a.Acc_Name   AS AccountName,
       a.Parent_ID  AS par_acc_code
FROM tblAccounts a
WHERE (a.Sec_Level IS NULL OR a.Sec_Level < 10)
  AND NOT EXISTS (SELECT 1 FROM tblAccounts c WHERE c.Parent_ID = a.Acc_Code);

-- The main accounts of the chart. The fixed Acc_IDs name the parents of record codes
-- (78 departments, 89 employees, 34 banks, 51 suppliers, 98 customers, 94 beneficiaries,
-- 90 items); the fixed codes are the parents the custody, cheque, donation, supplier,
-- deposit and bank screens look their accounts up under.
INSERT INTO tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) VALUES
  (1,  '01',     NULL,   'الأصول', 1, 1),
  (2,  '0101',   '01',   'الأصول الثابتة', 2, 1),
  (3,  '0102',   '01',   'الأصول المتداولة', 2, 1),
  (4,  '010201', '0102', 'الخزينة الرئيسية', 3, 1),
  (5,  '010202', '0102', 'المدينون', 3, 1),
  (6,  '010203', '0102', 'السلف المستديمة', 3, 1),
  (7,  '010204', '0102', 'عهد الإدارات والدور', 3, 1),
  (8,  '010205', '0102', 'عهد أخرى', 3, 1),
  (9,  '02',     NULL,   'الخصوم', 1, 1),
  (10, '0201',   '02',   'الدائنون', 2, 1),
  (11, '0202',   '02',   'حسابات الموردين', 2, 1),
  (12, '05',     NULL,   'المصروفات', 1, 1),
  (13, '0501',   '05',   'مصروفات الإدارة الرئيسية', 2, 1),
  (14, '0502',   '05',   'مصروفات الدور', 2, 1),
  (15, '06',     NULL,   'الجهات والأشخاص', 1, 1),
  (16, '07',     NULL,   'المخزون', 1, 1),
  (17, '12',     NULL,   'الاستثمارات', 1, 1),
  (18, '1202',   '12',   'الودائع لأجل', 2, 1),
  (19, '13',     NULL,   'النقدية بالبنوك', 1, 1),
  (34, '1301',   '13',   'البنوك', 2, 1),
  (20, '22',     NULL,   'الالتزامات المتداولة', 1, 1),
  (51, '2206',   '22',   'الموردون', 2, 1),
  (21, '41',     NULL,   'الإيرادات النقدية', 1, 1),
  (22, '42',     NULL,   'إيرادات التبرعات', 1, 1),
  (78, '0601',   '06',   'الإدارات والدور', 2, 1),
  (89, '0602',   '06',   'الموظفون', 2, 1),
  (98, '0603',   '06',   'العملاء', 2, 1),
  (94, '0604',   '06',   'المستفيدون', 2, 1),
  (90, '0701',   '07',   'الأصناف', 2, 1);
