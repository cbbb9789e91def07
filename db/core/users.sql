-- Users, the screens whose rights can be set, and each user's rights per screen.

-- User_ID never comes back after a delete (AUTOINCREMENT), so a new user can never
-- inherit anything left under an old number; the screens hold it as a 16-bit integer.
CREATE TABLE tblUsers (
  User_ID       INTEGER PRIMARY KEY AUTOINCREMENT CHECK (User_ID BETWEEN 1 AND 32767),
  User_Name     NVARCHAR(50) NOT NULL,
  User_Password NVARCHAR(50),
  Sec_Level     SMALLINT CHECK (Sec_Level IN (1, 2, 3)),
  Dep_ID        INTEGER REFERENCES tblDepartment (Dep_ID),
  EmpID         INTEGER REFERENCES tblEmployees (Emp_ID),
  AppVerision   NVARCHAR(20),
  HostName      NVARCHAR(50),
  HostLogin     NVARCHAR(50),
  HostPassword  NVARCHAR(50)
);
-- A name is taken whatever its letter case or the blanks around it.
CREATE UNIQUE INDEX UX_tblUsers_User_Name ON tblUsers (trim(User_Name) COLLATE NOCASE);

-- A screen without a name is not offered in the rights editor and gets no rights rows.
CREATE TABLE tblAppScreen (
  ScreenID      INTEGER PRIMARY KEY,
  Screen_VBName NVARCHAR(100)
);

-- One row per user and screen; a missing row or a Null right is no right.
-- A user's rights go with him.
CREATE TABLE tblJunkUsersScreens (
  User_ID   INTEGER NOT NULL REFERENCES tblUsers (User_ID) ON DELETE CASCADE,
  ScreenID  INTEGER NOT NULL REFERENCES tblAppScreen (ScreenID) ON DELETE CASCADE,
  Log_IN    BIT,
  NewRec    BIT,
  EditRec   BIT,
  DeleteRec BIT,
  PrintRec  BIT,
  FindRec   BIT,
  Auth_Dep  BIT,
  PRIMARY KEY (User_ID, ScreenID)
);

-- The permission check reads the right of kind k (3 to 9) at position k of a row.
CREATE VIEW VWJunkUsersScreens AS
SELECT j.User_ID       AS user_Id,
       j.ScreenID      AS ScreenID,
       s.Screen_VBName AS Screen_VBName,
       j.Log_IN        AS Log_IN,
       j.NewRec        AS NewRec,
       j.EditRec       AS EditRec,
       j.DeleteRec     AS DeleteRec,
       j.PrintRec      AS PrintRec,
       j.FindRec       AS FindRec,
       j.Auth_Dep      AS Auth_Dep
FROM tblJunkUsersScreens j
LEFT JOIN tblAppScreen s ON s.ScreenID = j.ScreenID;

-- The latest change of the program, shown to users in the notice; the first row counts.
CREATE TABLE tblLastModifications (
  mod_id      INTEGER PRIMARY KEY AUTOINCREMENT,
  mod_name    NVARCHAR(100),
  mod_details NTEXT
);
