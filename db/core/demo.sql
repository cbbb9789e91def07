-- The demo database: the main administration, three homes with their staff, the built-in
-- user 1, one home user with a few rights, and the notice of the latest change.

-- Each department brings its custody, cash-revenue and expense accounts (the database makes
-- them and sets AccMsrof_ID). The main administration supplies the others (Mandatory).
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType, Mandatory) VALUES
  (1, '1', 'الإدارة الرئيسية', 1, -1, 1),
  (2, '2', 'دار الأمل', 2, 0, 0),
  (3, '3', 'دار الرحمة', 2, 0, 0),
  (4, '4', 'دار السلام', 2, 1, 0);

INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) VALUES
  (1, '1', 'أحمد محمود', 4, 1),
  (2, '2', 'منى عبد الله', 1, 1),
  (3, '3', 'سعاد إبراهيم', 4, 2),
  (4, '4', 'خالد حسن', 1, 2),
  (5, '5', 'هدى سالم', 4, 3),
  (6, '6', 'محمد عادل', 1, 3),
  (7, '7', 'فاطمة يوسف', 4, 4),
  (8, '8', 'عمر فتحي', 1, 4);

-- The first row carries the newest program version and the host values the login copies.
INSERT INTO tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID, EmpID,
                      AppVerision, HostName, HostLogin, HostPassword) VALUES
  (1, 'مدير النظام', 'admin', 1, 1, 1, '7.06', 'localhost', 'fenvaro', ''),
  (2, 'سعاد إبراهيم', '1234', 3, 2, 3, NULL, NULL, NULL, NULL);

-- The home user may take receipts and keep donors, and nothing else.
INSERT INTO tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec,
                                 PrintRec, FindRec, Auth_Dep)
SELECT 2, ScreenID,
       ScreenID IN (5, 21), ScreenID IN (5, 21), ScreenID IN (5, 21), 0,
       ScreenID = 21, ScreenID IN (5, 21), 0
FROM tblAppScreen WHERE Screen_VBName IS NOT NULL;

INSERT INTO tblLastModifications (mod_name, mod_details) VALUES
  ('7.06', 'الإصدار 7.06' || char(13) || char(10) ||
           '- صلاحيات المستخدمين لكل شاشة' || char(13) || char(10) ||
           '- إعادة دخول المستخدمين دون إغلاق الشاشات المفتوحة');
