-- The visits report and the yearly comparison read one home's period, or one month over a few
-- years, out of every receipt ever taken. Each view is one grouped select over the receipts
-- themselves (no list of amounts beneath it), so that the engine moves the report's conditions
-- on the home, the day, the visit mark, the month and the year down onto the receipts and
-- reads only those through an index: the kinds and dates for a period, and the months, years
-- and kinds below for a month over several years. The rows and figures are those of the views
-- they replace: a kind 20 payment counts its header's amount and no line, any other receipt
-- its money lines (the visits count a receipt with no line as one of no amount; the yearly
-- comparison leaves it out), in its header's currency, else its line's, else the local one.
-- The month leads the index, so that a search of documents by kind alone never takes it.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_MonthYearType
  ON tblTransHeaders (CAST(SUBSTR(Trans_Date, 6, 2) AS INTEGER), CAST(SUBSTR(Trans_Date, 1, 4) AS INTEGER), Trans_Type);

-- A home is asked for by its name. The name is grouped as it is stored (each home has one), so
-- that the engine may test it on each receipt, before the lines and donors are read and the
-- rows are grouped, instead of on the groups of every home; the test itself still compares as
-- the column does.
DROP VIEW IF EXISTS VwSumDonationManyVisit;
CREATE VIEW VwSumDonationManyVisit AS
SELECT h.Dest_ID                                                                     AS Dep_ID,
       d.Dep_Name                                                                    AS Dep_Name,
       p.Person_Name                                                                 AS person_Name,
       h.Trans_Date                                                                  AS Trans_Date,
       COALESCE(h.IsVisit, 0)                                                        AS isvisit,
       COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)                           AS Cur_ID,
       c.Cur_Name                                                                    AS Cur_Name,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END) AS SumDonationMoney,
       COUNT(*)                                                                      AS ReceiptCount
FROM tblTransHeaders h
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)
WHERE h.Trans_Type IN (0, 1, 20)
GROUP BY h.Dest_ID, d.Dep_Name COLLATE BINARY, p.Person_Name, h.Trans_Date, COALESCE(h.IsVisit, 0),
         COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), c.Cur_Name;

-- The sums are grouped by the keys alone (home, year, month, currency) and named afterwards:
-- comparing names for every receipt cost more than reading the receipts.
DROP VIEW IF EXISTS VWMonthComp;
CREATE VIEW VWMonthComp AS
SELECT s.Dep_ID        AS Dep_ID,
       d.Dep_Code      AS Dep_Code,
       d.Dep_Name      AS Dep_Name,
       s.RecYear       AS RecYear,
       s.MonthNum      AS MonthNum,
       s.Cur_ID        AS Cur_ID,
       c.Cur_Name      AS Cur_Name,
       s.DonationMoney AS DonationMoney,
       s.KfalaMoney    AS KfalaMoney,
       s.OtherMoney    AS OtherMoney,
       s.TotalMoney    AS TotalMoney
FROM (SELECT h.Dest_ID                                                                  AS Dep_ID,
             CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)                                AS RecYear,
             CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER)                                AS MonthNum,
             COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)                        AS Cur_ID,
             SUM(CASE WHEN h.Trans_Type IN (0, 1) THEN m.Donation_Money ELSE 0 END)     AS DonationMoney,
             SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE 0 END)          AS KfalaMoney,
             SUM(CASE WHEN h.Trans_Type IN (3, 4) THEN m.Donation_Money ELSE 0 END)     AS OtherMoney,
             SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END) AS TotalMoney
      FROM tblTransHeaders h
      LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
      WHERE h.Trans_Type IN (0, 1, 3, 4, 20) AND (m.Trans_Details_ID IS NOT NULL OR h.Trans_Type = 20)
      GROUP BY h.Dest_ID, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER),
               COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)) s
LEFT JOIN tblDepartment d ON d.Dep_ID = s.Dep_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = s.Cur_ID;
