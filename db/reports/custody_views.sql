-- RptVwLoanPermenant2: each department's or home's custody, one row each: its code and name,
-- the custody account's code, its permanent advance and the money it holds now, both as
-- VWLoanPermanent and VWDepTotalMoney count them. Its screen filters by Dep_Code and Dep_Name.
CREATE VIEW IF NOT EXISTS RptVwLoanPermenant2 AS
SELECT d.Dep_ID                       AS Dep_ID,
       d.Dep_Code                     AS Dep_Code,
       d.Dep_Name                     AS Dep_Name,
       t.Account_Code                 AS Account_Code,
       COALESCE(l.Donation_Money, 0)  AS Donation_Money,
       t.CurrentValue                 AS CurrentValue
FROM VWDepTotalMoney t
INNER JOIN tblDepartment d ON d.Dep_ID = t.Dest_ID
LEFT JOIN VWLoanPermanent l ON l.ReciverAcc_ID = t.Account_Code;
