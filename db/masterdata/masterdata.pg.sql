-- The user's department and employee, which the users' table could not name before.
ALTER TABLE tblUsers ADD FOREIGN KEY (Dep_ID) REFERENCES tblDepartment (Dep_ID);
ALTER TABLE tblUsers ADD FOREIGN KEY (EmpID) REFERENCES tblEmployees (Emp_ID);

-- The documents' references to the tables made here.
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dest_ID) REFERENCES tblDepartment (Dep_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dep_ID) REFERENCES tblDepartment (Dep_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dest_Caller_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Currency_Type_ID) REFERENCES tblCurrencies (Cur_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dest_Employee_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Dest_Manager_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblTransHeaders ADD FOREIGN KEY (Donation_Aim_ID) REFERENCES tblDonations (Don_ID);
ALTER TABLE tblTransDetailsMoney ADD FOREIGN KEY (Donation_Aim_ID) REFERENCES tblDonations (Don_ID);
ALTER TABLE tblTransDetailsMoney ADD FOREIGN KEY (Currency_Type_ID) REFERENCES tblCurrencies (Cur_ID);
ALTER TABLE tblTransDetailsMoney ADD FOREIGN KEY (Msroof_ID) REFERENCES tblMsroofatType (Msroof_ID);
ALTER TABLE tblDetailsDep ADD FOREIGN KEY (Dep_Employee_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDep ADD FOREIGN KEY (Dep_Manager_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDep ADD FOREIGN KEY (Revisor_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDep ADD FOREIGN KEY (StoreKeeper_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_Employee_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_Manager_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_Revisor_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_StoreKeeper_ID) REFERENCES tblEmployees (Emp_ID);
ALTER TABLE tblDetailsDest ADD FOREIGN KEY (Dest_Sec_Emp_ID) REFERENCES tblEmployees (Emp_ID);

-- A write to a table whose rules read other rows first takes the one write lock that a save's
-- transaction takes when it begins (the data layer's session holds the same key): a rule's
-- reading and the write it lets through cannot interleave with another workstation's save,
-- however the write was sent, as on SQLite, which writes one statement at a time. The rules
-- of the later scripts put it on their tables too.
CREATE FUNCTION WriteLockFirst() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_advisory_xact_lock(5063539488418057985);
  RETURN NULL;
END $$;
CREATE OR REPLACE TRIGGER TR_tblDepartment_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblDepartment
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();

-- Each department and home owns a custody account under "010204" and a cash-revenue account
-- under "41", made with the department and renamed with it; they are deleted with it by
-- the departments screen. A parent holds at most 99 two-digit children: the 100th is refused.
-- The child number in the rest of an account code after its parent's, as the SQLite form of
-- these rules reads it: its leading digits (after blanks and a sign), 0 when it has none.
-- (Codes compare without letter case; a pattern is matched on their letters as stored.)
CREATE FUNCTION AccountCodeNumber(suffix text) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$
  SELECT CAST(coalesce(substring(suffix COLLATE "C" FROM '^ *[-+]?[0-9]{1,18}'), '0') AS bigint)
$$;

CREATE FUNCTION TR_tblDepartment_Accounts() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  custody bigint;
  revenue bigint;
BEGIN
  SELECT coalesce(max(AccountCodeNumber(substr(Acc_Code, 7))), 0) INTO custody FROM tblAccounts
  WHERE Parent_ID = '010204' AND length(Acc_Code) = 8;
  IF custody >= 99 THEN
    RAISE EXCEPTION 'عفوا لا يمكن إضافة حساب جديد تحت الحساب 010204: اكتملت أرقام الحسابات الفرعية (99)';
  END IF;
  SELECT coalesce(max(AccountCodeNumber(substr(Acc_Code, 3))), 0) INTO revenue FROM tblAccounts
  WHERE Parent_ID = '41' AND length(Acc_Code) = 4;
  IF revenue >= 99 THEN
    RAISE EXCEPTION 'عفوا لا يمكن إضافة حساب جديد تحت الحساب 41: اكتملت أرقام الحسابات الفرعية (99)';
  END IF;
  INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  VALUES ('010204' || lpad((custody + 1)::text, 2, '0'), '010204',
          'عهدة ' || NEW.Dep_Name, 4, 2, 'tblDepartment/' || NEW.Dep_ID);
  INSERT INTO tblAccounts (Acc_Code, Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID)
  VALUES ('41' || lpad((revenue + 1)::text, 2, '0'), '41',
          'إيرادات نقدية ' || NEW.Dep_Name, 2, 2, 'tblDepartment/' || NEW.Dep_ID);
  RETURN NULL;
END $$;
CREATE TRIGGER TR_tblDepartment_Accounts AFTER INSERT ON tblDepartment
FOR EACH ROW EXECUTE FUNCTION TR_tblDepartment_Accounts();

CREATE FUNCTION TR_tblDepartment_AccountNames() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE tblAccounts SET Acc_Name = 'عهدة ' || NEW.Dep_Name
  WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID = '010204';
  UPDATE tblAccounts SET Acc_Name = 'إيرادات نقدية ' || NEW.Dep_Name
  WHERE RltedTblID = 'tblDepartment/' || NEW.Dep_ID AND Parent_ID = '41';
  RETURN NULL;
END $$;
CREATE TRIGGER TR_tblDepartment_AccountNames AFTER UPDATE OF Dep_Name ON tblDepartment
FOR EACH ROW EXECUTE FUNCTION TR_tblDepartment_AccountNames();
