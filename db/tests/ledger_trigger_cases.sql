-- The documents' triggers (running money and stock sums, stock rules, destinations by kind,
-- item guards, links of detail rows) as writes that every engine must answer alike: each case
-- runs after the fixture, in one transaction rolled back after it, on a newly prepared database
-- of each engine; every statement's refusal or success is compared between the engines, then
-- every reading.
--
--   -- fixture              the statements after it run before every case
--   -- case: <name>         starts a case
--   -- reading: <name>      the next statement is a query read after every case
-- A statement ends with ";" at the end of its line. Keys are far above the program's own rows
-- and dates in 2031, so that the readings see the cases' rows alone.

-- fixture
-- Two stores, a beneficiary, two sub-items, a permit bringing 10 of the first into the first
-- store, a journal entry between two accounts and 300 in the first department's custody.
INSERT INTO tblCurrencies (Cur_ID, Cur_Name) VALUES (901, 'عملة التجربة');
INSERT INTO tblAccounts (Acc_ID, Acc_Code, Acc_Name) VALUES (901, '9901', 'حساب أ'), (902, '9902', 'حساب ب');
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (901, '901', 'مخزن التجربة أ', 1), (902, '902', 'مخزن التجربة ب', 2);
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name) VALUES (901, '901', 'مستفيد التجربة');
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (901, '99', 'صنف رئيسي');
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (901, '99001', 'صنف أ', 901), (902, '99002', 'صنف ب', 901);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9001, '1', '2031-01-05', 7, 901, 0);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9001, 901, 901, 10);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, MoneyType) VALUES (9002, '1', '2031-01-06', 13, 0);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) VALUES (9002, 901, 1, 1000.10, 901), (9002, 902, 0, 1000.10, 901);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, MoneyType) VALUES (9003, '2', '2031-01-02', 13, 0);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) VALUES (9003, (SELECT Acc_ID FROM tblAccounts WHERE RltedTblID = 'tblDepartment/901' AND Parent_ID = '010204'), 1, 300, 1);

-- case: journal lines in and out of the sums
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) VALUES (9002, 901, 0, 999.90, 901);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) VALUES (9002, 902, 1, NULL, 901);
UPDATE tblTransDetailsMoney SET Donation_Money = 0.0001 WHERE Trans_Header_ID = 9002 AND Donation_Money = 999.90;
UPDATE tblTransDetailsMoney SET Acc_ID = 902 WHERE Trans_Header_ID = 9002 AND Acc_ID = 901;
DELETE FROM tblTransDetailsMoney WHERE Trans_Header_ID = 9002 AND Donation_Money IS NULL;

-- case: a header moved to another month and kind, then deleted
UPDATE tblTransHeaders SET Trans_Date = '2031-02-01' WHERE Trans_Head_ID = 9002;
UPDATE tblTransHeaders SET MoneyType = 2 WHERE Trans_Head_ID = 9002;
UPDATE tblTransHeaders SET HeadNotes = 'لا يغير المجاميع' WHERE Trans_Head_ID = 9002;
UPDATE tblTransHeaders SET Trans_Type = 16 WHERE Trans_Head_ID = 9002;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9002;

-- case: bank, spending and transfer kinds keyed by their own columns
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, Place_ID) VALUES (9010, '5', '2031-03-01', 14, 901, 902, 7);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9010, 250.5);
-- More than the custody holds.
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9010, 49.6);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Place_ID) VALUES (9011, '6', '2031-03-02', 10, 902, 7);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9011, 12.3456);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9012, '7', '2031-03-03', 15);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9012, 100, 901, 44, 2), (9012, 350, 901, 44, 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9013, '8', NULL, 2);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9013, 70, 901, 44);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9014, '9', '2031-03-04', 0);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Notes) VALUES (9014, 70, 'ملاحظة المبلغ');
UPDATE tblTransHeaders SET Dep_ID = 902 WHERE Trans_Head_ID = 9010;
UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9011 WHERE Trans_Header_ID = 9010;

-- case: stock in and out of a store
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9020, '2', '2031-01-07', 6, 901, 901, 0);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 4);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 6.5);
-- Each line alone fits in what is left (6), the two together do not.
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 4), (9020, 901, 901, 4);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 3), (9020, 901, 901, 3);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 901, 6);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, 902, 1);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9020, 901, NULL, 1);
UPDATE tblTransDetailsItems SET Item_Quantity = 7 WHERE Trans_Header_ID = 9020 AND Item_Quantity = 4;
UPDATE tblTransDetailsItems SET Item_Quantity = 3 WHERE Trans_Header_ID = 9001;
DELETE FROM tblTransDetailsItems WHERE Trans_Header_ID = 9001;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9001;
UPDATE tblTransHeaders SET Dep_ID = 902 WHERE Trans_Head_ID = 9020;
UPDATE tblTransHeaders SET Dest_ID = 902 WHERE Trans_Head_ID = 9001;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9020;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9001;

-- case: a permit's negative line and a line moved between documents
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9001, 901, 901, -11);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9001, 901, 901, -2);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9021, '3', '2031-01-08', 6, 902);
UPDATE tblTransDetailsItems SET Trans_Header_ID = 9021 WHERE Trans_Header_ID = 9001 AND Item_Quantity = 10;
UPDATE tblTransHeaders SET Trans_Type = 6, Dep_ID = 901 WHERE Trans_Head_ID = 9001;
DELETE FROM tblTransDetailsItems WHERE Trans_Header_ID = 9001 AND Item_Quantity = -2;

-- case: destinations by kind
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9030, '4', '2031-01-09', 6, 901, 901, 0);
DELETE FROM tblSuppClientDonator WHERE Person_ID = 901;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9031, '41', '2031-01-09', 6, 999, 0);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9032, '42', '2031-01-09', 6, 902, 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES (9033, '4', '2031-01-09', 9, 999);
UPDATE tblTransHeaders SET TreatType = 1 WHERE Trans_Head_ID = 9030;
UPDATE tblTransHeaders SET TreatType = 0 WHERE Trans_Head_ID = 9032;
DELETE FROM tblSuppClientDonator WHERE Person_ID = 901;
DELETE FROM tblDepartment WHERE Dep_ID = 902;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID IN (9030, 9032);
DELETE FROM tblSuppClientDonator WHERE Person_ID = 901;

-- case: items named by item lines
DELETE FROM tblItemsBranched WHERE Item_Branched_ID = 901;
DELETE FROM tblItems WHERE Item_ID = 901;
DELETE FROM tblItemsBranched WHERE Item_Branched_ID = 902;
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (903, '099001', 'صنف مكرر', 901);
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (904, '99003', 'صنف ج', 901);
-- A code that is no number counts as 0, once.
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (905, 'ب1', 'صنف د', 901);
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (906, '', 'صنف هـ', 901);

-- case: document numbers that are not all digits are stored
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9040, 'D1', '2031-05-01', 11, 901);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9041, '', '2031-05-02', 11, 901);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9042, '12abc', '2031-05-03', 11, 901);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9043, '123456789012345', '2031-05-04', 11, 901);

-- case: detail rows that arrive without their header's key
INSERT INTO tblTransHeaders (Trans_Code, Trans_Date, Trans_Type) VALUES ('10', '2031-04-01', 1);
INSERT INTO tblTransDetailsMoney (Donation_Money, Notes) VALUES (15, 'تربط بالسند الأخير');
INSERT INTO tblDetailsDest (Dest_Employee_ID) VALUES (NULL);
INSERT INTO tblDetailsDep (Dep_Employee_ID) VALUES (NULL);

-- reading: tblMoneySums
SELECT s.Trans_Type, s.YearMonth, s.MoneyType, a.Acc_Code, s.Currency_Type_ID, s.Dep_ID, s.Dest_ID, s.Place_ID, s.Bank_Account_ID, s.ExchangeType, s.Lines, s.Counted, s.Sided, s.DebitTerms, s.CreditTerms, s.DebitUnits, s.CreditUnits, s.AmountUnits FROM tblMoneySums s LEFT JOIN tblAccounts a ON a.Acc_ID = s.Acc_ID WHERE s.YearMonth LIKE '2031%' OR (s.YearMonth = '' AND s.Bank_Account_ID = 44);

-- reading: tblStockSums
SELECT Store_ID, Item_ID, Lines, Counted, QuantityUnits FROM tblStockSums WHERE Store_ID > 900;

-- reading: VWStoreItems
SELECT Dest_ID, Item_ID, Item_Total FROM VWStoreItems WHERE Dest_ID > 900;

-- reading: headers
SELECT Trans_Type, Trans_Date, Dep_ID, Dest_ID, TreatType, MoneyType, Notes_Money FROM tblTransHeaders WHERE Trans_Date LIKE '2031%' OR Trans_Head_ID > 9000;

-- reading: money lines
SELECT h.Trans_Code, h.Trans_Type, a.Acc_Code, m.Acc_Type, m.Donation_Money FROM tblTransDetailsMoney m LEFT JOIN tblTransHeaders h ON h.Trans_Head_ID = m.Trans_Header_ID LEFT JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID WHERE h.Trans_Date LIKE '2031%';

-- reading: item lines
SELECT h.Trans_Code, h.Trans_Type, l.Item_ID, l.Item_Quantity FROM tblTransDetailsItems l JOIN tblTransHeaders h ON h.Trans_Head_ID = l.Trans_Header_ID WHERE h.Trans_Date LIKE '2031%';

-- reading: staff rows
SELECT (SELECT COUNT(*) FROM tblDetailsDest d JOIN tblTransHeaders h ON h.Trans_Head_ID = d.Trans_Header_ID WHERE h.Trans_Date LIKE '2031%'), (SELECT COUNT(*) FROM tblDetailsDep d JOIN tblTransHeaders h ON h.Trans_Head_ID = d.Trans_Header_ID WHERE h.Trans_Date LIKE '2031%');

-- reading: catalogue
SELECT Item_Branched_ID FROM tblItemsBranched WHERE Item_Branched_ID > 900;

-- reading: masters
SELECT (SELECT COUNT(*) FROM tblDepartment WHERE Dep_ID > 900), (SELECT COUNT(*) FROM tblSuppClientDonator WHERE Person_ID > 900);
