-- The organisation: its administrations and homes, their staff, the aims donors give for,
-- the kinds of expense and the currencies money is counted in.

-- Dep_ID 1 is the main administration.
CREATE TABLE tblDepartment (
  Dep_ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  Dep_Code    NVARCHAR(50) COLLATE ARABIC_CI,
  Dep_Name    NVARCHAR(50) COLLATE ARABIC_CI NOT NULL,
  Dep_Address NVARCHAR(100) COLLATE ARABIC_CI,
  Dep_Phone   NVARCHAR(50) COLLATE ARABIC_CI,
  -- 1 administration, 2 home.
  Dep_Type    SMALLINT CHECK (Dep_Type IN (1, 2)),
  -- The kind of home: -1 none, 0 orphans, 1 angels.
  DarType     SMALLINT CHECK (DarType IN (-1, 0, 1)),
  Mandatory   BIT,
  -- The code of the home's expense account (a code, despite the name).
  AccMsrof_ID NVARCHAR(50) COLLATE ARABIC_CI,
  Notes       NVARCHAR(150) COLLATE ARABIC_CI,
  User_ID     INTEGER
);
CREATE UNIQUE INDEX UX_tblDepartment_Dep_Code ON tblDepartment (Dep_Code);
CREATE UNIQUE INDEX UX_tblDepartment_Dep_Name ON tblDepartment (Dep_Name);

-- The positions offered for employees; Pos_ID is the code other screens filter staff by:
-- 1 employee, 2 secretary, 4 manager, 5 store keeper, 6 reviewer, 8 accounts manager,
-- 9 financial manager, 10 review manager, 11 cash-transfer handler.
CREATE TABLE tblEmpPosition (
  Pos_ID   INTEGER PRIMARY KEY,
  Pos_Name NVARCHAR(100) COLLATE ARABIC_CI
);

CREATE TABLE tblEmployees (
  Emp_ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  Emp_Code     NVARCHAR(50) COLLATE ARABIC_CI,
  Emp_Name     NVARCHAR(100) COLLATE ARABIC_CI,
  Emp_Position INTEGER REFERENCES tblEmpPosition (Pos_ID),
  Emp_Address  NVARCHAR(200) COLLATE ARABIC_CI,
  Emp_Phone    NVARCHAR(50) COLLATE ARABIC_CI,
  Dep_ID       INTEGER REFERENCES tblDepartment (Dep_ID),
  Notes        NVARCHAR(500) COLLATE ARABIC_CI,
  User_ID      INTEGER
);
CREATE UNIQUE INDEX UX_tblEmployees_Emp_Code ON tblEmployees (Emp_Code);
-- One name stands once in each department.
CREATE UNIQUE INDEX UX_tblEmployees_Dep_Name ON tblEmployees (Dep_ID, Emp_Name);

CREATE TABLE tblDonations (
  Don_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  Don_Name NVARCHAR(200) COLLATE ARABIC_CI NOT NULL,
  Notes    NVARCHAR(150) COLLATE ARABIC_CI,
  User_ID  INTEGER
);
CREATE UNIQUE INDEX UX_tblDonations_Don_Name ON tblDonations (Don_Name);

-- MsroofType: 0 expenses of the homes and departments (the only kind made by a screen);
-- 1 to 5 follow the payee kinds of the cheque voucher; 6 offered with 0 on that voucher.
CREATE TABLE tblMsroofatType (
  Msroof_ID  INTEGER PRIMARY KEY AUTOINCREMENT,
  MsroofName NVARCHAR(200) COLLATE ARABIC_CI,
  MsroofType SMALLINT CHECK (MsroofType BETWEEN 0 AND 6),
  Notes      NVARCHAR(150) COLLATE ARABIC_CI
);

-- Cur_ID 1 is the local currency; 12 is the currency of the cash donations' money lines.
CREATE TABLE tblCurrencies (
  Cur_ID   INTEGER PRIMARY KEY AUTOINCREMENT,
  Cur_Name NVARCHAR(100) COLLATE ARABIC_CI NOT NULL,
  Notes    NVARCHAR(150) COLLATE ARABIC_CI
);
CREATE UNIQUE INDEX UX_tblCurrencies_Cur_Name ON tblCurrencies (Cur_Name);

INSERT INTO tblEmpPosition (Pos_ID, Pos_Name) VALUES
  (1, 'موظف'),
  (2, 'سكرتير'),
  (4, 'مدير'),
  (5, 'أمين مخزن'),
  (6, 'مراجع'),
  (8, 'مدير حسابات'),
  (9, 'مدير مالى'),
  (10, 'مدير مراجعة'),
  (11, 'مسئول تحويل النقدية');

INSERT INTO tblCurrencies (Cur_ID, Cur_Name, Notes) VALUES
  (1, 'جنيه مصرى', 'العملة المحلية'),
  (2, 'دولار أمريكى', ''),
  (3, 'يورو', ''),
  (4, 'ريال سعودى', ''),
  (12, 'جنيه مصرى - تبرعات نقدية', 'عملة سطور التبرعات النقدية');

-- Each department and home owns a custody account under "010204" and a cash-revenue account
-- under "41", made with the department and renamed with it; they are deleted with it by
-- the departments screen. A parent holds at most 99 two-digit children: the 100th is refused.
CREATE TRIGGER TR_tblDepartment_Accounts AFTER INSERT ON tblDepartment
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يمكن إضافة حساب جديد تحت الحساب 010204: اكتملت أرقام الحسابات الفرعية (99)')
  WHERE (SELECT coalesce(max(CAST(substr(Acc_Code, 7) AS INTEGER)), 0) FROM tblAccounts
         WHERE Parent_ID = '010204' AND length(Acc_Code) = 8) >= 99;
  SELECT RAISE(ABORT, 'عفوا لا يمكن إضافة حساب جديد تحت الحساب 41: اكتملت أرقام الحسابات الفرعية (99)')
  WHERE (SELECT coalesce(max(CAST(substr(Acc_Code, 3) AS INTEGER)), 0) FROM tblAccounts
         WHERE Parent_ID = '41' AND length(Acc_Code) = 4) >= 99;
  INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  SELECT printf('010204%02d', coalesce(max(CAST(substr(Acc_Code, 7) AS INTEGER)), 0) + 1), '010204',
         'عهدة ' || NEW.Dep_Name, 4, 2, 'tblDepartment/' || NEW.Dep_ID
  FROM tblAccounts WHERE Parent_ID = '010204' AND length(Acc_Code) = 8;
  INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  SELECT printf('41%02d', coalesce(max(CAST(substr(Acc_Code, 3) AS INTEGER)), 0) + 1), '41',
         'إيرادات نقدية ' || NEW.Dep_Name, 2, 2, 'tblDepartment/' || NEW.Dep_ID
  FROM tblAccounts WHERE Parent_ID = '41' AND length(Acc_Code) = 4;
END;

CREATE TRIGGER TR_tblDepartment_AccountNames AFTER UPDATE OF Dep_Name ON tblDepartment
BEGIN
  UPDATE tblAccounts SET Acc_Name = 'عهدة ' || NEW.Dep_Name
  WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID = '010204';
  UPDATE tblAccounts SET Acc_Name = 'إيرادات نقدية ' || NEW.Dep_Name
  WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID = '41';
END;
