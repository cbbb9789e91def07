-- The server refuses a reference to a table not made yet: the user's department and
-- employee are tied to their tables once those exist (masterdata/masterdata.pg.sql).
CREATE TABLE tblUsers (
  User_ID       INTEGER PRIMARY KEY AUTOINCREMENT CHECK (User_ID BETWEEN 1 AND 32767),
  User_Name     NVARCHAR(50) NOT NULL,
  User_Password NVARCHAR(50),
  Sec_Level     SMALLINT CHECK (Sec_Level IN (1, 2, 3)),
  Dep_ID        INTEGER,
  EmpID         INTEGER,
  AppVerision   NVARCHAR(20),
  HostName      NVARCHAR(50),
  HostLogin     NVARCHAR(50),
  HostPassword  NVARCHAR(50)
);

