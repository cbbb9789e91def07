-- A document's kind is fixed once it is stored: every balance, running sum and rule reads a
-- line by its header's kind, and a kind changed under stored lines would turn what a voucher
-- paid out, or what a conversion spent, into money coming in. The screens that let a user
-- switch a stored document between two kinds switch only between kinds that count alike: a
-- journal entry and an opening entry (13, 16), a home's donation and sponsorship receipt
-- (0, 20). Any other change of kind is refused.

CREATE TRIGGER TR_Document_KindFixed BEFORE UPDATE OF Trans_Type ON tblTransHeaders
WHEN OLD.Trans_Type IS NOT NEW.Trans_Type
 AND NOT (OLD.Trans_Type IN (13, 16) AND NEW.Trans_Type IN (13, 16))
 AND NOT (OLD.Trans_Type IN (0, 20) AND NEW.Trans_Type IN (0, 20))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;
