-- A bank, branch or account number that a money line names cannot be removed: the
-- document would lose the account its money moved on. The money lines carry no foreign
-- key to the bank tables (their table is kept by the documents), so these triggers refuse
-- the delete as a foreign key would.
CREATE TRIGGER IF NOT EXISTS TR_tblBank_InUse BEFORE DELETE ON tblBank
WHEN EXISTS (SELECT 1 FROM tblTransDetailsMoney m
             WHERE m.Bank_ID = OLD.Bank_ID
                OR m.Bank_Branch_ID IN (SELECT BankBranch_ID FROM tblBankBranch WHERE Bank_ID = OLD.Bank_ID))
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a money line names this bank');
END;

CREATE TRIGGER IF NOT EXISTS TR_tblBankBranch_InUse BEFORE DELETE ON tblBankBranch
WHEN EXISTS (SELECT 1 FROM tblTransDetailsMoney m
             WHERE m.Bank_Branch_ID = OLD.BankBranch_ID
                OR m.Bank_Account_ID IN (SELECT BankBranchAccNoID FROM tblBankAccountNo
                                         WHERE BankBranch_ID = OLD.BankBranch_ID))
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a money line names this bank branch');
END;

CREATE TRIGGER IF NOT EXISTS TR_tblBankAccountNo_InUse BEFORE DELETE ON tblBankAccountNo
WHEN EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.Bank_Account_ID = OLD.BankBranchAccNoID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a money line names this account number');
END;
