-- The server's triggers of the money balances' rule: the same signs, the same lock of a
-- permission in the journal, the same marks of the balances a write moves. The figures and
-- the keys are the shared views' (VWMoneyBalanceUnits, VWMoneySumBalances); Below is checked
-- when the transaction ends, as on the embedded engine.

CREATE FUNCTION TR_MoneyLine_Signed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Donation_Money < 0
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (9, 10, 14)) THEN
    RAISE EXCEPTION 'CHECK constraint failed: an amount below nothing';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_MoneyLine_Signed BEFORE INSERT OR UPDATE OF Donation_Money, Trans_Header_ID ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_MoneyLine_Signed();

CREATE FUNCTION TR_MoneyDocument_Signed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Trans_Type IN (9, 10, 14)
     AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = NEW.Trans_Head_ID AND m.Donation_Money < 0) THEN
    RAISE EXCEPTION 'CHECK constraint failed: an amount below nothing';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_MoneyDocument_Signed BEFORE UPDATE OF Trans_Type ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_MoneyDocument_Signed();

CREATE FUNCTION TR_DepDebit_Signed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Check_Value < 0 THEN
    RAISE EXCEPTION 'CHECK constraint failed: an amount below nothing';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_DepDebit_Signed BEFORE INSERT OR UPDATE OF Check_Value ON tblDep_Debits
FOR EACH ROW EXECUTE FUNCTION TR_DepDebit_Signed();

-- A home's spending permission in the journal keeps its lines, home, year and governorate,
-- and stays, until the mark is taken away (a writer that marks it before writing its lines
-- still may).
CREATE FUNCTION TR_Permission_FollowedLine() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID IN (OLD.Trans_Header_ID, CASE WHEN TG_OP = 'UPDATE' THEN NEW.Trans_Header_ID END)
               AND h.Trans_Type = 10 AND COALESCE(h.IsSk, 0) <> 0) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: the permission is in the journal';
  END IF;
  IF TG_OP = 'DELETE' THEN
    RETURN OLD;
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_Permission_FollowedLine BEFORE UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Permission_FollowedLine();

CREATE FUNCTION TR_Permission_Followed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF OLD.Trans_Type = 10 AND COALESCE(OLD.IsSk, 0) <> 0
     AND (TG_OP = 'DELETE'
          OR NEW.Trans_Type IS DISTINCT FROM OLD.Trans_Type OR NEW.Trans_Date IS DISTINCT FROM OLD.Trans_Date
          OR NEW.Dep_ID IS DISTINCT FROM OLD.Dep_ID OR NEW.Place_ID IS DISTINCT FROM OLD.Place_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: the permission is in the journal';
  END IF;
  IF TG_OP = 'DELETE' THEN
    RETURN OLD;
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_Permission_Followed BEFORE UPDATE OF Trans_Type, Trans_Date, Dep_ID, Place_ID OR DELETE ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_Permission_Followed();

-- The marks. A balance moved is marked anew from its figure.
CREATE FUNCTION TR_MoneyBalances_Moved() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO tblMoneyBalances (Balance, Key1, Key2, Key3) VALUES (NEW.Balance, NEW.Key1, NEW.Key2, NEW.Key3)
  ON CONFLICT (Balance, Key1, Key2, Key3) DO NOTHING;
  UPDATE tblMoneyBalances b
  SET Below = (SELECT CASE WHEN u.Units < u.Floor THEN 1 END FROM VWMoneyBalanceUnits u
               WHERE u.Balance = NEW.Balance AND u.Key1 = NEW.Key1 AND u.Key2 = NEW.Key2 AND u.Key3 = NEW.Key3)
  WHERE b.Balance = NEW.Balance AND b.Key1 = NEW.Key1 AND b.Key2 = NEW.Key2 AND b.Key3 = NEW.Key3;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_MoneyBalances_Moved INSTEAD OF INSERT ON VWMoneyBalanceMoved
FOR EACH ROW EXECUTE FUNCTION TR_MoneyBalances_Moved();

CREATE FUNCTION TR_MoneyBalances_Sum() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'DELETE' THEN
    INSERT INTO VWMoneyBalanceMoved
    SELECT b.Balance, b.Key1, b.Key2, b.Key3 FROM tblMoneyBalances b WHERE b.Below IS NOT NULL;
  ELSE
    INSERT INTO VWMoneyBalanceMoved
    SELECT k.Balance, k.Key1, k.Key2, k.Key3 FROM VWMoneySumBalances k
    WHERE k.Trans_Type = NEW.Trans_Type AND k.YearMonth = NEW.YearMonth AND k.MoneyType = NEW.MoneyType
      AND k.Acc_ID = NEW.Acc_ID AND k.Currency_Type_ID = NEW.Currency_Type_ID AND k.Dep_ID = NEW.Dep_ID
      AND k.Dest_ID = NEW.Dest_ID AND k.Place_ID = NEW.Place_ID AND k.Bank_Account_ID = NEW.Bank_Account_ID
      AND k.ExchangeType = NEW.ExchangeType;
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_MoneyBalances_Sum AFTER INSERT OR UPDATE OR DELETE ON tblMoneySums
FOR EACH ROW EXECUTE FUNCTION TR_MoneyBalances_Sum();

CREATE FUNCTION TR_MoneyBalances_Cheque() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' AND OLD.Dep_ID IS NOT NULL THEN
    INSERT INTO VWMoneyBalanceMoved
    VALUES (2, OLD.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(CAST(OLD.Check_Date AS VARCHAR(10)), 1, 4), ''), '0') AS INTEGER), COALESCE(OLD.Place_ID, 0));
  END IF;
  IF TG_OP <> 'DELETE' AND NEW.Dep_ID IS NOT NULL THEN
    INSERT INTO VWMoneyBalanceMoved
    VALUES (2, NEW.Dep_ID, CAST(COALESCE(NULLIF(SUBSTR(CAST(NEW.Check_Date AS VARCHAR(10)), 1, 4), ''), '0') AS INTEGER), COALESCE(NEW.Place_ID, 0));
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_MoneyBalances_Cheque AFTER INSERT OR UPDATE OR DELETE ON tblDep_Debits
FOR EACH ROW EXECUTE FUNCTION TR_MoneyBalances_Cheque();

-- The committee's figure reads the cheques: their writes take the write lock first, as the
-- documents' do.
CREATE OR REPLACE TRIGGER TR_tblDep_Debits_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblDep_Debits
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
