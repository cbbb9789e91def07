-- A conversion's amount and rate, and an exchange rate, above nothing: the same refusals as
-- the embedded engine's triggers.

CREATE FUNCTION TR_Conversion_Sign() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF ((NEW.Donation_Money <= 0 AND (TG_OP = 'INSERT' OR NEW.Donation_Money IS DISTINCT FROM OLD.Donation_Money
                                    OR NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID))
      OR (NEW.ExchangeValue <= 0 AND (TG_OP = 'INSERT' OR NEW.ExchangeValue IS DISTINCT FROM OLD.ExchangeValue
                                      OR NEW.Trans_Header_ID IS DISTINCT FROM OLD.Trans_Header_ID)))
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 15) THEN
    RAISE EXCEPTION 'CHECK constraint failed: a conversion''s amount and rate are above nothing';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_Conversion_SignInsert BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Conversion_Sign();
CREATE TRIGGER TR_Conversion_SignUpdate BEFORE UPDATE OF Donation_Money, ExchangeValue, Trans_Header_ID ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_Conversion_Sign();

CREATE FUNCTION TR_CurrencyExchange_Sign() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.Exc_value <= 0 AND (TG_OP = 'INSERT' OR NEW.Exc_value IS DISTINCT FROM OLD.Exc_value) THEN
    RAISE EXCEPTION 'CHECK constraint failed: an exchange rate is above nothing';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_CurrencyExchange_SignInsert BEFORE INSERT ON tblCurrencyExchange
FOR EACH ROW EXECUTE FUNCTION TR_CurrencyExchange_Sign();
CREATE TRIGGER TR_CurrencyExchange_SignUpdate BEFORE UPDATE OF Exc_value ON tblCurrencyExchange
FOR EACH ROW EXECUTE FUNCTION TR_CurrencyExchange_Sign();
