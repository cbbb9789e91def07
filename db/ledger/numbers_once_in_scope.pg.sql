-- The rest of the numbers and codes once in their scope: the same refusals as the embedded
-- engine's triggers, the whole-number reading being tsql_cast_int (the embedded engine's
-- CAST(x AS INTEGER)) and a month or a year the leading characters of the date as stored.

CREATE FUNCTION TR_Numbers_HeaderOnce() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  number_ INTEGER := tsql_cast_int(NEW.Trans_Code);
  numberMoved BOOLEAN := TG_OP = 'INSERT' OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type
                         OR tsql_cast_int(OLD.Trans_Code) IS DISTINCT FROM number_;
BEGIN
  IF NEW.Trans_Type IN (13, 16) AND NEW.DailyCode IS NOT NULL AND NEW.DailyCode <> '' AND NEW.Trans_Date IS NOT NULL
     AND (TG_OP = 'INSERT' OR OLD.Trans_Type NOT IN (13, 16) OR OLD.DailyCode IS DISTINCT FROM NEW.DailyCode
          OR OLD.MoneyType IS DISTINCT FROM NEW.MoneyType
          OR SUBSTR(CAST(OLD.Trans_Date AS VARCHAR(10)), 1, 7) IS DISTINCT FROM SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 7))
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.DailyCode = NEW.DailyCode AND h.Trans_Type IN (13, 16) AND h.MoneyType IS NOT DISTINCT FROM NEW.MoneyType
                   AND SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 7) = SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 7)
                   AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا القيد من قبل';
  END IF;
  IF NEW.Trans_Type IN (9, 14) AND NEW.Trans_Code IS NOT NULL AND NEW.Trans_Code <> ''
     AND (TG_OP = 'INSERT' OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Code IS DISTINCT FROM NEW.Trans_Code)
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Code = NEW.Trans_Code AND h.Trans_Type = NEW.Trans_Type
                   AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الكود من قبل';
  END IF;
  IF NEW.Trans_Type = 1 AND number_ <> 0 AND (numberMoved OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID)
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE tsql_cast_int(h.Trans_Code) = number_ AND h.Dest_ID = NEW.Dest_ID
                   AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الايصال من قبل';
  END IF;
  IF NEW.Trans_Type IN (2, 3, 8, 12, 17) AND number_ <> 0 AND numberMoved
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE tsql_cast_int(h.Trans_Code) = number_ AND h.Trans_Type = NEW.Trans_Type
                   AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    IF NEW.Trans_Type = 2 THEN
      RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا المسلسل من قبل';
    ELSIF NEW.Trans_Type = 3 THEN
      RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الكود من قبل';
    ELSE
      RAISE EXCEPTION 'عفوا كود الايصال مدخل من قبل';
    END IF;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    -- A money-gathering receipt given another number.
    IF number_ <> 0 AND tsql_cast_int(OLD.Trans_Code) IS DISTINCT FROM number_
       AND EXISTS (SELECT 1 FROM tblTransDetailsMoney mine, tblTransHeaders h, tblTransDetailsMoney m
                   WHERE mine.Trans_Header_ID = OLD.Trans_Head_ID AND mine.MoneyGat_License_ID IS NOT NULL
                     AND tsql_cast_int(h.Trans_Code) = number_ AND h.Trans_Head_ID <> OLD.Trans_Head_ID
                     AND m.Trans_Header_ID = h.Trans_Head_ID AND m.MoneyGat_License_ID = mine.MoneyGat_License_ID) THEN
      RAISE EXCEPTION 'عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص';
    END IF;
    -- A document made an outgoing voucher brings its cheques into the vouchers' numbers.
    IF NEW.Trans_Type = 8 AND OLD.Trans_Type IS DISTINCT FROM 8
       AND EXISTS (SELECT 1 FROM tblTransDetailsMoney mine, tblTransDetailsMoney m, tblTransHeaders h
                   WHERE mine.Trans_Header_ID = OLD.Trans_Head_ID AND tsql_cast_int(mine.Cheq_No) <> 0
                     AND tsql_cast_int(m.Cheq_No) = tsql_cast_int(mine.Cheq_No) AND m.Trans_Header_ID <> OLD.Trans_Head_ID
                     AND h.Trans_Head_ID = m.Trans_Header_ID AND h.Trans_Type = 8) THEN
      RAISE EXCEPTION 'عفوا رقم الشيك المدخل مسجل من قبل';
    END IF;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Numbers_HeaderOnceInsert BEFORE INSERT ON tblTransHeaders
FOR EACH ROW WHEN (NEW.Trans_Type IN (1, 2, 3, 8, 9, 12, 13, 14, 16, 17))
EXECUTE FUNCTION TR_Numbers_HeaderOnce();
CREATE TRIGGER TR_Numbers_HeaderOnceUpdate BEFORE UPDATE OF Trans_Type, Trans_Code, DailyCode, Trans_Date, MoneyType, Dest_ID
ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Numbers_HeaderOnce();

-- A money line: the licence a money-gathering receipt names, and an outgoing voucher's cheque.
CREATE FUNCTION TR_Numbers_MoneyLineOnce() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  cheque_ INTEGER := tsql_cast_int(NEW.Cheq_No);
BEGIN
  IF NEW.MoneyGat_License_ID IS NOT NULL
     AND (TG_OP = 'INSERT' OR OLD.MoneyGat_License_ID IS DISTINCT FROM NEW.MoneyGat_License_ID
          OR OLD.Trans_Header_ID IS DISTINCT FROM NEW.Trans_Header_ID)
     AND EXISTS (SELECT 1 FROM tblTransHeaders mine, tblTransHeaders h, tblTransDetailsMoney m
                 WHERE mine.Trans_Head_ID = NEW.Trans_Header_ID AND tsql_cast_int(mine.Trans_Code) <> 0
                   AND tsql_cast_int(h.Trans_Code) = tsql_cast_int(mine.Trans_Code) AND h.Trans_Head_ID <> mine.Trans_Head_ID
                   AND m.Trans_Header_ID = h.Trans_Head_ID AND m.MoneyGat_License_ID = NEW.MoneyGat_License_ID) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص';
  END IF;
  IF cheque_ <> 0
     AND (TG_OP = 'INSERT' OR tsql_cast_int(OLD.Cheq_No) IS DISTINCT FROM cheque_
          OR OLD.Trans_Header_ID IS DISTINCT FROM NEW.Trans_Header_ID)
     AND EXISTS (SELECT 1 FROM tblTransHeaders mine WHERE mine.Trans_Head_ID = NEW.Trans_Header_ID AND mine.Trans_Type = 8)
     AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m, tblTransHeaders h
                 WHERE tsql_cast_int(m.Cheq_No) = cheque_ AND m.Trans_Header_ID <> NEW.Trans_Header_ID
                   AND h.Trans_Head_ID = m.Trans_Header_ID AND h.Trans_Type = 8) THEN
    RAISE EXCEPTION 'عفوا رقم الشيك المدخل مسجل من قبل';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Numbers_MoneyLineOnceInsert BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW WHEN (NEW.MoneyGat_License_ID IS NOT NULL OR NEW.Cheq_No IS NOT NULL)
EXECUTE FUNCTION TR_Numbers_MoneyLineOnce();
CREATE TRIGGER TR_Numbers_MoneyLineOnceUpdate BEFORE UPDATE OF MoneyGat_License_ID, Cheq_No, Trans_Header_ID ON tblTransDetailsMoney
FOR EACH ROW WHEN (NEW.MoneyGat_License_ID IS NOT NULL OR NEW.Cheq_No IS NOT NULL)
EXECUTE FUNCTION TR_Numbers_MoneyLineOnce();

CREATE FUNCTION TR_Numbers_LicenseOnce() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF tsql_cast_int(NEW.Lic_Code) <> 0 AND NEW.Lic_Date_From IS NOT NULL
     AND (TG_OP = 'INSERT' OR tsql_cast_int(OLD.Lic_Code) IS DISTINCT FROM tsql_cast_int(NEW.Lic_Code)
          OR SUBSTR(CAST(OLD.Lic_Date_From AS VARCHAR(10)), 1, 4) IS DISTINCT FROM SUBSTR(CAST(NEW.Lic_Date_From AS VARCHAR(10)), 1, 4))
     AND EXISTS (SELECT 1 FROM tblMoneyLicense l
                 WHERE tsql_cast_int(l.Lic_Code) = tsql_cast_int(NEW.Lic_Code)
                   AND SUBSTR(CAST(l.Lic_Date_From AS VARCHAR(10)), 1, 4) = SUBSTR(CAST(NEW.Lic_Date_From AS VARCHAR(10)), 1, 4)
                   AND l.Lic_ID IS DISTINCT FROM NEW.Lic_ID) THEN
    RAISE EXCEPTION 'عفوا لقد تم إدخال كود الترخيص من قبل';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Numbers_LicenseOnceInsert BEFORE INSERT ON tblMoneyLicense
FOR EACH ROW EXECUTE FUNCTION TR_Numbers_LicenseOnce();
CREATE TRIGGER TR_Numbers_LicenseOnceUpdate BEFORE UPDATE OF Lic_Code, Lic_Date_From ON tblMoneyLicense
FOR EACH ROW EXECUTE FUNCTION TR_Numbers_LicenseOnce();

CREATE FUNCTION TR_Numbers_PersonCodeOnce() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Person_Code IS NOT NULL AND NEW.Person_Code <> ''
     AND (TG_OP = 'INSERT' OR OLD.Person_Code IS DISTINCT FROM NEW.Person_Code OR OLD.IsSupp IS DISTINCT FROM NEW.IsSupp
          OR OLD.IsClient IS DISTINCT FROM NEW.IsClient OR OLD.IsBeneficary IS DISTINCT FROM NEW.IsBeneficary)
     AND EXISTS (SELECT 1 FROM tblSuppClientDonator p
                 WHERE p.Person_Code = NEW.Person_Code AND p.Person_ID IS DISTINCT FROM NEW.Person_ID
                   AND ((NEW.IsSupp = 1 AND p.IsSupp = 1) OR (NEW.IsClient = 1 AND p.IsClient = 1)
                        OR (NEW.IsBeneficary = 1 AND p.IsBeneficary = 1))) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل شخص بهذا الكود من قبل';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Numbers_PersonCodeOnceInsert BEFORE INSERT ON tblSuppClientDonator
FOR EACH ROW WHEN (NEW.IsSupp = 1 OR NEW.IsClient = 1 OR NEW.IsBeneficary = 1)
EXECUTE FUNCTION TR_Numbers_PersonCodeOnce();
CREATE TRIGGER TR_Numbers_PersonCodeOnceUpdate BEFORE UPDATE OF Person_Code, IsSupp, IsClient, IsBeneficary ON tblSuppClientDonator
FOR EACH ROW WHEN (NEW.IsSupp = 1 OR NEW.IsClient = 1 OR NEW.IsBeneficary = 1)
EXECUTE FUNCTION TR_Numbers_PersonCodeOnce();

CREATE FUNCTION TR_Numbers_MainItemCodeOnce() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Item_Code IS NOT NULL AND NEW.Item_Code <> ''
     AND (TG_OP = 'INSERT' OR OLD.Item_Code IS DISTINCT FROM NEW.Item_Code)
     AND EXISTS (SELECT 1 FROM tblItems i WHERE i.Item_Code = NEW.Item_Code AND i.Item_ID IS DISTINCT FROM NEW.Item_ID) THEN
    RAISE EXCEPTION 'UNIQUE constraint failed: tblItems.Item_Code';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Numbers_MainItemCodeOnceInsert BEFORE INSERT ON tblItems
FOR EACH ROW EXECUTE FUNCTION TR_Numbers_MainItemCodeOnce();
CREATE TRIGGER TR_Numbers_MainItemCodeOnceUpdate BEFORE UPDATE OF Item_Code ON tblItems
FOR EACH ROW EXECUTE FUNCTION TR_Numbers_MainItemCodeOnce();
