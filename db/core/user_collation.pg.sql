-- replaces the shared script: PostgreSQL changes a column's collation in place.
-- User names and passwords compare as every other text of the database does: letter case and
-- trailing blanks do not count ('ahmed ' is 'Ahmed'), and names sort in Arabic order.
ALTER TABLE tblUsers ALTER COLUMN User_Name TYPE VARCHAR(50) COLLATE arabic_ci;
ALTER TABLE tblUsers ALTER COLUMN User_Password TYPE VARCHAR(50) COLLATE arabic_ci;

-- A user is looked up by his name.
CREATE INDEX IX_tblUsers_User_Name ON tblUsers (User_Name);
