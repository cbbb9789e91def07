-- Report views that sum the incomes of the homes and departments.

-- VWEradat: the cash donations taken by the homes and departments (kinds 0 and 1), one row
-- per money line with the home (dest_id) and the donation aim (the activity) it was given
-- for; the activity report sums them per home and aim. Its screen filters by Dep_Name,
-- Donation_Aim_ID and Trans_Date.
CREATE VIEW IF NOT EXISTS VWEradat AS
SELECT h.Trans_Head_ID      AS Trans_Head_ID,
       h.Trans_Code         AS Trans_Code,
       h.Trans_Date         AS Trans_Date,
       h.Trans_Type         AS Trans_Type,
       h.Dest_ID            AS dest_id,
       d.Dep_Code           AS Dep_Code,
       d.Dep_Name           AS Dep_Name,
       m.Donation_Aim_ID    AS Donation_Aim_ID,
       a.Don_Name           AS Don_Name,
       m.Donation_Money     AS Donation_Money
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblDonations a ON a.Don_ID = m.Donation_Aim_ID
WHERE h.Trans_Type IN (0, 1);

-- VWMonthComp: what each home or department took in each month of each year (MonthNum,
-- RecYear): cash donations (kinds 0 and 1), sponsorships (kind 20), other and
-- money-gathering incomes (kinds 3 and 4), and all of them. The yearly comparison puts one
-- month of several years side by side; its screen filters by Dep_Code, Dep_Name, MonthNum
-- and RecYear.
CREATE VIEW IF NOT EXISTS VWMonthComp AS
SELECT i.Dep_ID                                                    AS Dep_ID,
       d.Dep_Code                                                  AS Dep_Code,
       d.Dep_Name                                                  AS Dep_Name,
       i.RecYear                                                   AS RecYear,
       i.MonthNum                                                  AS MonthNum,
       SUM(CASE WHEN i.Trans_Type IN (0, 1) THEN i.Money ELSE 0 END) AS DonationMoney,
       SUM(CASE WHEN i.Trans_Type = 20 THEN i.Money ELSE 0 END)      AS KfalaMoney,
       SUM(CASE WHEN i.Trans_Type IN (3, 4) THEN i.Money ELSE 0 END) AS OtherMoney,
       SUM(i.Money)                                                AS TotalMoney
FROM (SELECT h.Dest_ID AS Dep_ID, h.Trans_Type AS Trans_Type,
             CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER) AS RecYear,
             CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER) AS MonthNum,
             m.Donation_Money AS Money
      FROM tblTransHeaders h
      INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
      WHERE h.Trans_Type IN (0, 1, 3, 4)
      UNION ALL
      SELECT h.Dest_ID, h.Trans_Type,
             CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER),
             CAST(SUBSTR(h.Trans_Date, 6, 2) AS INTEGER),
             h.Donation_Money
      FROM tblTransHeaders h
      WHERE h.Trans_Type = 20) i
LEFT JOIN tblDepartment d ON d.Dep_ID = i.Dep_ID
GROUP BY i.Dep_ID, d.Dep_Code, d.Dep_Name, i.RecYear, i.MonthNum;
