-- Each new department owns the parent account of its expenses, "مصروفات " and its name,
-- under "0502" (expenses of the homes) for a home and "0501" for an administration; its
-- AccMsrof_ID names that account's code, under which its expense accounts are looked up.
-- The account is renamed with the department and deleted with it (Sec_Level 2).
CREATE FUNCTION TR_tblDepartment_ExpenseAccount() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  parent text := CASE WHEN NEW.Dep_Type = 2 THEN '0502' ELSE '0501' END;
  largest bigint;
BEGIN
  SELECT coalesce(max(AccountCodeNumber(substr(Acc_Code, 5))), 0) INTO largest FROM tblAccounts
  WHERE Parent_ID = parent AND length(Acc_Code) = 6;
  IF largest >= 99 THEN
    RAISE EXCEPTION 'عفوا لا يمكن إضافة حساب جديد تحت حساب المصروفات: اكتملت أرقام الحسابات الفرعية (99)';
  END IF;
  INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  VALUES (parent || lpad((largest + 1)::text, 2, '0'), parent,
          'مصروفات ' || NEW.Dep_Name, 3, 2, 'tblDepartment/' || NEW.Dep_ID);
  UPDATE tblDepartment
  SET AccMsrof_ID = (SELECT Acc_Code FROM tblAccounts
                     WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID IN ('0501', '0502')
                     ORDER BY Acc_ID LIMIT 1)
  WHERE Dep_ID = NEW.Dep_ID;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_tblDepartment_ExpenseAccount AFTER INSERT ON tblDepartment
FOR EACH ROW EXECUTE FUNCTION TR_tblDepartment_ExpenseAccount();

CREATE FUNCTION TR_tblDepartment_ExpenseAccountName() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE tblAccounts SET Acc_Name = 'مصروفات ' || NEW.Dep_Name
  WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID IN ('0501', '0502');
  RETURN NULL;
END $$;
CREATE TRIGGER TR_tblDepartment_ExpenseAccountName AFTER UPDATE OF Dep_Name ON tblDepartment
FOR EACH ROW EXECUTE FUNCTION TR_tblDepartment_ExpenseAccountName();
