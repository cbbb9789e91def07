-- The home incomes report lists the receipts in the order of their numbers taken as numbers.
-- On a large database its first page comes from an index in that order: the kinds' test of
-- RptVWEradDar is kept from choosing an index of its own ("+"), where the engine would pick an
-- index of kinds and then sort every receipt before showing the first. A request for a home
-- and a period finds its receipts through the homes' dates.
--
-- Each row names its money line (Trans_Details_ID, empty for a sponsorship payment), so that
-- the rows of one receipt are told apart and a long report is read a page at a time.
DROP VIEW IF EXISTS RptVWEradDar;
CREATE VIEW RptVWEradDar AS
SELECT h.Trans_Head_ID                        AS Trans_Head_ID,
       m.Trans_Details_ID                     AS Trans_Details_ID,
       h.Trans_Type                           AS Trans_Type,
       h.Trans_Code                           AS Trans_Code,
       h.Trans_Code                           AS TransCode,
       h.Trans_Date                           AS Trans_Date,
       h.Dest_ID                              AS dep_ID,
       d.Dep_Code                             AS Dep_Code,
       d.Dep_Name                             AS Dep_Name,
       p.Person_Code                          AS Person_Code,
       p.Person_Name                          AS Person_Name,
       CASE WHEN h.Trans_Type = 20 THEN h.Donation_Aim_ID ELSE m.Donation_Aim_ID END AS Donation_Aim_ID,
       CASE WHEN h.Trans_Type = 20 THEN s.DonStatusName ELSE a.Don_Name END          AS Don_Name,
       CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END   AS donationmoney,
       CASE WHEN h.Trans_Type = 20 THEN h.Notes_Money ELSE m.Notes END               AS Notes,
       CASE WHEN h.Trans_Type = 20 THEN eh.Emp_Name ELSE e.Emp_Name END              AS Emp_Name,
       CASE WHEN h.Trans_Type = 20 THEN mh.Emp_Name ELSE mg.Emp_Name END             AS Manager,
       h.BookNo                               AS BookNo,
       h.IsVisit                              AS isvisit,
       h.IsSk                                 AS issk,
       h.Currency_Type_ID                     AS cur_id,
       h.DonType                              AS DonType,
       h.Doncat                               AS DonCat,
       p.PhoneHome                            AS PhoneHome,
       p.Mobile                               AS Mobile,
       c.Emp_Name                             AS Caller,
       cu.Cur_Name                            AS Cur_Name
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDetailsDest ds ON ds.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblDepartment d ON d.Dep_ID = h.Dest_ID
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblDonations a ON a.Don_ID = m.Donation_Aim_ID
LEFT JOIN tblDonatStatus s ON s.DonStatus_ID = h.Donation_Aim_ID
LEFT JOIN tblEmployees e ON e.Emp_ID = ds.Dest_Employee_ID
LEFT JOIN tblEmployees mg ON mg.Emp_ID = ds.Dest_Manager_ID
LEFT JOIN tblEmployees eh ON eh.Emp_ID = h.Dest_Employee_ID
LEFT JOIN tblEmployees mh ON mh.Emp_ID = h.Dest_Manager_ID
LEFT JOIN tblEmployees c ON c.Emp_ID = h.Dest_Caller_ID
LEFT JOIN tblCurrencies cu ON cu.Cur_ID = COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)
WHERE +h.Trans_Type IN (0, 1, 20);

CREATE INDEX IX_tblTransHeaders_DestDate ON tblTransHeaders (Dest_ID, Trans_Date);
