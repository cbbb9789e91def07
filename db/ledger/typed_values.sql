-- Values the rules read as numbers and dates hold numbers and dates, the same on every
-- engine and every connection.
--
-- A number column of this engine keeps a text that is no number as it was typed ('-5x'),
-- and the rules' comparisons then read it as text, or as the number it begins with: an
-- amount, quantity, rate or kind that is no number is refused here, as the server's typed
-- columns refuse it. A rate keeps the six decimal places of its column (four for a
-- deposit's interest), rounded as the server rounds a typed value.
--
-- The money balances and the documents tested when the transaction ends are foreign keys
-- checked at its end, which a connection without foreign keys would not check: on such a
-- connection a balance left below nothing, or a faulty document, is refused at once.
--
-- A date's year is read by its four digits and keyed as a number (a committee's year): a
-- year written with fewer digits, or below 1000, is refused.

CREATE TRIGGER TR_Typed_MoneyLineInsert BEFORE INSERT ON tblTransDetailsMoney
WHEN typeof(NEW.Donation_Money) NOT IN ('integer', 'real', 'null') OR typeof(NEW.ExchangeValue) NOT IN ('integer', 'real', 'null')
  OR typeof(NEW.Currency_Type_ID) NOT IN ('integer', 'null') OR typeof(NEW.ExchangeType) NOT IN ('integer', 'null')
  OR typeof(NEW.Acc_Type) NOT IN ('integer', 'null') OR typeof(NEW.Bank_Account_ID) NOT IN ('integer', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_MoneyLineUpdate BEFORE UPDATE OF Donation_Money, ExchangeValue, Currency_Type_ID, ExchangeType, Acc_Type, Bank_Account_ID ON tblTransDetailsMoney
WHEN typeof(NEW.Donation_Money) NOT IN ('integer', 'real', 'null') OR typeof(NEW.ExchangeValue) NOT IN ('integer', 'real', 'null')
  OR typeof(NEW.Currency_Type_ID) NOT IN ('integer', 'null') OR typeof(NEW.ExchangeType) NOT IN ('integer', 'null')
  OR typeof(NEW.Acc_Type) NOT IN ('integer', 'null') OR typeof(NEW.Bank_Account_ID) NOT IN ('integer', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_ItemLineInsert BEFORE INSERT ON tblTransDetailsItems
WHEN typeof(NEW.Item_Quantity) NOT IN ('integer', 'real', 'null') OR typeof(NEW.Item_Value) NOT IN ('integer', 'real', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_ItemLineUpdate BEFORE UPDATE OF Item_Quantity, Item_Value ON tblTransDetailsItems
WHEN typeof(NEW.Item_Quantity) NOT IN ('integer', 'real', 'null') OR typeof(NEW.Item_Value) NOT IN ('integer', 'real', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_HeaderInsert BEFORE INSERT ON tblTransHeaders
WHEN typeof(NEW.Trans_Type) NOT IN ('integer', 'null') OR typeof(NEW.Donation_Money) NOT IN ('integer', 'real', 'null')
  OR typeof(NEW.MoneyType) NOT IN ('integer', 'null') OR typeof(NEW.IsSk) NOT IN ('integer', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_HeaderUpdate BEFORE UPDATE OF Trans_Type, Donation_Money, MoneyType, IsSk ON tblTransHeaders
WHEN typeof(NEW.Trans_Type) NOT IN ('integer', 'null') OR typeof(NEW.Donation_Money) NOT IN ('integer', 'real', 'null')
  OR typeof(NEW.MoneyType) NOT IN ('integer', 'null') OR typeof(NEW.IsSk) NOT IN ('integer', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_ChequeInsert BEFORE INSERT ON tblDep_Debits
WHEN typeof(NEW.Check_Value) NOT IN ('integer', 'real', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_ChequeUpdate BEFORE UPDATE OF Check_Value ON tblDep_Debits
WHEN typeof(NEW.Check_Value) NOT IN ('integer', 'real', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_DepositInsert BEFORE INSERT ON tblDeposits
WHEN typeof(NEW.Deposit_Value) NOT IN ('integer', 'real', 'null') OR typeof(NEW.Deposit_Percentage) NOT IN ('integer', 'real', 'null')
  OR typeof(NEW.Deposit_Returns) NOT IN ('integer', 'real', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_DepositUpdate BEFORE UPDATE OF Deposit_Value, Deposit_Percentage, Deposit_Returns ON tblDeposits
WHEN typeof(NEW.Deposit_Value) NOT IN ('integer', 'real', 'null') OR typeof(NEW.Deposit_Percentage) NOT IN ('integer', 'real', 'null')
  OR typeof(NEW.Deposit_Returns) NOT IN ('integer', 'real', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_RateInsert BEFORE INSERT ON tblCurrencyExchange
WHEN typeof(NEW.Exc_value) NOT IN ('integer', 'real', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

CREATE TRIGGER TR_Typed_RateUpdate BEFORE UPDATE OF Exc_value ON tblCurrencyExchange
WHEN typeof(NEW.Exc_value) NOT IN ('integer', 'real', 'null')
BEGIN
  SELECT RAISE(ABORT, 'Conversion failed when converting a value that is not a number to a number column.');
END;

-- Rates to the places their columns keep.
CREATE TRIGGER TR_Typed_LineRateRounded AFTER INSERT ON tblTransDetailsMoney
WHEN typeof(NEW.ExchangeValue) = 'real' AND NEW.ExchangeValue <> ROUND(NEW.ExchangeValue, 6)
BEGIN
  UPDATE tblTransDetailsMoney SET ExchangeValue = ROUND(ExchangeValue, 6) WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER TR_Typed_LineRateRoundedEdit AFTER UPDATE OF ExchangeValue ON tblTransDetailsMoney
WHEN typeof(NEW.ExchangeValue) = 'real' AND NEW.ExchangeValue <> ROUND(NEW.ExchangeValue, 6)
BEGIN
  UPDATE tblTransDetailsMoney SET ExchangeValue = ROUND(ExchangeValue, 6) WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER TR_Typed_RateRounded AFTER INSERT ON tblCurrencyExchange
WHEN typeof(NEW.Exc_value) = 'real' AND NEW.Exc_value <> ROUND(NEW.Exc_value, 6)
BEGIN
  UPDATE tblCurrencyExchange SET Exc_value = ROUND(Exc_value, 6) WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER TR_Typed_RateRoundedEdit AFTER UPDATE OF Exc_value ON tblCurrencyExchange
WHEN typeof(NEW.Exc_value) = 'real' AND NEW.Exc_value <> ROUND(NEW.Exc_value, 6)
BEGIN
  UPDATE tblCurrencyExchange SET Exc_value = ROUND(Exc_value, 6) WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER TR_Typed_InterestRounded AFTER INSERT ON tblDeposits
WHEN typeof(NEW.Deposit_Percentage) = 'real' AND NEW.Deposit_Percentage <> ROUND(NEW.Deposit_Percentage, 4)
BEGIN
  UPDATE tblDeposits SET Deposit_Percentage = ROUND(Deposit_Percentage, 4) WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER TR_Typed_InterestRoundedEdit AFTER UPDATE OF Deposit_Percentage ON tblDeposits
WHEN typeof(NEW.Deposit_Percentage) = 'real' AND NEW.Deposit_Percentage <> ROUND(NEW.Deposit_Percentage, 4)
BEGIN
  UPDATE tblDeposits SET Deposit_Percentage = ROUND(Deposit_Percentage, 4) WHERE rowid = NEW.rowid;
END;

-- The rules checked at the transaction's end, on a connection that would not check them.
CREATE TRIGGER TR_MoneyBalances_Unchecked BEFORE UPDATE OF Below ON tblMoneyBalances
WHEN NEW.Below IS NOT NULL AND (SELECT foreign_keys FROM pragma_foreign_keys) = 0
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a money balance below nothing');
END;

CREATE TRIGGER TR_DocumentFaults_Unchecked BEFORE INSERT ON tblDocumentFaults
WHEN (SELECT foreign_keys FROM pragma_foreign_keys) = 0
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a document that does not agree with itself or its source');
END;

-- Years of four digits, from 1000.
CREATE TRIGGER TR_Dated_HeaderInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Date IS NOT NULL AND CAST(SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 4) AS INTEGER) < 1000
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

CREATE TRIGGER TR_Dated_HeaderUpdate BEFORE UPDATE OF Trans_Date ON tblTransHeaders
WHEN NEW.Trans_Date IS NOT NULL AND NEW.Trans_Date IS NOT OLD.Trans_Date
 AND CAST(SUBSTR(CAST(NEW.Trans_Date AS VARCHAR(10)), 1, 4) AS INTEGER) < 1000
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

CREATE TRIGGER TR_Dated_ChequeInsert BEFORE INSERT ON tblDep_Debits
WHEN NEW.Check_Date IS NOT NULL AND CAST(SUBSTR(CAST(NEW.Check_Date AS VARCHAR(10)), 1, 4) AS INTEGER) < 1000
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

CREATE TRIGGER TR_Dated_ChequeUpdate BEFORE UPDATE OF Check_Date ON tblDep_Debits
WHEN NEW.Check_Date IS NOT NULL AND NEW.Check_Date IS NOT OLD.Check_Date
 AND CAST(SUBSTR(CAST(NEW.Check_Date AS VARCHAR(10)), 1, 4) AS INTEGER) < 1000
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;
