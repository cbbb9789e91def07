-- The server's rule: the same test.
CREATE FUNCTION TR_LinkedBook_KeepsReceipts() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.BookNo IS NOT DISTINCT FROM OLD.BookNo AND NEW.Dest_ID IS NOT DISTINCT FROM OLD.Dest_ID
     AND NEW.Trans_Type IS NOT DISTINCT FROM OLD.Trans_Type
     AND SUBSTR(NEW.Trans_Date, 1, 4) IS NOT DISTINCT FROM SUBSTR(OLD.Trans_Date, 1, 4) THEN
    RETURN NEW;
  END IF;
  IF (OLD.Trans_Type IN (0, 20)
      AND EXISTS (SELECT 1 FROM tblJunkBooksNo j
                  WHERE j.Dep_ID = OLD.Dest_ID AND j.Book_NO = OLD.BookNo
                    AND SUBSTR(j.Junk_Date, 1, 4) = SUBSTR(OLD.Trans_Date, 1, 4)))
     OR (NEW.Trans_Type IN (0, 20)
         AND EXISTS (SELECT 1 FROM tblJunkBooksNo j
                     WHERE j.Dep_ID = NEW.Dest_ID AND j.Book_NO = NEW.BookNo
                       AND SUBSTR(j.Junk_Date, 1, 4) = SUBSTR(NEW.Trans_Date, 1, 4))) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: the receipt''s book is linked to a bank deposit';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER TR_LinkedBook_KeepsReceipts BEFORE UPDATE OF BookNo, Dest_ID, Trans_Date, Trans_Type ON tblTransHeaders
FOR EACH ROW EXECUTE FUNCTION TR_LinkedBook_KeepsReceipts();
