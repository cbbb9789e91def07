-- A part of a person's name ('%x%') is found through an index of every three letters of
-- every name, not by reading every person. The names are held folded as a reader of Arabic
-- takes them alike (alef with or without hamza or madda, teh marbuta and heh, alef maksura
-- and yeh); letter case is folded by the index itself. A search by this index only narrows
-- the persons down: the name is still compared with LIKE, so what it finds is what LIKE finds.
CREATE VIRTUAL TABLE PersonNameSearch USING fts5(Person_Name, tokenize = 'trigram');

CREATE TRIGGER TR_tblSuppClientDonator_NameSearchInsert AFTER INSERT ON tblSuppClientDonator
BEGIN
  INSERT INTO PersonNameSearch (rowid, Person_Name)
  VALUES (new.Person_ID, replace(replace(replace(replace(replace(replace(new.Person_Name,
          'أ', 'ا'), 'إ', 'ا'), 'آ', 'ا'), 'ٱ', 'ا'), 'ة', 'ه'), 'ى', 'ي'));
END;

CREATE TRIGGER TR_tblSuppClientDonator_NameSearchUpdate AFTER UPDATE OF Person_ID, Person_Name ON tblSuppClientDonator
BEGIN
  DELETE FROM PersonNameSearch WHERE rowid = old.Person_ID;
  INSERT INTO PersonNameSearch (rowid, Person_Name)
  VALUES (new.Person_ID, replace(replace(replace(replace(replace(replace(new.Person_Name,
          'أ', 'ا'), 'إ', 'ا'), 'آ', 'ا'), 'ٱ', 'ا'), 'ة', 'ه'), 'ى', 'ي'));
END;

CREATE TRIGGER TR_tblSuppClientDonator_NameSearchDelete AFTER DELETE ON tblSuppClientDonator
BEGIN
  DELETE FROM PersonNameSearch WHERE rowid = old.Person_ID;
END;

INSERT INTO PersonNameSearch (rowid, Person_Name)
SELECT Person_ID, replace(replace(replace(replace(replace(replace(Person_Name,
       'أ', 'ا'), 'إ', 'ا'), 'آ', 'ا'), 'ٱ', 'ا'), 'ة', 'ه'), 'ى', 'ي')
FROM tblSuppClientDonator;

-- A home's documents of the persons found: the receipt searches by a part of the name.
CREATE INDEX IX_tblTransHeaders_DestPerson ON tblTransHeaders (Dest_ID, Person_ID);
