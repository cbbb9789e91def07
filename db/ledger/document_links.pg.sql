-- A new row of VWTransactions inserts the header first and then its money line and staff
-- rows, all in one write that holds the database's write lock. A detail row that arrives
-- without its header's key belongs to the header that write has just made (the largest
-- key ever given), so its link is set at once; the writer's own setting of the link then
-- writes the same value again.
--
-- The header that write has just made is the last key this connection's inserts were given;
-- a connection that has made no header yet takes the largest key ever given, as the
-- embedded engine does: the key sequence's last value, or a larger key written by hand
-- (rows brought in with their keys do not move the sequence).
CREATE FUNCTION LastTransHeaderKey() RETURNS INTEGER LANGUAGE plpgsql AS $$
BEGIN
  RETURN currval(pg_get_serial_sequence('tbltransheaders', 'trans_head_id'));
EXCEPTION WHEN object_not_in_prerequisite_state THEN
  RETURN GREATEST(pg_sequence_last_value(CAST(pg_get_serial_sequence('tbltransheaders', 'trans_head_id') AS regclass)),
                  (SELECT MAX(Trans_Head_ID) FROM tblTransHeaders));
END
$$;

-- The row's own key column is the trigger's argument.
CREATE FUNCTION TR_DetailRow_Link() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE format('UPDATE %I SET Trans_Header_ID = $1 WHERE %I = $2', TG_TABLE_NAME, TG_ARGV[0])
  USING LastTransHeaderKey(), CAST(to_jsonb(NEW) ->> TG_ARGV[0] AS INTEGER);
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_tblTransDetailsMoney_Link AFTER INSERT ON tblTransDetailsMoney
FOR EACH ROW WHEN (NEW.Trans_Header_ID IS NULL)
EXECUTE FUNCTION TR_DetailRow_Link('trans_details_id');
CREATE TRIGGER TR_tblDetailsDest_Link AFTER INSERT ON tblDetailsDest
FOR EACH ROW WHEN (NEW.Trans_Header_ID IS NULL)
EXECUTE FUNCTION TR_DetailRow_Link('details_dest_id');
CREATE TRIGGER TR_tblDetailsDep_Link AFTER INSERT ON tblDetailsDep
FOR EACH ROW WHEN (NEW.Trans_Header_ID IS NULL)
EXECUTE FUNCTION TR_DetailRow_Link('details_dep_id');
