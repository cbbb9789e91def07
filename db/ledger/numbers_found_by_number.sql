-- A department income's number and a money-gathering receipt's number are found through the
-- number index: the few documents bearing that whole number, then their home or their licence.
-- Without statistics the engine took the other way, every document of the home or every
-- receipt of the licence, so a save read more as the years went by (a tenth of every document
-- for a department income). The refusals are the same; only the way to the rows changes: the
-- home and the licence are tested on the rows found (`+` keeps their indexes out of the choice).
DROP TRIGGER IF EXISTS TR_Numbers_DeptIncomeInsert;
CREATE TRIGGER TR_Numbers_DeptIncomeInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 1 AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND +h.Dest_ID = NEW.Dest_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الايصال من قبل');
END;

DROP TRIGGER IF EXISTS TR_Numbers_DeptIncomeUpdate;
CREATE TRIGGER TR_Numbers_DeptIncomeUpdate BEFORE UPDATE OF Trans_Type, Trans_Code, Dest_ID ON tblTransHeaders
WHEN NEW.Trans_Type = 1 AND CAST(NEW.Trans_Code AS INTEGER) <> 0
 AND (OLD.Trans_Type IS NOT NEW.Trans_Type OR CAST(OLD.Trans_Code AS INTEGER) IS NOT CAST(NEW.Trans_Code AS INTEGER)
      OR OLD.Dest_ID IS NOT NEW.Dest_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND +h.Dest_ID = NEW.Dest_ID
               AND h.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الايصال من قبل');
END;

DROP TRIGGER IF EXISTS TR_Numbers_GatheringLineInsert;
CREATE TRIGGER TR_Numbers_GatheringLineInsert BEFORE INSERT ON tblTransDetailsMoney
WHEN NEW.MoneyGat_License_ID IS NOT NULL
 AND EXISTS (SELECT 1 FROM tblTransHeaders mine, tblTransHeaders h, tblTransDetailsMoney m
             WHERE mine.Trans_Head_ID = NEW.Trans_Header_ID AND CAST(mine.Trans_Code AS INTEGER) <> 0
               AND CAST(h.Trans_Code AS INTEGER) = CAST(mine.Trans_Code AS INTEGER) AND h.Trans_Head_ID <> mine.Trans_Head_ID
               AND m.Trans_Header_ID = h.Trans_Head_ID AND +m.MoneyGat_License_ID = NEW.MoneyGat_License_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص');
END;

DROP TRIGGER IF EXISTS TR_Numbers_GatheringLineUpdate;
CREATE TRIGGER TR_Numbers_GatheringLineUpdate BEFORE UPDATE OF MoneyGat_License_ID, Trans_Header_ID ON tblTransDetailsMoney
WHEN NEW.MoneyGat_License_ID IS NOT NULL
 AND (OLD.MoneyGat_License_ID IS NOT NEW.MoneyGat_License_ID OR OLD.Trans_Header_ID IS NOT NEW.Trans_Header_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders mine, tblTransHeaders h, tblTransDetailsMoney m
             WHERE mine.Trans_Head_ID = NEW.Trans_Header_ID AND CAST(mine.Trans_Code AS INTEGER) <> 0
               AND CAST(h.Trans_Code AS INTEGER) = CAST(mine.Trans_Code AS INTEGER) AND h.Trans_Head_ID <> mine.Trans_Head_ID
               AND m.Trans_Header_ID = h.Trans_Head_ID AND +m.MoneyGat_License_ID = NEW.MoneyGat_License_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص');
END;

DROP TRIGGER IF EXISTS TR_Numbers_GatheringHeaderUpdate;
CREATE TRIGGER TR_Numbers_GatheringHeaderUpdate BEFORE UPDATE OF Trans_Code ON tblTransHeaders
WHEN CAST(NEW.Trans_Code AS INTEGER) <> 0 AND CAST(OLD.Trans_Code AS INTEGER) IS NOT CAST(NEW.Trans_Code AS INTEGER)
 AND EXISTS (SELECT 1 FROM tblTransDetailsMoney mine, tblTransHeaders h, tblTransDetailsMoney m
             WHERE mine.Trans_Header_ID = OLD.Trans_Head_ID AND mine.MoneyGat_License_ID IS NOT NULL
               AND CAST(h.Trans_Code AS INTEGER) = CAST(NEW.Trans_Code AS INTEGER) AND h.Trans_Head_ID <> OLD.Trans_Head_ID
               AND m.Trans_Header_ID = h.Trans_Head_ID AND +m.MoneyGat_License_ID = +mine.MoneyGat_License_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص');
END;
