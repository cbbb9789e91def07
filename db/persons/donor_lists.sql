-- The donors' lists of the screens hold every donor and are read as they are shown: their
-- count, a page of them in name order or in the order of their keys, a donor's place in the
-- list and the donors whose name begins with what was typed are all read from these
-- indexes, without reading the persons' rows.
CREATE INDEX IX_tblSuppClientDonator_DonatorName ON tblSuppClientDonator (IsDonator, Person_Name);
CREATE INDEX IX_tblSuppClientDonator_Donator ON tblSuppClientDonator (IsDonator);
