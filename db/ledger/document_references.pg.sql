-- replaces the shared script
-- What the document columns refer to, as the later document screens write them:
--   - a sponsorship receipt (kind 20) keeps a donation status in the header's
--     Donation_Aim_ID, so the header refers to tblDonatStatus (the money line keeps the
--     donation aim of tblDonations);
--   - the money line's Msroof_ID holds an expense type (kinds 8 and 9) or the key of an
--     expense account (kind 10), so it refers to no one table;
--   - TreatType -1 is "none chosen".
-- "None" in a reference column is Null (read as 0).
--
-- This engine changes a column's constraints in place: the tables, their keys, indexes and
-- triggers stay as they are.

-- Statuses of donation, kept by the persons registry.
CREATE TABLE tblDonatStatus (
  DonStatus_ID  INTEGER PRIMARY KEY AUTOINCREMENT,
  DonStatusName NVARCHAR(200) COLLATE ARABIC_CI,
  User_ID       INTEGER
);

-- The constraints a column was declared with are found by the column, whatever name the
-- engine gave them.
DO $$
DECLARE c record;
BEGIN
  FOR c IN
    SELECT k.conrelid::regclass AS tab, k.conname
    FROM pg_constraint k
    JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey)
    WHERE (k.conrelid = 'tbltransheaders'::regclass AND a.attname = 'treattype' AND k.contype = 'c')
       OR (k.conrelid = 'tbltransheaders'::regclass AND a.attname = 'donation_aim_id' AND k.contype = 'f')
       OR (k.conrelid = 'tbltransdetailsmoney'::regclass AND a.attname = 'msroof_id' AND k.contype = 'f')
  LOOP
    EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', c.tab, c.conname);
  END LOOP;
END
$$;

-- -1 none chosen, 0 donation, 1 purchase, 2 transfer, 3 internal use.
ALTER TABLE tblTransHeaders ADD CONSTRAINT tbltransheaders_treattype_check CHECK (TreatType IN (-1, 0, 1, 2, 3));

-- Until now the header's aim named a row of tblDonations, which no screen wrote; such a
-- value names no status and is kept as "none".
UPDATE tblTransHeaders SET Donation_Aim_ID = NULL
WHERE Donation_Aim_ID IS NOT NULL AND Donation_Aim_ID NOT IN (SELECT DonStatus_ID FROM tblDonatStatus);
ALTER TABLE tblTransHeaders ADD CONSTRAINT tbltransheaders_donation_aim_id_fkey
  FOREIGN KEY (Donation_Aim_ID) REFERENCES tblDonatStatus (DonStatus_ID);

CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_DailyCode ON tblTransHeaders (DailyCode, Trans_Type);
