-- A conversion never takes more of a foreign currency than the account holds in it: the
-- foreign line of a conversion is refused when, with it, the account's balance in that
-- currency falls below nothing. Only the touched account and currency are read.

-- Whether the account's balance in the currency is below nothing.
CREATE FUNCTION BankBalanceBelowNothing(account integer, currency integer) RETURNS boolean LANGUAGE sql STABLE AS $$
  SELECT (SELECT ROUND(COALESCE(SUM(b.Total_Balance), 0), 4) FROM VWFinalBankBalance b
          WHERE b.Bank_Account_ID = account AND b.Currency_Type_ID = currency) < 0
$$;

CREATE FUNCTION TR_Conversion_Balance() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.ExchangeType = 2
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 15)
     AND BankBalanceBelowNothing(NEW.Bank_Account_ID, NEW.Currency_Type_ID) THEN
    RAISE EXCEPTION 'عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ';
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_Conversion_Balance
AFTER INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Conversion_Balance();

-- The rules read other rows: the write takes the write lock first.
CREATE OR REPLACE TRIGGER TR_tblTransDetailsMoney_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
