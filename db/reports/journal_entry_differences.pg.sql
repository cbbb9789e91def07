-- replaces the shared script
-- Whether a journal entry balances is a fact of the whole entry. On the server a home's user
-- reads only the lines on her home's own accounts: the unbalanced entries' view, summing the
-- lines its reader reads, listed to her every entry moving money between her home and another
-- account as unbalanced. The rules keep here, per journal entry that does not balance, its
-- whole difference (debit less credit, in 1/10000s of the amount) and nothing else of its
-- lines; an entry that balances has no row. It is read by whoever reads the entry, and
-- written by the rules alone.
CREATE TABLE tblJournalDifferences (
  Trans_Header_ID INTEGER NOT NULL PRIMARY KEY REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE,
  DifferenceUnits BIGINT NOT NULL
);

-- A line written moves its entry's difference by what it counts (a debit, Acc_Type 1, up; a
-- credit, 0, down; a line of neither side or without an amount not at all, as the view sums
-- them), a line taken away by as much back, an edited line both. Only an entry of the journal
-- (13, 16: a kind is fixed once stored, and those two stay the journal's) that still stands:
-- one that goes takes its row along.
CREATE FUNCTION JournalDifferenceUnits(side INTEGER, amount NUMERIC) RETURNS BIGINT LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN side = 1 THEN 1 WHEN side = 0 THEN -1 ELSE 0 END * COALESCE(CAST(ROUND(amount * 10000, 0) AS BIGINT), 0)
$$;
CREATE FUNCTION JournalDifferenceMoved(entry INTEGER, units BIGINT) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  IF units = 0 OR NOT EXISTS (SELECT 1 FROM public.tblTransHeaders h
                              WHERE h.Trans_Head_ID = entry AND h.Trans_Type IN (13, 16)) THEN
    RETURN;
  END IF;
  INSERT INTO public.tblJournalDifferences AS d (Trans_Header_ID, DifferenceUnits) VALUES (entry, units)
  ON CONFLICT (Trans_Header_ID) DO UPDATE SET DifferenceUnits = d.DifferenceUnits + excluded.DifferenceUnits;
  DELETE FROM public.tblJournalDifferences WHERE Trans_Header_ID = entry AND DifferenceUnits = 0;
END
$$;
CREATE FUNCTION TR_JournalDifferences_Line() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    PERFORM public.JournalDifferenceMoved(OLD.Trans_Header_ID, -public.JournalDifferenceUnits(OLD.Acc_Type, OLD.Donation_Money));
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    PERFORM public.JournalDifferenceMoved(NEW.Trans_Header_ID, public.JournalDifferenceUnits(NEW.Acc_Type, NEW.Donation_Money));
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_JournalDifferences_Line AFTER INSERT OR UPDATE OF Trans_Header_ID, Acc_Type, Donation_Money OR DELETE
ON tblTransDetailsMoney FOR EACH ROW EXECUTE FUNCTION TR_JournalDifferences_Line();

-- The rows as the journal's lines make them: for a database made before, and for one whose
-- rows were copied in with the rules off.
CREATE FUNCTION JournalDifferencesFromDocuments() RETURNS void LANGUAGE sql AS $$
  DELETE FROM tblJournalDifferences;
  INSERT INTO tblJournalDifferences (Trans_Header_ID, DifferenceUnits)
  SELECT h.Trans_Head_ID,
         SUM(JournalDifferenceUnits(m.Acc_Type, m.Donation_Money))
  FROM tblTransHeaders h INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
  WHERE h.Trans_Type IN (13, 16)
  GROUP BY h.Trans_Head_ID
  HAVING SUM(JournalDifferenceUnits(m.Acc_Type, m.Donation_Money)) <> 0
$$;
SELECT JournalDifferencesFromDocuments();

-- The unbalanced entries and their lines, as before, each entry's difference the whole
-- entry's. The lines and the entry's debit and credit totals are those the reader reads.
DROP VIEW IF EXISTS RptVwUnBalanceAcount;
CREATE VIEW RptVwUnBalanceAcount AS
SELECT h.Trans_Head_ID                                    AS Trans_Head_ID,
       h.DailyCode                                        AS Daily_Code,
       h.Trans_Date                                       AS Trans_Date,
       h.MoneyType                                        AS MoneyType,
       a.Acc_Code                                         AS Acc_Code,
       tsql_cast_int(a.Acc_Code)                          AS AccCode,
       a.Acc_Name                                         AS Acc_Name,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money END AS Mdeen,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money END AS Daen,
       t.TotalDebit                                       AS TotalDebit,
       t.TotalCredit                                      AS TotalCredit,
       ROUND(d.DifferenceUnits / 10000.0, 4)              AS Difference
FROM tblJournalDifferences d
INNER JOIN tblTransHeaders h ON h.Trans_Head_ID = d.Trans_Header_ID
CROSS JOIN LATERAL (SELECT SUM(CASE WHEN l.Acc_Type = 1 THEN l.Donation_Money ELSE 0 END) AS TotalDebit,
                           SUM(CASE WHEN l.Acc_Type = 0 THEN l.Donation_Money ELSE 0 END) AS TotalCredit
                    FROM tblTransDetailsMoney l
                    WHERE l.Trans_Header_ID = h.Trans_Head_ID) t
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
LEFT JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16);
