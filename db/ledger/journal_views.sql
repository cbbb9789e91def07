-- The journal entry's views over the document tables: its lines, its headers as the
-- journal search lists them, and the headers the save tests a number against.

-- One row per line of a journal entry (kinds 13 and 16), with its account and its amount
-- on the side the line is on. Trans_Code is the entry number as a number, so that the
-- largest number of a month is 10 after 9, not "9".
CREATE VIEW IF NOT EXISTS VWFreeDaily AS
SELECT h.Trans_Head_ID                                            AS Trans_Head_ID,
       CAST(h.Trans_Code AS INTEGER)                              AS Trans_Code,
       h.Trans_Date                                               AS trans_date,
       h.MoneyType                                                AS MoneyType,
       a.Acc_Name                                                 AS Acc_Name,
       a.Acc_Code                                                 AS Acc_Code,
       m.Acc_ID                                                   AS Acc_ID,
       m.Acc_Type                                                 AS Acc_Type,
       m.Currency_Type_ID                                         AS Currency_Type_ID,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money END         AS Mdeen,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money END         AS Daen,
       m.Notes                                                    AS Notes,
       m.Trans_Details_ID                                         AS Trans_Details_ID
FROM tblTransHeaders h
JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16);

-- The journal entries' headers as the journal search lists them.
CREATE VIEW IF NOT EXISTS VWTransHeaderDaily AS
SELECT h.Trans_Head_ID AS Trans_Head_ID,
       h.DailyCode     AS Daily_Code,
       h.MoneyType     AS MoneyType,
       h.Trans_Date    AS Trans_Date
FROM tblTransHeaders h
WHERE h.Trans_Type IN (13, 16);

-- The journal entries' headers a new number is tested against (month, year, money type).
CREATE VIEW IF NOT EXISTS VWFindDailyGornal AS
SELECT h.Trans_Head_ID AS Trans_Head_ID,
       h.DailyCode     AS DailyCode,
       h.Trans_Date    AS trans_date,
       h.MoneyType     AS MoneyType
FROM tblTransHeaders h
WHERE h.Trans_Type IN (13, 16);

-- Entries are looked up by their number among the journal kinds.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_DailyCode ON tblTransHeaders (DailyCode, Trans_Type);
