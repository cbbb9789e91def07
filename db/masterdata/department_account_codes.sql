-- A department's accounts (custody under "010204", cash revenue under "41", the parent of
-- its expenses under "0502" for a home or "0501" for an administration) take their codes as
-- the ledger's routine gives a child's code: the first 99 children are "01" to "99", then the
-- number widens behind pairs of zeros ("000100" to "009999", then "0000010000" ...), so that
-- no child's code begins another's and a search by leading digits finds one subtree. The
-- next number follows the largest in use; a code that an account already holds, begins, or
-- would stand under is passed over.
--
-- An insert into VWNewChildAccount makes one child account under its Parent_ID with the next
-- free code; the department's triggers ask for their accounts through it.
CREATE VIEW VWNewChildAccount AS
SELECT Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID FROM tblAccounts WHERE 0;

CREATE TRIGGER TR_VWNewChildAccount INSTEAD OF INSERT ON VWNewChildAccount
BEGIN
  -- A child number n is written in the narrowest even width that holds it, behind two zeros
  -- fewer than that width: 5 -> "05", 100 -> "000100", 10000 -> "0000010000".
  INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  SELECT NEW.Parent_ID || substr('0000000000000000000000', 1, 4 * ((length(n) + 1) / 2) - 2 - length(n)) || n, NEW.Parent_ID, NEW.Acc_Name, NEW.Acc_Level, NEW.Sec_Level, NEW.RltedTblID
  FROM (
    WITH RECURSIVE
      -- The largest child number in use: children whose code is the parent's followed by
      -- the number in its own width.
      largest(m) AS (
        SELECT coalesce(max(n), 0) FROM (
          SELECT CAST(substr(Acc_Code, length(NEW.Parent_ID) + 1) AS INTEGER) AS n,
                 substr(Acc_Code, length(NEW.Parent_ID) + 1) AS suffix
          FROM tblAccounts
          WHERE Parent_ID = NEW.Parent_ID AND substr(Acc_Code, 1, length(NEW.Parent_ID)) = NEW.Parent_ID)
        WHERE n > 0 AND suffix = substr('0000000000000000000000', 1, 4 * ((length(n) + 1) / 2) - 2 - length(n)) || n),
      -- The numbers after it, while the code of the one before is taken: held by an account,
      -- begun by one's code, or standing under one below the parent (1000 tries at most).
      tried(n, taken, tries) AS (
        SELECT m, 1, 1001 FROM largest
        UNION ALL
        SELECT t.n + 1,
               EXISTS (SELECT 1 FROM (SELECT NEW.Parent_ID || substr('0000000000000000000000', 1, 4 * ((length((t.n + 1)) + 1) / 2) - 2 - length((t.n + 1))) || (t.n + 1) AS code) c
                       WHERE EXISTS (SELECT 1 FROM tblAccounts a
                                     WHERE a.Acc_Code BETWEEN c.code AND c.code || '999999999999999999999999999999')
                          OR EXISTS (SELECT 1 FROM tblAccounts a
                                     WHERE a.Acc_Code > NEW.Parent_ID AND a.Acc_Code < c.code
                                       AND length(a.Acc_Code) > length(NEW.Parent_ID)
                                       AND substr(c.code, 1, length(a.Acc_Code)) = a.Acc_Code)),
               t.tries - 1
        FROM tried t WHERE t.taken AND t.tries > 1 AND t.n < 999999999999)
    SELECT n FROM tried WHERE NOT taken);
  SELECT RAISE(ABORT, 'عفوا لا يمكن إضافة حساب جديد تحت الحساب 010204: اكتملت أرقام الحسابات الفرعية')
  WHERE NEW.Parent_ID = '010204'
    AND NOT EXISTS (SELECT 1 FROM tblAccounts WHERE Parent_ID = NEW.Parent_ID AND RltedTblID = NEW.RltedTblID);
  SELECT RAISE(ABORT, 'عفوا لا يمكن إضافة حساب جديد تحت الحساب 41: اكتملت أرقام الحسابات الفرعية')
  WHERE NEW.Parent_ID = '41'
    AND NOT EXISTS (SELECT 1 FROM tblAccounts WHERE Parent_ID = NEW.Parent_ID AND RltedTblID = NEW.RltedTblID);
  SELECT RAISE(ABORT, 'عفوا لا يمكن إضافة حساب جديد تحت حساب المصروفات: اكتملت أرقام الحسابات الفرعية')
  WHERE NOT EXISTS (SELECT 1 FROM tblAccounts WHERE Parent_ID = NEW.Parent_ID AND RltedTblID = NEW.RltedTblID);
END;

DROP TRIGGER TR_tblDepartment_Accounts;
DROP TRIGGER TR_tblDepartment_ExpenseAccount;

CREATE TRIGGER TR_tblDepartment_Accounts AFTER INSERT ON tblDepartment
BEGIN
  INSERT INTO VWNewChildAccount (Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  VALUES ('010204', 'عهدة ' || NEW.Dep_Name, 4, 2, 'tblDepartment/' || NEW.Dep_ID);
  INSERT INTO VWNewChildAccount (Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  VALUES ('41', 'إيرادات نقدية ' || NEW.Dep_Name, 2, 2, 'tblDepartment/' || NEW.Dep_ID);
END;

CREATE TRIGGER TR_tblDepartment_ExpenseAccount AFTER INSERT ON tblDepartment
BEGIN
  INSERT INTO VWNewChildAccount (Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  VALUES (CASE WHEN NEW.Dep_Type = 2 THEN '0502' ELSE '0501' END, 'مصروفات ' || NEW.Dep_Name, 3, 2,
          'tblDepartment/' || NEW.Dep_ID);
  UPDATE tblDepartment
  SET AccMsrof_ID = (SELECT Acc_Code FROM tblAccounts
                     WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID IN ('0501', '0502'))
  WHERE Dep_ID = NEW.Dep_ID;
END;
