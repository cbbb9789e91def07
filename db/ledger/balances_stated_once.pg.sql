-- The server's side of the balances stated once: the guards of single documents go (the
-- money balances' rule stands for them when the transaction ends), and an account's links
-- in the chart are fixed once a line names it.

-- A money line added runs what is left of its rules: a receipt's notes.
CREATE OR REPLACE FUNCTION TR_tblTransDetailsMoney_Added() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE tblTransHeaders SET Notes_Money = NEW.Notes
  WHERE Trans_Head_ID = NEW.Trans_Header_ID AND Trans_Type IN (0, 1);
  RETURN NULL;
END
$$;

DROP TRIGGER TR_Custody_LineChanged ON tblTransDetailsMoney;
DROP TRIGGER TR_Custody_DocumentMoved ON tblTransHeaders;
DROP TRIGGER TR_Custody_TransferDeleted ON tblTransHeaders;
DROP TRIGGER TR_tblTransDetailsMoney_CommitteeIns ON tblTransDetailsMoney;
DROP TRIGGER TR_tblTransDetailsMoney_CommitteeUpd ON tblTransDetailsMoney;
DROP TRIGGER TR_tblTransHeaders_CommitteeUpd ON tblTransHeaders;
DROP TRIGGER TR_Conversion_Balance_Edit ON tblTransDetailsMoney;
DROP FUNCTION TR_Custody_Line();
DROP FUNCTION TR_Custody_DocumentMoved();
DROP FUNCTION TR_Custody_TransferDeleted();
DROP FUNCTION TR_Committee_Line();
DROP FUNCTION TR_Committee_Document();
DROP FUNCTION TR_Conversion_Balance();
DROP FUNCTION TR_Conversion_Balance_Edit();
DROP FUNCTION BankBalanceBelowNothing(integer, integer);

CREATE FUNCTION TR_tblAccounts_LinksFixed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (NEW.Parent_ID IS DISTINCT FROM OLD.Parent_ID OR NEW.RltedTblID IS DISTINCT FROM OLD.RltedTblID)
     AND EXISTS (SELECT 1 FROM tblTransDetailsMoney l WHERE l.Acc_ID = OLD.Acc_ID) THEN
    RAISE EXCEPTION 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_tblAccounts_LinksFixed BEFORE UPDATE OF Parent_ID, RltedTblID ON tblAccounts
FOR EACH ROW EXECUTE FUNCTION TR_tblAccounts_LinksFixed();

-- The rule reads the lines: a change of the chart takes the write lock first, as the lines'
-- writes do.
CREATE OR REPLACE TRIGGER TR_tblAccounts_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblAccounts
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
