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
SELECT Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID FROM tblAccounts WHERE false;

-- A child number n is written in the narrowest even width that holds it, behind two zeros
-- fewer than that width: 5 -> "05", 100 -> "000100", 10000 -> "0000010000".
CREATE FUNCTION ChildAccountSuffix(n numeric) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT substr('0000000000000000000000', 1, 4 * ((length(n::text) + 1) / 2) - 2 - length(n::text)) || n::text
$$;

CREATE FUNCTION TR_VWNewChildAccount() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  candidate numeric;
  code text;
  free boolean := false;
  tries integer := 1000;
BEGIN
  -- The largest child number in use: children whose code is the parent's followed by the
  -- number in its own width.
  SELECT coalesce(max(c.n), 0) INTO candidate
  FROM (SELECT CASE WHEN s.suffix COLLATE "C" ~ '^[0-9]+$' THEN CAST(s.suffix AS numeric) END AS n, s.suffix
        FROM (SELECT substr(Acc_Code, length(NEW.Parent_ID) + 1) AS suffix
              FROM tblAccounts
              WHERE Parent_ID = NEW.Parent_ID AND substr(Acc_Code, 1, length(NEW.Parent_ID)) = NEW.Parent_ID) s) c
  WHERE c.n > 0 AND c.suffix = ChildAccountSuffix(c.n);
  -- The numbers after it, while the code is taken: held by an account, begun by one's code,
  -- or standing under one below the parent (1000 tries at most).
  WHILE NOT free AND tries > 0 AND candidate < 999999999999 LOOP
    candidate := candidate + 1;
    tries := tries - 1;
    code := NEW.Parent_ID || ChildAccountSuffix(candidate);
    free := NOT EXISTS (SELECT 1 FROM tblAccounts a
                        WHERE a.Acc_Code BETWEEN code AND code || '999999999999999999999999999999')
            AND NOT EXISTS (SELECT 1 FROM tblAccounts a
                            WHERE a.Acc_Code > NEW.Parent_ID AND a.Acc_Code < code
                              AND length(a.Acc_Code) > length(NEW.Parent_ID)
                              AND substr(code, 1, length(a.Acc_Code)) = a.Acc_Code);
  END LOOP;
  IF free THEN
    INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
    VALUES (code, NEW.Parent_ID, NEW.Acc_Name, NEW.Acc_Level, NEW.Sec_Level, NEW.RltedTblID);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM tblAccounts WHERE Parent_ID = NEW.Parent_ID AND RltedTblID = NEW.RltedTblID) THEN
    IF NEW.Parent_ID = '010204' THEN
      RAISE EXCEPTION 'عفوا لا يمكن إضافة حساب جديد تحت الحساب 010204: اكتملت أرقام الحسابات الفرعية';
    ELSIF NEW.Parent_ID = '41' THEN
      RAISE EXCEPTION 'عفوا لا يمكن إضافة حساب جديد تحت الحساب 41: اكتملت أرقام الحسابات الفرعية';
    END IF;
    RAISE EXCEPTION 'عفوا لا يمكن إضافة حساب جديد تحت حساب المصروفات: اكتملت أرقام الحسابات الفرعية';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_VWNewChildAccount INSTEAD OF INSERT ON VWNewChildAccount
FOR EACH ROW EXECUTE FUNCTION TR_VWNewChildAccount();

-- The department's custody and cash-revenue accounts, and the parent of its expenses, take
-- their codes through VWNewChildAccount.
CREATE OR REPLACE FUNCTION TR_tblDepartment_Accounts() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWNewChildAccount (Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  VALUES ('010204', 'عهدة ' || NEW.Dep_Name, 4, 2, 'tblDepartment/' || NEW.Dep_ID);
  INSERT INTO VWNewChildAccount (Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  VALUES ('41', 'إيرادات نقدية ' || NEW.Dep_Name, 2, 2, 'tblDepartment/' || NEW.Dep_ID);
  RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION TR_tblDepartment_ExpenseAccount() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWNewChildAccount (Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  VALUES (CASE WHEN NEW.Dep_Type = 2 THEN '0502' ELSE '0501' END, 'مصروفات ' || NEW.Dep_Name, 3, 2,
          'tblDepartment/' || NEW.Dep_ID);
  UPDATE tblDepartment
  SET AccMsrof_ID = (SELECT Acc_Code FROM tblAccounts
                     WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID IN ('0501', '0502')
                     ORDER BY Acc_ID LIMIT 1)
  WHERE Dep_ID = NEW.Dep_ID;
  RETURN NULL;
END $$;
