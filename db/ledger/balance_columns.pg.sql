-- The server's side of the columns the balances' rules read: the same refusals over the same
-- list, a row's columns read by their names. A value of another type is refused by the
-- server's typed columns themselves; what is left is an empty column and one out of range.

CREATE FUNCTION BalanceColumnsFail(kind integer, ofTable text, r jsonb, exchange integer) RETURNS boolean
LANGUAGE sql STABLE SET search_path = public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM VWBalanceColumns c
                 WHERE c.Trans_Type = kind AND c.TableName = ofTable AND c.ExchangeType IN (0, COALESCE(exchange, c.ExchangeType))
                   AND CASE WHEN r ->> lower(c.ColumnName) IS NULL THEN c.Refused = 1
                            WHEN c.ValueType = 'date' THEN false
                            ELSE COALESCE((r ->> lower(c.ColumnName))::numeric < c.Lowest, false)
                                 OR COALESCE((r ->> lower(c.ColumnName))::numeric > c.Highest, false) END)
$$;

-- A line written or moved, with its header.
CREATE FUNCTION TR_BalanceColumns_Line() RETURNS trigger LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
DECLARE
  h tblTransHeaders%ROWTYPE;
BEGIN
  SELECT * INTO h FROM tblTransHeaders WHERE Trans_Head_ID = NEW.Trans_Header_ID;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF public.BalanceColumnsFail(h.Trans_Type, 'tblTransHeaders', to_jsonb(h), NULL) THEN
    RAISE EXCEPTION 'NOT NULL constraint failed: a document names the balance it lowers';
  END IF;
  IF TG_TABLE_NAME = 'tbltransdetailsmoney' THEN
    IF public.BalanceColumnsFail(h.Trans_Type, 'tblTransDetailsMoney', to_jsonb(NEW), (to_jsonb(NEW) ->> 'exchangetype')::integer) THEN
      RAISE EXCEPTION 'NOT NULL constraint failed: a document names the balance it lowers';
    END IF;
  ELSIF public.BalanceColumnsFail(h.Trans_Type, 'tblTransDetailsItems', to_jsonb(NEW), NULL) THEN
    RAISE EXCEPTION 'يرجى استكمال بيانات الصنف';
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_BalanceColumns_MoneyLine
AFTER INSERT OR UPDATE OF Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Bank_Account_ID, ExchangeType, Donation_Money
ON tblTransDetailsMoney FOR EACH ROW EXECUTE FUNCTION TR_BalanceColumns_Line();
CREATE TRIGGER TR_BalanceColumns_ItemLine AFTER INSERT OR UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity
ON tblTransDetailsItems FOR EACH ROW EXECUTE FUNCTION TR_BalanceColumns_Line();

-- A header with lines, one of its listed columns changed (or its kind).
CREATE FUNCTION TR_BalanceColumns_Header() RETURNS trigger LANGUAGE plpgsql SET search_path = public, pg_temp AS $$
BEGIN
  IF (OLD.Trans_Type IS DISTINCT FROM NEW.Trans_Type OR OLD.Trans_Date IS DISTINCT FROM NEW.Trans_Date
      OR OLD.Dep_ID IS DISTINCT FROM NEW.Dep_ID OR OLD.Dest_ID IS DISTINCT FROM NEW.Dest_ID
      OR OLD.Place_ID IS DISTINCT FROM NEW.Place_ID OR OLD.Trans_Head_ID_Child IS DISTINCT FROM NEW.Trans_Head_ID_Child)
     AND (EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = NEW.Trans_Head_ID)
          OR EXISTS (SELECT 1 FROM tblTransDetailsItems i WHERE i.Trans_Header_ID = NEW.Trans_Head_ID))
     AND public.BalanceColumnsFail(NEW.Trans_Type, 'tblTransHeaders', to_jsonb(NEW), NULL) THEN
    RAISE EXCEPTION 'NOT NULL constraint failed: a document names the balance it lowers';
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_BalanceColumns_Header
AFTER UPDATE OF Trans_Type, Trans_Date, Dep_ID, Dest_ID, Place_ID, Trans_Head_ID_Child ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_BalanceColumns_Header();
