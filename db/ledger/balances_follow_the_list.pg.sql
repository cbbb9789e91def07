-- The server's side of the sums and the stock rule following the list: the same rows, read
-- from tblBalanceKinds at the same moments. (A trigger's WHEN reads no table here: the
-- functions test the kind.)

CREATE OR REPLACE FUNCTION TR_MoneySums_Move() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO tblMoneySums (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType,
                            Lines, Counted, Sided, DebitTerms, CreditTerms, DebitUnits, CreditUnits, AmountUnits)
  SELECT NEW.Trans_Type,
         COALESCE(SUBSTR(NEW.Trans_Date, 1, 7), ''),
         CASE WHEN k.ByAccount = 1 THEN COALESCE(NEW.MoneyType, -1) ELSE -1 END,
         CASE WHEN k.ByAccount = 1 THEN COALESCE(NEW.Acc_ID, 0) ELSE 0 END,
         CASE WHEN k.ByCurrency = 1 THEN COALESCE(NEW.Currency_Type_ID, 0) ELSE 0 END,
         CASE WHEN k.ByDep = 1 THEN COALESCE(NEW.Dep_ID, 0) ELSE 0 END,
         CASE WHEN k.ByDest = 1 THEN COALESCE(NEW.Dest_ID, 0) ELSE 0 END,
         CASE WHEN k.ByPlace = 1 THEN COALESCE(NEW.Place_ID, 0) ELSE 0 END,
         CASE WHEN k.ByBank = 1 THEN COALESCE(NEW.Bank_Account_ID, 0) ELSE 0 END,
         CASE WHEN k.ByExchange = 1 THEN COALESCE(NEW.ExchangeType, 0) ELSE 0 END,
         NEW.Sign,
         CASE WHEN NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
         CASE WHEN NEW.Donation_Money IS NOT NULL AND NEW.Acc_Type IN (0, 1) THEN NEW.Sign ELSE 0 END,
         CASE WHEN NEW.Acc_Type = 1 AND NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
         CASE WHEN NEW.Acc_Type = 0 AND NEW.Donation_Money IS NULL THEN 0 ELSE NEW.Sign END,
         CASE WHEN NEW.Acc_Type = 1 THEN NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0) ELSE 0 END,
         CASE WHEN NEW.Acc_Type = 0 THEN NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0) ELSE 0 END,
         NEW.Sign * COALESCE(CAST(ROUND(NEW.Donation_Money * 10000, 0) AS BIGINT), 0)
  FROM VWBalanceKindKeys k
  WHERE k.Trans_Type = NEW.Trans_Type
  ON CONFLICT (Trans_Type, YearMonth, MoneyType, Acc_ID, Currency_Type_ID, Dep_ID, Dest_ID, Place_ID, Bank_Account_ID, ExchangeType)
  DO UPDATE SET Lines = tblMoneySums.Lines + excluded.Lines, Counted = tblMoneySums.Counted + excluded.Counted,
                Sided = tblMoneySums.Sided + excluded.Sided,
                DebitTerms = tblMoneySums.DebitTerms + excluded.DebitTerms, CreditTerms = tblMoneySums.CreditTerms + excluded.CreditTerms,
                DebitUnits = tblMoneySums.DebitUnits + excluded.DebitUnits, CreditUnits = tblMoneySums.CreditUnits + excluded.CreditUnits,
                AmountUnits = tblMoneySums.AmountUnits + excluded.AmountUnits;
  RETURN NEW;
END
$$;

-- A store each way of the kind names, one at a time (a kind may move two stores).
CREATE OR REPLACE FUNCTION TR_StockSums_Move() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  s record;
BEGIN
  FOR s IN SELECT CASE k.Way WHEN 'Dep_ID' THEN NEW.Dep_ID WHEN 'Dest_ID' THEN NEW.Dest_ID END AS Store_ID, k.Sign
           FROM tblBalanceKinds k WHERE k.Trans_Type = NEW.Trans_Type AND k.Balance = 4 LOOP
    CONTINUE WHEN s.Store_ID IS NULL;
    INSERT INTO tblStockSums (Store_ID, Item_ID, Lines, Counted, QuantityUnits)
    VALUES (s.Store_ID, COALESCE(NEW.Item_ID, 0), NEW.Sign, CASE WHEN NEW.Item_Quantity IS NULL THEN 0 ELSE NEW.Sign END,
            NEW.Sign * s.Sign * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0))
    ON CONFLICT (Store_ID, Item_ID)
    DO UPDATE SET Lines = tblStockSums.Lines + excluded.Lines, Counted = tblStockSums.Counted + excluded.Counted,
                  QuantityUnits = tblStockSums.QuantityUnits + excluded.QuantityUnits;
  END LOOP;
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION TR_Stock_LineInsert() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT s.Store_ID, NEW.Item_ID,
         s.Sign * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0),
         s.Sign * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0),
         0
  FROM VWStockSides s
  WHERE s.Trans_Head_ID = NEW.Trans_Header_ID AND s.Store_ID IS NOT NULL;
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION TR_Stock_LineDelete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT s.Store_ID, OLD.Item_ID, -s.Sign * COALESCE(CAST(ROUND(OLD.Item_Quantity * 10000, 0) AS BIGINT), 0), 0, 1
  FROM VWStockSides s
  WHERE s.Trans_Head_ID = OLD.Trans_Header_ID AND s.Store_ID IS NOT NULL;
  RETURN OLD;
END
$$;

CREATE OR REPLACE FUNCTION TR_Stock_LineUpdate() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT m.Store_ID, m.Item_ID, SUM(m.Units), 0, 0
  FROM (SELECT s.Store_ID, OLD.Item_ID AS Item_ID,
               -s.Sign * COALESCE(CAST(ROUND(OLD.Item_Quantity * 10000, 0) AS BIGINT), 0) AS Units
        FROM VWStockSides s WHERE s.Trans_Head_ID = OLD.Trans_Header_ID
        UNION ALL
        SELECT s.Store_ID, NEW.Item_ID, s.Sign * COALESCE(CAST(ROUND(NEW.Item_Quantity * 10000, 0) AS BIGINT), 0)
        FROM VWStockSides s WHERE s.Trans_Head_ID = NEW.Trans_Header_ID) m
  WHERE m.Store_ID IS NOT NULL AND m.Item_ID IS NOT NULL
  GROUP BY m.Store_ID, m.Item_ID
  HAVING SUM(m.Units) < 0;
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION TR_Stock_DocumentMove() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWStockLowered (Store_ID, Item_ID, Units, Pending, Removal)
  SELECT m.Store_ID, m.Item_ID, SUM(m.Units), 0, 0
  FROM (SELECT CASE k.Way WHEN 'Dep_ID' THEN OLD.Dep_ID WHEN 'Dest_ID' THEN OLD.Dest_ID END AS Store_ID, l.Item_ID AS Item_ID,
               -k.Sign * COALESCE(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT), 0) AS Units
        FROM tblBalanceKinds k INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = NEW.Trans_Head_ID
        WHERE k.Trans_Type = OLD.Trans_Type AND k.Balance = 4
        UNION ALL
        SELECT CASE k.Way WHEN 'Dep_ID' THEN NEW.Dep_ID WHEN 'Dest_ID' THEN NEW.Dest_ID END, l.Item_ID,
               k.Sign * COALESCE(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT), 0)
        FROM tblBalanceKinds k INNER JOIN tblTransDetailsItems l ON l.Trans_Header_ID = NEW.Trans_Head_ID
        WHERE k.Trans_Type = NEW.Trans_Type AND k.Balance = 4) m
  WHERE m.Store_ID IS NOT NULL AND m.Item_ID IS NOT NULL
  GROUP BY m.Store_ID, m.Item_ID
  HAVING SUM(m.Units) < 0;
  RETURN NEW;
END
$$;
CREATE OR REPLACE TRIGGER TR_Stock_DocumentMove AFTER UPDATE OF Trans_Type, Dep_ID, Dest_ID ON tblTransHeaders
FOR EACH ROW
WHEN (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Dep_ID IS DISTINCT FROM NEW.Dep_ID
      OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID)
EXECUTE FUNCTION TR_Stock_DocumentMove();

DROP TRIGGER TR_BalanceKeys_MoneyLine ON tblTransDetailsMoney;
DROP TRIGGER TR_BalanceKeys_ItemLine ON tblTransDetailsItems;
DROP TRIGGER TR_BalanceKeys_Header ON tblTransHeaders;
DROP FUNCTION TR_BalanceKeys_Line();
DROP FUNCTION TR_BalanceKeys_Header();
