-- The server's side of the balances named whole: the same refusals over the same views, and
-- a change of the fiscal year's start marks every custody anew, under the write lock, as the
-- documents' writes do.

CREATE FUNCTION TR_BalanceKeys_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (TG_TABLE_NAME = 'tbltransdetailsmoney'
      AND EXISTS (SELECT 1 FROM VWMoneyLineUnnamedBalance u WHERE u.Trans_Details_ID = NEW.Trans_Details_ID))
     OR (TG_TABLE_NAME = 'tbltransdetailsitems'
         AND EXISTS (SELECT 1 FROM VWItemLineUnnamedStore u WHERE u.Trans_Details_ID = NEW.Trans_Details_ID)) THEN
    RAISE EXCEPTION 'NOT NULL constraint failed: a document names the balance it lowers';
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_BalanceKeys_MoneyLine AFTER INSERT OR UPDATE OF Trans_Header_ID, Bank_Account_ID, Currency_Type_ID, Donation_Money
ON tblTransDetailsMoney FOR EACH ROW EXECUTE FUNCTION TR_BalanceKeys_Line();
CREATE TRIGGER TR_BalanceKeys_ItemLine AFTER INSERT OR UPDATE OF Trans_Header_ID
ON tblTransDetailsItems FOR EACH ROW EXECUTE FUNCTION TR_BalanceKeys_Line();

CREATE FUNCTION TR_BalanceKeys_Header() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM VWMoneyLineUnnamedBalance u WHERE u.Trans_Head_ID = NEW.Trans_Head_ID)
     OR EXISTS (SELECT 1 FROM VWItemLineUnnamedStore u WHERE u.Trans_Head_ID = NEW.Trans_Head_ID) THEN
    RAISE EXCEPTION 'NOT NULL constraint failed: a document names the balance it lowers';
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_BalanceKeys_Header AFTER UPDATE OF Trans_Type, Dep_ID ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_BalanceKeys_Header();

CREATE FUNCTION TR_MoneyBalances_YearStart() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWMoneyBalanceMoved SELECT k.Balance, k.Key1, k.Key2, k.Key3 FROM VWCustodyBalanceKeys k;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_MoneyBalances_YearStart AFTER INSERT OR UPDATE OF YearStart OR DELETE ON TblYearAccount
FOR EACH STATEMENT EXECUTE FUNCTION TR_MoneyBalances_YearStart();

-- The custodies' figures read the year's start: its writes take the write lock first.
CREATE OR REPLACE TRIGGER TR_TblYearAccount_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON TblYearAccount
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
