-- The server's side: no role writes the table, and no row is taken by anyone, the owner too.
CREATE FUNCTION TR_MoneyBalanceShort_NoRow() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'FOREIGN KEY constraint failed: a balance''s mark is answered by no row';
END
$$;
CREATE TRIGGER TR_MoneyBalanceShort_NoRow BEFORE INSERT OR UPDATE ON tblMoneyBalanceShort
FOR EACH ROW EXECUTE FUNCTION TR_MoneyBalanceShort_NoRow();
