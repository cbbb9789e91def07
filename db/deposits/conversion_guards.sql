-- A conversion never takes more of a foreign currency than the account holds in it: the
-- foreign line of a conversion is refused when, with it, the account's balance in that
-- currency falls below nothing. Only the touched account and currency are read.
CREATE TRIGGER TR_Conversion_Balance
AFTER INSERT ON tblTransDetailsMoney
WHEN NEW.ExchangeType = 2
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 15)
 AND (SELECT ROUND(COALESCE(SUM(b.Total_Balance), 0), 4) FROM VWFinalBankBalance b
      WHERE b.Bank_Account_ID = NEW.Bank_Account_ID AND b.Currency_Type_ID = NEW.Currency_Type_ID) < 0
BEGIN
  SELECT RAISE(ABORT, 'عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ');
END;
