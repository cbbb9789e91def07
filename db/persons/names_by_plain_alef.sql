-- A start typed into a list of persons finds the names whatever alef they were written with
-- (أ إ آ ٱ or the plain one, which is the one a name box types): the lists compare a name
-- with each of its alefs made plain, in the program's collation, and these indexes hold the
-- names so, for the donors' lists and for every other list of persons. The expression is the
-- one the lists send, letter for letter, so that the engine reads the typed start from here.
CREATE INDEX IX_tblSuppClientDonator_DonatorPlainName ON tblSuppClientDonator
  (IsDonator, replace(replace(replace(replace(Person_Name, 'أ', 'ا'), 'إ', 'ا'), 'آ', 'ا'), 'ٱ', 'ا') COLLATE ARABIC_CI);
CREATE INDEX IX_tblSuppClientDonator_PlainName ON tblSuppClientDonator
  (replace(replace(replace(replace(Person_Name, 'أ', 'ا'), 'إ', 'ا'), 'آ', 'ا'), 'ٱ', 'ا') COLLATE ARABIC_CI);
