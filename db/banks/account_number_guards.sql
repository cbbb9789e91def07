-- An account number stands once under its branch, whatever screen or copy of the program
-- wrote it: a second row of the same number under the same branch is refused. Numbers that
-- were stored twice before this rule stay as they are; only the rows written from now on
-- are held to it.
CREATE TRIGGER TR_tblBankAccountNo_NumberOnce
BEFORE INSERT ON tblBankAccountNo
WHEN NEW.BankBranchAccNo IS NOT NULL
 AND EXISTS (SELECT 1 FROM tblBankAccountNo a
             WHERE a.BankBranch_ID = NEW.BankBranch_ID AND a.BankBranchAccNo = NEW.BankBranchAccNo)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الرقم من قبل');
END;

CREATE TRIGGER TR_tblBankAccountNo_NumberOnce_Edit
BEFORE UPDATE OF BankBranch_ID, BankBranchAccNo ON tblBankAccountNo
WHEN NEW.BankBranchAccNo IS NOT NULL
 AND (OLD.BankBranchAccNo IS NOT NEW.BankBranchAccNo OR OLD.BankBranch_ID IS NOT NEW.BankBranch_ID)
 AND EXISTS (SELECT 1 FROM tblBankAccountNo a
             WHERE a.BankBranch_ID = NEW.BankBranch_ID AND a.BankBranchAccNo = NEW.BankBranchAccNo
               AND a.BankBranchAccNoID <> OLD.BankBranchAccNoID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الرقم من قبل');
END;
