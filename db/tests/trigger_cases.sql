-- The rules the database's triggers keep, as writes and what each must answer, the same on
-- every engine. Each case runs on a newly prepared database, in one transaction that is
-- rolled back after it.
--
--   -- case: <name>        starts a case
--   -- refused: <message>  the next statement is refused with a message that holds <message>
--   -- refused             the next statement is refused, whatever the message
--   -- rows: <rows>        the next statement is a query answering exactly these rows: fields
--                          joined by "|", rows by " / ", Null as "-", nothing as ""
-- Every other statement must pass. A statement ends with ";" at the end of its line.
-- Amounts are read as whole hundredths, so that every engine writes them alike.

-- case: a bank, branch or account number that a money line names is not removed
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (9001, '91', 'بنك التجربة');
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (9101, 9001, '9101', 'فرع');
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9201, 9101, '111');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date) VALUES (9301, 2, '2024-03-01');
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9401, 9301, 100, 1, 9201);
-- refused: FOREIGN KEY constraint failed: a money line names this account number
DELETE FROM tblBankAccountNo WHERE BankBranchAccNoID = 9201;
-- refused: FOREIGN KEY constraint failed: a money line names this bank branch
DELETE FROM tblBankBranch WHERE BankBranch_ID = 9101;
-- refused: FOREIGN KEY constraint failed: a money line names this bank
DELETE FROM tblBank WHERE Bank_ID = 9001;
UPDATE tblTransDetailsMoney SET Bank_Account_ID = NULL, Bank_Branch_ID = 9101 WHERE Trans_Details_ID = 9401;
DELETE FROM tblBankAccountNo WHERE BankBranchAccNoID = 9201;
-- refused: FOREIGN KEY constraint failed: a money line names this bank
DELETE FROM tblBank WHERE Bank_ID = 9001;
DELETE FROM tblTransDetailsMoney WHERE Trans_Details_ID = 9401;
DELETE FROM tblBank WHERE Bank_ID = 9001;
-- rows: 0
SELECT COUNT(*) FROM tblBankBranch WHERE Bank_ID = 9001;

-- case: an account number stands once under its branch
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (9001, '91', 'بنك التجربة');
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (9101, 9001, '9101', 'فرع'), (9102, 9001, '9102', 'فرع آخر');
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9201, 9101, 'AB-1');
-- refused: عفوا لقد سبق تسجيل هذا الرقم من قبل
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9202, 9101, 'ab-1');
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9203, 9102, 'AB-1');
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9204, 9101, NULL), (9205, 9101, NULL);
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9206, 9101, 'AB-2');
-- refused: عفوا لقد سبق تسجيل هذا الرقم من قبل
UPDATE tblBankAccountNo SET BankBranchAccNo = 'AB-1' WHERE BankBranchAccNoID = 9206;
-- refused: عفوا لقد سبق تسجيل هذا الرقم من قبل
UPDATE tblBankAccountNo SET BankBranch_ID = 9102 WHERE BankBranchAccNoID = 9201;
UPDATE tblBankAccountNo SET BankBranchAccNo = 'AB-1', Notes = 'كما هو' WHERE BankBranchAccNoID = 9201;
UPDATE tblBankAccountNo SET BankBranchAccNo = 'AB-3' WHERE BankBranchAccNoID = 9206;
-- rows: 9201|AB-1 / 9203|AB-1 / 9206|AB-3
SELECT BankBranchAccNoID, BankBranchAccNo FROM tblBankAccountNo WHERE BankBranchAccNo IS NOT NULL AND BankBranchAccNoID > 9200 ORDER BY BankBranchAccNoID;

-- case: a money line names an existing licence, and a named licence is not removed
INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From) VALUES (9401, '7', '2024-01-01');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date) VALUES (9301, 4, '2024-03-01');
-- refused: FOREIGN KEY constraint failed: no such licence
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, MoneyGat_License_ID) VALUES (9501, 9301, 10, 9499);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, MoneyGat_License_ID) VALUES (9501, 9301, 10, 9401);
-- refused: FOREIGN KEY constraint failed: a money line names this licence
DELETE FROM tblMoneyLicense WHERE Lic_ID = 9401;
-- refused: FOREIGN KEY constraint failed: no such licence
UPDATE tblTransDetailsMoney SET MoneyGat_License_ID = 9499 WHERE Trans_Details_ID = 9501;
UPDATE tblTransDetailsMoney SET MoneyGat_License_ID = NULL WHERE Trans_Details_ID = 9501;
DELETE FROM tblMoneyLicense WHERE Lic_ID = 9401;
-- rows: 0
SELECT COUNT(*) FROM tblMoneyLicense WHERE Lic_ID = 9401;

-- case: a sponsor pays a month once, the void donor as often as his pages are spoilt
INSERT INTO tblSuppClientDonator (Person_ID, Person_Name) VALUES (9501, 'كافل أول'), (9502, 'كافل ثان'), (9503, 'لاغى');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Person_ID) VALUES (9601, 20, '2024-01-05', 9501), (9602, 20, '2024-02-05', 9501), (9603, 20, '2024-02-06', 9502);
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) VALUES (9601, '2024-01-01');
-- refused: UNIQUE constraint failed: the sponsor has paid this month on another receipt
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) VALUES (9602, '2024-01-01');
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) VALUES (9602, '2024-02-01'), (9603, '2024-01-01');
-- refused: UNIQUE constraint failed: the sponsor has paid this month on another receipt
UPDATE tblTransHeaders SET Person_ID = 9501 WHERE Trans_Head_ID = 9603;
UPDATE tblTransHeaders SET Person_ID = 9503 WHERE Trans_Head_ID = 9603;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Person_ID) VALUES (9604, 20, '2024-02-07', 9503);
INSERT INTO tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) VALUES (9604, '2024-01-01');
-- rows: 9601|2024-01 / 9602|2024-02 / 9603|2024-01 / 9604|2024-01
SELECT TransHead_ID, substr(KfalaMonth, 1, 7) FROM tblTransKfalaMonthDetails WHERE TransHead_ID > 9600 ORDER BY TransHead_ID;

-- case: a home receipt's number stands once per home, year and cheque mark
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'دار التجربة', 2);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Trans_Code) VALUES (9601, 0, '2024-01-05', 9001, '15');
-- refused
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Trans_Code, IsSk) VALUES (9602, 20, '2024-06-05', 9001, '15', 0);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Trans_Code, IsSk) VALUES (9603, 0, '2024-06-05', 9001, '15', 1), (9604, 0, '2025-01-05', 9001, '15', 0), (9605, 1, '2024-01-05', 9001, '15', 0);
-- rows: 4
SELECT COUNT(*) FROM tblTransHeaders WHERE Trans_Head_ID > 9600;

-- case: a new department owns its custody, cash-revenue and expense accounts, renamed with it
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'دار التجربة', 2), (9002, '069002', 'إدارة التجربة', 1);
-- rows: 010204|عهدة دار التجربة|4|2 / 0502|مصروفات دار التجربة|3|2 / 41|إيرادات نقدية دار التجربة|2|2
SELECT Parent_ID, Acc_Name, Acc_Level, Sec_Level FROM tblAccounts WHERE RltedTblID = 'tblDepartment/9001' ORDER BY Parent_ID;
-- rows: 1
SELECT COUNT(*) FROM tblDepartment d JOIN tblAccounts a ON a.Acc_Code = d.AccMsrof_ID WHERE d.Dep_ID = 9001 AND a.Parent_ID = '0502';
-- rows: 0501|مصروفات إدارة التجربة
SELECT a.Parent_ID, a.Acc_Name FROM tblDepartment d JOIN tblAccounts a ON a.Acc_Code = d.AccMsrof_ID WHERE d.Dep_ID = 9002;
UPDATE tblDepartment SET Dep_Name = 'دار الاسم الجديد' WHERE Dep_ID = 9001;
-- rows: عهدة دار الاسم الجديد / مصروفات دار الاسم الجديد / إيرادات نقدية دار الاسم الجديد
SELECT Acc_Name FROM tblAccounts WHERE RltedTblID = 'tblDepartment/9001' ORDER BY Parent_ID;

-- case: a department's account codes follow the largest child and pass over codes in use
INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) VALUES ('01020497', '010204', 'عهدة قديمة', 4, 3), ('0102049801', '01020498', 'حساب تحت رقم لم يعط', 5, 3), ('4100150', '41', 'رقم فى غير عرضه', 2, 3);
INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) VALUES ('4199', '41', 'آخر الأرقام', 2, 3);
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'دار التجربة', 2);
-- rows: 01020499 / 41000100
SELECT Acc_Code FROM tblAccounts WHERE RltedTblID = 'tblDepartment/9001' AND Parent_ID IN ('010204', '41') ORDER BY Parent_ID;
INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) VALUES ('41000101', 'x', 'حساب يسبق الرقم', 2, 3);
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9002, '069002', 'دار ثانية', 2);
-- rows: 010204000100 / 41000102
SELECT Acc_Code FROM tblAccounts WHERE RltedTblID = 'tblDepartment/9002' AND Parent_ID IN ('010204', '41') ORDER BY Parent_ID;
INSERT INTO VWNewChildAccount (Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID) VALUES ('0501', 'حساب للتجربة', 3, 3, 'test/1');
-- rows: 0501|حساب للتجربة|3|3
SELECT Parent_ID, Acc_Name, Acc_Level, Sec_Level FROM tblAccounts WHERE RltedTblID = 'test/1';

-- case: a parent whose child numbers are spent refuses the department
INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) VALUES ('410000000000999999999999', '41', 'آخر رقم يعطى', 2, 3);
-- refused: عفوا لا يمكن إضافة حساب جديد تحت الحساب 41: اكتملت أرقام الحسابات الفرعية
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'دار التجربة', 2);
-- rows: 0
SELECT COUNT(*) FROM tblAccounts WHERE RltedTblID = 'tblDepartment/9001';
INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) VALUES ('05010000000000999999999999', '0501', 'آخر رقم يعطى', 3, 3);
-- refused: عفوا لا يمكن إضافة حساب جديد تحت حساب المصروفات: اكتملت أرقام الحسابات الفرعية
INSERT INTO VWNewChildAccount (Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID) VALUES ('0501', 'حساب للتجربة', 3, 3, 'test/1');

-- case: a part of a person's name is found through the name index, folded and in any letter case
INSERT INTO tblSuppClientDonator (Person_ID, Person_Name) VALUES (9701, 'أحمد على الشاطئ'), (9702, 'Ahmed "Abu" Ali'), (9703, 'محمود إبراهيم');
-- rows: 9701|احمد علي الشاطئ / 9702|Ahmed "Abu" Ali / 9703|محمود ابراهيم
SELECT rowid, Person_Name FROM PersonNameSearch WHERE rowid > 9700 ORDER BY rowid;
-- rows: 9701
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"احمد"' AND rowid > 9700 ORDER BY rowid;
-- rows: 9702
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"AHMED ""ABU"""' AND rowid > 9700 ORDER BY rowid;
-- rows: 9703
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"مود"' AND rowid > 9700 ORDER BY rowid;
UPDATE tblSuppClientDonator SET Person_Name = 'سعيد أمين' WHERE Person_ID = 9701;
-- rows:
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"احمد"' AND rowid > 9700;
-- rows: 9701
SELECT Person_ID FROM tblSuppClientDonator WHERE Person_ID IN (SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"امين"');
UPDATE tblSuppClientDonator SET Person_ID = 9704 WHERE Person_ID = 9703;
DELETE FROM tblSuppClientDonator WHERE Person_ID = 9702;
-- rows: 9701|سعيد امين / 9704|محمود ابراهيم
SELECT rowid, Person_Name FROM PersonNameSearch WHERE rowid > 9700 ORDER BY rowid;

-- case: user names and passwords compare without letter case
INSERT INTO tblUsers (User_ID, User_Name, User_Password, Sec_Level) VALUES (901, 'Ahmed', 'Secret', 1);
-- rows: 901
SELECT User_ID FROM tblUsers WHERE User_Name = 'AHMED' AND User_Password = 'secret';

-- case: a custody is not spent or transferred below nothing
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'إدارة العهدة', 1), (9002, '069002', 'إدارة أخرى', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType) VALUES (9601, 13, '2024-01-05', 2);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9601, Acc_ID, 1, 1, 100.10 FROM tblAccounts WHERE Parent_ID = '010204' AND RltedTblID = 'tblDepartment/9001';
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9602, 9, '2024-02-05', 9001);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9701, 9602, 60.05);
-- refused: custody below nothing
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9602, 40.06);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9602, 40.05);
-- rows: 0
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9001;
-- refused: custody below nothing
UPDATE tblTransDetailsMoney SET Donation_Money = 40.06 WHERE Trans_Details_ID = 9702;
-- refused: custody below nothing
UPDATE tblTransHeaders SET Dep_ID = 9002 WHERE Trans_Head_ID = 9602;
DELETE FROM tblTransDetailsMoney WHERE Trans_Details_ID = 9702;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID, Dest_ID) VALUES (9603, 14, '2024-02-06', 9001, 9002);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9703, 9603, 30);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9604, 9, '2024-02-07', 9002);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9704, 9604, 25);
-- refused: custody below nothing
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9603;
-- refused: custody below nothing
UPDATE tblTransHeaders SET Dest_ID = 9001 WHERE Trans_Head_ID = 9603;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9604;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9603;
-- rows: 9001|4005 / 9002|0
SELECT Dest_ID, CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID IN (9001, 9002) ORDER BY Dest_ID;

-- case: a home's committee spends no more in a year and governorate than its cheques
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'دار اللجنة', 2), (9002, '069002', 'دار بلا شيكات', 2);
INSERT INTO tblDep_Debits (Dep_ID, Check_Value, Check_Date) VALUES (9001, 100.50, '2024-03-01');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9601, 10, '2024-05-01', 9001);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9701, 9601, 80.25);
-- refused: CHECK constraint failed: committee balance overdrawn
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9601, 20.26);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9601, 20.25);
-- refused: CHECK constraint failed: committee balance overdrawn
UPDATE tblTransDetailsMoney SET Donation_Money = 20.26 WHERE Trans_Details_ID = 9702;
-- refused: CHECK constraint failed: committee balance overdrawn
UPDATE tblTransHeaders SET Trans_Date = '2025-05-01' WHERE Trans_Head_ID = 9601;
-- refused: CHECK constraint failed: committee balance overdrawn
UPDATE tblTransHeaders SET Dep_ID = 9002 WHERE Trans_Head_ID = 9601;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9602, 10, '2024-05-01', 9002);
-- refused: CHECK constraint failed: committee balance overdrawn
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9703, 9602, 1);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9703, 9602, 0);
-- rows: 0
SELECT CAST(ROUND(curr_Money * 100, 0) AS INTEGER) FROM vwGetLgnaDataYearSum WHERE Dep_ID = 9001 AND yearDate = '2024' AND place_id = 0;

-- case: a conversion takes no more of a currency than the account holds in it
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (9001, '91', 'بنك التجربة');
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (9101, 9001, '9101', 'فرع');
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9201, 9101, '111'), (9202, 9101, '222');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date) VALUES (9601, 2, '2024-03-01'), (9602, 15, '2024-03-02'), (9603, 3, '2024-03-03');
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9701, 9601, 100.10, 2, 9201);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9702, 9602, 60.05, 2, 9201, 2);
-- refused: عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9703, 9602, 40.06, 2, 9201, 2);
-- refused: عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9703, 9602, 1, 2, 9202, 2);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9703, 9602, 40.05, 2, 9201, 2);
-- refused: عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ
UPDATE tblTransDetailsMoney SET Donation_Money = 40.06 WHERE Trans_Details_ID = 9703;
UPDATE tblTransDetailsMoney SET Donation_Money = 100.10 WHERE Trans_Details_ID = 9701;
UPDATE tblTransDetailsMoney SET Donation_Money = 1 WHERE Trans_Details_ID = 9701;
UPDATE tblTransDetailsMoney SET Donation_Money = 40 WHERE Trans_Details_ID = 9703;
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9704, 9603, 5, 2, 9201, 2);
-- refused: عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ
UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9602 WHERE Trans_Details_ID = 9704;
-- rows: 9201|2|-9905
SELECT Bank_Account_ID, Currency_Type_ID, CAST(ROUND(Total_Balance * 100, 0) AS INTEGER) FROM VWFinalBankBalance WHERE Bank_Account_ID = 9201;

-- case: the name index answers a phrase with the persons whose folded name holds it, in any letter case
INSERT INTO tblSuppClientDonator (Person_ID, Person_Name) VALUES (9801, 'محمد أحمد السيد'), (9802, 'محمد احمد السيد'), (9803, 'إبراهيم آدم'), (9804, 'ابراهيم ادم'), (9805, 'فاطمة الزهراء'), (9806, 'فاطمه الزهراء'), (9807, 'مصطفى علي'), (9808, 'مصطفي علي'), (9809, 'Ahmed Hassan'), (9810, 'AHMED hassan'), (9811, 'ahmed  hassan'), (9812, 'O''Brien "Jr"'), (9813, '100% donor'), (9814, 'a_b c'), (9815, 'سعاد   '), (9816, 'ليلى ٱلقاضي'), (9817, 'عبد الله'), (9818, 'عبدالله');
-- rows: 9801 / 9802
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"احمد"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9803 / 9804
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"ابراهيم"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9803 / 9804
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"ادم"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9805 / 9806
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"فاطمه"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9807 / 9808
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"مصطفي"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9809 / 9810 / 9811
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"ahmed"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9809 / 9810 / 9811
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"HASSAN"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9809 / 9810
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"ed ha"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9811
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"ed  ha"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9816
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"ليلي"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9816
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"القاضي"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9817
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"عبد الله"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9812
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"O''Brien"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9812
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"""Jr"""' AND rowid > 9800 ORDER BY rowid;
-- rows: 9813
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"100% d"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9814
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"a_b"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9815
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"سعاد "' AND rowid > 9800 ORDER BY rowid;
-- rows: 
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"خالد"' AND rowid > 9800 ORDER BY rowid;
-- rows: 9816
SELECT rowid FROM PersonNameSearch WHERE PersonNameSearch = '"ي ال"' AND rowid > 9800 ORDER BY rowid;
