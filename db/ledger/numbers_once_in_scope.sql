-- The rest of the numbers and codes that a screen checks for repeats stand once in their
-- scope, whatever screen or copy of the program wrote them, compared as the screen compares
-- them ("as stored": by the column's collation; "whole number": CAST(x AS INTEGER), so that
-- "007" is 7, a number that reads as 0 never being compared):
-- - a journal entry (13, 16): its number as stored, among the entries of the same month of
--   the same year and the same money type, whatever the home;
-- - a department's spending permission (9), a transfer between safes (14): the number as
--   stored, among every document of its kind;
-- - a department income receipt (1): the whole number, among every document addressed to
--   the same department, of any kind and year;
-- - a bank income (2), an other income (3), an outgoing cheque voucher (8), a supply order
--   (12), an inspection report (17): the whole number, among every document of its kind;
-- - a money-gathering receipt: the whole number, among the receipts naming the same licence;
-- - a cheque of an outgoing voucher: the whole number, among the cheques of every other
--   voucher (the lines of one voucher are not compared with each other);
-- - a money-gathering licence: the whole number, among the licences valid from the same year;
-- - a supplier's, customer's or beneficiary's code: as stored, among the persons of that kind;
-- - a main item's code: as stored, among every main item.
-- A write that gives a row a number another one of its scope bears, or moves it into a scope
-- where its number is taken, is refused with the screen's own message. Numbers stored twice
-- before these rules stay as they are: a row is tested only when its number or scope changes.

CREATE TRIGGER TR_Numbers_JournalInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type IN (13, 16) AND NEW.DailyCode IS NOT NULL AND NEW.DailyCode <> '' AND NEW.Trans_Date IS NOT NULL
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.DailyCode = NEW.DailyCode AND h.Trans_Type IN (13, 16) AND h.MoneyType IS NEW.MoneyType
               AND SUBSTR(h.Trans_Date, 1, 7) = SUBSTR(NEW.Trans_Date, 1, 7))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا القيد من قبل');
END;

CREATE TRIGGER TR_Numbers_JournalUpdate BEFORE UPDATE OF Trans_Type, DailyCode, Trans_Date, MoneyType ON tblTransHeaders
WHEN NEW.Trans_Type IN (13, 16) AND NEW.DailyCode IS NOT NULL AND NEW.DailyCode <> '' AND NEW.Trans_Date IS NOT NULL
 AND (OLD.Trans_Type NOT IN (13, 16) OR OLD.DailyCode IS NOT NEW.DailyCode OR OLD.MoneyType IS NOT NEW.MoneyType
      OR SUBSTR(OLD.Trans_Date, 1, 7) IS NOT SUBSTR(NEW.Trans_Date, 1, 7))
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.DailyCode = NEW.DailyCode AND h.Trans_Type IN (13, 16) AND h.MoneyType IS NEW.MoneyType
               AND SUBSTR(h.Trans_Date, 1, 7) = SUBSTR(NEW.Trans_Date, 1, 7) AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا القيد من قبل');
END;

CREATE TRIGGER TR_Numbers_CustodyDocumentInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type IN (9, 14) AND NEW.Trans_Code IS NOT NULL AND NEW.Trans_Code <> ''
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Code = NEW.Trans_Code AND h.Trans_Type = NEW.Trans_Type)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الكود من قبل');
END;

CREATE TRIGGER TR_Numbers_CustodyDocumentUpdate BEFORE UPDATE OF Trans_Type, Trans_Code ON tblTransHeaders
WHEN NEW.Trans_Type IN (9, 14) AND NEW.Trans_Code IS NOT NULL AND NEW.Trans_Code <> ''
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Code IS NOT NEW.Trans_Code)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Code = NEW.Trans_Code AND h.Trans_Type = NEW.Trans_Type AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الكود من قبل');
END;

CREATE TRIGGER TR_Numbers_DeptIncomeInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 1 AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Dest_ID = NEW.Dest_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الايصال من قبل');
END;

CREATE TRIGGER TR_Numbers_DeptIncomeUpdate BEFORE UPDATE OF Trans_Type, Trans_Code, Dest_ID ON tblTransHeaders
WHEN NEW.Trans_Type = 1 AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR CAST(OLD.Trans_Code AS INTEGER) IS NOT CAST(NEW.Trans_Code AS INTEGER)
      OR OLD.Dest_ID IS NOT NEW.Dest_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Dest_ID = NEW.Dest_ID
               AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الايصال من قبل');
END;

CREATE TRIGGER TR_Numbers_BankIncomeInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 2 AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Trans_Type = 2)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا المسلسل من قبل');
END;

CREATE TRIGGER TR_Numbers_BankIncomeUpdate BEFORE UPDATE OF Trans_Type, Trans_Code ON tblTransHeaders
WHEN NEW.Trans_Type = 2 AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR CAST(OLD.Trans_Code AS INTEGER) IS NOT CAST(NEW.Trans_Code AS INTEGER))
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Trans_Type = 2
               AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا المسلسل من قبل');
END;

CREATE TRIGGER TR_Numbers_OtherIncomeInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 3 AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Trans_Type = 3)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الكود من قبل');
END;

CREATE TRIGGER TR_Numbers_OtherIncomeUpdate BEFORE UPDATE OF Trans_Type, Trans_Code ON tblTransHeaders
WHEN NEW.Trans_Type = 3 AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR CAST(OLD.Trans_Code AS INTEGER) IS NOT CAST(NEW.Trans_Code AS INTEGER))
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Trans_Type = 3
               AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الكود من قبل');
END;

CREATE TRIGGER TR_Numbers_VoucherInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type IN (8, 12, 17) AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Trans_Type = NEW.Trans_Type)
BEGIN
  SELECT RAISE(ABORT, 'عفوا كود الايصال مدخل من قبل');
END;

CREATE TRIGGER TR_Numbers_VoucherUpdate BEFORE UPDATE OF Trans_Type, Trans_Code ON tblTransHeaders
WHEN NEW.Trans_Type IN (8, 12, 17) AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR CAST(OLD.Trans_Code AS INTEGER) IS NOT CAST(NEW.Trans_Code AS INTEGER))
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Trans_Type = NEW.Trans_Type
               AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا كود الايصال مدخل من قبل');
END;

-- A money-gathering receipt's licence is named by its money line: the line that names a
-- licence, or names another one, is tested, and so is its header when its number changes.
CREATE TRIGGER TR_Numbers_GatheringLineInsert BEFORE INSERT ON tblTransDetailsMoney
WHEN NEW.MoneyGat_License_ID IS NOT NULL
 AND EXISTS (SELECT 1 FROM tblTransHeaders mine, tblTransHeaders h, tblTransDetailsMoney m
             WHERE mine.Trans_Head_ID = NEW.Trans_Header_ID AND CAST(mine.Trans_Code AS INTEGER) <> 0
               AND CAST(h.Trans_Code AS INTEGER) = CAST(mine.Trans_Code AS INTEGER) AND h.Trans_Head_ID <> mine.Trans_Head_ID
               AND m.Trans_Header_ID = h.Trans_Head_ID AND m.MoneyGat_License_ID = NEW.MoneyGat_License_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص');
END;

CREATE TRIGGER TR_Numbers_GatheringLineUpdate BEFORE UPDATE OF MoneyGat_License_ID, Trans_Header_ID ON tblTransDetailsMoney
WHEN NEW.MoneyGat_License_ID IS NOT NULL
 AND (OLD.MoneyGat_License_ID IS NOT NEW.MoneyGat_License_ID OR OLD.Trans_Header_ID IS NOT NEW.Trans_Header_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders mine, tblTransHeaders h, tblTransDetailsMoney m
             WHERE mine.Trans_Head_ID = NEW.Trans_Header_ID AND CAST(mine.Trans_Code AS INTEGER) <> 0
               AND CAST(h.Trans_Code AS INTEGER) = CAST(mine.Trans_Code AS INTEGER) AND h.Trans_Head_ID <> mine.Trans_Head_ID
               AND m.Trans_Header_ID = h.Trans_Head_ID AND m.MoneyGat_License_ID = NEW.MoneyGat_License_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص');
END;

CREATE TRIGGER TR_Numbers_GatheringHeaderUpdate BEFORE UPDATE OF Trans_Code ON tblTransHeaders
WHEN CAST(NEW.Trans_Code AS INTEGER) <> 0 AND CAST(OLD.Trans_Code AS INTEGER) IS NOT CAST(NEW.Trans_Code AS INTEGER)
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney mine, tblTransHeaders h, tblTransDetailsMoney m
             WHERE mine.Trans_Header_ID = OLD.Trans_Head_ID AND mine.MoneyGat_License_ID IS NOT NULL
               AND CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Trans_Head_ID <> OLD.Trans_Head_ID
               AND m.Trans_Header_ID = h.Trans_Head_ID AND m.MoneyGat_License_ID = mine.MoneyGat_License_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص');
END;

CREATE TRIGGER TR_Numbers_ChequeInsert BEFORE INSERT ON tblTransDetailsMoney
WHEN CAST(NEW.Cheq_No AS INTEGER) <> 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders mine WHERE mine.Trans_Head_ID = NEW.Trans_Header_ID AND mine.Trans_Type = 8)
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m, tblTransHeaders h
             WHERE CAST(m.Cheq_No AS INTEGER) = CAST(NEW.Cheq_No AS INTEGER) AND m.Trans_Header_ID <> NEW.Trans_Header_ID
               AND h.Trans_Head_ID = m.Trans_Header_ID AND h.Trans_Type = 8)
BEGIN
  SELECT RAISE(ABORT, 'عفوا رقم الشيك المدخل مسجل من قبل');
END;

CREATE TRIGGER TR_Numbers_ChequeUpdate BEFORE UPDATE OF Cheq_No, Trans_Header_ID ON tblTransDetailsMoney
WHEN CAST(NEW.Cheq_No AS INTEGER) <> 0
 AND (CAST(OLD.Cheq_No AS INTEGER) IS NOT CAST(NEW.Cheq_No AS INTEGER) OR OLD.Trans_Header_ID IS NOT NEW.Trans_Header_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders mine WHERE mine.Trans_Head_ID = NEW.Trans_Header_ID AND mine.Trans_Type = 8)
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m, tblTransHeaders h
             WHERE CAST(m.Cheq_No AS INTEGER) = CAST(NEW.Cheq_No AS INTEGER) AND m.Trans_Header_ID <> NEW.Trans_Header_ID
               AND h.Trans_Head_ID = m.Trans_Header_ID AND h.Trans_Type = 8)
BEGIN
  SELECT RAISE(ABORT, 'عفوا رقم الشيك المدخل مسجل من قبل');
END;

-- A document made an outgoing voucher brings its cheques into the vouchers' numbers.
CREATE TRIGGER TR_Numbers_ChequeVoucherKind BEFORE UPDATE OF Trans_Type ON tblTransHeaders
WHEN NEW.Trans_Type = 8 AND OLD.Trans_Type IS NOT 8
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney mine, tblTransDetailsMoney m, tblTransHeaders h
             WHERE mine.Trans_Header_ID = OLD.Trans_Head_ID AND CAST(mine.Cheq_No AS INTEGER) <> 0
               AND CAST(m.Cheq_No AS INTEGER) = CAST(mine.Cheq_No AS INTEGER) AND m.Trans_Header_ID <> OLD.Trans_Head_ID
               AND h.Trans_Head_ID = m.Trans_Header_ID AND h.Trans_Type = 8)
BEGIN
  SELECT RAISE(ABORT, 'عفوا رقم الشيك المدخل مسجل من قبل');
END;

CREATE TRIGGER TR_Numbers_LicenseInsert BEFORE INSERT ON tblMoneyLicense
WHEN CAST(NEW.Lic_Code AS INTEGER) <> 0 AND NEW.Lic_Date_From IS NOT NULL
 AND EXISTS (SELECT 1 FROM tblMoneyLicense l
             WHERE CAST(l.Lic_Code AS INTEGER) = CAST(NEW.Lic_Code AS INTEGER)
               AND SUBSTR(l.Lic_Date_From, 1, 4) = SUBSTR(NEW.Lic_Date_From, 1, 4))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد تم إدخال كود الترخيص من قبل');
END;

CREATE TRIGGER TR_Numbers_LicenseUpdate BEFORE UPDATE OF Lic_Code, Lic_Date_From ON tblMoneyLicense
WHEN CAST(NEW.Lic_Code AS INTEGER) <> 0 AND NEW.Lic_Date_From IS NOT NULL
 AND (CAST(OLD.Lic_Code AS INTEGER) IS NOT CAST(NEW.Lic_Code AS INTEGER)
      OR SUBSTR(OLD.Lic_Date_From, 1, 4) IS NOT SUBSTR(NEW.Lic_Date_From, 1, 4))
 AND EXISTS (SELECT 1 FROM tblMoneyLicense l
             WHERE CAST(l.Lic_Code AS INTEGER) = CAST(NEW.Lic_Code AS INTEGER)
               AND SUBSTR(l.Lic_Date_From, 1, 4) = SUBSTR(NEW.Lic_Date_From, 1, 4) AND l.Lic_ID <> OLD.Lic_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد تم إدخال كود الترخيص من قبل');
END;

CREATE TRIGGER TR_Numbers_PersonCodeInsert BEFORE INSERT ON tblSuppClientDonator
WHEN NEW.Person_Code IS NOT NULL AND NEW.Person_Code <> '' AND (NEW.IsSupp = 1 OR NEW.IsClient = 1 OR NEW.IsBeneficary = 1)
 AND EXISTS (SELECT 1 FROM tblSuppClientDonator p
             WHERE p.Person_Code = NEW.Person_Code
               AND ((NEW.IsSupp = 1 AND p.IsSupp = 1) OR (NEW.IsClient = 1 AND p.IsClient = 1)
                    OR (NEW.IsBeneficary = 1 AND p.IsBeneficary = 1)))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل شخص بهذا الكود من قبل');
END;

CREATE TRIGGER TR_Numbers_PersonCodeUpdate BEFORE UPDATE OF Person_Code, IsSupp, IsClient, IsBeneficary ON tblSuppClientDonator
WHEN NEW.Person_Code IS NOT NULL AND NEW.Person_Code <> '' AND (NEW.IsSupp = 1 OR NEW.IsClient = 1 OR NEW.IsBeneficary = 1)
 AND (OLD.Person_Code IS NOT NEW.Person_Code OR OLD.IsSupp IS NOT NEW.IsSupp OR OLD.IsClient IS NOT NEW.IsClient
      OR OLD.IsBeneficary IS NOT NEW.IsBeneficary)
 AND EXISTS (SELECT 1 FROM tblSuppClientDonator p
             WHERE p.Person_Code = NEW.Person_Code AND p.Person_ID <> OLD.Person_ID
               AND ((NEW.IsSupp = 1 AND p.IsSupp = 1) OR (NEW.IsClient = 1 AND p.IsClient = 1)
                    OR (NEW.IsBeneficary = 1 AND p.IsBeneficary = 1)))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل شخص بهذا الكود من قبل');
END;

CREATE TRIGGER TR_Numbers_MainItemCodeInsert BEFORE INSERT ON tblItems
WHEN NEW.Item_Code IS NOT NULL AND NEW.Item_Code <> ''
 AND EXISTS (SELECT 1 FROM tblItems i WHERE i.Item_Code = NEW.Item_Code)
BEGIN
  SELECT RAISE(ABORT, 'UNIQUE constraint failed: tblItems.Item_Code');
END;

CREATE TRIGGER TR_Numbers_MainItemCodeUpdate BEFORE UPDATE OF Item_Code ON tblItems
WHEN NEW.Item_Code IS NOT NULL AND NEW.Item_Code <> '' AND OLD.Item_Code IS NOT NEW.Item_Code
 AND EXISTS (SELECT 1 FROM tblItems i WHERE i.Item_Code = NEW.Item_Code AND i.Item_ID <> OLD.Item_ID)
BEGIN
  SELECT RAISE(ABORT, 'UNIQUE constraint failed: tblItems.Item_Code');
END;
