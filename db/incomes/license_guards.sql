-- The money line names its licence without a foreign key (its table is kept by the
-- documents); these triggers hold the reference as a foreign key would: a line names an
-- existing licence, and a licence that a line names cannot be removed.
CREATE TRIGGER IF NOT EXISTS TR_tblMoneyLicense_InUse BEFORE DELETE ON tblMoneyLicense
WHEN EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.MoneyGat_License_ID = OLD.Lic_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: a money line names this licence');
END;

CREATE TRIGGER IF NOT EXISTS TR_tblTransDetailsMoney_LicenseIns BEFORE INSERT ON tblTransDetailsMoney
WHEN NEW.MoneyGat_License_ID IS NOT NULL
 AND NOT EXISTS (SELECT 1 FROM tblMoneyLicense l WHERE l.Lic_ID = NEW.MoneyGat_License_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: no such licence');
END;

CREATE TRIGGER IF NOT EXISTS TR_tblTransDetailsMoney_LicenseUpd BEFORE UPDATE OF MoneyGat_License_ID ON tblTransDetailsMoney
WHEN NEW.MoneyGat_License_ID IS NOT NULL
 AND NOT EXISTS (SELECT 1 FROM tblMoneyLicense l WHERE l.Lic_ID = NEW.MoneyGat_License_ID)
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: no such licence');
END;
