-- The demo database: the main administration, three homes with their staff, the built-in
-- user 1, one home user with a few rights, and the notice of the latest change.

-- Each department brings its custody, cash-revenue and expense accounts (the database makes
-- them and sets AccMsrof_ID). The main administration supplies the others (Mandatory).
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType, Mandatory) VALUES
  (1, '060101', 'الادارة الرئيسية', 1, -1, 1),
  (2, '060102', 'دار الامل', 2, 0, 0),
  (3, '060103', 'دار الرحمة', 2, 0, 0),
  (4, '060104', 'دار السلام', 2, 1, 0);

-- Codes follow the code plan: departments under account 78 ("0601"), employees under 89
-- ("0602"), so that the next code proposed is always free. Names are written as the name
-- boxes let a user type them again (no hamza or madda on the alif).
INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) VALUES
  (1, '060201', 'احمد محمود', 4, 1),
  (2, '060202', 'منى عبد الله', 1, 1),
  (3, '060203', 'سعاد ابراهيم', 4, 2),
  (4, '060204', 'خالد حسن', 1, 2),
  (5, '060205', 'هدى سالم', 4, 3),
  (6, '060206', 'محمد عادل', 1, 3),
  (7, '060207', 'فاطمة يوسف', 4, 4),
  (8, '060208', 'عمر فتحي', 1, 4);

-- The first row carries the newest program version and the host values the login copies.
-- User 1 belongs to no home: he is offered under every home and works for all of them. Each
-- home has a user of its own, its plain employee who takes its receipts. The passwords are
-- kept as their salted hashes, each row's salt its own: user 1's is "admin", each home's user's
-- "1234".
INSERT INTO tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID, EmpID,
                      AppVerision, HostName, HostLogin, HostPassword) VALUES
  (1, 'مدير النظام', '$argon2id$v=19$m=65536,t=2,p=1$p5skwG4ixvvyuDMKxw502g$btRu2pcUxhK0yCWlHGayqqHcZ1/35IKJVcOOBNBBc2g', 1, NULL, 1, '7.06', 'localhost', 'fenvaro', ''),
  (2, 'سعاد ابراهيم', '$argon2id$v=19$m=65536,t=2,p=1$ADd+eCFvGNQX77wjvO9pVg$aIB9W8TAzM6Gz0MA79H+xXngYbP1e+z2LwkZVbT/pKw', 3, 2, 3, NULL, NULL, NULL, NULL),
  (3, 'محمد عادل', '$argon2id$v=19$m=65536,t=2,p=1$pPbDXf8Npv3wL2R0aOE/7A$fRIRvMCZoeWUEthoYmsZ0s3fk1UKUR9MlFlwvVCRwHk', 3, 3, 6, NULL, NULL, NULL, NULL),
  (4, 'عمر فتحي', '$argon2id$v=19$m=65536,t=2,p=1$3Vlu4pBCCZZD2584qEFu9Q$0//SeE6jpEXs7nH5DNWsyOVkyI44gUX55Xftjpjr9WU', 3, 4, 8, NULL, NULL, NULL, NULL);
-- Each home's manager (level 2) corrects what its level-3 user may not, such as the book
-- number of its receipts.
INSERT INTO tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID, EmpID,
                      AppVerision, HostName, HostLogin, HostPassword) VALUES
  (5, 'خالد حسن', '$argon2id$v=19$m=65536,t=2,p=1$xrEL89jhD84GGlMbBz3rhQ$K3xC9D0THNpsYYITyEFWi9SHN7u4cFasyO7DtxAAx1I', 2, 2, 4, NULL, NULL, NULL, NULL),
  (6, 'هدى سالم', '$argon2id$v=19$m=65536,t=2,p=1$eKHr2DkQe21010yl8ZWZ3w$EXzYEYVUcUhLKx2GrKqauxYK1HlFYKLuX2U4mhV4CwA', 2, 3, 5, NULL, NULL, NULL, NULL),
  (7, 'فاطمة يوسف', '$argon2id$v=19$m=65536,t=2,p=1$uSrAIBKp63rNuhAuMCwDxw$/B679RYIOGw3Oier03/8oJY8qbGpCM+n4Kg1D+O1/iQ', 2, 4, 7, NULL, NULL, NULL, NULL);

-- A home user may take receipts and keep donors, and nothing else.
INSERT INTO tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec,
                                 PrintRec, FindRec, Auth_Dep)
SELECT u.User_ID, s.ScreenID,
       CASE WHEN s.ScreenID IN (5, 21) THEN 1 ELSE 0 END, CASE WHEN s.ScreenID IN (5, 21) THEN 1 ELSE 0 END,
       CASE WHEN s.ScreenID IN (5, 21) THEN 1 ELSE 0 END, 0,
       CASE WHEN s.ScreenID = 21 THEN 1 ELSE 0 END, CASE WHEN s.ScreenID IN (5, 21) THEN 1 ELSE 0 END, 0
FROM tblUsers u, tblAppScreen s WHERE u.User_ID > 1 AND s.Screen_VBName IS NOT NULL;

INSERT INTO tblLastModifications (mod_name, mod_details) VALUES
  ('7.06', 'الإصدار 7.06
- صلاحيات المستخدمين لكل شاشة
- إعادة دخول المستخدمين دون إغلاق الشاشات المفتوحة');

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

-- Persons: donors of each home, suppliers (each with his account under "2206"), customers
-- and beneficiaries; the call centre's offices of two homes and a few calls waiting there.
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, DepID, User_ID, ParentPlace_ID,
                                  City_ID, Address, PhoneHome, PhoneWork, Mobile, Email, Notes, CallPrmsion)
SELECT v.id, v.code, v.name, 1, v.home, 1, g.Place_ID, d.Place_ID, v.address, v.phone, '', v.mobile, '', '', 0
FROM (SELECT 1 AS id, '1' AS code, 'محمد عبد الرحمن' AS name, 2 AS home, 'القاهرة' AS gov, 'شبرا' AS district,
             'شارع شبرا' AS address, '0222345678' AS phone, '01001234567' AS mobile
      UNION ALL SELECT 2, '2', 'عادل سعيد', 2, 'القاهرة', 'مدينة نصر', 'شارع عباس العقاد', '0224567890', '01112345678'
      UNION ALL SELECT 3, '3', 'سلوى احمد', 2, 'الجيزة', 'الدقى', 'شارع التحرير', '', '01223456789'
      UNION ALL SELECT 4, '1', 'ابراهيم فتحى', 3, 'الاسكندرية', 'سيدى جابر', 'شارع بورسعيد', '034567890', ''
      UNION ALL SELECT 5, '2', 'نادية كمال', 3, 'الاسكندرية', 'المنتزه', 'شارع الملك', '', '01098765432'
      UNION ALL SELECT 6, '1', 'حسن على', 4, 'الدقهلية', 'المنصورة', 'شارع الجمهورية', '0502345678', '01511223344'
      UNION ALL SELECT 7, '2', 'امال محمود', 4, 'الجيزة', 'الهرم', 'شارع الهرم', '', '01066554433') v
LEFT JOIN tblPlaces g ON g.Place_Name = v.gov AND g.ParentPlace_ID IS NULL
LEFT JOIN tblPlaces d ON d.Place_Name = v.district AND d.ParentPlace_ID = g.Place_ID;

INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsSupp, IsClient, IsBeneficary, User_ID,
                                  PhoneWork, Mobile, Address) VALUES
  (20, '220601', 'شركة النور للاغذية', 1, NULL, NULL, 1, '0225551234', '01005551234', 'العباسية'),
  (21, '220602', 'مؤسسة الامانة للملابس', 1, NULL, NULL, 1, '0235559876', '', 'الدقى'),
  (30, '060301', 'مكتبة المعرفة', NULL, 1, NULL, 1, '', '01114443322', 'شبرا'),
  (31, '060302', 'مطبعة الفجر', NULL, 1, NULL, 1, '0244448877', '', 'حلوان'),
  (40, '060401', 'اسرة السيدة فاطمة حسن', NULL, NULL, 1, 1, '', '01277788899', 'الهرم'),
  (41, '060402', 'الطالب كريم سامى', NULL, NULL, 1, 1, '', '', 'المنصورة');

INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID) VALUES
  ('220601', '2206', 'شركة النور للاغذية', 4, 2, 'tblSuppClientDonator/20'),
  ('220602', '2206', 'مؤسسة الامانة للملابس', 4, 2, 'tblSuppClientDonator/21');

INSERT INTO offices (officeid, officename, dovekid) VALUES
  (11, 'مكتب دار الامل', 2),
  (12, 'مكتب دار الرحمة', 3);

INSERT INTO oldcalls (officeid, Phone, isCanceled, comempname) VALUES
  (11, '0222345678', 0, 'هالة مصطفى'),
  (11, '01009998887', 0, 'هالة مصطفى'),
  (12, '01098765432', 0, 'سامية حسين');

-- Home receipts: the home user takes them as the home's receiver, so she is a plain employee
-- and her colleague the home's manager; monthly sponsors of two homes, the sponsorship statuses, and a few
-- donations and sponsorship receipts with their months (entered before the users were).
UPDATE tblEmployees SET Emp_Position = 1 WHERE Emp_ID = 3;
UPDATE tblEmployees SET Emp_Position = 4 WHERE Emp_ID = 4;

INSERT INTO tblDonatStatus (DonStatus_ID, DonStatusName, User_ID) VALUES
  (1, 'كفالة يتيم', 1),
  (2, 'كفالة اسرة', 1),
  (3, 'كفالة طالب علم', 1);

INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, KfalaValue, RecordDate, DepID, User_ID,
                                  Address, PhoneHome, Mobile, CallPrmsion) VALUES
  (50, '4', 'ممدوح عبد العزيز', 1, 150, '2026-01-01', 2, 1, 'شارع الجلاء#شارع رمسيس', '0225556677', '01223344556', 0),
  (51, '5', 'نجلاء فؤاد', 1, 200, '2026-02-01', 2, 1, 'مدينة نصر', '', '01009998887', 0),
  (52, '3', 'رضا منصور', 1, 100, '2026-01-01', 3, 1, 'سموحة', '035551122', '', 0);

-- Each receipt's rows name the header just inserted.
INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, MoneyType, DonType, Doncat, Dest_ID,
                             IsVisit, BookNo, KnowningMethod_ID, Dest_Caller_ID, IsSk, Currency_Type_ID)
VALUES ('000101', 1, 0, '2026-03-02', 0, 0, 0, 2, 0, '3', (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'صديق'), 3, 0, 1);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 3, 4);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 500, (SELECT Don_ID FROM tblDonations WHERE Don_Name = 'صدقة جارية'), 12, '');
INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, MoneyType, DonType, Doncat, Dest_ID,
                             IsVisit, BookNo, KnowningMethod_ID, Dest_Caller_ID, IsSk, Currency_Type_ID)
VALUES ('000102', 2, 0, '2026-03-05', 0, 1, 2, 2, 1, '3', (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'التليفزيون'), NULL, 0, 1);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 3, 4);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 250, (SELECT Don_ID FROM tblDonations WHERE Don_Name = 'زكاة مال'), 12, 'زكاة عن العام');
INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, Dest_Employee_ID, Dest_Manager_ID,
                             Donation_Money, Donation_Aim_ID, Notes_Money, BounsValue, Dep_ID, IsVisit, BookNo,
                             KnowningMethod_ID, Dest_Caller_ID, IsSk, Currency_Type_ID)
VALUES ('000103', 50, 20, '2026-03-07', 2, 3, 4, 300, 1, '', 0, 2, 0, '3',
        (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'صديق'), 3, 0, 1);
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), '2026-02-01'), ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), '2026-03-01');
INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, Dest_Employee_ID, Dest_Manager_ID,
                             Donation_Money, Donation_Aim_ID, Notes_Money, BounsValue, Dep_ID, IsVisit, BookNo,
                             KnowningMethod_ID, Dest_Caller_ID, IsSk, Currency_Type_ID)
VALUES ('000104', 51, 20, '2026-03-09', 2, 3, 4, 200, 2, 'شهر مارس', 0, 2, 1, '3',
        (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'الراديو'), NULL, 0, 1);
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), '2026-03-01');
INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, Dest_Employee_ID, Dest_Manager_ID,
                             Donation_Money, Donation_Aim_ID, Notes_Money, BounsValue, Dep_ID, IsVisit, BookNo,
                             KnowningMethod_ID, Dest_Caller_ID, IsSk, Currency_Type_ID)
VALUES ('000001', 52, 20, '2026-03-03', 3, 6, 5, 100, 1, '', 0, 3, 0, '1',
        (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'الجرائد'), NULL, 0, 1);
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), '2026-03-01');

-- Incomes: two donors of the main administration and a client, a money-gathering licence,
-- and an income of each kind (through the department, the bank, another source and the
-- licence).
-- Keys follow the largest one stored, so that rows given their keys above and rows numbered
-- by the database never meet.
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator, IsClient, DepID)
SELECT m.k + v.n, v.code, v.name, v.donor, v.client, v.dep
FROM (SELECT max(Person_ID) AS k FROM tblSuppClientDonator) m,
     (SELECT 1 AS n, '1001' AS code, 'محمود سامى' AS name, 1 AS donor, 0 AS client, 1 AS dep
      UNION ALL SELECT 2, '1002', 'نادية كمال', 1, 0, 1
      UNION ALL SELECT 3, '2001', 'شركة الامل للتجارة', 0, 1, NULL) v;
INSERT INTO tblMoneyLicense (Lic_Code, Lic_Date_From, Lic_Date_To, Notes) VALUES
  ('15', '2026-01-01', '2026-12-31', 'جمع التبرعات بالمساجد');

INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, MoneyType, DonType, Doncat, IsVisit)
VALUES ('1', '2026-05-03', 1, (SELECT Person_ID FROM tblSuppClientDonator WHERE Person_Code = '1001'), 1, 0, 0, 0, 0);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 2, 1);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 1500,
        (SELECT Don_ID FROM tblDonations WHERE Don_Name = 'صدقة جارية'), 12, '');

INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, MoneyType, HeadNotes)
VALUES ('1', '2026-05-20', 2, 1, 0, 'حافظة مايو');
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_ID, Bank_Branch_ID, Bank_Account_ID, Earn_Date,
                                  Cheq_No, Bank_Income_Type, Currency_Type_ID, Donator_ID, Acc_Type)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), v.amount, 2, 3, 3, v.earned, v.code, v.kind, v.currency,
       (SELECT Person_ID FROM tblSuppClientDonator WHERE Person_Code = v.donor), 0
FROM (SELECT 2000 AS amount, '2026-05-18' AS earned, '301' AS code, 1 AS kind, 1 AS currency, '1001' AS donor
      UNION ALL SELECT 350, '2026-05-19', '12', 0, 2, '1002') v;

INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, MoneyType)
VALUES ('1', '2026-05-25', 3, (SELECT Person_ID FROM tblSuppClientDonator WHERE Person_Code = '2001'), 1, 0);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 2, 1);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Notes)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 4000, 'ايجار قاعة المناسبات');

INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, MoneyType)
VALUES ('1', '2026-05-28', 4, (SELECT Person_ID FROM tblSuppClientDonator WHERE Person_Code = '1002'), 1, 0);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 2, 1);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Donation_Aim_ID, Payment_Type_ID,
                                  MoneyGat_License_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 600, 1,
        (SELECT Don_ID FROM tblDonations WHERE Don_Name = 'زكاة مال'), 1,
        (SELECT Lic_ID FROM tblMoneyLicense WHERE Lic_Code = '15'));

-- Receipt books and bank deposits of دار الامل: book 2 (February) is linked to deposit 21
-- as link 1; book 3 (March) and book 4 (April) wait for deposit 41, which paid in both.
-- Both deposits went to the second account, so the first keeps its figures.
INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, MoneyType, DonType, Doncat, Dest_ID,
                             IsVisit, BookNo, KnowningMethod_ID, Dest_Caller_ID, IsSk, Currency_Type_ID)
VALUES ('000090', 3, 0, '2026-02-10', 0, 0, 0, 2, 0, '2', (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'صديق'), NULL, 0, 1);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 3, 4);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 400, (SELECT Don_ID FROM tblDonations WHERE Don_Name = 'صدقة جارية'), 12, '');
INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, MoneyType, DonType, Doncat, Dest_ID,
                             IsVisit, BookNo, KnowningMethod_ID, Dest_Caller_ID, IsSk, Currency_Type_ID)
VALUES ('000105', 2, 0, '2026-04-02', 0, 0, 0, 2, 0, '4', (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'الراديو'), NULL, 0, 1);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 3, 4);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID, Currency_Type_ID, Notes)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 750, (SELECT Don_ID FROM tblDonations WHERE Don_Name = 'صدقة جارية'), 12, '');

INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES ('21', '2026-02-25', 11, 2);
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 4);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, Donation_Money, Currency_Type_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 1, 1, 2, 400, 1);
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES ('41', '2026-04-20', 11, 2);
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 4);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, Donation_Money, Currency_Type_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 1, 1, 2, 2000, 1);

INSERT INTO tblJunkBooksNo (Code_NO, Dep_ID, Book_NO, Book_Value, Junk_Date) VALUES ('1', 2, '2', 400, '2026-02-28');
INSERT INTO tblJunkEda3No (Code_NO, Dep_ID, Eda3_NO, Eda3_Value, Junk_Date) VALUES ('1', 2, '21', 400, '2026-02-28');

-- Calls of two homes; during the outgoing call to دار الامل the donor named two persons.
INSERT INTO tblCaller_Details (Caller_Name, Caller_Phone, product_ID, Dep_ID, KnownMethod_ID, Caller_Mobile,
                               RecieverEmployee_ID, Notes, Call_Time, EtsalResult_ID, EtsalReason_ID, EtsalSource_ID,
                               DonationType_ID, Address, Caller_type) VALUES
  ('محمد عبد الرحمن', '0222345678', 1, 2, (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'صديق'),
   '01001234567', 3, 'يسأل عن كفالة يتيم', '2026-05-04', 1, 1, 3, 0, 'شارع شبرا', 0),
  ('عادل سعيد', '0224567890', 3, 2, (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'التليفزيون'),
   '01112345678', 3, '', '2026-05-05', 1, 3, 3, 1, 'شارع عباس العقاد', 1);
INSERT INTO tblSuggestPersonData (SuggestPerson_Name, SuggestPerson_Phone, Caller_ID) VALUES
  ('سامح عادل', '01005556677', (SELECT max(Caller_ID) FROM tblCaller_Details)),
  ('هبة سعيد', '', (SELECT max(Caller_ID) FROM tblCaller_Details));
INSERT INTO tblCaller_Details (Caller_Name, Caller_Phone, product_ID, Dep_ID, KnownMethod_ID, Caller_Mobile,
                               RecieverEmployee_ID, Notes, Call_Time, EtsalResult_ID, EtsalReason_ID, EtsalSource_ID,
                               DonationType_ID, Address, Caller_type) VALUES
  ('نادية كمال', '', 2, 3, (SELECT Knowledge_ID FROM tblKnowledgeWay WHERE KnowledgeName = 'الراديو'),
   '01098765432', 6, 'ستتبرع فى رمضان', '2026-05-06', 2, 2, 1, -1, 'المنتزه', 1);
-- Custody, in-kind donations and stores: the staff positions their screens list in the
-- administration and in every home, the in-kind catalogue with prices, an advance to the
-- administration's custody, the expense accounts of the homes and a cheque to each home.
-- (Suppliers and beneficiaries are registered above.)
INSERT INTO tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID)
SELECT m.k + v.n, v.code, v.name, v.pos, v.dep
FROM (SELECT max(Emp_ID) AS k FROM tblEmployees) m,
     (SELECT 1 AS n, '060209' AS code, 'ياسر كامل' AS name, 2 AS pos, 1 AS dep
      UNION ALL SELECT 2, '060210', 'شريف عبد الحميد', 5, 1
      UNION ALL SELECT 3, '060211', 'نبيل السيد', 6, 1
      UNION ALL SELECT 4, '060212', 'ماجدة رشاد', 8, 1
      UNION ALL SELECT 5, '060213', 'عصام فوزى', 9, 1
      UNION ALL SELECT 6, '060214', 'رامى جلال', 11, 1
      UNION ALL SELECT 7, '060215', 'ايمان صبرى', 2, 2
      UNION ALL SELECT 8, '060216', 'حمدى شوقى', 5, 2
      UNION ALL SELECT 9, '060217', 'سمير لطفى', 6, 2
      UNION ALL SELECT 10, '060218', 'وفاء منير', 8, 2
      UNION ALL SELECT 11, '060219', 'طارق زكى', 9, 2
      UNION ALL SELECT 12, '060220', 'مصطفى نبيه', 11, 2
      UNION ALL SELECT 13, '060221', 'هالة عثمان', 2, 3
      UNION ALL SELECT 14, '060222', 'جمال رضوان', 5, 3
      UNION ALL SELECT 15, '060223', 'عادل بدر', 6, 3
      UNION ALL SELECT 16, '060224', 'نجوى حافظ', 8, 3
      UNION ALL SELECT 17, '060225', 'كريم فهمى', 9, 3
      UNION ALL SELECT 18, '060226', 'وليد سعد', 11, 3
      UNION ALL SELECT 19, '060227', 'دعاء مختار', 2, 4
      UNION ALL SELECT 20, '060228', 'اشرف حلمى', 5, 4
      UNION ALL SELECT 21, '060229', 'منصور عزت', 6, 4
      UNION ALL SELECT 22, '060230', 'سحر البنا', 8, 4
      UNION ALL SELECT 23, '060231', 'ممدوح شاكر', 9, 4
      UNION ALL SELECT 24, '060232', 'حسام الدين على', 11, 4) v;

INSERT INTO tblItems (Item_ID, Item_Code, Item_Name, Notes) VALUES
  (1, '070101', 'ملابس', NULL),
  (2, '070102', 'مواد غذائية', 'غير قابلة للتلف'),
  (3, '070103', 'أدوات منزلية', NULL);
INSERT INTO tblItemsBranched (Item_Branched_Code, Item_Branched_Name, Item_Main_ID, Item_Main_Code,
                              ItemNewPrice, ItemNewUsedPrice, ItemOldUsedPrice, ItemBadPrice) VALUES
  ('070101001', 'بطانية', 1, '070101', 150, 100, 60, NULL),
  ('070101002', 'ملابس أطفال', 1, '070101', 80.5, 50, 30, 10),
  ('070102001', 'كرتونة رمضان', 2, '070102', 250, NULL, NULL, NULL),
  ('070102002', 'أرز (كيلو)', 2, '070102', 18.75, NULL, NULL, NULL),
  ('070103001', 'ثلاجة', 3, '070103', 9500, 6000, 3500, 1000),
  ('070103002', 'بوتاجاز', 3, '070103', 4200, 2800, 1500, NULL);

-- The permanent advance of the administration's custody: an opening-balance entry of the
-- journal, from the bank, dated the first day of the fiscal year (1 July) as an opening entry
-- is: it counts from its own date.
INSERT INTO tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType, HeadNotes)
VALUES ('1', '1', '2025-07-01', 16, 2, 'سلفة مستديمة لعهدة الإدارة الرئيسية');
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, ReciverAcc_ID, GiverAcc_ID, Donation_Money,
                                  Currency_Type_ID, Notes)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), a.Acc_ID, v.kind,
       CASE WHEN v.kind = 1 THEN a.Acc_Code END, CASE WHEN v.kind = 0 THEN a.Acc_Code END, 20000, 1, v.note
FROM (SELECT 1 AS kind, 'tblDepartment/1' AS owner, '010204' AS parent, 'سلفة العهدة' AS note
      UNION ALL SELECT 0, NULL, NULL, 'من حساب البنك') v
JOIN tblAccounts a ON (v.kind = 1 AND a.RltedTblID = v.owner AND a.Parent_ID = v.parent)
                   OR (v.kind = 0 AND a.Acc_Code = '13010101');

-- Two expense accounts under each home's expense account.
INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level)
SELECT d.AccMsrof_ID || v.suffix, d.AccMsrof_ID, v.name || ' ' || d.Dep_Name, 4, 3
FROM tblDepartment d
CROSS JOIN (SELECT '01' AS suffix, 'أغذية' AS name UNION ALL SELECT '02', 'كهرباء ومياه') v
WHERE d.Dep_Type = 2 AND d.AccMsrof_ID IS NOT NULL;

-- A cheque to each home, received by the home's financial manager.
INSERT INTO tblDep_Debits (Dep_ID, Emp_ID, BankBranch_ID, Place_ID, Check_NO, Check_Value, Check_Date, Notes)
SELECT d.Dep_ID, (SELECT Emp_ID FROM tblEmployees e WHERE e.Dep_ID = d.Dep_ID AND e.Emp_Position = 9), 1, NULL,
       '8001' || d.Dep_ID, 10000, '2026-05-05', 'مصروفات شهر مايو'
FROM tblDepartment d WHERE d.Dep_Type = 2;

-- The homes' spending: the home user of دار الامل records its cheques and its committee's
-- spending permissions. Two permissions of دار الامل (the first followed, its journal entry
-- taken) and one of دار الرحمة, each signed by the home's secretary, with lines on the home's
-- expense accounts, within the cheque each home received.
UPDATE tblJunkUsersScreens SET Log_IN = 1, NewRec = 1, EditRec = 1, FindRec = 1
WHERE User_ID = 2 AND ScreenID IN (40, 46);
INSERT INTO tblTransHeaders (Trans_Code, BookNo, Trans_Date, Trans_Type, Dep_ID, MoneyType, ReciverName, IsSk) VALUES
  ('1', '1', '2026-06-01', 10, 2, 1, 'لجنة المشتريات', 1),
  ('2', '2', '2026-06-15', 10, 2, 1, 'لجنة المشتريات', NULL),
  ('1', '1', '2026-06-10', 10, 3, 1, 'لجنة الصيانة', NULL);
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID)
SELECT h.Trans_Head_ID, (SELECT min(e.Emp_ID) FROM tblEmployees e WHERE e.Dep_ID = h.Dep_ID AND e.Emp_Position = 2)
FROM tblTransHeaders h WHERE h.Trans_Type = 10;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Cheq_No, Donation_Money, Msroof_ID, Earn_Date, Bank_Name, Notes)
SELECT h.Trans_Head_ID, 1, v.no, v.amount, a.Acc_ID, h.Trans_Date, v.receiver, v.note
FROM tblTransHeaders h
JOIN tblDepartment d ON d.Dep_ID = h.Dep_ID
JOIN (SELECT 2 AS dep, '1' AS code, '101' AS no, 1500 AS amount, '01' AS suffix, 'سوق الجملة' AS receiver, 'خضروات وفاكهة' AS note
      UNION ALL SELECT 2, '1', '102', 750, '02', 'شركة الكهرباء', 'فاتورة الكهرباء'
      UNION ALL SELECT 2, '2', '103', 420.5, '01', 'مخبز النور', 'خبز الشهر'
      UNION ALL SELECT 3, '1', '201', 980, '02', 'شركة المياه', 'فاتورة المياه') v
  ON v.dep = h.Dep_ID AND v.code = h.Trans_Code
JOIN tblAccounts a ON a.Acc_Code = d.AccMsrof_ID || v.suffix
WHERE h.Trans_Type = 10;
-- Two spending permissions of the administration against its custody, paid to its
-- employee and signed by its accounts manager, financial manager and general manager; and a
-- transfer of cash from the administration's safe to دار الأمل.
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, MoneyType, HeadNotes) VALUES
  ('1', '2026-02-03', 9, 1, 1, 'مستلزمات الإدارة لشهر فبراير');
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID, Dep_Manager_ID, Revisor_ID, StoreKeeper_ID)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), 2, 1,
       (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060212'), (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060213');
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Msroof_ID, Donation_Money, Notes, Acc_Type)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), (SELECT min(Msroof_ID) FROM tblMsroofatType WHERE MsroofType = 0),
       v.amount, v.note, 1
FROM (SELECT 750 AS amount, 'ورق وأحبار طباعة' AS note UNION ALL SELECT 320.5, 'أدوات نظافة') v;
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, MoneyType) VALUES
  ('2', '2026-03-10', 9, 1, 1);
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID, Dep_Manager_ID, Revisor_ID, StoreKeeper_ID)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), 2, 1,
       (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060212'), (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060213');
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Msroof_ID, Donation_Money, Notes, Acc_Type)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), (SELECT min(Msroof_ID) FROM tblMsroofatType WHERE MsroofType = 0),
       1200, 'صيانة أجهزة التكييف', 1;

INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, Notes_Money) VALUES
  ('1', '2026-03-15', 14, 1, 2, 'عهدة مصروفات دار الأمل');
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money)
SELECT max(Trans_Head_ID), 3000 FROM tblTransHeaders;
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), Emp_ID FROM tblEmployees WHERE Emp_Code = '060214';
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), Emp_ID FROM tblEmployees WHERE Emp_Code = '060220';
-- Stores: a receipt of blankets and children's clothes taken into دار الامل's store, part
-- of it issued to a beneficiary and part transferred to دار الرحمة, which took it in; a
-- receipt of دار الرحمة still waits for its store.
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Person_ID, Dest_ID, HeadNotes)
VALUES ('7001', '2026-03-10', 5, 0, 1, 2, 'تبرع عينى لدار الامل');
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), b.Item_Main_ID, b.Item_Branched_ID, v.q, 0, v.value
FROM (SELECT '070101001' AS code, 20 AS q, 150 AS value UNION ALL SELECT '070101002', 30, 80.5) v
JOIN tblItemsBranched b ON b.Item_Branched_Code = v.code;

INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Person_ID, Dest_ID)
VALUES ('7002', '2026-03-12', 5, 0, 4, 3);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), b.Item_Main_ID, b.Item_Branched_ID, 10, 0, 250
FROM tblItemsBranched b WHERE b.Item_Branched_Code = '070102001';

-- The permit of دار الامل that takes receipt 7001 into its store. A receipt's line holds the
-- unit price, a permit's line the line's value (quantity by unit price).
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Person_ID, Dest_ID, Trans_Head_ID_Child)
SELECT '1', '2026-03-11', 7, 0, 1, 2, Trans_Head_ID FROM tblTransHeaders WHERE Trans_Type = 5 AND Trans_Code = '7001';
INSERT INTO tblDetailsDep (Trans_Header_ID) SELECT max(Trans_Head_ID) FROM tblTransHeaders;
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Manager_ID, Dest_StoreKeeper_ID)
SELECT max(Trans_Head_ID), 3, (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060216') FROM tblTransHeaders;
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), l.Main_Item_ID, l.Item_ID, l.Item_Quantity, l.Item_Status_ID,
       l.Item_Quantity * l.Item_Value
FROM tblTransDetailsItems l JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID
WHERE h.Trans_Type = 5 AND h.Trans_Code = '7001' ORDER BY l.Trans_Details_ID;

-- Five blankets to a beneficiary family.
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID, Reciever_ID, MoneyType)
VALUES ('1', '2026-03-15', 6, 0, 2, 40, 40, 1);
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Manager_ID, StoreKeeper_ID)
SELECT max(Trans_Head_ID), 3, (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060216') FROM tblTransHeaders;
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Unit_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), b.Item_Main_ID, b.Item_Branched_ID, 0, 5, 0, 750
FROM tblItemsBranched b WHERE b.Item_Branched_Code = '070101001';

-- Ten sets of children's clothes transferred to دار الرحمة ...
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID, MoneyType)
VALUES ('2', '2026-03-16', 6, 2, 2, 3, 1);
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID)
SELECT max(Trans_Head_ID), (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060222') FROM tblTransHeaders;
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Manager_ID, StoreKeeper_ID)
SELECT max(Trans_Head_ID), 3, (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060216') FROM tblTransHeaders;
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Unit_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), b.Item_Main_ID, b.Item_Branched_ID, 0, 10, 0, 805
FROM tblItemsBranched b WHERE b.Item_Branched_Code = '070101002';

-- ... and taken into its store by its own permit.
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID, Trans_Head_ID_Child)
SELECT '2', '2026-03-17', 7, 2, 2, 3, Trans_Head_ID FROM tblTransHeaders WHERE Trans_Type = 6 AND Trans_Code = '2';
INSERT INTO tblDetailsDep (Trans_Header_ID, Dep_Employee_ID)
SELECT max(Trans_Head_ID), (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060216') FROM tblTransHeaders;
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Manager_ID, Dest_StoreKeeper_ID)
SELECT max(Trans_Head_ID), 5, (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060222') FROM tblTransHeaders;
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), b.Item_Main_ID, b.Item_Branched_ID, 10, 0, 805
FROM tblItemsBranched b WHERE b.Item_Branched_Code = '070101002';
-- In-kind donations: a receipt at دار الامل, inspected by the home's committee, and one at
-- دار الرحمة; a supply order of the main administration from a clothes supplier. A receipt's
-- line keeps the unit price, a report's and an order's line its value.
INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, MoneyType, TreatType, Dest_ID, HeadNotes)
VALUES ('1', 1, 5, '2026-03-10', 0, 0, 2, 'تبرع لفصل الشتاء');
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 3, 4);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), b.Item_Main_ID, b.Item_Branched_ID, v.quantity, v.status, v.price
FROM (SELECT '070101001' AS code, 5 AS quantity, 0 AS status, 150 AS price
      UNION ALL SELECT '070101002', 10, 1, 50) v
JOIN tblItemsBranched b ON b.Item_Branched_Code = v.code;

INSERT INTO tblTransHeaders (Trans_Code, Trans_Type, Trans_Date, TreatType, Person_ID, Dest_ID, Trans_Head_ID_Child)
VALUES ('1', 17, '2026-03-11', 0, 1, 2, (SELECT max(Trans_Head_ID) FROM tblTransHeaders WHERE Trans_Type = 5));
INSERT INTO tblDetailsDep (Trans_Header_ID) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders));
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Manager_ID, Dest_StoreKeeper_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 4, (SELECT Emp_ID FROM tblEmployees WHERE Emp_Code = '060216'));
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), i.Main_Item_ID, i.Item_ID, i.Item_Quantity, i.Item_Status_ID,
       i.Item_Value * i.Item_Quantity
FROM tblTransDetailsItems i
WHERE i.Trans_Header_ID = (SELECT max(Trans_Head_ID) FROM tblTransHeaders WHERE Trans_Type = 5);

INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, MoneyType, TreatType, Dest_ID, HeadNotes)
VALUES ('2', 4, 5, '2026-03-12', 0, 0, 3, '');
INSERT INTO tblDetailsDest (Trans_Header_ID, Dest_Employee_ID, Dest_Manager_ID) VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 6, 5);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), b.Item_Main_ID, b.Item_Branched_ID, 1, 2, 3500
FROM tblItemsBranched b WHERE b.Item_Branched_Code = '070103001';

INSERT INTO tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, Dest_ID, HeadNotes, Surrender_Date, Late_Fine,
                             SurrnderCondition)
VALUES ('1', 21, 12, '2026-03-15', 1, '', '2026-04-01', 50, 'التسليم بمخازن الإدارة الرئيسية');
-- One line at a time: rows of one INSERT from a join come in no set order, and the lines'
-- keys (the order the order prints them in) would differ between the engines.
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), b.Item_Branched_ID, 20, 0, 1000
FROM tblItemsBranched b WHERE b.Item_Branched_Code = '070101002';
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value)
SELECT (SELECT max(Trans_Head_ID) FROM tblTransHeaders), b.Item_Branched_ID, 10, 0, 1400
FROM tblItemsBranched b WHERE b.Item_Branched_Code = '070101001';
-- Euros at the society's second account and two conversions of part of them into pounds
-- (each a foreign line out at its rate and the local line in), and the rates of the dollar
-- and the euro.
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID)
VALUES ('52', '2026-05-14', 11, 2);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, Donation_Money,
                                  Currency_Type_ID)
VALUES ((SELECT max(Trans_Head_ID) FROM tblTransHeaders), 1, 1, 2, 5000, 3);
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, HeadNotes)
VALUES ('1', '2026-05-20', 15, 'تحويل جزء من اليورو'), ('2', '2026-06-02', 15, NULL);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Bank_ID, Bank_Branch_ID, Bank_Account_ID, Donation_Money,
                                  Currency_Type_ID, ExchangeValue, ExchangeType)
SELECT h.Trans_Head_ID, 1, 1, 2, v.amount, v.currency, v.rate, v.kind
FROM tblTransHeaders h
JOIN (SELECT '1' AS code, 1000 AS amount, 3 AS currency, 33.6 AS rate, 2 AS kind
      UNION ALL SELECT '1', 33600, 1, NULL, 1
      UNION ALL SELECT '2', 1500.5, 3, 34.1, 2
      UNION ALL SELECT '2', 51167.05, 1, NULL, 1) v ON v.code = h.Trans_Code
WHERE h.Trans_Type = 15;
INSERT INTO tblCurrencyExchange (Cur_ID, Exc_Date, Exc_value, Usr_ID) VALUES
  (2, '2026-05-20', 30.85, 1), (3, '2026-05-20', 33.6, 1), (3, '2026-06-02', 34.1, 1);

-- Two time deposits of a donor, each with its account under "1202": the first renewed once,
-- the second broken before its end.
INSERT INTO tblDeposits (Deposit_ID, Deposit_Code, Deposit_Person_ID, Deposit_Value, Deposit_Percentage,
                         Deposit_Returns, Deposit_Returns_Type, Deposit_Bank_ID, Deposit_Bank_Branch_ID,
                         Deposit_Bank_Acc_ID, User_ID) VALUES
  (1, 1, 1, 100000, 12.5, 6250, 0, 1, 1, 2, 1),
  (2, 2, 2, 50000, 11, 2750, 1, 2, 3, 3, 1);
INSERT INTO tblDepositsTime (Deposit_ID, Deposit_Start_Date, Deposit_End_Date, Deposit_Status) VALUES
  (1, '2025-07-01', '2025-12-31', NULL), (1, '2026-01-01', '2026-12-31', 0),
  (2, '2026-02-01', '2027-01-31', NULL), (2, '2026-06-15', '2026-06-15', 1);
INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID) VALUES
  ('120201', '1202', '1البنك الأهلي', 4, 2, 'tblDeposits/1'),
  ('120202', '1202', '2بنك مصر', 4, 2, 'tblDeposits/2');

-- Each bank's own account under the banks (1301), the parent of its branches' accounts
-- (made last, so that the other demo accounts keep their keys).
INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level)
SELECT Bank_Code, '1301', Bank_Name, 3, 2 FROM tblBank;
