-- A person's status of donation names a row of the statuses' list.
ALTER TABLE tblSuppClientDonator ADD COLUMN DonStatus_ID INTEGER REFERENCES tblDonatStatus (DonStatus_ID);
CREATE INDEX IX_tblSuppClientDonator_Status ON tblSuppClientDonator (DonStatus_ID);
