-- The account statement lists its lines in the order its balance runs: date, entry, then the
-- entry's lines as written. The database's view of the lines names each line's key too, as
-- the connection's own view of a gathered statement does, so that the statement's order reads
-- the same columns whichever of the two it meets.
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
       m.Trans_Details_ID                                          AS Trans_Details_ID
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16);
