-- A currency conversion (kind 15) converts an amount above nothing at a rate above nothing:
-- a sign on either would add to the account what the conversion takes from it. An exchange
-- rate kept for a currency is above nothing too. Rows stored before the rule stay as they
-- are.

CREATE TRIGGER TR_Conversion_SignInsert BEFORE INSERT ON tblTransDetailsMoney
WHEN (NEW.Donation_Money <= 0 OR NEW.ExchangeValue <= 0)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 15)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: a conversion''s amount and rate are above nothing');
END;

CREATE TRIGGER TR_Conversion_SignUpdate BEFORE UPDATE OF Donation_Money, ExchangeValue, Trans_Header_ID ON tblTransDetailsMoney
WHEN ((NEW.Donation_Money <= 0 AND (NEW.Donation_Money IS NOT OLD.Donation_Money OR NEW.Trans_Header_ID IS NOT OLD.Trans_Header_ID))
      OR (NEW.ExchangeValue <= 0 AND (NEW.ExchangeValue IS NOT OLD.ExchangeValue OR NEW.Trans_Header_ID IS NOT OLD.Trans_Header_ID)))
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 15)
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: a conversion''s amount and rate are above nothing');
END;

CREATE TRIGGER TR_CurrencyExchange_SignInsert BEFORE INSERT ON tblCurrencyExchange
WHEN NEW.Exc_value <= 0
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an exchange rate is above nothing');
END;

CREATE TRIGGER TR_CurrencyExchange_SignUpdate BEFORE UPDATE OF Exc_value ON tblCurrencyExchange
WHEN NEW.Exc_value <= 0 AND NEW.Exc_value IS NOT OLD.Exc_value
BEGIN
  SELECT RAISE(ABORT, 'CHECK constraint failed: an exchange rate is above nothing');
END;
