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

-- Two banks with their branches (each branch with its account under the bank's code) and
-- the society's account numbers; a deposit of دار الأمل and a cheque voucher paying it back.
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name, Notes, User_ID) VALUES
  (1, '130101', 'البنك الأهلي', NULL, 1),
  (2, '130102', 'بنك مصر', NULL, 1);
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name, BankBranchPhone,
                           BankBranchAddress, User_ID) VALUES
  (1, 1, '13010101', 'فرع التحرير', '02-25741000', 'ميدان التحرير', 1),
  (2, 1, '13010102', 'فرع المعادي', '02-25261000', 'شارع 9 المعادي', 1),
  (3, 2, '13010201', 'الفرع الرئيسي', '02-23912000', 'شارع محمد فريد', 1);
INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID, RltedTblChildID)
SELECT BankBranch_Code, b.Bank_Code, BankBranch_Name, 5, 2, 'tblBank/' || b.Bank_ID, BankBranch_ID
FROM tblBankBranch r JOIN tblBank b ON b.Bank_ID = r.Bank_ID;
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo, Acc_Code, User_ID) VALUES
  (1, 1, '100200300', '1301010101', 1),
  (2, 1, '100200301', '1301010102', 1),
  (3, 3, '5566778', '1301020101', 1);

-- The documents name no user, so that the users of a demo database can be removed.
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID)
VALUES ('51', '2026-05-10', 11, 2);
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 4);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, Donation_Money,
                                  Currency_Type_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 1, 1, 1, 50000, 1);

INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, MoneyType, Reciever_Type, Dest_ID)
VALUES ('1', '2026-05-12', 8, 0, 0, 2);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 4, 3);
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Manager_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 1);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Cheq_No, Earn_Date, Bank_ID,
                                  Bank_Branch_ID, Bank_Account_ID, Msroof_ID)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), v.amount, 1, v.cheque, v.due, 1, 1, 1,
       (SELECT Msroof_ID FROM tblMsroofatType WHERE MsroofName = 'أغذية')
FROM (SELECT 5000 AS amount, '700101' AS cheque, '2026-06-01' AS due
      UNION ALL SELECT 2500, '700102', '2026-07-01') v;
