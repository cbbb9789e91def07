-- replaces the shared script
-- A store issue to a beneficiary (kind 6, TreatType 0) names the person it goes to in
-- Dest_ID; every other document names a department or home there. Dest_ID so refers to one
-- table or the other by kind and carries no foreign key: the triggers of
-- store_destination_guards.sql check it by kind instead.
--
-- This engine drops a column's reference in place: the table, its keys, indexes and
-- triggers stay as they are. The reference is found by the column, whatever name the
-- engine gave it.
DO $$
DECLARE c record;
BEGIN
  FOR c IN
    SELECT k.conname
    FROM pg_constraint k
    JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey)
    WHERE k.conrelid = 'tbltransheaders'::regclass AND a.attname = 'dest_id' AND k.contype = 'f'
  LOOP
    EXECUTE format('ALTER TABLE tblTransHeaders DROP CONSTRAINT %I', c.conname);
  END LOOP;
END
$$;
