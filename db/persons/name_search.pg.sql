-- A part of a person's name ('%x%') is found through an index of every three letters of
-- every name, not by reading every person. The names are held folded as a reader of Arabic
-- takes them alike (alef with or without hamza or madda, teh marbuta and heh, alef maksura
-- and yeh); letter case is folded by the match. A search by this index only narrows the
-- persons down: the name is still compared with LIKE, so what it finds is what LIKE finds.
--
-- Here the index is a table of the folded names with a trigram index over them. A search
-- asks for the rows whose whole entry equals a quoted phrase,
--   select rowid from PersonNameSearch where PersonNameSearch = '"part of a name"'
-- (a double quote inside the phrase written twice): the operator below answers whether the
-- entry's name holds the phrase, and the planner reads it through the trigram index.
CREATE TABLE PersonNameSearch (
  rowid       INTEGER NOT NULL,
  Person_Name TEXT,
  PRIMARY KEY (rowid)
);

CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX IX_PersonNameSearch_Trigrams ON PersonNameSearch USING gin (Person_Name gin_trgm_ops);

-- Whether the entry's name holds the phrase, whatever the letter case. The phrase is taken
-- out of its quotes, and LIKE's own characters in it stand for themselves. A plain SQL
-- expression, so that the planner puts it in the query in place of the operator.
CREATE FUNCTION PersonNameSearchHolds(entry PersonNameSearch, phrase text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT entry.Person_Name ILIKE
         '%' || replace(replace(replace(
                  CASE WHEN length(phrase) >= 2 AND left(phrase, 1) = '"' AND right(phrase, 1) = '"'
                       THEN replace(substr(phrase, 2, length(phrase) - 2), '""', '"')
                       ELSE phrase END,
                  '\', '\\'), '%', '\%'), '_', '\_') || '%'
$$;
CREATE OPERATOR = (LEFTARG = PersonNameSearch, RIGHTARG = text, FUNCTION = PersonNameSearchHolds);

-- The name folded; its letters are replaced as stored, whatever the column's comparison.
CREATE FUNCTION PersonNameFolded(name text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(replace(replace(replace(replace(replace(name COLLATE "C",
         'أ', 'ا'), 'إ', 'ا'), 'آ', 'ا'), 'ٱ', 'ا'), 'ة', 'ه'), 'ى', 'ي')
$$;

CREATE FUNCTION TR_tblSuppClientDonator_NameSearch() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    DELETE FROM PersonNameSearch WHERE rowid = OLD.Person_ID;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    INSERT INTO PersonNameSearch (rowid, Person_Name)
    VALUES (NEW.Person_ID, PersonNameFolded(NEW.Person_Name));
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER TR_tblSuppClientDonator_NameSearchInsert AFTER INSERT ON tblSuppClientDonator
FOR EACH ROW EXECUTE FUNCTION TR_tblSuppClientDonator_NameSearch();
CREATE TRIGGER TR_tblSuppClientDonator_NameSearchUpdate AFTER UPDATE OF Person_ID, Person_Name ON tblSuppClientDonator
FOR EACH ROW EXECUTE FUNCTION TR_tblSuppClientDonator_NameSearch();
CREATE TRIGGER TR_tblSuppClientDonator_NameSearchDelete AFTER DELETE ON tblSuppClientDonator
FOR EACH ROW EXECUTE FUNCTION TR_tblSuppClientDonator_NameSearch();
