-- A person found by the code: the register's search and the documents that take a person
-- by code. (The name and the home have their indexes with the register.)
CREATE INDEX IF NOT EXISTS IX_tblSuppClientDonator_Code ON tblSuppClientDonator (Person_Code);
