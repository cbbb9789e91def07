-- The visits of one home over all its years, or over a year, read only that home's receipts:
-- the receipts of the homes are joined to the home they name (so the engine may start from
-- the home asked for by name) and read from one index that holds all the reports need of
-- them, taken on visits or by delegates. The receipts that name no home come first, on their
-- own (no report asks for them: Dep_ID > 0 finds none there). The same rows, in the same
-- order, as before: a home a receipt names always exists (the documents' key to the
-- departments).
CREATE INDEX IX_tblTransHeaders_HomeVisits
  ON tblTransHeaders (Dest_ID, COALESCE(IsVisit, 0), Trans_Type, Trans_Date, Person_ID, Currency_Type_ID, Donation_Money, IsVisit)
  WHERE Trans_Type IN (0, 1, 20);
-- The money lines read by their receipt with their currency and amount. Within a receipt the
-- lines stay in the order they were written (their key second): a screen that reads a
-- document's lines through this index shows them as they were entered, not by amount.
CREATE INDEX IX_tblTransDetailsMoney_HeaderCurrencyMoney
  ON tblTransDetailsMoney (Trans_Header_ID, Trans_Details_ID, Currency_Type_ID, Donation_Money);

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
WHERE h.Trans_Type IN (0, 1, 20) AND h.Dest_ID IS NULL
GROUP BY h.Dest_ID, d.Dep_Name COLLATE BINARY, p.Person_Name, h.Trans_Date, COALESCE(h.IsVisit, 0),
         COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), c.Cur_Name
UNION ALL
SELECT h.Dest_ID, d.Dep_Name, p.Person_Name, h.Trans_Date, COALESCE(h.IsVisit, 0),
       COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), c.Cur_Name,
       SUM(CASE WHEN h.Trans_Type = 20 THEN h.Donation_Money ELSE m.Donation_Money END), COUNT(*)
FROM tblDepartment d
INNER JOIN tblTransHeaders h ON h.Dest_ID = d.Dep_ID
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID AND h.Trans_Type <> 20
LEFT JOIN tblSuppClientDonator p ON p.Person_ID = h.Person_ID
LEFT JOIN tblCurrencies c ON c.Cur_ID = COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1)
WHERE h.Trans_Type IN (0, 1, 20)
GROUP BY h.Dest_ID, d.Dep_Name COLLATE BINARY, p.Person_Name, h.Trans_Date, COALESCE(h.IsVisit, 0),
         COALESCE(h.Currency_Type_ID, m.Currency_Type_ID, 1), c.Cur_Name;
