-- replaces the shared script: the server sums a home's receipts of the year by their book's
-- number as stored (byte order) and only then by the number as the Arabic collation compares
-- it. Each comparison under that collation costs the server a call into the collation
-- library: grouping 25,000 receipts, and testing each one's book against blank and against
-- the linked books, under it took 50-75 ms for one home and year; the few hundred books the
-- first grouping leaves are grouped and tested under it in well under a millisecond. Numbers
-- alike under the collation ("a7" and "A7") still make one book, as on the embedded engine.
-- A sponsorship receipt (kind 20) carries its amount on the header: only the donation
-- receipts (kind 0) are joined with their money lines.
DROP VIEW IF EXISTS VwGetKafala_DonationBookNo_Sum;
CREATE VIEW VwGetKafala_DonationBookNo_Sum AS
SELECT g.Dest_ID                AS dep_ID,
       g.transyear              AS transyear,
       g.book COLLATE arabic_ci AS Book_NO,
       SUM(g.money)             AS SumDonation_Money
FROM (SELECT r.Dest_ID, r.transyear, r.book, SUM(r.money) AS money
      FROM (SELECT h.Dest_ID                                   AS Dest_ID,
                   CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER) AS transyear,
                   h.BookNo COLLATE "C"                        AS book,
                   h.Donation_Money                            AS money
            FROM tblTransHeaders h
            WHERE h.Trans_Type = 20 AND COALESCE(h.Currency_Type_ID, 1) = 1 AND h.BookNo IS NOT NULL
            UNION ALL
            SELECT h.Dest_ID, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), h.BookNo COLLATE "C", m.Donation_Money
            FROM tblTransHeaders h
            LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
            WHERE h.Trans_Type = 0 AND COALESCE(h.Currency_Type_ID, 1) = 1 AND h.BookNo IS NOT NULL) r
      GROUP BY r.Dest_ID, r.transyear, r.book) g
WHERE NOT EXISTS (SELECT 1 FROM tblJunkBooksNo j
                  WHERE j.Dep_ID = g.Dest_ID AND j.Book_NO = g.book COLLATE arabic_ci
                    AND CAST(SUBSTR(j.Junk_Date, 1, 4) AS INTEGER) = g.transyear)
GROUP BY g.Dest_ID, g.transyear, g.book COLLATE arabic_ci
-- In HAVING, over the group, so that the server does not move the test onto every receipt.
HAVING TRIM(MIN(g.book) COLLATE arabic_ci) <> '';
