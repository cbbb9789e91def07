-- A bank, branch or account number that a money line names cannot be removed: the
-- document would lose the account its money moved on. The money lines carry no foreign
-- key to the bank tables (their table is kept by the documents), so these triggers refuse
-- the delete as a foreign key would.
CREATE FUNCTION TR_tblBank_InUse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransDetailsMoney m
             WHERE m.Bank_ID = OLD.Bank_ID
                OR m.Bank_Branch_ID IN (SELECT BankBranch_ID FROM tblBankBranch WHERE Bank_ID = OLD.Bank_ID)) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a money line names this bank';
  END IF;
  RETURN OLD;
END $$;
CREATE TRIGGER TR_tblBank_InUse BEFORE DELETE ON tblBank
FOR EACH ROW EXECUTE FUNCTION TR_tblBank_InUse();

CREATE FUNCTION TR_tblBankBranch_InUse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransDetailsMoney m
             WHERE m.Bank_Branch_ID = OLD.BankBranch_ID
                OR m.Bank_Account_ID IN (SELECT BankBranchAccNoID FROM tblBankAccountNo
                                         WHERE BankBranch_ID = OLD.BankBranch_ID)) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a money line names this bank branch';
  END IF;
  RETURN OLD;
END $$;
CREATE TRIGGER TR_tblBankBranch_InUse BEFORE DELETE ON tblBankBranch
FOR EACH ROW EXECUTE FUNCTION TR_tblBankBranch_InUse();

CREATE FUNCTION TR_tblBankAccountNo_InUse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.Bank_Account_ID = OLD.BankBranchAccNoID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a money line names this account number';
  END IF;
  RETURN OLD;
END $$;
CREATE TRIGGER TR_tblBankAccountNo_InUse BEFORE DELETE ON tblBankAccountNo
FOR EACH ROW EXECUTE FUNCTION TR_tblBankAccountNo_InUse();

-- The rules read other rows: the write takes the write lock first.
CREATE OR REPLACE TRIGGER TR_tblBank_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblBank
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblBankBranch_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblBankBranch
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblBankAccountNo_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblBankAccountNo
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblTransDetailsMoney_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
