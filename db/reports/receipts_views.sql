-- The cash receipts of the homes and departments with the name of the employee who made the
-- call that brought each one, for the home-income reports that show the caller.
CREATE VIEW IF NOT EXISTS RptVWEradDarCaller AS
SELECT v.*, v.Caller AS Emp_NameCaller FROM RptVWEradDar v;
