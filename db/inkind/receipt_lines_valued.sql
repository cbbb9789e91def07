-- An in-kind receipt's line carries its value (Item_Value, the unit price): the receipts'
-- report, the inspection report taken from a receipt and the store addition made from it
-- count a line by its value, and a line without one would be left out of every total while
-- its items still came in. A line written without a value, a line's value emptied, or a line
-- moved into a receipt without one is refused with the screen's own message. Lines already
-- stored without a value stay as they are until their value is written.

CREATE TRIGGER TR_InKindLine_Valued AFTER INSERT ON tblTransDetailsItems
WHEN NEW.Item_Value IS NULL
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 5)
BEGIN
  SELECT RAISE(ABORT, 'يرجى استكمال بيانات الصنف');
END;

CREATE TRIGGER TR_InKindLine_ValuedEdit AFTER UPDATE OF Item_Value, Trans_Header_ID ON tblTransDetailsItems
WHEN NEW.Item_Value IS NULL
 AND (OLD.Item_Value IS NOT NULL OR NEW.Trans_Header_ID IS NOT OLD.Trans_Header_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 5)
BEGIN
  SELECT RAISE(ABORT, 'يرجى استكمال بيانات الصنف');
END;
