-- Report views over the organisation's master data: the departments and homes, and the
-- staff of each. A report form filters them by Dep_ID and Emp_ID.
CREATE VIEW IF NOT EXISTS RptDepartmentInfo AS
SELECT d.Dep_ID      AS Dep_ID,
       d.Dep_Code    AS Dep_Code,
       d.Dep_Name    AS Dep_Name,
       d.Dep_Address AS Dep_Address,
       d.Dep_Phone   AS Dep_Phone,
       d.Dep_Type    AS Dep_Type,
       CASE d.Dep_Type WHEN 1 THEN 'إدارة' WHEN 2 THEN 'دار' ELSE '' END AS DepTypeName,
       CASE d.DarType WHEN 0 THEN 'أيتام' WHEN 1 THEN 'ملائكة' ELSE '' END AS DarTypeName,
       d.AccMsrof_ID AS AccMsrof_ID,
       d.Notes       AS Notes
FROM tblDepartment d;

CREATE VIEW IF NOT EXISTS RptVWDepEmployees AS
SELECT d.Dep_ID      AS Dep_ID,
       d.Dep_Code    AS Dep_Code,
       d.Dep_Name    AS Dep_Name,
       e.Emp_ID      AS Emp_ID,
       e.Emp_Code    AS Emp_Code,
       e.Emp_Name    AS Emp_Name,
       p.Pos_Name    AS Pos_Name,
       e.Emp_Phone   AS Emp_Phone,
       e.Emp_Address AS Emp_Address
FROM tblEmployees e
INNER JOIN tblDepartment d ON d.Dep_ID = e.Dep_ID
LEFT JOIN tblEmpPosition p ON p.Pos_ID = e.Emp_Position;
