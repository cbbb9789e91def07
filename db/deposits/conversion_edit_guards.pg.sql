-- A conversion's foreign line edited in place meets the rule its insert meets: the update
-- that makes it take more from an account in a currency (a larger amount, another account
-- or currency, a local line made foreign, a line moved into a conversion) is refused when,
-- with it, that account's balance in that currency falls below nothing. An update that takes
-- no more than before passes, whatever the balance.
CREATE FUNCTION TR_Conversion_Balance_Edit() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.ExchangeType = 2
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 15)
     AND NOT (OLD.ExchangeType IS NOT DISTINCT FROM 2
              AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type = 15)
              AND OLD.Bank_Account_ID IS NOT DISTINCT FROM NEW.Bank_Account_ID
              AND OLD.Currency_Type_ID IS NOT DISTINCT FROM NEW.Currency_Type_ID
              AND COALESCE(NEW.Donation_Money, 0) <= COALESCE(OLD.Donation_Money, 0))
     AND BankBalanceBelowNothing(NEW.Bank_Account_ID, NEW.Currency_Type_ID) THEN
    RAISE EXCEPTION 'عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ';
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_Conversion_Balance_Edit
AFTER UPDATE OF Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Conversion_Balance_Edit();

-- The rules read other rows: the write takes the write lock first.
CREATE OR REPLACE TRIGGER TR_tblTransDetailsMoney_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
