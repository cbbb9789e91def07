-- The server's side of a custody marked again once its journal line stands or is gone, and
-- once an entry's kind or date has changed, when its fiscal year starts within a month.

CREATE FUNCTION TR_MoneyBalances_CustodyLine() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM VWFiscalYearStart f WHERE SUBSTR(f.StartDay, 4, 2) <> '01') THEN
    RETURN NULL;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    INSERT INTO VWMoneyBalanceMoved SELECT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID = NEW.Acc_ID;
  END IF;
  IF TG_OP = 'DELETE' OR (TG_OP = 'UPDATE' AND OLD.Acc_ID IS DISTINCT FROM NEW.Acc_ID) THEN
    INSERT INTO VWMoneyBalanceMoved SELECT 1, c.Dep_ID, 0, 0 FROM VWCustodyOfAccount c WHERE c.Acc_ID = OLD.Acc_ID;
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_MoneyBalances_CustodyLine AFTER INSERT OR UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_MoneyBalances_CustodyLine();

CREATE FUNCTION TR_MoneyBalances_CustodyEntry() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (OLD.Trans_Type IN (13, 16) OR NEW.Trans_Type IN (13, 16))
     AND (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date)
     AND EXISTS (SELECT 1 FROM VWFiscalYearStart f WHERE SUBSTR(f.StartDay, 4, 2) <> '01') THEN
    INSERT INTO VWMoneyBalanceMoved
    SELECT DISTINCT 1, c.Dep_ID, 0, 0 FROM tblTransDetailsMoney l
    INNER JOIN VWCustodyOfAccount c ON c.Acc_ID = l.Acc_ID
    WHERE l.Trans_Header_ID = NEW.Trans_Head_ID;
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_MoneyBalances_CustodyEntry AFTER UPDATE OF Trans_Type, Trans_Date ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_MoneyBalances_CustodyEntry();
