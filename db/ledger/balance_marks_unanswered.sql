-- A balance below nothing and a document left faulty are refused when their transaction ends
-- because their mark names a row of tblMoneyBalanceShort, which holds none. A row written
-- there would answer every such mark at once, so the table refuses every row and every change
-- of one, whoever writes it: no rule writes it. A row written before this rule stays only
-- while a mark names it.
CREATE TRIGGER TR_MoneyBalanceShort_NoRow BEFORE INSERT ON tblMoneyBalanceShort
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a balance''s mark is answered by no row');
END;

CREATE TRIGGER TR_MoneyBalanceShort_NoChange BEFORE UPDATE ON tblMoneyBalanceShort
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a balance''s mark is answered by no row');
END;

DELETE FROM tblMoneyBalanceShort
WHERE Short_ID NOT IN (SELECT b.Below FROM tblMoneyBalances b WHERE b.Below IS NOT NULL)
  AND Short_ID NOT IN (SELECT f.Fault FROM tblDocumentFaults f WHERE f.Fault IS NOT NULL);
