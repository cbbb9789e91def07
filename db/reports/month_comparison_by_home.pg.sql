-- replaces the shared script: the server groups VWMonthComp's lines together with their home,
-- so that the yearly comparison of one home (a filter on the home's name) reads that home's
-- receipts only, rather than summing every home's months and dropping all but one afterwards.
-- The same rows as the shared view. The home's and the currency's names are named through
-- their keys: the server lets a grouped select name a column of a row whose key it groups by.
DROP VIEW IF EXISTS VWMonthComp;
CREATE VIEW VWMonthComp AS
SELECT h.Dest_ID                                                                        AS Dep_ID,
       d.Dep_Code                                                                       AS Dep_Code,
       d.Dep_Name                                                                       AS Dep_Name,
       CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER)                                      AS RecYear,
       CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER)                                      AS MonthNum,
       COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)                              AS Cur_ID,
       c.Cur_Name                                                                       AS Cur_Name,
       SUM(CASE WHEN h.Trans_Type IN (0, 1) THEN m.Donation_Money ELSE 0 END)           AS DonationMoney,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE 0 END)                AS KfalaMoney,
       SUM(CASE WHEN h.Trans_Type IN (3, 4) THEN m.Donation_Money ELSE 0 END)           AS OtherMoney,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END) AS TotalMoney
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)
WHERE h.Trans_Type IN (0, 1, 3, 4, 20) AND (m.Trans_Details_ID IS NOT NULL OR h.Trans_Type = 20)
GROUP BY h.Dest_ID, d.Dep_ID, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER),
         COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), c.Cur_ID;
