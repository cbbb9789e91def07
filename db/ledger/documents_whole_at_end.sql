-- Documents whose lines must agree with each other, or with another document's, when the
-- transaction ends: a store addition permit takes in what its source gave, no more and no
-- less, per sub-item; a currency conversion is one foreign line going out and one local line
-- coming in, on the same account, the local amount the foreign amount times the rate,
-- rounded once to four places (currency 12, the cash-donation pound, is the local pound);
-- its foreign line alone takes money out and adds none, and is let stand.
-- The lines of such a document are written one by one (a permit's edit writes its new lines
-- before it removes the old), so they are tested once the transaction's writes are done, as
-- the money balances are: a write inserts the document's key into VWDocumentTouched, whose
-- trigger keeps a row in tblDocumentFaults while the document is faulty, and a row there is
-- a foreign key that no row answers, checked when the transaction ends. Documents stored
-- before the rule stay as they are until they are written again.
--
-- A permit's source is fixed once taken in, and is taken in by one permit only.

CREATE TABLE tblDocumentFaults (
  Trans_Head_ID INTEGER NOT NULL PRIMARY KEY,
  Fault         INTEGER NOT NULL,
  CONSTRAINT FK_DocumentFault_Unmended FOREIGN KEY (Fault) REFERENCES tblMoneyBalanceShort (Short_ID)
    DEFERRABLE INITIALLY DEFERRED
);

-- Fault 1: a permit whose lines differ from its source's; 2: a conversion that is no pair.
CREATE VIEW VWDocumentFaults AS
SELECT h.Trans_Head_ID AS Trans_Head_ID, 1 AS Fault
FROM tblTransHeaders h
WHERE h.Trans_Type = 7 AND COALESCE(h.Trans_Head_ID_Child, 0) <> 0
  AND (EXISTS (SELECT l.Item_ID, SUM(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT))
               FROM tblTransDetailsItems l WHERE l.Trans_Header_ID = h.Trans_Head_ID AND l.Item_ID IS NOT NULL
               GROUP BY l.Item_ID
               EXCEPT
               SELECT s.Item_ID, SUM(CAST(ROUND(s.Item_Quantity * 10000, 0) AS BIGINT))
               FROM tblTransDetailsItems s WHERE s.Trans_Header_ID = h.Trans_Head_ID_Child AND s.Item_ID IS NOT NULL
               GROUP BY s.Item_ID)
       OR EXISTS (SELECT s.Item_ID, SUM(CAST(ROUND(s.Item_Quantity * 10000, 0) AS BIGINT))
                  FROM tblTransDetailsItems s WHERE s.Trans_Header_ID = h.Trans_Head_ID_Child AND s.Item_ID IS NOT NULL
                  GROUP BY s.Item_ID
                  EXCEPT
                  SELECT l.Item_ID, SUM(CAST(ROUND(l.Item_Quantity * 10000, 0) AS BIGINT))
                  FROM tblTransDetailsItems l WHERE l.Trans_Header_ID = h.Trans_Head_ID AND l.Item_ID IS NOT NULL
                  GROUP BY l.Item_ID))
UNION ALL
SELECT h.Trans_Head_ID, 2
FROM tblTransHeaders h
WHERE h.Trans_Type = 15
  AND EXISTS (SELECT 1 FROM tblTransDetailsMoney m WHERE m.Trans_Header_ID = h.Trans_Head_ID)
  AND NOT EXISTS (
    SELECT 1
    FROM tblTransDetailsMoney f
    WHERE f.Trans_Header_ID = h.Trans_Head_ID AND f.ExchangeType = 2
      AND f.Currency_Type_ID IS NOT NULL AND f.Currency_Type_ID NOT IN (0, 1, 12)
      AND f.Bank_Account_ID IS NOT NULL AND f.Donation_Money > 0
      AND ((SELECT COUNT(*) FROM tblTransDetailsMoney c WHERE c.Trans_Header_ID = h.Trans_Head_ID) = 1
           OR ((SELECT COUNT(*) FROM tblTransDetailsMoney c WHERE c.Trans_Header_ID = h.Trans_Head_ID) = 2
               AND EXISTS (
                 SELECT 1 FROM tblTransDetailsMoney l
                 WHERE l.Trans_Header_ID = h.Trans_Head_ID AND l.ExchangeType = 1 AND f.ExchangeValue > 0
                   AND l.Currency_Type_ID IN (1, 12) AND l.Bank_Account_ID = f.Bank_Account_ID
                   -- The product in 1/10000s, exact: the amount's units times the rate's whole
                   -- part, plus the amount's units times the rate's millionths, rounded once.
                   AND CAST(ROUND(l.Donation_Money * 10000, 0) AS BIGINT)
                       = CAST(ROUND(f.Donation_Money * 10000, 0) AS BIGINT) * (CAST(ROUND(f.ExchangeValue * 1000000, 0) AS BIGINT) / 1000000)
                         + (CAST(ROUND(f.Donation_Money * 10000, 0) AS BIGINT) * (CAST(ROUND(f.ExchangeValue * 1000000, 0) AS BIGINT) % 1000000)
                            + 500000) / 1000000))));

-- A document written: inserting its key here tests it anew.
CREATE VIEW VWDocumentTouched AS
SELECT Trans_Head_ID FROM tblDocumentFaults WHERE 1 = 0;

CREATE TRIGGER TR_DocumentFaults_Touched INSTEAD OF INSERT ON VWDocumentTouched
BEGIN
  DELETE FROM tblDocumentFaults WHERE Trans_Head_ID = NEW.Trans_Head_ID;
  INSERT INTO tblDocumentFaults (Trans_Head_ID, Fault)
  SELECT f.Trans_Head_ID, f.Fault FROM VWDocumentFaults f WHERE f.Trans_Head_ID = NEW.Trans_Head_ID;
END;

-- What touches a permit: its item lines, its source named; a conversion: its money lines.
CREATE TRIGGER TR_DocumentFaults_ItemLineInsert AFTER INSERT ON tblTransDetailsItems
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 7)
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID) VALUES (NEW.Trans_Header_ID);
END;

CREATE TRIGGER TR_DocumentFaults_ItemLineUpdate AFTER UPDATE OF Trans_Header_ID, Item_ID, Item_Quantity ON tblTransDetailsItems
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID)
  SELECT h.Trans_Head_ID FROM tblTransHeaders h
  WHERE h.Trans_Head_ID IN (OLD.Trans_Header_ID, NEW.Trans_Header_ID) AND h.Trans_Type = 7;
END;

CREATE TRIGGER TR_DocumentFaults_ItemLineDelete AFTER DELETE ON tblTransDetailsItems
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type = 7)
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID) VALUES (OLD.Trans_Header_ID);
END;

CREATE TRIGGER TR_DocumentFaults_HeaderInsert AFTER INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 7 AND COALESCE(NEW.Trans_Head_ID_Child, 0) <> 0
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID) VALUES (NEW.Trans_Head_ID);
END;

CREATE TRIGGER TR_DocumentFaults_HeaderUpdate AFTER UPDATE OF Trans_Type, Trans_Head_ID_Child ON tblTransHeaders
WHEN NEW.Trans_Type IN (7, 15)
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID) VALUES (NEW.Trans_Head_ID);
END;

CREATE TRIGGER TR_DocumentFaults_HeaderDelete AFTER DELETE ON tblTransHeaders
BEGIN
  DELETE FROM tblDocumentFaults WHERE Trans_Head_ID = OLD.Trans_Head_ID;
END;

CREATE TRIGGER TR_DocumentFaults_MoneyLineInsert AFTER INSERT ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = NEW.Trans_Header_ID AND h.Trans_Type = 15)
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID) VALUES (NEW.Trans_Header_ID);
END;

CREATE TRIGGER TR_DocumentFaults_MoneyLineUpdate AFTER UPDATE OF Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, ExchangeType, ExchangeValue ON tblTransDetailsMoney
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID)
  SELECT h.Trans_Head_ID FROM tblTransHeaders h
  WHERE h.Trans_Head_ID IN (OLD.Trans_Header_ID, NEW.Trans_Header_ID) AND h.Trans_Type = 15;
END;

CREATE TRIGGER TR_DocumentFaults_MoneyLineDelete AFTER DELETE ON tblTransDetailsMoney
WHEN EXISTS (SELECT 1 FROM tblTransHeaders h WHERE h.Trans_Head_ID = OLD.Trans_Header_ID AND h.Trans_Type = 15)
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID) VALUES (OLD.Trans_Header_ID);
END;

-- A permit's source: fixed once taken in (neither let go nor exchanged for another), and
-- taken in by one permit.
CREATE TRIGGER TR_Permit_SourceFixed BEFORE UPDATE OF Trans_Head_ID_Child, Trans_Type ON tblTransHeaders
WHEN OLD.Trans_Type = 7 AND COALESCE(OLD.Trans_Head_ID_Child, 0) <> 0
 AND COALESCE(NEW.Trans_Head_ID_Child, 0) IS NOT OLD.Trans_Head_ID_Child
BEGIN
  SELECT RAISE(ABORT, 'عفوا لا يجوز تعديل هذا السجل لارتباطه بقيم أخرى');
END;

CREATE TRIGGER TR_Permit_SourceOnceInsert BEFORE INSERT ON tblTransHeaders
WHEN NEW.Trans_Type = 7 AND COALESCE(NEW.Trans_Head_ID_Child, 0) <> 0
 AND EXISTS (SELECT 1 FROM tblTransHeaders p WHERE p.Trans_Head_ID_Child = NEW.Trans_Head_ID_Child AND p.Trans_Type = 7)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الايصال من قبل');
END;

CREATE TRIGGER TR_Permit_SourceOnceUpdate BEFORE UPDATE OF Trans_Head_ID_Child, Trans_Type ON tblTransHeaders
WHEN NEW.Trans_Type = 7 AND COALESCE(NEW.Trans_Head_ID_Child, 0) <> 0
 AND (NEW.Trans_Head_ID_Child IS NOT OLD.Trans_Head_ID_Child OR NEW.Trans_Type IS NOT OLD.Trans_Type)
 AND EXISTS (SELECT 1 FROM tblTransHeaders p
             WHERE p.Trans_Head_ID_Child = NEW.Trans_Head_ID_Child AND p.Trans_Type = 7 AND p.Trans_Head_ID <> OLD.Trans_Head_ID)
BEGIN
  SELECT RAISE(ABORT, 'عفوا لقد سبق تسجيل هذا الايصال من قبل');
END;
