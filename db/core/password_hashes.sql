-- Passwords are kept as salted slow hashes, never as typed. A hash is longer than the fifty
-- characters a typed password had: the column's declared size follows it. The engine cannot
-- change a column in place, so the table's definition is rewritten (the rows are stored alike).
-- The passwords already stored as typed are hashed by the program right after this script,
-- in the same transaction.
PRAGMA writable_schema = ON;
UPDATE sqlite_schema
SET sql = replace(sql, 'User_Password NVARCHAR(50) COLLATE ARABIC_CI,', 'User_Password NVARCHAR(128) COLLATE ARABIC_CI,')
WHERE type = 'table' AND name = 'tblUsers';
PRAGMA writable_schema = RESET;

-- Made after the change, the index tells every copy of the program that has the database open
-- to read the table's definition again.
CREATE INDEX IX_tblUsers_Sec_Level ON tblUsers (Sec_Level);
