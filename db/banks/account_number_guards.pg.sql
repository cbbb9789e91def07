-- An account number stands once under its branch, whatever screen or copy of the program
-- wrote it: a second row of the same number under the same branch is refused. Numbers that
-- were stored twice before this rule stay as they are; only the rows written from now on
-- are held to it (an edit that keeps its row's branch and number passes).
CREATE FUNCTION TR_tblBankAccountNo_NumberOnce() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.BankBranchAccNo IS NOT NULL
     AND (TG_OP = 'INSERT'
          OR OLD.BankBranchAccNo IS DISTINCT FROM NEW.BankBranchAccNo
          OR OLD.BankBranch_ID IS DISTINCT FROM NEW.BankBranch_ID)
     AND EXISTS (SELECT 1 FROM tblBankAccountNo a
                 WHERE a.BankBranch_ID = NEW.BankBranch_ID AND a.BankBranchAccNo = NEW.BankBranchAccNo
                   AND (TG_OP = 'INSERT' OR a.BankBranchAccNoID <> OLD.BankBranchAccNoID)) THEN
    RAISE EXCEPTION 'عفوا لقد سبق تسجيل هذا الرقم من قبل';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_tblBankAccountNo_NumberOnce
BEFORE INSERT ON tblBankAccountNo
FOR EACH ROW EXECUTE FUNCTION TR_tblBankAccountNo_NumberOnce();
CREATE TRIGGER TR_tblBankAccountNo_NumberOnce_Edit
BEFORE UPDATE OF BankBranch_ID, BankBranchAccNo ON tblBankAccountNo
FOR EACH ROW EXECUTE FUNCTION TR_tblBankAccountNo_NumberOnce();

-- The rules read other rows: the write takes the write lock first.
CREATE OR REPLACE TRIGGER TR_tblBankAccountNo_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblBankAccountNo
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
