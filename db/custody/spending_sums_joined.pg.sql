-- replaces the shared script: the server joins a home's spending permissions with their money
-- lines and sums them by permission, rather than running a sum of its own for each
-- permission (one plan started and ended per row: 16,666 of them for a home's every
-- permission). A condition on the home, the number, the date or the mark is one on the
-- grouped columns, which the server moves down onto the permissions' index.
DROP VIEW IF EXISTS vwDap_MsrofatSum;
CREATE VIEW vwDap_MsrofatSum AS
SELECT h.Trans_Head_ID         AS Trans_Head_ID,
       h.Trans_Code            AS Trans_Code,
       h.Trans_Date            AS Trans_Date,
       SUM(m.Donation_Money)   AS sumDonation_Money,
       h.IsSk                  AS IsSk,
       h.Dep_ID                AS Dep_ID
FROM tblTransHeaders h
LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
WHERE h.Trans_Type = 10
GROUP BY h.Dep_ID, h.Trans_Head_ID, h.Trans_Code, h.Trans_Date, h.IsSk;
