-- replaces the shared script: PostgreSQL changes a column's size in place.
-- A password is written to the server's users' table only on its way to the user's role, as
-- the server's own verifier of it (SCRAM, longer than a hash); the row keeps none.
ALTER TABLE tblUsers ALTER COLUMN User_Password TYPE VARCHAR(256) COLLATE arabic_ci;
