-- User names and passwords compare as every other text of the database does: letter case and
-- trailing blanks do not count ('ahmed ' is 'Ahmed'), and names sort in Arabic order. The
-- engine cannot change a column's collation in place, so the table's definition is rewritten:
-- its rows are stored alike under any collation, and no index of the table orders by these
-- columns' own collation (the unique name index names its own).
PRAGMA writable_schema = ON;
UPDATE sqlite_schema
SET sql = replace(replace(sql,
            'User_Name     NVARCHAR(50) NOT NULL', 'User_Name     NVARCHAR(50) COLLATE ARABIC_CI NOT NULL'),
            'User_Password NVARCHAR(50),', 'User_Password NVARCHAR(50) COLLATE ARABIC_CI,')
WHERE type = 'table' AND name = 'tblUsers';
PRAGMA writable_schema = RESET;

-- A user is looked up by his name. Made after the change, the index also tells every copy of
-- the program that has the database open to read the table's definition again.
CREATE INDEX IX_tblUsers_User_Name ON tblUsers (User_Name);
