-- A document number that its screen checks for repeats stands once in its scope, whatever
-- screen or copy of the program wrote it, compared as the screen compares it:
-- - an in-kind receipt (5), a store issue voucher (6) and a store addition permit (7): the
--   number read as a whole number ("007" is 7), among every document of its kind;
-- - a home spending permission (10): its committee number as stored, among the home's
--   permissions dated in the same year;
-- - a currency conversion (15): its number as stored, among every conversion.
-- A write that gives a document a number another one of its scope bears, or moves it into a
-- scope where its number is taken, is refused. Numbers stored twice before these rules stay
-- as they are: a document is tested only when its number or scope changes.

CREATE TRIGGER TR_Numbers_ItemDocumentInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type IN (5, 6, 7) AND CAST(NEW.Trans_Code AS INTEGER) > 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Type = NEW.Trans_Type AND CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER))
BEGIN
  SELECT RAISE(ABORT, 'عفوا كود الايصال مدخل من قبل');
END;

CREATE TRIGGER TR_Numbers_ItemDocumentUpdate BEFORE UPDATE OF Trans_Type, Trans_Code ON tblTransHeaders
WHEN NEW.Trans_Type IN (5, 6, 7) AND CAST(NEW.Trans_Code AS INTEGER) > 0
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR CAST(OLD.Trans_Code AS INTEGER) IS NOT CAST(NEW.Trans_Code AS INTEGER))
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Type = NEW.Trans_Type AND CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER)
               AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا كود الايصال مدخل من قبل');
END;

CREATE TRIGGER TR_Numbers_HomeSpendingInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 10 AND NEW.Trans_Code IS NOT NULL AND NEW.Trans_Date IS NOT NULL
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Type = 10 AND h.Dep_ID IS NEW.Dep_ID AND h.Trans_Code = NEW.Trans_Code
               AND h.Trans_Date >= SUBSTR(NEW.Trans_Date, 1, 4) || '-01-01'
               AND h.Trans_Date < (CAST(SUBSTR(NEW.Trans_Date, 1, 4) AS INTEGER) + 1) || '-01-01')
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الايصال من قبل');
END;

CREATE TRIGGER TR_Numbers_HomeSpendingUpdate BEFORE UPDATE OF Trans_Type, Trans_Code, Dep_ID, Trans_Date ON tblTransHeaders
WHEN NEW.Trans_Type = 10 AND NEW.Trans_Code IS NOT NULL AND NEW.Trans_Date IS NOT NULL
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Code IS NOT NEW.Trans_Code OR OLD.Dep_ID IS NOT NEW.Dep_ID
      OR SUBSTR(OLD.Trans_Date, 1, 4) IS NOT SUBSTR(NEW.Trans_Date, 1, 4))
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Type = 10 AND h.Dep_ID IS NEW.Dep_ID AND h.Trans_Code = NEW.Trans_Code
               AND h.Trans_Date >= SUBSTR(NEW.Trans_Date, 1, 4) || '-01-01'
               AND h.Trans_Date < (CAST(SUBSTR(NEW.Trans_Date, 1, 4) AS INTEGER) + 1) || '-01-01'
               AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الايصال من قبل');
END;

CREATE TRIGGER TR_Numbers_ConversionInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 15 AND NEW.Trans_Code IS NOT NULL
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Type = 15 AND h.Trans_Code = NEW.Trans_Code)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الكود من قبل');
END;

CREATE TRIGGER TR_Numbers_ConversionUpdate BEFORE UPDATE OF Trans_Type, Trans_Code ON tblTransHeaders
WHEN NEW.Trans_Type = 15 AND NEW.Trans_Code IS NOT NULL
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Code IS NOT NEW.Trans_Code)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Type = 15 AND h.Trans_Code = NEW.Trans_Code AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الكود من قبل');
END;
