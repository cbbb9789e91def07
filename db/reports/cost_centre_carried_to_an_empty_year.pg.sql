-- The cost-centre view reads an account's code as a number as the server reads every number
-- kept as text: its leading digits, 0 for none, never a refusal.
CREATE VIEW VIEWTarvo AS
SELECT c.monytype, c.MonyTypeName, c.TransDate, tsql_cast_int(c.AccCode) AS Acc_Code, c.AccCode, c.AccName,
       c.Debit, c.Credit, c.Balance, c.CrossedInto, c.LineOrder
FROM VWCostCentreYears c;
