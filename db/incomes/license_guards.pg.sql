-- The money line names its licence without a foreign key (its table is kept by the
-- documents); these triggers hold the reference as a foreign key would: a line names an
-- existing licence, and a licence that a line names cannot be removed.
CREATE FUNCTION TR_tblMoneyLicense_InUse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.MoneyGat_License_ID = OLD.Lic_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: a money line names this licence';
  END IF;
  RETURN OLD;
END $$;
CREATE TRIGGER TR_tblMoneyLicense_InUse BEFORE DELETE ON tblMoneyLicense
FOR EACH ROW EXECUTE FUNCTION TR_tblMoneyLicense_InUse();

-- One rule for a line written and a line edited.
CREATE FUNCTION TR_tblTransDetailsMoney_License() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.MoneyGat_License_ID IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM tblMoneyLicense l WHERE l.Lic_ID = NEW.MoneyGat_License_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: no such licence';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_tblTransDetailsMoney_LicenseIns BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_tblTransDetailsMoney_License();
CREATE TRIGGER TR_tblTransDetailsMoney_LicenseUpd BEFORE UPDATE OF MoneyGat_License_ID ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_tblTransDetailsMoney_License();

-- The rules read other rows: the write takes the write lock first.
CREATE OR REPLACE TRIGGER TR_tblMoneyLicense_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblMoneyLicense
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
CREATE OR REPLACE TRIGGER TR_tblTransDetailsMoney_WriteLock BEFORE INSERT OR UPDATE OR DELETE ON tblTransDetailsMoney
FOR EACH STATEMENT EXECUTE FUNCTION WriteLockFirst();
