-- Numbers compared as stored, compared as the embedded engine compares them (its ARABIC_CI:
-- letter case and trailing blanks do not count, an Arabic-Indic digit is the Latin one): the
-- server's collation counts trailing blanks.
-- The rules that test a home spending permission's, a conversion's, a journal entry's, a
-- department spending permission's and a transfer's number as stored read it so.

CREATE FUNCTION public.SameNumberAsStored(a text, b text) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
  SELECT rtrim(a) COLLATE public.arabic_ci = rtrim(b) COLLATE public.arabic_ci
$$;

CREATE OR REPLACE FUNCTION TR_Numbers_Once() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type IN (5, 6, 7) AND tsql_cast_int(NEW.Trans_Code) > 0
     AND (TG_OP = 'INSERT' OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type
          OR tsql_cast_int(OLD.Trans_Code) IS DISTINCT FROM tsql_cast_int(NEW.Trans_Code))
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Type = NEW.Trans_Type AND tsql_cast_int(h.Trans_Code) = tsql_cast_int(NEW.Trans_Code)
                   AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا كود الايصال مدخل من قبل';
  END IF;
  IF NEW.Trans_Type = 10 AND NEW.Trans_Code IS NOT NULL AND NEW.Trans_Date IS NOT NULL
     AND (TG_OP = 'INSERT' OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Code IS DISTINCT FROM NEW.Trans_Code
          OR OLD.Dep_ID IS DISTINCT FROM NEW.Dep_ID
          OR SUBSTR(CAST(OLD.Trans_Date AS VARCHAR(10)), 1, 4) IS DISTINCT FROM SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 4))
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Type = 10 AND h.Dep_ID IS NOT DISTINCT FROM NEW.Dep_ID AND public.SameNumberAsStored(h.Trans_Code, NEW.Trans_Code)
                   AND SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 4) = SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 4)
                   AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الايصال من قبل';
  END IF;
  IF NEW.Trans_Type = 15 AND NEW.Trans_Code IS NOT NULL
     AND (TG_OP = 'INSERT' OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Code IS DISTINCT FROM NEW.Trans_Code)
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Type = 15 AND public.SameNumberAsStored(h.Trans_Code, NEW.Trans_Code) AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الكود من قبل';
  END IF;
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION TR_Numbers_HeaderOnce() RETURNS trigger LANGUAGE plpgsql AS $$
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
                 WHERE public.SameNumberAsStored(h.DailyCode, NEW.DailyCode) AND h.Trans_Type IN (13, 16) AND h.MoneyType IS NOT DISTINCT FROM NEW.MoneyType
                   AND SUBSTR(CAST(h.Trans_Date AS VARCHAR(10)), 1, 7) = SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 7)
                   AND h.Trans_Head_ID IS DISTINCT FROM NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا القيد من قبل';
  END IF;
  IF NEW.Trans_Type IN (9, 14) AND NEW.Trans_Code IS NOT NULL AND NEW.Trans_Code <> ''
     AND (TG_OP = 'INSERT' OR OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Code IS DISTINCT FROM NEW.Trans_Code)
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE public.SameNumberAsStored(h.Trans_Code, NEW.Trans_Code) AND h.Trans_Type = NEW.Trans_Type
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
