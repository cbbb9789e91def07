-- The money and stock sums follow every write of a document in the statement that makes it:
-- what a line or a header added is taken out just before the row changes (read from the row
-- as it still stands) and put back from the row as it stands after. A header that goes takes
-- its lines with it first, so that they leave the sums while their header still names them.

CREATE TRIGGER TR_MoneySums_LineInsert AFTER INSERT ON tblTransDetailsMoney
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
         Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits
  FROM VWMoneySumTerms WHERE Trans_Details_ID = NEW.Trans_Details_ID
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided, DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms, DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits, AmountUnits = AmountUnits + excluded.AmountUnits;
END;

CREATE TRIGGER TR_MoneySums_LineDelete BEFORE DELETE ON tblTransDetailsMoney
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
         -Lines, -Counted, -Sided, -DebitTerms, -CreditTerms, -DebitUnits, -CreditUnits, -AmountUnits
  FROM VWMoneySumTerms WHERE Trans_Details_ID = OLD.Trans_Details_ID
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided, DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms, DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits, AmountUnits = AmountUnits + excluded.AmountUnits;
END;

CREATE TRIGGER TR_MoneySums_LineBeforeUpdate BEFORE UPDATE OF Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType
ON tblTransDetailsMoney
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
         -Lines, -Counted, -Sided, -DebitTerms, -CreditTerms, -DebitUnits, -CreditUnits, -AmountUnits
  FROM VWMoneySumTerms WHERE Trans_Details_ID = OLD.Trans_Details_ID
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided, DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms, DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits, AmountUnits = AmountUnits + excluded.AmountUnits;
END;

CREATE TRIGGER TR_MoneySums_LineAfterUpdate AFTER UPDATE OF Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType
ON tblTransDetailsMoney
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
         Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits
  FROM VWMoneySumTerms WHERE Trans_Details_ID = NEW.Trans_Details_ID
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided, DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms, DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits, AmountUnits = AmountUnits + excluded.AmountUnits;
END;

CREATE TRIGGER TR_StockSums_LineInsert AFTER INSERT ON tblTransDetailsItems
BEGIN
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT Store_ID, Item_ID, Lines, Counted, QuantityUnits FROM VWStockSumTerms WHERE Trans_Details_ID = NEW.Trans_Details_ID
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

CREATE TRIGGER TR_StockSums_LineDelete BEFORE DELETE ON tblTransDetailsItems
BEGIN
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT Store_ID, Item_ID, -Lines, -Counted, -QuantityUnits FROM VWStockSumTerms WHERE Trans_Details_ID = OLD.Trans_Details_ID
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

CREATE TRIGGER TR_StockSums_LineBeforeUpdate BEFORE UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
BEGIN
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT Store_ID, Item_ID, -Lines, -Counted, -QuantityUnits FROM VWStockSumTerms WHERE Trans_Details_ID = OLD.Trans_Details_ID
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

CREATE TRIGGER TR_StockSums_LineAfterUpdate AFTER UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
BEGIN
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT Store_ID, Item_ID, Lines, Counted, QuantityUnits FROM VWStockSumTerms WHERE Trans_Details_ID = NEW.Trans_Details_ID
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

CREATE TRIGGER TR_Sums_HeaderBeforeUpdate BEFORE UPDATE OF Trans_Type, Trans_Date, MoneyType, Dep_ID, Dest_ID, Place_ID ON tblTransHeaders
WHEN OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Date IS NOT NEW.Trans_Date OR OLD.MoneyType IS NOT NEW.MoneyType OR OLD.Dep_ID IS NOT NEW.Dep_ID OR OLD.Dest_ID IS NOT NEW.Dest_ID OR OLD.Place_ID IS NOT NEW.Place_ID
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
         -Lines, -Counted, -Sided, -DebitTerms, -CreditTerms, -DebitUnits, -CreditUnits, -AmountUnits
  FROM VWMoneySumTerms WHERE Trans_Header_ID = OLD.Trans_Head_ID
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided, DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms, DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits, AmountUnits = AmountUnits + excluded.AmountUnits;
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT Store_ID, Item_ID, -Lines, -Counted, -QuantityUnits FROM VWStockSumTerms WHERE Trans_Header_ID = OLD.Trans_Head_ID
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

CREATE TRIGGER TR_Sums_HeaderAfterUpdate AFTER UPDATE OF Trans_Type, Trans_Date, MoneyType, Dep_ID, Dest_ID, Place_ID ON tblTransHeaders
WHEN OLD.Trans_Type IS NOT NEW.Trans_Type OR OLD.Trans_Date IS NOT NEW.Trans_Date OR OLD.MoneyType IS NOT NEW.MoneyType OR OLD.Dep_ID IS NOT NEW.Dep_ID OR OLD.Dest_ID IS NOT NEW.Dest_ID OR OLD.Place_ID IS NOT NEW.Place_ID
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
         Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits
  FROM VWMoneySumTerms WHERE Trans_Header_ID = NEW.Trans_Head_ID
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, Sided = Sided + excluded.Sided, DebitTerms = DebitTerms + excluded.DebitTerms, CreditTerms = CreditTerms + excluded.CreditTerms, DebitUnits = DebitUnits + excluded.DebitUnits, CreditUnits = CreditUnits + excluded.CreditUnits, AmountUnits = AmountUnits + excluded.AmountUnits;
  INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
  SELECT Store_ID, Item_ID, Lines, Counted, QuantityUnits FROM VWStockSumTerms WHERE Trans_Header_ID = NEW.Trans_Head_ID
  ON CONFLICT (Store_ID, Item_ID) DO UPDATE SET Lines = Lines + excluded.Lines, Counted = Counted + excluded.Counted, QuantityUnits = QuantityUnits + excluded.QuantityUnits;
END;

CREATE TRIGGER TR_Sums_HeaderDelete BEFORE DELETE ON tblTransHeaders
BEGIN
  DELETE FROM tblTransDetailsMoney WHERE Trans_Header_ID = OLD.Trans_Head_ID;
  DELETE FROM tblTransDetailsItems WHERE Trans_Header_ID = OLD.Trans_Head_ID;
END;
