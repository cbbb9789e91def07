-- Each new department owns the parent account of its expenses, "مصروفات " and its name,
-- under "0502" (expenses of the homes) for a home and "0501" for an administration; its
-- AccMsrof_ID names that account's code, under which its expense accounts are looked up.
-- The account is renamed with the department and deleted with it (Sec_Level 2).
CREATE TRIGGER IF NOT EXISTS TR_tblDepartment_ExpenseAccount AFTER INSERT ON tblDepartment
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يمكن إضافة حساب جديد تحت حساب المصروفات: اكتملت أرقام الحسابات الفرعية (99)')
  WHERE (SELECT coalesce(max(CAST(substr(Acc_Code, 5) AS INTEGER)), 0) FROM tblAccounts
         WHERE Parent_ID = CASE WHEN NEW.Dep_Type = 2 THEN '0502' ELSE '0501' END
           AND length(Acc_Code) = 6) >= 99;
  INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  SELECT printf('%s%02d', p.code, coalesce(max(CAST(substr(a.Acc_Code, 5) AS INTEGER)), 0) + 1), p.code,
         'مصروفات ' || NEW.Dep_Name, 3, 2, 'tblDepartment/' || NEW.Dep_ID
  FROM (SELECT CASE WHEN NEW.Dep_Type = 2 THEN '0502' ELSE '0501' END AS code) p
  LEFT JOIN tblAccounts a ON a.Parent_ID = p.code AND length(a.Acc_Code) = 6;
  UPDATE tblDepartment
  SET AccMsrof_ID = (SELECT Acc_Code FROM tblAccounts
                     WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID IN ('0501', '0502'))
  WHERE Dep_ID = NEW.Dep_ID;
END;

CREATE TRIGGER IF NOT EXISTS TR_tblDepartment_ExpenseAccountName AFTER UPDATE OF Dep_Name ON tblDepartment
BEGIN
  UPDATE tblAccounts SET Acc_Name = 'مصروفات ' || NEW.Dep_Name
  WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID IN ('0501', '0502');
END;
