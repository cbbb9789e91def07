-- The embedded engine keeps a connection's trial balance and account statement in a table and
-- a view of the connection's own (made by the procedures that fill them), which stand before
-- these: the database's own give the same columns as the server's, the balances none before a
-- connection gathers them, the statement every line of the journal. The server's users may
-- make no object at all: there the rows are kept in the counterpart's tables, each row marked
-- with the session that wrote it.
-- The balances' columns keep their declared types, the dates among them: the view reads them
-- from an empty table declared as the server's, so that a test of a year or a month of any
-- Trans_Date may still be read as a range of dates by an index.
CREATE TABLE IF NOT EXISTS RptAccountBalanceRows (
  AccCode NVARCHAR(50) COLLATE ARABIC_CI, AccName NVARCHAR(200) COLLATE ARABIC_CI, FrstDebit MONEY,
  FrstCredit MONEY, SumDebit MONEY, SumCredit MONEY, Trans_Date DATETIME, LastDebit MONEY,
  LastCredit MONEY, YearFrom DATETIME
);
CREATE VIEW IF NOT EXISTS RptVWAccountBalance1 AS
SELECT AccCode, AccName, FrstDebit, FrstCredit, SumDebit, SumCredit, Trans_Date, LastDebit, LastCredit, YearFrom
FROM RptAccountBalanceRows
WHERE 0 = 1;

DROP VIEW IF EXISTS RptOstazAccount3;
CREATE VIEW RptOstazAccount3 AS
SELECT h.Trans_Head_ID                                             AS Trans_Header_ID,
       h.DailyCode                                                 AS Daily_Code,
       h.Trans_Date                                                AS Trans_Date,
       h.MoneyType                                                 AS MoneyType,
       a.Acc_Code                                                  AS AccCode,
       a.Acc_Name                                                  AS AccName,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END   AS DNValue,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END   AS DDNValue,
       m.Notes                                                     AS Notes,
       m.Trans_Details_ID                                          AS Trans_Details_ID,
       NULL                                                        AS Balance
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16);
