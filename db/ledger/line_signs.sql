-- Amounts, quantities and values carry no sign where the documents give them none: a line
-- below nothing would turn what a document pays out into money coming in (a cheque voucher's
-- line of -50,000 pays 50,000 more than the account holds), or what a store gives into what
-- it receives. Incomes and receipts (0 to 4), outgoing vouchers (8), bank deposits (11),
-- supply orders (12) and journal and opening entries (13, 16) are refused a money line below
-- nothing (spending, transfers and conversions have their own rule); supply orders and
-- inspection reports (12, 17) an item line below nothing; a sponsorship receipt (20) an
-- amount below nothing; a time deposit a value, rate or return below nothing. A document
-- that already holds such a line keeps it, and a change of the line's other columns passes.

CREATE TRIGGER TR_MoneyLine_SignedByKind BEFORE INSERT ON tblTransDetailsMoney
WHEN NEW.Donation_Money < 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1, 2, 3, 4, 8, 11, 12, 13, 16))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

CREATE TRIGGER TR_MoneyLine_SignedByKindEdit BEFORE UPDATE OF Donation_Money, Trans_Header_ID ON tblTransDetailsMoney
WHEN NEW.Donation_Money < 0
 AND (NEW.Donation_Money IS NOT OLD.Donation_Money OR NEW.Trans_Header_ID IS NOT OLD.Trans_Header_ID)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h
             WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1, 2, 3, 4, 8, 11, 12, 13, 16))
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

CREATE TRIGGER TR_ItemLine_SignedByKind BEFORE INSERT ON tblTransDetailsItems
WHEN (NEW.Item_Quantity < 0 OR NEW.Item_Value < 0)
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (12, 17))
BEGIN
  SELECT RAISE(ABORT, 'يرجى ادخال الكمية والقيمة بأرقام موجبة');
END;

CREATE TRIGGER TR_ItemLine_SignedByKindEdit BEFORE UPDATE OF Item_Quantity, Item_Value, Trans_Header_ID ON tblTransDetailsItems
WHEN ((NEW.Item_Quantity < 0 AND (NEW.Item_Quantity IS NOT OLD.Item_Quantity OR NEW.Trans_Header_ID IS NOT OLD.Trans_Header_ID))
      OR (NEW.Item_Value < 0 AND (NEW.Item_Value IS NOT OLD.Item_Value OR NEW.Trans_Header_ID IS NOT OLD.Trans_Header_ID)))
 AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (12, 17))
BEGIN
  SELECT RAISE(ABORT, 'يرجى ادخال الكمية والقيمة بأرقام موجبة');
END;

CREATE TRIGGER TR_Sponsorship_Signed BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 20 AND NEW.Donation_Money < 0
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

CREATE TRIGGER TR_Sponsorship_SignedEdit BEFORE UPDATE OF Donation_Money, Trans_Type ON tblTransHeaders
WHEN NEW.Trans_Type = 20 AND NEW.Donation_Money < 0
 AND (NEW.Donation_Money IS NOT OLD.Donation_Money OR NEW.Trans_Type IS NOT OLD.Trans_Type)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

-- A time deposit: the screen's own messages.
CREATE TRIGGER TR_Deposit_Signed BEFORE INSERT ON tblDeposits
WHEN NEW.Deposit_Value < 0 OR NEW.Deposit_Percentage < 0 OR NEW.Deposit_Returns < 0
BEGIN
  SELECT RAISE(ABORT, 'يرجى ادخال قيمة الوديعة بقيمة عددية') WHERE NEW.Deposit_Value < 0;
  SELECT RAISE(ABORT, 'يرجى ادخال نسبة الفائدة على الوديعة بقيمة عددية') WHERE NEW.Deposit_Percentage < 0;
  SELECT RAISE(ABORT, 'يرجى ادخال قيمة عائد الوديعة بقيمة عددية');
END;

CREATE TRIGGER TR_Deposit_SignedEdit BEFORE UPDATE OF Deposit_Value, Deposit_Percentage, Deposit_Returns ON tblDeposits
WHEN (NEW.Deposit_Value < 0 AND NEW.Deposit_Value IS NOT OLD.Deposit_Value)
  OR (NEW.Deposit_Percentage < 0 AND NEW.Deposit_Percentage IS NOT OLD.Deposit_Percentage)
  OR (NEW.Deposit_Returns < 0 AND NEW.Deposit_Returns IS NOT OLD.Deposit_Returns)
BEGIN
  SELECT RAISE(ABORT, 'يرجى ادخال قيمة الوديعة بقيمة عددية') WHERE NEW.Deposit_Value < 0;
  SELECT RAISE(ABORT, 'يرجى ادخال نسبة الفائدة على الوديعة بقيمة عددية') WHERE NEW.Deposit_Percentage < 0;
  SELECT RAISE(ABORT, 'يرجى ادخال قيمة عائد الوديعة بقيمة عددية');
END;
