-- A money line written ran eleven row triggers, each reading its header to learn whether the
-- line is of a kind it serves; most of them then returned at once (a journal line serves only
-- the money sums). The rules of a written line now run in two triggers that read the header's
-- kind once and run each rule's own statement, unchanged, only for the kinds it serves:
-- before the write the sums and the licence rule, in the order their triggers ran; after it
-- the conversion, custody and notes rules. The committee rule and the link of a line written
-- without its header keep their own triggers. A line edited or removed runs the triggers it
-- ran before.
--
-- None of the rules merged here changes a header's kind (they write running sums, read
-- balances, and write a receipt's notes), so the kind read first is the one each of its
-- statements would have read.

CREATE FUNCTION TR_tblTransDetailsMoney_Written() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  kind smallint;
BEGIN
  SELECT h.Trans_Type INTO kind FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID;
  IF kind IN (0, 1) THEN
    INSERT INTO VWActivitySumMoves
    SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, NEW.Currency_Type_ID, NEW.Donation_Aim_ID, NEW.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1);
  END IF;
  INSERT INTO VWMoneySumMoves
  SELECT 1, h.Trans_Type, h.Trans_Date, h.MoneyType, h.Dep_ID, h.Dest_ID, h.Place_ID, NEW.Acc_ID, NEW.Acc_Type, NEW.Currency_Type_ID, NEW.Bank_Account_ID, NEW.ExchangeType, NEW.Donation_Money
  FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID;
  IF kind IN (0, 1, 3, 4) THEN
    INSERT INTO VWMonthSumMoves
    SELECT 1, 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.Currency_Type_ID, NEW.Currency_Type_ID, NEW.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1, 3, 4);
  END IF;
  IF kind = 10 THEN
    PERFORM SpendingSumsMove(1, h.Dep_ID, h.Trans_Head_ID, NEW.Donation_Money)
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 10 AND h.Dep_ID IS NOT NULL;
  END IF;
  IF NEW.MoneyGat_License_ID IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM tblMoneyLicense l WHERE l.Lic_ID = NEW.MoneyGat_License_ID) THEN
    RAISE EXCEPTION 'FOREIGN KEY constraint failed: no such licence';
  END IF;
  IF kind IN (0, 1) THEN
    INSERT INTO VWVisitSumMoves
    SELECT -1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NULL,
           (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NULL
    FROM tblTransHeaders h
    WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1)
      AND NOT EXISTS (SELECT 1 FROM tblTransDetailsMoney o WHERE o.Trans_Header_ID = NEW.Trans_Header_ID)
    UNION ALL
    SELECT 1, h.Trans_Type, h.Trans_Date, h.Dest_ID, h.IsVisit, h.Currency_Type_ID, NEW.Currency_Type_ID,
           (SELECT p.Person_Name FROM tblSuppClientDonator p WHERE p.Person_ID = h.Person_ID), NEW.Donation_Money
    FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (0, 1);
  END IF;
  RETURN NEW;
END
$$;

CREATE FUNCTION TR_tblTransDetailsMoney_Added() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  kind smallint;
BEGIN
  SELECT h.Trans_Type INTO kind FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID;
  IF kind = 15 AND NEW.ExchangeType = 2
     AND EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 15)
     AND BankBalanceBelowNothing(NEW.Bank_Account_ID, NEW.Currency_Type_ID) THEN
    RAISE EXCEPTION 'عفوا الرصيد الحالى لا يسمح بتحويل كل هذ المبلغ';
  END IF;
  IF kind IN (9, 14)
     AND EXISTS (SELECT 1 FROM tblTransHeaders h
                 WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type IN (9, 14)
                   AND COALESCE((SELECT v.CurrentValue FROM VWDepTotalMoney v WHERE v.Dest_ID = h.Dep_ID LIMIT 1),
                                -COALESCE(NEW.Donation_Money, 0)) < 0) THEN
    RAISE EXCEPTION 'custody below nothing';
  END IF;
  IF kind IN (0, 1) THEN
    UPDATE tblTransHeaders SET Notes_Money = NEW.Notes
    WHERE Trans_Head_ID = NEW.Trans_Header_ID AND Trans_Type IN (0, 1);
  END IF;
  RETURN NULL;
END
$$;

DROP TRIGGER TR_ActivitySums_LineInsert ON tblTransDetailsMoney;
DROP TRIGGER TR_MoneySums_LineInsert ON tblTransDetailsMoney;
DROP TRIGGER TR_MonthSums_LineInsert ON tblTransDetailsMoney;
DROP TRIGGER TR_SpendingSums_LineInsert ON tblTransDetailsMoney;
DROP TRIGGER TR_tblTransDetailsMoney_LicenseIns ON tblTransDetailsMoney;
DROP TRIGGER TR_VisitSums_LineInsert ON tblTransDetailsMoney;
CREATE TRIGGER TR_tblTransDetailsMoney_Written BEFORE INSERT ON tblTransDetailsMoney
FOR EACH ROW EXECUTE FUNCTION TR_tblTransDetailsMoney_Written();

DROP TRIGGER TR_Conversion_Balance ON tblTransDetailsMoney;
DROP TRIGGER TR_Custody_LineAdded ON tblTransDetailsMoney;
DROP TRIGGER TR_tblTransDetailsMoney_NotesIns ON tblTransDetailsMoney;
CREATE TRIGGER TR_tblTransDetailsMoney_Added AFTER INSERT ON tblTransDetailsMoney
FOR EACH ROW WHEN (NEW.Trans_Header_ID IS NOT NULL)
EXECUTE FUNCTION TR_tblTransDetailsMoney_Added();
