-- replaces the shared script: PostgreSQL changes a column's size in place.
-- Passwords are kept as salted slow hashes, never as typed. A hash is longer than the fifty
-- characters a typed password had. The passwords already stored as typed are hashed by the
-- program right after this script, in the same transaction.
ALTER TABLE tblUsers ALTER COLUMN User_Password TYPE VARCHAR(128) COLLATE arabic_ci;
