-- A receipt book linked to a bank deposit keeps the receipts the link counted: the link
-- records the book's total. A home's donation or sponsorship receipt does not leave such a book,
-- nor join one, by a change of its book number, its home or the year of its date.
CREATE TRIGGER TR_LinkedBook_KeepsReceipts BEFORE UPDATE OF BookNo, Dest_ID, Trans_Date, Trans_Type ON tblTransHeaders
WHEN (NEW.BookNo IS NOT OLD.BookNo OR NEW.Dest_ID IS NOT OLD.Dest_ID OR NEW.Trans_Type IS NOT OLD.Trans_Type
      OR SUBSTR(NEW.Trans_Date, 1, 4) IS NOT SUBSTR(OLD.Trans_Date, 1, 4))
 AND ((OLD.Trans_Type IN (0, 20)
       AND EXISTS (SELECT 1 FROM tblJunkBooksNo j
                   WHERE j.Dep_ID = OLD.Dest_ID AND j.Book_NO = OLD.BookNo
                     AND SUBSTR(j.Junk_Date, 1, 4) = SUBSTR(OLD.Trans_Date, 1, 4)))
   OR (NEW.Trans_Type IN (0, 20)
       AND EXISTS (SELECT 1 FROM tblJunkBooksNo j
                   WHERE j.Dep_ID = NEW.Dest_ID AND j.Book_NO = NEW.BookNo
                     AND SUBSTR(j.Junk_Date, 1, 4) = SUBSTR(NEW.Trans_Date, 1, 4))))
BEGIN
  SELECT RAISE(ABORT, 'FOREIGN KEY constraint failed: the receipt''s book is linked to a bank deposit');
END;
