-- replaces the shared script: the server sums a home's receipts of the year by their book's
-- number as stored (byte order) and only then by the number as the Arabic collation compares
-- it. Each comparison under that collation costs the server a call into the collation
-- library: sorting 25,000 receipts by book, and testing each one's book against blank and
-- against the linked books, under it took 50-75 ms for one home and year; the few hundred
-- books the first grouping leaves are grouped and tested under it in well under a
-- millisecond. Numbers alike under the collation ("a7" and "A7") still make one book, as on
-- the embedded engine.
-- The receipts' index of year, home and kind holds the book in byte order (and the receipt's
-- key), so that each kind's receipts come grouped by book from the index alone, without a
-- sort. A sponsorship receipt (kind 20) carries its amount on the header: only the donation
-- receipts (kind 0) are joined with their money lines.
DROP INDEX IF EXISTS IX_tblTransHeaders_YearHomeKind;
CREATE INDEX IX_tblTransHeaders_YearHomeKind
ON tblTransHeaders (CAST(SUBSTR(Trans_Date, 1, 4) AS INTEGER), Dest_ID, Trans_Type, BookNo COLLATE "C", Currency_Type_ID,
                    Donation_Money, Trans_Date) INCLUDE (Trans_Head_ID);

DROP VIEW IF EXISTS VwGetKafala_DonationBookNo_Sum;
CREATE VIEW VwGetKafala_DonationBookNo_Sum AS
SELECT g.Dest_ID                AS dep_ID,
       g.transyear              AS transyear,
       g.book COLLATE arabic_ci AS Book_NO,
       SUM(g.money)             AS SumDonation_Money
FROM (SELECT h.Dest_ID                                   AS Dest_ID,
             CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER) AS transyear,
             h.BookNo COLLATE "C"                        AS book,
             SUM(h.Donation_Money)                       AS money
      FROM tblTransHeaders h
      WHERE h.Trans_Type = 20 AND COALESCE(h.Currency_Type_ID, 1) = 1 AND h.BookNo IS NOT NULL
      GROUP BY h.Dest_ID, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), h.BookNo COLLATE "C"
      UNION ALL
      SELECT h.Dest_ID, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), h.BookNo COLLATE "C", SUM(m.Donation_Money)
      FROM tblTransHeaders h
      LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
      WHERE h.Trans_Type = 0 AND COALESCE(h.Currency_Type_ID, 1) = 1 AND h.BookNo IS NOT NULL
      GROUP BY h.Dest_ID, CAST(SUBSTR(h.Trans_Date, 1, 4) AS INTEGER), h.BookNo COLLATE "C") g
WHERE NOT EXISTS (SELECT 1 FROM tblJunkBooksNo j
                  WHERE j.Dep_ID = g.Dest_ID AND j.Book_NO = g.book COLLATE arabic_ci
                    AND CAST(SUBSTR(j.Junk_Date, 1, 4) AS INTEGER) = g.transyear)
GROUP BY g.Dest_ID, g.transyear, g.book COLLATE arabic_ci
-- In HAVING, over the group, so that the server does not move the test onto every receipt.
HAVING TRIM(MIN(g.book) COLLATE arabic_ci) <> '';
