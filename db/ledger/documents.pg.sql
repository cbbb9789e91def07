-- Receipts of kinds 0 and 1 keep the notes of the amount on their money line; the view
-- reads every kind's notes of the amount from the header, so the header follows the line.
CREATE FUNCTION TR_tblTransDetailsMoney_Notes() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE tblTransHeaders SET Notes_Money = NEW.Notes
  WHERE Trans_Head_ID = NEW.Trans_Header_ID AND Trans_Type IN (0, 1);
  RETURN NEW;
END
$$;
CREATE TRIGGER TR_tblTransDetailsMoney_NotesIns AFTER INSERT ON tblTransDetailsMoney
FOR EACH ROW WHEN (NEW.Trans_Header_ID IS NOT NULL)
EXECUTE FUNCTION TR_tblTransDetailsMoney_Notes();
CREATE TRIGGER TR_tblTransDetailsMoney_NotesUpd AFTER UPDATE OF Notes, Trans_Header_ID ON tblTransDetailsMoney
FOR EACH ROW WHEN (NEW.Trans_Header_ID IS NOT NULL)
EXECUTE FUNCTION TR_tblTransDetailsMoney_Notes();
