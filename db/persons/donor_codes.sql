-- The next donor code of a home is read from the codes alone, without the persons' rows.
CREATE INDEX IF NOT EXISTS IX_tblSuppClientDonator_HomeCodes
  ON tblSuppClientDonator (DepID, IsDonator, KfalaValue, Person_Code);
