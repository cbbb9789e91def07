-- The rules the database's triggers keep, as writes and what each must answer, the same on
-- every engine. Each case runs on a newly prepared database, in one transaction that is
-- rolled back after it.
--
--   -- case: <name>        starts a case
--   -- refused: <message>  the next statement is refused with a message that holds <message>
--   -- refused             the next statement is refused, whatever the message
--   -- refused at the end  the next statement passes, but the transaction is refused when it
--                          ends (a deferred rule); the case goes on without it
--   -- rows: <rows>        the next statement is a query answering exactly these rows: fields
--                          joined by "|", rows by " / ", Null as "-", nothing as ""
-- Every other statement must pass. A statement ends with ";" at the end of its line.
-- Amounts are read as whole hundredths, so that every engine writes them alike.

-- case: a store's stock of a sub-item never goes below nothing whatever writes it
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 1), (9702, '9702', 'دار التجربة ب', 1);
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس');
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701), (9702, '970002', 'بناطيل', 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9711, '9711', '2031-02-01', 7, 9701, 0);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9721, 9711, 9701, 9701, 10);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9712, '9712', '2031-02-02', 6, 9701, 9702, 3);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9722, 9712, 9701, 9701, 8);
-- refused: a store cannot give more of a sub-item than it holds
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9723, 9712, 9701, 9701, 2.0001);
-- refused: a store cannot give more of a sub-item than it holds
UPDATE tblTransDetailsItems SET Item_Quantity = 11 WHERE Trans_Details_ID = 9722;
-- refused: a store cannot give more of a sub-item than it holds
UPDATE tblTransDetailsItems SET Item_Quantity = 7.9999 WHERE Trans_Details_ID = 9721;
-- refused: a store cannot give more of a sub-item than it holds
UPDATE tblTransDetailsItems SET Item_ID = 9702 WHERE Trans_Details_ID = 9721;
-- refused: a store cannot give more of a sub-item than it holds
UPDATE tblTransHeaders SET Dest_ID = 9702 WHERE Trans_Head_ID = 9711;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Type = 6, Dep_ID = 9701, TreatType = 3 WHERE Trans_Head_ID = 9711;
-- refused: a store cannot give more of a sub-item than it holds
UPDATE tblTransHeaders SET Dep_ID = 9702 WHERE Trans_Head_ID = 9712;
-- refused: the items of this permit have left the store
DELETE FROM tblTransDetailsItems WHERE Trans_Details_ID = 9721;
-- refused: the items of this permit have left the store
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9711;
-- What lowers nothing passes: the permit's date, its line raised, the issue's line lowered to what there is.
UPDATE tblTransHeaders SET Trans_Date = '2031-03-01', HeadNotes = 'تاريخ آخر' WHERE Trans_Head_ID = 9711;
UPDATE tblTransDetailsItems SET Item_Quantity = 12 WHERE Trans_Details_ID = 9721;
UPDATE tblTransDetailsItems SET Item_Quantity = 12 WHERE Trans_Details_ID = 9722;
-- rows: 9701|9701|0
SELECT Dest_ID, Item_ID, Item_Total FROM VWStoreItems WHERE Dest_ID = 9701;
-- An issue's line that leaves the store, deleted, and the issue gone: the permit may go.
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9712;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9711;
-- rows: 0
SELECT COUNT(*) FROM VWStoreItems WHERE Dest_ID = 9701 AND Item_Total <> 0;

-- case: a transfer or a receipt taken into a store is fixed in what the permit took
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 1), (9702, '9702', 'دار التجربة ب', 1);
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس');
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701), (9702, '970002', 'بناطيل', 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9711, '9711', '2031-02-01', 7, 9701, 0);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9721, 9711, 9701, 9701, 10);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9713, '9713', '2031-02-02', 6, 9701, 9702, 2);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9724, 9713, 9701, 9701, 10);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9714, '9714', '2031-02-03', 7, 9701, 9702, 2, 9713);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9725, 9714, 9701, 9701, 10);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9715, '9715', '2031-02-04', 5, 9702, 2);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9726, 9715, 9701, 9702, 4, 25);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9716, '9716', '2031-02-05', 7, 9702, 2, 9715);
-- refused: FOREIGN KEY constraint failed: a store addition permit took this document in
UPDATE tblTransDetailsItems SET Item_Quantity = 2 WHERE Trans_Details_ID = 9724;
-- refused: FOREIGN KEY constraint failed: a store addition permit took this document in
UPDATE tblTransDetailsItems SET Item_ID = 9702 WHERE Trans_Details_ID = 9724;
-- refused: FOREIGN KEY constraint failed: a store addition permit took this document in
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9727, 9713, 9701, 9702, 1);
-- refused: FOREIGN KEY constraint failed: a store addition permit took this document in
DELETE FROM tblTransDetailsItems WHERE Trans_Details_ID = 9724;
-- refused: FOREIGN KEY constraint failed: a store addition permit took this document in
UPDATE tblTransHeaders SET Dest_ID = 9701, TreatType = 3 WHERE Trans_Head_ID = 9713;
-- refused: FOREIGN KEY constraint failed
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9713;
-- refused: FOREIGN KEY constraint failed: a store addition permit took this document in
UPDATE tblTransDetailsItems SET Item_Quantity = 40 WHERE Trans_Details_ID = 9726;
-- refused: FOREIGN KEY constraint failed: a store addition permit took this document in
UPDATE tblTransHeaders SET Dest_ID = 9701 WHERE Trans_Head_ID = 9715;
-- Its number, date and notes are its own; once the permit is gone the transfer is free again.
UPDATE tblTransHeaders SET Trans_Code = '9723', Trans_Date = '2031-02-06', HeadNotes = 'ملاحظة' WHERE Trans_Head_ID = 9713;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9714;
UPDATE tblTransDetailsItems SET Item_Quantity = 2 WHERE Trans_Details_ID = 9724;
-- rows: 9701|9701|8
SELECT Dest_ID, Item_ID, Item_Total FROM VWStoreItems WHERE Dest_ID IN (9701, 9702) AND Item_Total <> 0 ORDER BY Dest_ID;

-- case: quantities of store and in-kind documents are above nothing and their values not below it
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 1);
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس');
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9711, '9711', '2031-02-01', 7, 9701, 0);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9721, 9711, 9701, 9701, 10, 0);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9712, '9712', '2031-02-02', 6, 9701, 9701, 3);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9715, '9715', '2031-02-04', 5, 9701, 2);
-- refused: an item line's quantity is above nothing
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9712, 9701, 9701, -50);
-- refused: an item line's quantity is above nothing
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9711, 9701, 9701, -1);
-- refused: an item line's quantity is above nothing
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9711, 9701, 9701, 0);
-- refused: an item line's quantity is above nothing
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9715, 9701, 9701, -3, 25);
-- refused: an item line's quantity is above nothing
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9715, 9701, 9701, 3, -0.0001);
-- refused: an item line's quantity is above nothing
UPDATE tblTransDetailsItems SET Item_Quantity = -10 WHERE Trans_Details_ID = 9721;
-- refused: an item line's quantity is above nothing
UPDATE tblTransDetailsItems SET Item_Value = -1 WHERE Trans_Details_ID = 9721;
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9712, 9701, 9701, 0.0001, 0);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9715, 9701, 9701, 3, 25);
-- rows: 9701|9701|9.9999
SELECT Dest_ID, Item_ID, Item_Total FROM VWStoreItems WHERE Dest_ID = 9701;

-- case: a conversion's amount and rate and an exchange rate are above nothing
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9731, '9731', '2031-02-01', 15);
-- refused: a conversion's amount and rate are above nothing
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, ExchangeValue, ExchangeType) VALUES (9741, 9731, -1000, 2, 30, 2);
-- refused: a conversion's amount and rate are above nothing
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, ExchangeValue, ExchangeType) VALUES (9741, 9731, 100, 2, -30, 2);
-- refused: a conversion's amount and rate are above nothing
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, ExchangeType) VALUES (9742, 9731, -30000, 1, 1);
-- refused: a conversion's amount and rate are above nothing
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, ExchangeType) VALUES (9742, 9731, 0, 1, 1);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, ExchangeType) VALUES (9742, 9731, 3000, 1, 1);
-- refused: a conversion's amount and rate are above nothing
UPDATE tblTransDetailsMoney SET Donation_Money = -3000 WHERE Trans_Details_ID = 9742;
-- refused: an exchange rate is above nothing
INSERT INTO tblCurrencyExchange (Exc_ID, Cur_ID, Exc_Date, Exc_value) VALUES (9751, 2, '2031-02-01', -5);
-- refused: an exchange rate is above nothing
INSERT INTO tblCurrencyExchange (Exc_ID, Cur_ID, Exc_Date, Exc_value) VALUES (9751, 2, '2031-02-01', 0);
INSERT INTO tblCurrencyExchange (Exc_ID, Cur_ID, Exc_Date, Exc_value) VALUES (9751, 2, '2031-02-01', 47.123456);
-- refused: an exchange rate is above nothing
UPDATE tblCurrencyExchange SET Exc_value = -47.123456 WHERE Exc_ID = 9751;
-- rows: 47123456
SELECT CAST(ROUND(Exc_value * 1000000, 0) AS INTEGER) FROM tblCurrencyExchange WHERE Exc_ID = 9751;

-- case: a document number stands once in the scope its screen checks
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 1), (9702, '9702', 'دار التجربة ب', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9761, '7', '2031-02-01', 6, 9701, 9701, 3);
-- refused: عفوا كود الايصال مدخل من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9762, '007', '2032-05-01', 6, 9702, 9702, 3);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9762, '007', '2031-02-01', 7, 9701, 0);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Type = 6, Dep_ID = 9701, TreatType = 3 WHERE Trans_Head_ID = 9762;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9763, '8', '2031-02-01', 6, 9701, 9701, 3);
-- refused: عفوا كود الايصال مدخل من قبل
UPDATE tblTransHeaders SET Trans_Code = ' 7' WHERE Trans_Head_ID = 9763;
UPDATE tblTransHeaders SET Trans_Code = '0008', HeadNotes = 'رقمه هو' WHERE Trans_Head_ID = 9763;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9771, '1', '2031-03-01', 10, 9701);
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9772, '1', '2031-12-31', 10, 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9772, '1', '2032-01-01', 10, 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9773, '1', '2031-05-01', 10, 9702);
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
UPDATE tblTransHeaders SET Trans_Date = '2031-06-01' WHERE Trans_Head_ID = 9772;
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
UPDATE tblTransHeaders SET Dep_ID = 9701 WHERE Trans_Head_ID = 9773;
UPDATE tblTransHeaders SET Trans_Date = '2031-06-01', Trans_Code = '2' WHERE Trans_Head_ID = 9772;
UPDATE tblTransHeaders SET Trans_Date = '2031-01-01', ReciverName = 'مستلم' WHERE Trans_Head_ID = 9771;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9781, '5', '2031-02-01', 15);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9782, '5', '2032-02-01', 15);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9782, '6', '2031-02-01', 15);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
UPDATE tblTransHeaders SET Trans_Code = '5' WHERE Trans_Head_ID = 9782;
-- rows: 9761|7 / 9762|007 / 9763|0008 / 9771|1 / 9772|2 / 9773|1 / 9781|5 / 9782|6
SELECT Trans_Head_ID, Trans_Code FROM tblTransHeaders WHERE Trans_Head_ID BETWEEN 9760 AND 9790 ORDER BY Trans_Head_ID;

-- case: a journal entry's number stands once in its month, year and money type
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES (9801, '3', '3', '2031-02-01', 13, 0);
-- refused: عفوا لقد سبق تسجيل هذا القيد من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES (9802, '3', '3', '2031-02-28', 16, 0);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES (9802, '3', '3', '2031-03-01', 13, 0);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES (9803, '3', '3', '2031-02-10', 13, 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES (9804, '3', '3', '2032-02-10', 13, 0);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES (9805, '03', '03', '2031-02-05', 13, 0);
-- refused: عفوا لقد سبق تسجيل هذا القيد من قبل
UPDATE tblTransHeaders SET Trans_Date = '2031-02-15' WHERE Trans_Head_ID = 9802;
-- refused: عفوا لقد سبق تسجيل هذا القيد من قبل
UPDATE tblTransHeaders SET MoneyType = 0 WHERE Trans_Head_ID = 9803;
-- refused: عفوا لقد سبق تسجيل هذا القيد من قبل
UPDATE tblTransHeaders SET Trans_Date = '2031-02-11' WHERE Trans_Head_ID = 9804;
-- refused: عفوا لقد سبق تسجيل هذا القيد من قبل
UPDATE tblTransHeaders SET DailyCode = '3' WHERE Trans_Head_ID = 9805;
UPDATE tblTransHeaders SET Trans_Date = '2031-02-15', DailyCode = '4', Trans_Code = '4' WHERE Trans_Head_ID = 9802;
UPDATE tblTransHeaders SET Trans_Date = '2031-02-27', HeadNotes = 'في شهره' WHERE Trans_Head_ID = 9801;
-- rows: 9801|3|2031-02|0 / 9802|4|2031-02|0 / 9803|3|2031-02|1 / 9804|3|2032-02|0 / 9805|03|2031-02|0
SELECT Trans_Head_ID, DailyCode, SUBSTR(CAST(Trans_Date AS VARCHAR(10)), 1, 7), MoneyType FROM tblTransHeaders WHERE Trans_Head_ID BETWEEN 9801 AND 9809 ORDER BY Trans_Head_ID;

-- case: numbers of custody documents and incomes stand once in their scope
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 1), (9702, '9702', 'دار التجربة ب', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9811, '12', '2031-02-01', 9, 9701);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9812, '12', '2035-02-01', 9, 9702);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9812, '012', '2031-02-01', 9, 9702);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) VALUES (9813, '12', '2031-02-01', 14, 9701, 9702);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
UPDATE tblTransHeaders SET Trans_Code = '12' WHERE Trans_Head_ID = 9812;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Type = 9, Dest_ID = NULL WHERE Trans_Head_ID = 9813;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES (9821, '5', '2031-02-01', 1, 9701);
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES (9822, '005', '2036-02-01', 1, 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES (9822, '5', '2031-02-01', 1, 9702);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, IsSk) VALUES (9823, '6', '2031-02-01', 0, 9701, 0);
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES (9824, '6', '2031-02-01', 1, 9701);
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
UPDATE tblTransHeaders SET Dest_ID = 9701 WHERE Trans_Head_ID = 9822;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9831, '40', '2031-02-01', 2);
-- refused: عفوا لقد سبق تسجيل هذا المسلسل من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9832, '0040', '2031-03-01', 2);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9832, '40', '2031-03-01', 3);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9833, '40', '2032-03-01', 3);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9833, '41', '2031-03-01', 3);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
UPDATE tblTransHeaders SET Trans_Code = '040' WHERE Trans_Head_ID = 9833;
UPDATE tblTransHeaders SET Trans_Code = '041', HeadNotes = 'رقمه هو' WHERE Trans_Head_ID = 9833;
-- rows: 9811|12 / 9812|012 / 9813|12 / 9821|5 / 9822|5 / 9823|6 / 9831|40 / 9832|40 / 9833|041
SELECT Trans_Head_ID, Trans_Code FROM tblTransHeaders WHERE Trans_Head_ID BETWEEN 9811 AND 9839 ORDER BY Trans_Head_ID;

-- case: a voucher's number and its cheques stand once among the vouchers
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9841, '7', '2031-02-01', 8), (9851, '7', '2031-02-01', 12);
-- refused: عفوا كود الايصال مدخل من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9842, '07', '2033-02-01', 8);
-- refused: عفوا كود الايصال مدخل من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9852, '7', '2031-02-01', 12);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9861, '7', '2031-02-01', 17);
-- refused: عفوا كود الايصال مدخل من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9862, '7', '2031-02-01', 17);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9842, '8', '2031-02-01', 8), (9843, '9', '2031-02-01', 2);
-- refused: عفوا كود الايصال مدخل من قبل
UPDATE tblTransHeaders SET Trans_Code = '7' WHERE Trans_Head_ID = 9842;
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Cheq_No, Bank_Account_ID, Currency_Type_ID) VALUES (9871, 9841, 100, '5001', 1, 1), (9872, 9841, 100, '5001', 1, 1);
-- refused: عفوا رقم الشيك المدخل مسجل من قبل
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Cheq_No, Bank_Account_ID, Currency_Type_ID) VALUES (9873, 9842, 100, '005001', 1, 1);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Cheq_No, Bank_Account_ID, Currency_Type_ID) VALUES (9873, 9842, 100, '5002', 1, 1), (9874, 9843, 100, '5001', 1, 1);
-- refused: عفوا رقم الشيك المدخل مسجل من قبل
UPDATE tblTransDetailsMoney SET Cheq_No = '5001' WHERE Trans_Details_ID = 9873;
-- refused: عفوا رقم الشيك المدخل مسجل من قبل
UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9842 WHERE Trans_Details_ID = 9874;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Type = 8, Trans_Code = '99' WHERE Trans_Head_ID = 9843;
UPDATE tblTransDetailsMoney SET Cheq_No = '5001', Notes = 'كما هو' WHERE Trans_Details_ID = 9872;
-- rows: 9871|5001 / 9872|5001 / 9873|5002 / 9874|5001
SELECT Trans_Details_ID, Cheq_No FROM tblTransDetailsMoney WHERE Trans_Details_ID BETWEEN 9871 AND 9879 ORDER BY Trans_Details_ID;

-- case: a licence's number stands once in its year and a receipt's once under its licence
INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From) VALUES (9881, '7', '2031-01-01'), (9882, '8', '2031-03-01');
-- refused: عفوا لقد تم إدخال كود الترخيص من قبل
INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From) VALUES (9883, '007', '2031-12-31');
INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From) VALUES (9883, '7', '2032-01-01');
-- refused: عفوا لقد تم إدخال كود الترخيص من قبل
UPDATE tblMoneyLicense SET Lic_Date_From = '2031-06-01' WHERE Lic_ID = 9883;
-- refused: عفوا لقد تم إدخال كود الترخيص من قبل
UPDATE tblMoneyLicense SET Lic_Code = '7' WHERE Lic_ID = 9882;
UPDATE tblMoneyLicense SET Lic_Date_From = '2031-02-01', Notes = 'في سنته' WHERE Lic_ID = 9881;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9891, '3', '2031-02-01', 4), (9892, '03', '2031-02-02', 4), (9893, '4', '2031-02-03', 4);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, MoneyGat_License_ID) VALUES (9895, 9891, 10, 9881), (9897, 9893, 10, 9881);
-- refused: عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, MoneyGat_License_ID) VALUES (9896, 9892, 10, 9881);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, MoneyGat_License_ID) VALUES (9896, 9892, 10, 9882);
-- refused: عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص
UPDATE tblTransDetailsMoney SET MoneyGat_License_ID = 9881 WHERE Trans_Details_ID = 9896;
-- refused: عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص
UPDATE tblTransHeaders SET Trans_Code = '3' WHERE Trans_Head_ID = 9893;
UPDATE tblTransHeaders SET Trans_Code = '5' WHERE Trans_Head_ID = 9893;
-- rows: 9881|7 / 9882|8 / 9883|7
SELECT Lic_ID, Lic_Code FROM tblMoneyLicense WHERE Lic_ID BETWEEN 9881 AND 9889 ORDER BY Lic_ID;

-- case: a supplier's customer's or beneficiary's code stands once in its kind and a main item's code once
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsSupp) VALUES (9901, '510101', 'مورد أ', 1);
-- refused: عفوا لقد سبق تسجيل شخص بهذا الكود من قبل
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsSupp) VALUES (9902, '510101', 'مورد ب', 1);
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsClient) VALUES (9902, '510101', 'عميل', 1);
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsBeneficary) VALUES (9903, '510101', 'مستفيد', 1);
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator) VALUES (9904, '510101', 'متبرع', 1);
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsSupp) VALUES (9905, '0510101', 'مورد ج', 1);
-- refused: عفوا لقد سبق تسجيل شخص بهذا الكود من قبل
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsClient) VALUES (9906, '510101', 'عميل آخر', 1);
-- refused: عفوا لقد سبق تسجيل شخص بهذا الكود من قبل
UPDATE tblSuppClientDonator SET Person_Code = '510101' WHERE Person_ID = 9905;
-- refused: عفوا لقد سبق تسجيل شخص بهذا الكود من قبل
UPDATE tblSuppClientDonator SET IsSupp = 1, IsClient = NULL WHERE Person_ID = 9902;
UPDATE tblSuppClientDonator SET Person_Name = 'مورد أ بعد', Person_Code = '510101' WHERE Person_ID = 9901;
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9911, '9001', 'ملابس'), (9912, '9002', 'أغذية');
-- refused: UNIQUE constraint failed: tblItems.Item_Code
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9913, '9001', 'أدوات');
-- refused: UNIQUE constraint failed: tblItems.Item_Code
UPDATE tblItems SET Item_Code = '9001' WHERE Item_ID = 9912;
UPDATE tblItems SET Item_Name = 'ملابس جديدة', Item_Code = '9001' WHERE Item_ID = 9911;
-- rows: 9901|510101 / 9902|510101 / 9903|510101 / 9904|510101 / 9905|0510101
SELECT Person_ID, Person_Code FROM tblSuppClientDonator WHERE Person_ID BETWEEN 9901 AND 9909 ORDER BY Person_ID;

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
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Trans_Code, IsSk) VALUES (9603, 0, '2024-06-05', 9001, '15', 1), (9604, 0, '2025-01-05', 9001, '15', 0);
-- A department's income receipt tests its number among every document of its department.
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Trans_Code, IsSk) VALUES (9605, 1, '2024-01-05', 9001, '15', 0);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dest_ID, Trans_Code, IsSk) VALUES (9605, 1, '2024-01-05', 9001, '16', 0);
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
-- refused at the end
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9602, 40.06);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9602, 40.05);
-- rows: 0
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9001;
-- refused at the end
UPDATE tblTransDetailsMoney SET Donation_Money = 40.06 WHERE Trans_Details_ID = 9702;
-- refused at the end
UPDATE tblTransHeaders SET Dep_ID = 9002 WHERE Trans_Head_ID = 9602;
DELETE FROM tblTransDetailsMoney WHERE Trans_Details_ID = 9702;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID, Dest_ID) VALUES (9603, 14, '2024-02-06', 9001, 9002);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9703, 9603, 30);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9604, 9, '2024-02-07', 9002);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9704, 9604, 25);
-- refused at the end
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9603;
-- refused at the end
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
-- refused at the end
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9601, 20.26);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9601, 20.25);
-- refused at the end
UPDATE tblTransDetailsMoney SET Donation_Money = 20.26 WHERE Trans_Details_ID = 9702;
-- refused at the end
UPDATE tblTransHeaders SET Trans_Date = '2025-05-01' WHERE Trans_Head_ID = 9601;
-- refused at the end
UPDATE tblTransHeaders SET Dep_ID = 9002 WHERE Trans_Head_ID = 9601;
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9602, 10, '2024-05-01', 9002);
-- refused at the end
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
-- refused at the end
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9703, 9602, 40.06, 2, 9201, 2);
-- refused at the end
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9703, 9602, 1, 2, 9202, 2);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9703, 9602, 40.05, 2, 9201, 2);
-- refused at the end
UPDATE tblTransDetailsMoney SET Donation_Money = 40.06 WHERE Trans_Details_ID = 9703;
UPDATE tblTransDetailsMoney SET Donation_Money = 100.10 WHERE Trans_Details_ID = 9701;
-- refused at the end
UPDATE tblTransDetailsMoney SET Donation_Money = 1 WHERE Trans_Details_ID = 9701;
UPDATE tblTransDetailsMoney SET Donation_Money = 40 WHERE Trans_Details_ID = 9703;
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9704, 9603, 5, 2, 9201, 2);
-- refused at the end
UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9602 WHERE Trans_Details_ID = 9704;
-- rows: 9201|2|5
SELECT Bank_Account_ID, Currency_Type_ID, CAST(ROUND(Total_Balance * 100, 0) AS INTEGER) FROM VWFinalBankBalance WHERE Bank_Account_ID = 9201;

-- case: a custody counts from its account's latest opening entry and the cash-donation pound is the pound
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'إدارة العهدة', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType) VALUES (9601, 16, '2024-01-05', 2), (9603, 13, '2024-06-20', 0), (9604, 16, '2024-07-20', 2), (9605, 13, '2024-07-10', 0), (9606, 13, '2024-08-01', 0);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT t.Trans_Head_ID, a.Acc_ID, 1, 1, t.Amount FROM tblAccounts a CROSS JOIN (SELECT 9601 AS Trans_Head_ID, 100.10 AS Amount UNION ALL SELECT 9603, 7 UNION ALL SELECT 9604, 107.10 UNION ALL SELECT 9605, 3) t WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9001';
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT t.Trans_Head_ID, a.Acc_ID, 0, 1, t.Amount FROM tblAccounts a CROSS JOIN (SELECT 9601 AS Trans_Head_ID, 100.10 AS Amount UNION ALL SELECT 9603, 7 UNION ALL SELECT 9604, 107.10 UNION ALL SELECT 9605, 3) t WHERE a.Parent_ID = '41' AND a.RltedTblID = 'tblDepartment/9001';
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9602, 9, '2024-02-05', 9001);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9701, 9602, 60.05);
-- The opening of 2024/25 carries the 107.10 of 2023/24 (its opening 100.10 and the 7 after): the advance is 107.10 and the 3 of July.
-- rows: 11010|5005
SELECT CAST(ROUND(l.Donation_Money * 100, 0) AS INTEGER), CAST(ROUND(t.CurrentValue * 100, 0) AS INTEGER) FROM VWLoanPermanent l INNER JOIN VWDepTotalMoney t ON t.Account_Code = l.ReciverAcc_ID WHERE t.Dest_ID = 9001;
-- refused at the end
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9799, 9602, 50.06);
-- A credit to the custody in the cash-donation pound takes from it as a pound's would.
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9606, Acc_ID, 0, 12, 50.05 FROM tblAccounts WHERE Parent_ID = '010204' AND RltedTblID = 'tblDepartment/9001';
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9606, Acc_ID, 1, 12, 50.05 FROM tblAccounts WHERE Parent_ID = '41' AND RltedTblID = 'tblDepartment/9001';
-- rows: 0
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9001;
-- refused at the end
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9799, 9602, 0.01);
-- refused at the end
UPDATE tblTransDetailsMoney SET Donation_Money = 50.06 WHERE Trans_Header_ID = 9606 AND Acc_Type = 0;
-- A fiscal year from 15 July: the 3 of 10 July belong to 2023/24, which the opening of 20 July carries (107.10, less the 50.05 of August).
UPDATE TblYearAccount SET YearStart = '2010-07-15';
-- rows: 5705
SELECT CAST(ROUND(l.Donation_Money * 100, 0) AS INTEGER) FROM VWLoanPermanent l INNER JOIN VWDepTotalMoney t ON t.Account_Code = l.ReciverAcc_ID WHERE t.Dest_ID = 9001;

-- case: a bank account's pounds take in the cash-donation pound's
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (9001, '91', 'بنك التجربة');
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (9101, 9001, '9101', 'فرع');
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9201, 9101, '111');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date) VALUES (9601, 11, '2024-03-01'), (9602, 11, '2024-03-02'), (9603, 8, '2024-03-03');
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9701, 9601, 20, 1, 9201), (9702, 9602, 50, 12, 9201);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9703, 9603, 70, 1, 9201);
-- rows: 9201|1|0
SELECT Bank_Account_ID, Currency_Type_ID, CAST(ROUND(Total_Balance * 100, 0) AS INTEGER) FROM VWFinalBankBalance WHERE Bank_Account_ID = 9201;
-- refused at the end
UPDATE tblTransDetailsMoney SET Donation_Money = 70.01 WHERE Trans_Details_ID = 9703;
-- refused at the end
UPDATE tblTransDetailsMoney SET Donation_Money = 49.99 WHERE Trans_Details_ID = 9702;

-- case: an account a line names keeps its place in the chart and its owner
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'إدارة العهدة', 1);
INSERT INTO tblAccounts (Acc_ID, Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level) VALUES (9801, '0501990001', '0501', 'حساب له قيود', 3, 3), (9802, '0501990002', '0501', 'حساب بلا قيود', 3, 3);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType) VALUES (9601, 13, '2024-01-05', 0);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) VALUES (9601, 9801, 1, 1, 500000);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblAccounts SET Parent_ID = '010204', RltedTblID = 'tblDepartment/9001' WHERE Acc_ID = 9801;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblAccounts SET RltedTblID = 'tblDepartment/9001' WHERE Acc_ID = 9801;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblAccounts SET Parent_ID = '0502' WHERE Acc_ID = 9801;
UPDATE tblAccounts SET Acc_Name = 'اسم جديد' WHERE Acc_ID = 9801;
UPDATE tblAccounts SET Parent_ID = '0502', RltedTblID = 'test/1' WHERE Acc_ID = 9802;
-- rows: 9801|0501|-|اسم جديد / 9802|0502|test/1|حساب بلا قيود
SELECT Acc_ID, Parent_ID, RltedTblID, Acc_Name FROM tblAccounts WHERE Acc_ID IN (9801, 9802) ORDER BY Acc_ID;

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

-- case: a stored document keeps its kind unless its screen switches between kinds that count alike
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9601, '9601', '2031-02-01', 15), (9602, '9602', '2031-02-01', 8), (9603, '9603', '2031-02-01', 13), (9604, '9604', '2031-02-01', 0), (9605, '9605', '2031-02-01', 7);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Type = 11 WHERE Trans_Head_ID = 9601;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Type = 11 WHERE Trans_Head_ID = 9602;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Type = 9 WHERE Trans_Head_ID = 9603;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Type = NULL WHERE Trans_Head_ID = 9605;
UPDATE tblTransHeaders SET Trans_Type = 16 WHERE Trans_Head_ID = 9603;
UPDATE tblTransHeaders SET Trans_Type = 20 WHERE Trans_Head_ID = 9604;
UPDATE tblTransHeaders SET Trans_Type = 15, HeadNotes = 'كما هو' WHERE Trans_Head_ID = 9601;
-- rows: 9601|15 / 9602|8 / 9603|16 / 9604|20 / 9605|7
SELECT Trans_Head_ID, Trans_Type FROM tblTransHeaders WHERE Trans_Head_ID BETWEEN 9601 AND 9605 ORDER BY Trans_Head_ID;

-- case: a permit's source is fixed once taken in, taken in by one permit and as it gave
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 1), (9702, '9702', 'دار التجربة ب', 1);
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس');
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701), (9702, '970002', 'بناطيل', 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9710, '9710', '2031-01-31', 5, 9701, 0);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9720, 9710, 9701, 9701, 20, 25);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9711, '9711', '2031-02-01', 7, 9701, 0, 9710);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9721, 9711, 9701, 9701, 20);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9712, '9712', '2031-02-02', 6, 9701, 9702, 2), (9713, '9713', '2031-02-02', 6, 9701, 9702, 2);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9722, 9712, 9701, 9701, 10), (9723, 9713, 9701, 9701, 2);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9714, '9714', '2031-02-03', 7, 9701, 9702, 2, 9712);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9724, 9714, 9701, 9701, 10);
-- rows:
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID BETWEEN 9711 AND 9719;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Head_ID_Child = NULL WHERE Trans_Head_ID = 9714;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Head_ID_Child = 9713 WHERE Trans_Head_ID = 9714;
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9715, '9715', '2031-02-04', 7, 9701, 9702, 2, 9712);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9715, '9715', '2031-02-04', 7, 9701, 9702, 2);
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
UPDATE tblTransHeaders SET Trans_Head_ID_Child = 9712 WHERE Trans_Head_ID = 9715;
-- A line raised above its source, a second line, a line taken away: each leaves the permit faulty until it agrees again.
UPDATE tblTransDetailsItems SET Item_Quantity = 100 WHERE Trans_Details_ID = 9724;
-- rows: 9714|1
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID BETWEEN 9711 AND 9719;
UPDATE tblTransDetailsItems SET Item_Quantity = 10 WHERE Trans_Details_ID = 9724;
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9725, 9714, 9701, 9702, 1);
-- rows: 9714|1
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID BETWEEN 9711 AND 9719;
DELETE FROM tblTransDetailsItems WHERE Trans_Details_ID IN (9724, 9725);
-- rows: 9714|1
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID BETWEEN 9711 AND 9719;
-- Written again as its screen writes it, the new lines before the old leave: whole again.
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9726, 9714, 9701, 9701, 4), (9727, 9714, 9701, 9701, 6);
-- A permit that names its source later takes it in whole too.
UPDATE tblTransHeaders SET Trans_Head_ID_Child = 9713 WHERE Trans_Head_ID = 9715;
-- rows: 9715|1
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID BETWEEN 9711 AND 9719;
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9728, 9715, 9701, 9701, 2);
-- rows:
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID BETWEEN 9711 AND 9719;
-- rows: 9702|9701|12
SELECT Dest_ID, Item_ID, Item_Total FROM VWStoreItems WHERE Dest_ID = 9702 AND Item_Total <> 0;

-- case: money and item lines carry no sign their documents do not give
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9601, '9601', '2031-02-01', 8), (9602, '9602', '2031-02-01', 2), (9603, '9603', '2031-02-01', 11), (9604, '9604', '2031-02-01', 1), (9605, '9605', '2031-02-01', 13), (9606, '9606', '2031-02-01', 17);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID) VALUES (9701, 9601, -50000, 1);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID) VALUES (9701, 9602, -0.0001, 1);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID) VALUES (9701, 9603, -1, 1);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID) VALUES (9701, 9604, -1, 1);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_Type, Donation_Money, Currency_Type_ID) VALUES (9701, 9605, 1, -1, 1);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9701, 9601, 50000, 1, 1), (9702, 9602, 0, 1, 1), (9703, 9603, 10, 1, 1);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransDetailsMoney SET Donation_Money = -50000 WHERE Trans_Details_ID = 9701;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Donation_Money) VALUES (9607, '9607', '2031-02-01', 20, -5);
-- refused: يرجى ادخال الكمية والقيمة بأرقام موجبة
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Item_Quantity, Item_Value) VALUES (9606, -1, 5);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Item_Quantity, Item_Value) VALUES (9711, 9606, 1, 5);
-- refused: يرجى ادخال الكمية والقيمة بأرقام موجبة
UPDATE tblTransDetailsItems SET Item_Value = -5 WHERE Trans_Details_ID = 9711;
-- refused: يرجى ادخال قيمة الوديعة بقيمة عددية
INSERT INTO tblDeposits (Deposit_ID, Deposit_Code, Deposit_Value, Deposit_Percentage, Deposit_Returns) VALUES (9801, 9801, -1000, 10, 100);
-- refused: يرجى ادخال نسبة الفائدة على الوديعة بقيمة عددية
INSERT INTO tblDeposits (Deposit_ID, Deposit_Code, Deposit_Value, Deposit_Percentage, Deposit_Returns) VALUES (9801, 9801, 1000, -10, 100);
-- refused: يرجى ادخال قيمة عائد الوديعة بقيمة عددية
INSERT INTO tblDeposits (Deposit_ID, Deposit_Code, Deposit_Value, Deposit_Percentage, Deposit_Returns) VALUES (9801, 9801, 1000, 10, -100);
INSERT INTO tblDeposits (Deposit_ID, Deposit_Code, Deposit_Value, Deposit_Percentage, Deposit_Returns) VALUES (9801, 9801, 1000, 10.12345, 0);
-- refused: يرجى ادخال قيمة عائد الوديعة بقيمة عددية
UPDATE tblDeposits SET Deposit_Returns = -1 WHERE Deposit_ID = 9801;
-- A rate keeps its column's places, rounded alike on every engine.
-- rows: 1000|101235
SELECT CAST(ROUND(Deposit_Value, 0) AS INTEGER), CAST(ROUND(Deposit_Percentage * 10000, 0) AS INTEGER) FROM tblDeposits WHERE Deposit_ID = 9801;

-- case: a conversion is a foreign and a local line of one account the local at the rate
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (9001, '91', 'بنك التجربة');
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (9101, 9001, '9101', 'فرع');
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (9201, 9101, '111'), (9202, 9101, '222');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date) VALUES (9601, 2, '2031-03-01'), (9602, 15, '2031-03-02'), (9603, 15, '2031-03-03');
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) VALUES (9700, 9601, 5000, 2, 9201), (9708, 9601, 5000, 1, 9201), (9709, 9601, 5000, 3, 9201), (9710, 9601, 5000, 12, 9201);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType, ExchangeValue) VALUES (9701, 9602, 1.2345, 2, 9201, 2, 1.00005);
-- rows:
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
-- The product 1.234561725 rounded once: 1.2346.
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9702, 9602, 1.2346, 1, 9201, 1);
-- rows:
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
UPDATE tblTransDetailsMoney SET Donation_Money = 1000000 WHERE Trans_Details_ID = 9702;
-- rows: 9602|2
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
UPDATE tblTransDetailsMoney SET Donation_Money = 1.2345 WHERE Trans_Details_ID = 9702;
-- rows: 9602|2
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
UPDATE tblTransDetailsMoney SET Donation_Money = 1.2346, Currency_Type_ID = 12 WHERE Trans_Details_ID = 9702;
-- rows:
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
-- Another account, a foreign line in pounds or in cash pounds, a third line: no pair.
UPDATE tblTransDetailsMoney SET Bank_Account_ID = 9202 WHERE Trans_Details_ID = 9702;
-- rows: 9602|2
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
UPDATE tblTransDetailsMoney SET Bank_Account_ID = 9201 WHERE Trans_Details_ID = 9702;
UPDATE tblTransDetailsMoney SET Currency_Type_ID = 12 WHERE Trans_Details_ID = 9701;
-- rows: 9602|2
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
UPDATE tblTransDetailsMoney SET Currency_Type_ID = 1 WHERE Trans_Details_ID = 9701;
-- rows: 9602|2
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
UPDATE tblTransDetailsMoney SET Currency_Type_ID = 2 WHERE Trans_Details_ID = 9701;
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9703, 9602, 1, 1, 9201, 1);
-- rows: 9602|2
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
DELETE FROM tblTransDetailsMoney WHERE Trans_Details_ID = 9703;
-- A local line alone, in dollars: no pair.
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType) VALUES (9704, 9603, 777, 3, 9201, 1);
-- rows: 9603|2
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9603;
-- rows:
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID IN (9602, 9603);

-- case: a journalised home permission takes no new line and keeps its mark while its entry stands
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'دار اللجنة', 2);
INSERT INTO tblDep_Debits (Dep_ID, Check_Value, Check_Date) VALUES (9001, 1000, '2031-03-01');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID) VALUES (9601, '1', 10, '2031-05-01', 9001);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9701, 9601, 800);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Type, Trans_Date, MoneyType, Trans_Head_ID_Child) VALUES (9602, '7', '7', 13, '2031-05-02', 1, 9601);
-- rows: 1
SELECT COUNT(*) FROM tblTransHeaders WHERE Trans_Head_ID = 9601 AND IsSk = 1;
-- refused: عفوا لقد تمت متابعة هذا الايصال
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9601, 150);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET IsSk = 0 WHERE Trans_Head_ID = 9601;
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Head_ID_Child = NULL WHERE Trans_Head_ID = 9602;
-- refused: FOREIGN KEY constraint failed
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9601;
UPDATE tblTransHeaders SET IsSk = 1, HeadNotes = 'متابع' WHERE Trans_Head_ID = 9601;
-- The entry gone, the permission is free again.
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9602;
-- rows: 0
SELECT COUNT(*) FROM tblTransHeaders WHERE Trans_Head_ID = 9601 AND IsSk = 1;
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9601, 150);
-- Marked by hand, with no entry naming it: unmarked by hand.
UPDATE tblTransHeaders SET IsSk = 1 WHERE Trans_Head_ID = 9601;
UPDATE tblTransHeaders SET IsSk = 0 WHERE Trans_Head_ID = 9601;
-- rows: 950
SELECT CAST(ROUND(SUM(Donation_Money), 0) AS INTEGER) FROM tblTransDetailsMoney WHERE Trans_Header_ID = 9601;

-- case: a date's year has four digits from 1000
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'دار اللجنة', 2);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
INSERT INTO tblDep_Debits (Dep_ID, Check_Value, Check_Date) VALUES (9001, 700, '0999-03-01');
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID) VALUES (9601, '1', 10, '0999-05-01', 9001);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID) VALUES (9601, '1', 10, '1999-05-01', 9001);
-- refused: عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى
UPDATE tblTransHeaders SET Trans_Date = '0999-05-01' WHERE Trans_Head_ID = 9601;
-- rows: 1
SELECT COUNT(*) FROM tblTransHeaders WHERE Trans_Head_ID = 9601;

-- case: numbers compare and rates round alike on every engine
-- A number as stored is the same with trailing blanks or in Arabic-Indic digits.
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9601, '77', '2031-02-01', 15);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9602, '77 ', '2031-02-01', 15);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9602, '٧٧', '2031-02-01', 15);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9603, '12', '2031-02-01', 9, 9701);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9604, '12  ', '2031-02-01', 9, 9701);
-- refused: عفوا لقد سبق تسجيل هذا الكود من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9604, '١٢', '2031-02-01', 9, 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES (9605, '3', '3', '2031-02-01', 13, 0);
-- refused: عفوا لقد سبق تسجيل هذا القيد من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES (9606, '3 ', '3 ', '2031-02-02', 13, 0);
-- refused: عفوا لقد سبق تسجيل هذا القيد من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES (9606, '٣', '٣', '2031-02-02', 13, 0);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9607, '5', '2031-03-01', 10, 9701);
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9608, '5 ', '2031-04-01', 10, 9701);
-- refused: عفوا لقد سبق تسجيل هذا الايصال من قبل
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES (9608, '٥', '2031-04-01', 10, 9701);
-- A rate's seventh place rounds the sixth, as the server's typed column rounds it.
INSERT INTO tblCurrencyExchange (Exc_ID, Cur_ID, Exc_Date, Exc_value) VALUES (9751, 2, '2031-02-01', 47.1234565), (9752, 2, '2031-02-01', 0.1234564);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9609, '9609', '2031-02-01', 3);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, ExchangeValue) VALUES (9701, 9609, 10, 2, 30.0000005);
-- rows: 9751|47123457 / 9752|123456
SELECT Exc_ID, CAST(ROUND(Exc_value * 10000000, 0) AS INTEGER) / 10 FROM tblCurrencyExchange WHERE Exc_ID IN (9751, 9752) ORDER BY Exc_ID;
-- rows: 30000001
SELECT CAST(ROUND(ExchangeValue * 10000000, 0) AS INTEGER) / 10 FROM tblTransDetailsMoney WHERE Trans_Details_ID = 9701;

-- case: a store addition permit takes in a receipt or a store transfer only and names its giver as its source does
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 2), (9702, '9702', 'دار التجربة ب', 2), (9703, '9703', 'دار التجربة ج', 2);
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس');
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701);
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsBeneficary) VALUES (9760, '9760', 'مستفيد', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9710, '9710', '2031-02-01', 5, 9701, NULL);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9710, 9701, 9701, 10, 25);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9711, '9711', '2031-02-02', 7, 9701, 0, 9710);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9711, 9701, 9701, 10);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9712, '9712', '2031-02-03', 6, 9701, 9702, 2), (9713, '9713', '2031-02-03', 6, 9701, 9760, 0), (9714, '9714', '2031-02-03', 12, NULL, 9701, NULL);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9712, 9701, 9701, 3), (9713, 9701, 9701, 5), (9714, 9701, 9701, 5);
-- A permit of lines naming no source, itself, another permit, an issue to a beneficiary, a supply order: goods from nothing.
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9720, '9720', '2031-02-04', 7, 9701, 0);
-- refused at the end
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9720, 9701, 9701, 1000);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9721, '9721', '2031-02-04', 7, 9701, 0, 9721);
-- refused at the end
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9721, 9701, 9701, 1000);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9722, '9722', '2031-02-04', 7, 9702, 0, 9711);
-- refused at the end
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9722, 9701, 9701, 10);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9723, '9723', '2031-02-04', 7, 9701, 0, 9713);
-- refused at the end
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9723, 9701, 9701, 5);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9724, '9724', '2031-02-04', 7, 9701, 0, 9714);
-- refused at the end
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9724, 9701, 9701, 5);
-- A transfer taken in names the store it left as its giver, or no giver; another home's is refused.
-- refused at the end
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9725, '9725', '2031-02-05', 7, 9703, 9702, 2, 9712);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9725, '9725', '2031-02-05', 7, 9701, 9702, 2, 9712);
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9725, 9701, 9701, 3);
-- refused at the end
UPDATE tblTransHeaders SET Dep_ID = 9703 WHERE Trans_Head_ID = 9725;
-- refused at the end
UPDATE tblTransHeaders SET Dep_ID = 9701 WHERE Trans_Head_ID = 9711;
UPDATE tblTransHeaders SET Dep_ID = NULL WHERE Trans_Head_ID = 9725;
DELETE FROM tblTransHeaders WHERE Trans_Head_ID BETWEEN 9720 AND 9724;
-- rows:
SELECT Trans_Head_ID, Fault FROM tblDocumentFaults WHERE Trans_Head_ID BETWEEN 9710 AND 9729;
-- rows: 9701|9701|2 / 9702|9701|3
SELECT Dest_ID, Item_ID, Item_Total FROM VWStoreItems WHERE Dest_ID IN (9701, 9702) AND Item_Total <> 0 ORDER BY Dest_ID;

-- case: a document that lowers a balance names that balance whole
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'إدارة العهدة', 1), (9002, '069002', 'دار التجربة', 2);
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsBeneficary) VALUES (9760, '9760', 'مستفيد', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID, Dest_ID, TreatType) VALUES (9601, 9, '2031-02-01', NULL, NULL, NULL), (9602, 10, '2031-02-01', NULL, NULL, NULL), (9603, 14, '2031-02-01', NULL, 9001, NULL), (9604, 8, '2031-02-01', NULL, NULL, NULL), (9605, 6, '2031-02-01', NULL, 9760, 0), (9606, 9, '2031-02-01', 9001, NULL, NULL), (9607, 11, '2031-02-01', NULL, NULL, NULL);
-- refused: a document names the balance it lowers
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9601, 1000000);
-- refused: a document names the balance it lowers
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9602, 1000000);
-- refused: a document names the balance it lowers
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9603, 1000000);
-- refused: a document names the balance it lowers
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_Account_ID, Currency_Type_ID) VALUES (9604, 1000000, 1, NULL);
-- refused: a document names the balance it lowers
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_Account_ID, Currency_Type_ID) VALUES (9604, 1000000, NULL, 1);
-- refused: a document names the balance it lowers
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Bank_Account_ID, Currency_Type_ID) VALUES (9604, NULL, 1, 1);
-- refused: a document names the balance it lowers
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Item_Quantity) VALUES (9605, 5);
-- A deposit that names no account raises nothing; a named spending stays named.
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9701, 9607, 1000000);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9606, 0);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Bank_Account_ID, Currency_Type_ID) VALUES (9703, 9604, 0, 1, 1);
-- refused: a document names the balance it lowers
UPDATE tblTransHeaders SET Dep_ID = NULL WHERE Trans_Head_ID = 9606;
-- refused: a document names the balance it lowers
UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9601 WHERE Trans_Details_ID = 9702;
-- refused: a document names the balance it lowers
UPDATE tblTransDetailsMoney SET Currency_Type_ID = NULL WHERE Trans_Details_ID = 9703;
-- refused: a document names the balance it lowers
UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9604 WHERE Trans_Details_ID = 9701;
-- rows: 9604|9703 / 9606|9702 / 9607|9701
SELECT Trans_Header_ID, Trans_Details_ID FROM tblTransDetailsMoney WHERE Trans_Header_ID BETWEEN 9601 AND 9609 ORDER BY Trans_Header_ID;

-- case: a change of the fiscal year's start is kept by the custody's rule
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'إدارة العهدة', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType, Dep_ID) VALUES (9601, 13, '2030-08-01', 0, NULL), (9602, 16, '2031-06-01', 2, NULL), (9603, 9, '2031-06-02', NULL, 9001);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT t.Trans_Head_ID, a.Acc_ID, 1, 1, t.Amount FROM tblAccounts a CROSS JOIN (SELECT 9601 AS Trans_Head_ID, 100 AS Amount UNION ALL SELECT 9602, 0) t WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9001';
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9603, 60);
-- The opening of 1 June 2031 opens the year from 1 July 2030, which holds the advance of August.
-- rows: 4000
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9001;
-- From 1 June the advance falls before the opening's year, the spending stays: below nothing.
-- refused at the end
UPDATE TblYearAccount SET YearStart = '2010-06-01';
-- refused at the end
INSERT INTO TblYearAccount (YearStart) VALUES ('2010-01-01');
-- refused at the end
DELETE FROM TblYearAccount;
UPDATE TblYearAccount SET YearStart = '2010-08-01';
-- rows: 4000
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9001;

-- case: an in-kind receipt's line carries its value
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 2);
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس');
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9710, '9710', '2031-02-01', 5, 9701, 0), (9712, '9712', '2031-02-03', 12, 9701, NULL), (9713, '9713', '2031-02-03', 7, 9701, 0);
-- refused: يرجى استكمال بيانات الصنف
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID) VALUES (9710, 9701, 9701, 4, 0);
-- refused: يرجى استكمال بيانات الصنف
INSERT INTO tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) VALUES (9710, 9701, 9701, 2, 0, 30), (9710, 9701, 9701, 4, 0, NULL);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) VALUES (9720, 9710, 9701, 9701, 4, 0, 25), (9721, 9710, 9701, 9701, 1, 3, 0);
-- refused: يرجى استكمال بيانات الصنف
UPDATE tblTransDetailsItems SET Item_Value = NULL WHERE Trans_Details_ID = 9720;
-- refused: يرجى استكمال بيانات الصنف
UPDATE tblTransDetailsItems SET Item_Value = NULL, Item_Status_ID = 1 WHERE Trans_Header_ID = 9710;
-- A supply order's line without a value stays where it is; moved into the receipt it is refused.
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Item_ID, Item_Quantity) VALUES (9722, 9712, 9701, 5);
-- refused: يرجى استكمال بيانات الصنف
UPDATE tblTransDetailsItems SET Trans_Header_ID = 9710 WHERE Trans_Details_ID = 9722;
UPDATE tblTransDetailsItems SET Item_Value = 30, Item_Status_ID = 1 WHERE Trans_Details_ID = 9720;
-- rows: 9720|3000|12000 / 9721|0|0
SELECT Trans_Details_ID, CAST(ROUND(Item_Price * 100, 0) AS INTEGER), CAST(ROUND(Line_Value * 100, 0) AS INTEGER) FROM RptStuffIncome WHERE Trans_Head_ID = 9710 ORDER BY Trans_Details_ID;

-- case: a custody counted from a fiscal year starting within a month is kept by its rule
UPDATE TblYearAccount SET YearStart = '2010-12-31';
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9002, '069002', 'إدارة العهدة ب', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType, Dep_ID) VALUES (9611, 13, '2031-01-10', 0, NULL), (9612, 9, '2031-01-11', NULL, 9002), (9613, 16, '2031-12-31', 2, NULL), (9614, 13, '2031-12-31', 0, NULL), (9615, 16, '2031-06-15', 2, NULL);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9611, a.Acc_ID, 1, 1, 100 FROM tblAccounts a WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9002';
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9612, 60);
-- rows: 4000
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9002;
-- An opening on the next year's first day opens the custody from that day: the advance before
-- it no longer counts, the spending does, and the custody would stand below nothing.
-- refused at the end
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9613, a.Acc_ID, 1, 1, 1 FROM tblAccounts a WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9002';
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT t.Trans_Head_ID, a.Acc_ID, 1, 1, 1 FROM tblAccounts a CROSS JOIN (SELECT 9614 AS Trans_Head_ID UNION ALL SELECT 9615) t WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9002';
-- rows: 4200
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9002;
-- The same opening made by an entry's kind changed afterwards; an opening is not moved into
-- the next year at all.
-- refused at the end
UPDATE tblTransHeaders SET Trans_Type = 16, MoneyType = 2 WHERE Trans_Head_ID = 9614;
-- refused: عفوا لا يجوز نقل القيد الافتتاحى لحساب العهدة الى سنة مالية تالية لسنته
UPDATE tblTransHeaders SET Trans_Date = '2031-12-31' WHERE Trans_Head_ID = 9615;
-- rows: 4200
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9002;

-- case: an opening entry made by an entry's kind changed is kept by the custody's rule
UPDATE TblYearAccount SET YearStart = '2010-12-31';
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9003, '069003', 'إدارة العهدة ج', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType, Dep_ID) VALUES (9621, 13, '2025-07-01', 1, NULL), (9622, 9, '2026-11-14', NULL, 9003), (9623, 13, '2026-12-16', 1, NULL), (9624, 13, '2026-12-16', 1, NULL);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT t.Trans_Head_ID, a.Acc_ID, 1, t.Cur, t.Amount FROM tblAccounts a CROSS JOIN (SELECT 9621 AS Trans_Head_ID, 100 AS Amount, 1 AS Cur UNION ALL SELECT 9623, 1, 1 UNION ALL SELECT 9624, 5, 12) t WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9003';
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT t.Trans_Head_ID, 2, 0, t.Cur, t.Amount FROM (SELECT 9623 AS Trans_Head_ID, 1 AS Amount, 1 AS Cur UNION ALL SELECT 9624, 5, 12) t;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9622, 60);
-- rows: 4600
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9003;
-- The entry of 16 December made an opening: the year is counted from 31 December 2025, the
-- advance of July 2025 no longer counts, the spending of November 2026 does.
-- refused at the end
UPDATE tblTransHeaders SET Trans_Type = 16 WHERE Trans_Head_ID = 9623;
-- rows: 4600
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9003;

-- case: a home's spending permission gives the date its committee's year is read by
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'دار اللجنة', 2);
INSERT INTO tblDep_Debits (Dep_ID, Check_Value, Check_Date) VALUES (9001, 10000, '2026-03-01');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID) VALUES (9601, '1', 10, '2026-06-01', 9001), (9602, '2', 10, NULL, 9001);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9701, 9601, 980);
-- refused: a document names the balance it lowers
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9602, 1000000);
-- refused: a document names the balance it lowers
UPDATE tblTransHeaders SET Trans_Date = NULL WHERE Trans_Head_ID = 9601;
-- refused: a document names the balance it lowers
UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9602 WHERE Trans_Details_ID = 9701;
-- Dated, the same writes save, and the committee holds what its cheques leave.
UPDATE tblTransHeaders SET Trans_Date = '2026-06-02' WHERE Trans_Head_ID = 9602;
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9702, 9602, 9000);
UPDATE tblTransHeaders SET Trans_Date = '2026-06-03' WHERE Trans_Head_ID = 9601;
-- refused at the end
UPDATE tblTransDetailsMoney SET Donation_Money = 1001 WHERE Trans_Details_ID = 9701;
-- rows: 2000
SELECT CAST(ROUND(curr_Money * 100, 0) AS INTEGER) FROM vwGetLgnaDataYearSum WHERE Dep_ID = 9001 AND yearDate = '2026' AND place_id = 0;

-- case: a custody's journal line gives its date side and account
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9001, '069001', 'إدارة العهدة', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType) VALUES (9601, 13, '2026-07-02', 1), (9602, 13, '2026-07-03', 1), (9603, 13, NULL, 1);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9701, 9601, Acc_ID, 1, 1, 1000 FROM tblAccounts WHERE Parent_ID = '010204' AND RltedTblID = 'tblDepartment/9001';
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) VALUES (9702, 9601, 2, 0, 1, 1000);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9703, 9602, Acc_ID, 0, 1, 300 FROM tblAccounts WHERE Parent_ID = '010204' AND RltedTblID = 'tblDepartment/9001';
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) VALUES (9704, 9602, 2, 1, 1, 300);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9604, 9, '2026-07-05', 9001);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9705, 9604, 700);
-- The return of 300 to the bank, its date, side or account taken away, would give the custody its 300 back.
-- refused: a document names the balance it lowers
UPDATE tblTransHeaders SET Trans_Date = NULL WHERE Trans_Head_ID = 9602;
-- refused: a document names the balance it lowers
UPDATE tblTransDetailsMoney SET Acc_Type = NULL WHERE Trans_Details_ID = 9703;
-- refused: a document names the balance it lowers
UPDATE tblTransDetailsMoney SET Acc_ID = NULL WHERE Trans_Details_ID = 9703;
-- refused: a document names the balance it lowers
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9706, 9603, Acc_ID, 0, 1, 10000 FROM tblAccounts WHERE Parent_ID = '010204' AND RltedTblID = 'tblDepartment/9001';
-- refused: a document names the balance it lowers
UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9603 WHERE Trans_Details_ID = 9704;
-- A line without a currency is the pound's; the return moved a day keeps its place.
UPDATE tblTransHeaders SET Trans_Date = '2026-07-04' WHERE Trans_Head_ID = 9602;
UPDATE tblTransDetailsMoney SET Currency_Type_ID = NULL WHERE Trans_Details_ID = 9703;
-- rows: 0
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9001;
-- refused at the end
UPDATE tblTransDetailsMoney SET Donation_Money = 300.01 WHERE Trans_Details_ID = 9703;

-- case: a store document's item lines name their sub-item and quantity
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة أ', 1), (9702, '9702', 'دار التجربة ب', 1);
INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9701, '9701', 'ملابس');
INSERT INTO tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID) VALUES (9701, '970001', 'قمصان', 9701);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType) VALUES (9710, '9710', '2031-01-31', 5, 9701, 0);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) VALUES (9720, 9710, 9701, 9701, 10, 25);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID, TreatType, Trans_Head_ID_Child) VALUES (9711, '9711', '2031-02-01', 7, 9701, 0, 9710);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9721, 9711, 9701, 9701, 10);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID, TreatType) VALUES (9712, '9712', '2031-02-02', 6, 9701, 9702, 3);
-- refused: يرجى استكمال بيانات الصنف
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9722, 9711, 9701, NULL, 500);
-- refused: يرجى استكمال بيانات الصنف
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9722, 9712, 9701, NULL, 1000);
-- refused: يرجى استكمال بيانات الصنف
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9722, 9712, 9701, 9701, NULL);
INSERT INTO tblTransDetailsItems (Trans_Details_ID, Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity) VALUES (9722, 9712, 9701, 9701, 10);
-- refused: يرجى استكمال بيانات الصنف
UPDATE tblTransDetailsItems SET Item_ID = NULL WHERE Trans_Details_ID = 9722;
-- refused: يرجى استكمال بيانات الصنف
UPDATE tblTransDetailsItems SET Item_Quantity = NULL WHERE Trans_Details_ID = 9722;
-- rows: 9701|9701|0
SELECT Dest_ID, Item_ID, Item_Total FROM VWStoreItems WHERE Dest_ID = 9701;

-- case: a custody's lines of a year its latest opening closed stay as the opening carried them
UPDATE TblYearAccount SET YearStart = '2010-07-01';
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9004, '069004', 'إدارة العهدة د', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType, Dep_ID) VALUES (9631, 13, '2025-08-01', 0, NULL), (9632, 16, '2026-07-01', 2, NULL), (9633, 13, '2026-07-02', 0, NULL), (9634, 9, '2026-07-03', NULL, 9004), (9635, 13, '2025-06-30', 0, NULL);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT t.Line, t.Trans_Head_ID, a.Acc_ID, t.Side, 1, t.Amount FROM tblAccounts a CROSS JOIN (SELECT 9641 AS Line, 9631 AS Trans_Head_ID, 1 AS Side, 200 AS Amount UNION ALL SELECT 9642, 9632, 1, 200 UNION ALL SELECT 9643, 9633, 0, 100) t WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9004';
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) VALUES (9644, 9633, 2, 1, 1, 100), (9645, 9635, 2, 1, 1, 5);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9634, 100);
-- rows: 0
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9004;
-- The return moved into the year the opening closed would give the custody its 100 back.
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
UPDATE tblTransHeaders SET Trans_Date = '2025-06-30' WHERE Trans_Head_ID = 9633;
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
UPDATE tblTransHeaders SET Trans_Date = '2026-06-30 23:59:00' WHERE Trans_Head_ID = 9633;
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
UPDATE tblTransDetailsMoney SET Trans_Header_ID = 9635 WHERE Trans_Details_ID = 9643;
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
UPDATE tblTransDetailsMoney SET Acc_ID = (SELECT a.Acc_ID FROM tblAccounts a WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9004') WHERE Trans_Details_ID = 9645;
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9635, a.Acc_ID, 0, 1, 100 FROM tblAccounts a WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9004';
-- The closed year's advance stays as the opening carried it.
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
UPDATE tblTransDetailsMoney SET Donation_Money = 150 WHERE Trans_Details_ID = 9641;
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
UPDATE tblTransDetailsMoney SET Currency_Type_ID = 12 WHERE Trans_Details_ID = 9641;
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
DELETE FROM tblTransDetailsMoney WHERE Trans_Details_ID = 9641;
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9631;
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
UPDATE tblTransHeaders SET Trans_Type = 16 WHERE Trans_Head_ID = 9631;
-- The opening moved back into the year it closed would count that year twice.
-- refused: عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى
UPDATE tblTransHeaders SET Trans_Date = '2026-06-30' WHERE Trans_Head_ID = 9632;
-- What the custody does not count stays free: another account's lines of the closed year, the
-- advance's note, the return moved within the open year, a new line after the opening.
UPDATE tblTransDetailsMoney SET Donation_Money = 7 WHERE Trans_Details_ID = 9645;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) VALUES (9635, 2, 0, 1, 7);
UPDATE tblTransDetailsMoney SET Notes = 'سلفة' WHERE Trans_Details_ID = 9641;
UPDATE tblTransHeaders SET Trans_Date = '2026-07-01' WHERE Trans_Head_ID = 9633;
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9633, a.Acc_ID, 1, 1, 30 FROM tblAccounts a WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9004';
DELETE FROM tblTransHeaders WHERE Trans_Head_ID = 9635;
-- rows: 3000
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9004;

-- case: a custody's opening keeps its fiscal year
UPDATE TblYearAccount SET YearStart = '2010-07-01';
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9006, '069006', 'إدارة العهدة و', 1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType, Dep_ID) VALUES (9661, 13, '2025-08-01', 0, NULL), (9662, 16, '2026-07-01', 2, NULL), (9663, 9, '2026-08-01', NULL, 9006), (9664, 13, '2026-09-01', 0, NULL), (9665, 16, '2027-07-01', 2, NULL);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT t.Line, t.Trans_Head_ID, a.Acc_ID, t.Side, 1, t.Amount FROM tblAccounts a CROSS JOIN (SELECT 9671 AS Line, 9661 AS Trans_Head_ID, 1 AS Side, 200 AS Amount UNION ALL SELECT 9672, 9662, 1, 200 UNION ALL SELECT 9674, 9664, 0, 10) t WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9006';
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) VALUES (9675, 9664, 2, 1, 1, 10);
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) VALUES (9673, 9663, 150);
-- rows: 4000
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9006;
-- The opening moved into the next year would close the year of the return: the custody would
-- have its 10 back.
-- refused: عفوا لا يجوز نقل القيد الافتتاحى لحساب العهدة الى سنة مالية تالية لسنته
UPDATE tblTransHeaders SET Trans_Date = '2027-07-01' WHERE Trans_Head_ID = 9662;
-- refused: عفوا لا يجوز نقل القيد الافتتاحى لحساب العهدة الى سنة مالية تالية لسنته
UPDATE tblTransHeaders SET Trans_Date = '2027-12-31 10:00:00', Trans_Type = 13 WHERE Trans_Head_ID = 9662;
-- Within its year it moves, and back; a journal entry moves into the next year.
UPDATE tblTransHeaders SET Trans_Date = '2027-06-30 23:59:00' WHERE Trans_Head_ID = 9662;
UPDATE tblTransHeaders SET Trans_Date = '2026-07-01' WHERE Trans_Head_ID = 9662;
UPDATE tblTransHeaders SET Trans_Date = '2027-07-02' WHERE Trans_Head_ID = 9664;
-- rows: 4000
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9006;
-- The next year's carry-over is an opening of its own: the account's 200 carried.
INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) SELECT 9676, 9665, a.Acc_ID, 1, 1, 200 FROM tblAccounts a WHERE a.Parent_ID = '010204' AND a.RltedTblID = 'tblDepartment/9006';
-- rows: 4000
SELECT CAST(ROUND(CurrentValue * 100, 0) AS INTEGER) FROM VWDepTotalMoney WHERE Dest_ID = 9006;

-- case: no row answers a balance's mark
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9005, '069005', 'إدارة العهدة هـ', 1);
-- refused: a balance's mark is answered by no row
INSERT INTO tblMoneyBalanceShort (Short_ID) VALUES (1);
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) VALUES (9651, 9, '2031-03-01', 9005);
-- refused at the end
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money) VALUES (9651, 1000);
