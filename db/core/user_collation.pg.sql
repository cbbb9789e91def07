-- replaces the shared script: PostgreSQL changes a column's collation in place.
-- User names and passwords compare as every other text of the database does: letter case and
-- trailing blanks do not count ('ahmed ' is 'Ahmed'), and names sort in Arabic order.
ALTER TABLE tblUsers ALTER COLUMN User_Name TYPE NVARCHAR(50) COLLATE ARABIC_CI;
ALTER TABLE tblUsers ALTER COLUMN User_Password TYPE NVARCHAR(50) COLLATE ARABIC_CI;

-- A user is looked up by his name.
CREATE INDEX IX_tblUsers_User_Name ON tblUsers (User_Name);
