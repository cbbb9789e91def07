-- replaces the shared script: the server changes the columns' constraints in place, keeping
-- the rows, their keys and the tables' triggers.

-- Statuses of donation, kept by the persons registry.
CREATE TABLE tblDonatStatus (
  DonStatus_ID  INTEGER PRIMARY KEY AUTOINCREMENT,
  DonStatusName NVARCHAR(200) COLLATE ARABIC_CI,
  User_ID       INTEGER
);

-- TreatType -1 is "none chosen".
ALTER TABLE tblTransHeaders DROP CONSTRAINT tbltransheaders_treattype_check;
ALTER TABLE tblTransHeaders ADD CHECK (TreatType IN (-1, 0, 1, 2, 3));

-- The header's aim is the donation status of a sponsorship receipt; a value that named a
-- row of tblDonations names no status and is kept as "none".
ALTER TABLE tblTransHeaders DROP CONSTRAINT tbltransheaders_donation_aim_id_fkey;
UPDATE tblTransHeaders SET Donation_Aim_ID = NULL
WHERE Donation_Aim_ID NOT IN (SELECT DonStatus_ID FROM tblDonatStatus);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Donation_Aim_ID) REFERENCES tblDonatStatus (DonStatus_ID);

-- The money line's Msroof_ID holds an expense type (kinds 8 and 9) or the key of an expense
-- account (kind 10), so it refers to no one table.
ALTER TABLE tblTransDetailsMoney DROP CONSTRAINT tbltransdetailsmoney_msroof_id_fkey;
