-- replaces the shared script: the rows the trial balance and the account statement gather for
-- one session, kept by the schema's owner in tables of his (a program user may make no table,
-- temporary or not), each row marked with the session that wrote it. A session reads and
-- writes its own rows alone, through the views the reports read; the rows of a session that
-- has ended are cleared by the next that gathers.

-- The session: its server process and the moment it started (a process number alone is given
-- again to a later session).
CREATE FUNCTION ReportSessionKey() RETURNS TEXT LANGUAGE sql STABLE AS $$
  SELECT pg_backend_pid()::text || '@' ||
         COALESCE((SELECT extract(epoch FROM a.backend_start)::text FROM pg_catalog.pg_stat_activity a
                   WHERE a.pid = pg_backend_pid()), '')
$$;

-- Whether the session that wrote rows under `session` is gone.
CREATE FUNCTION ReportSessionGone(session TEXT) RETURNS BOOLEAN LANGUAGE sql STABLE AS $$
  SELECT NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a
                     WHERE a.pid = CAST(split_part(session, '@', 1) AS INTEGER))
$$;

-- The balances of every account for a period (ColectBalanceReviewData).
CREATE UNLOGGED TABLE RptAccountBalanceRows (
  Session    TEXT NOT NULL DEFAULT public.ReportSessionKey(),
  AccCode    VARCHAR(50) COLLATE arabic_ci,
  AccName    VARCHAR(200) COLLATE arabic_ci,
  FrstDebit  NUMERIC(19,4),
  FrstCredit NUMERIC(19,4),
  SumDebit   NUMERIC(19,4),
  SumCredit  NUMERIC(19,4),
  Trans_Date DATETIME,
  LastDebit  NUMERIC(19,4),
  LastCredit NUMERIC(19,4),
  YearFrom   DATETIME
);
CREATE INDEX IX_RptAccountBalanceRows_Session ON RptAccountBalanceRows (Session);

-- One account's lines with their running balance (ColectAccountStatement).
CREATE UNLOGGED TABLE RptStatementRows (
  Session          TEXT NOT NULL DEFAULT public.ReportSessionKey(),
  Entry_ID         INTEGER,
  Daily_Code       VARCHAR(50) COLLATE arabic_ci,
  Trans_Date       DATETIME,
  MoneyType        SMALLINT,
  AccCode          VARCHAR(50) COLLATE arabic_ci,
  AccName          VARCHAR(200) COLLATE arabic_ci,
  DNValue          NUMERIC(19,4),
  DDNValue         NUMERIC(19,4),
  Notes            VARCHAR(500) COLLATE arabic_ci,
  Trans_Details_ID INTEGER,
  Balance          NUMERIC(19,4)
);
CREATE INDEX IX_RptStatementRows_Session ON RptStatementRows (Session);

-- The sessions that have gathered a statement: from then on theirs is the statement they read.
CREATE UNLOGGED TABLE RptStatementSessions (
  Session TEXT NOT NULL PRIMARY KEY DEFAULT public.ReportSessionKey()
);

-- A user writes and reads the rows of his own session, and clears those of a session gone.
DO $own$
DECLARE
  t TEXT;
BEGIN
  FOREACH t IN ARRAY ARRAY['RptAccountBalanceRows', 'RptStatementRows', 'RptStatementSessions'] LOOP
    EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', lower(t));
    EXECUTE format('CREATE POLICY own_session ON %I USING (Session = public.ReportSessionKey() '
                   'OR public.ReportSessionGone(Session)) WITH CHECK (Session = public.ReportSessionKey())', lower(t));
  END LOOP;
END
$own$;

CREATE FUNCTION ClearAccountBalanceRows() RETURNS INTEGER LANGUAGE sql AS $$
  DELETE FROM public.RptAccountBalanceRows
  WHERE Session = public.ReportSessionKey()
     OR CAST(split_part(Session, '@', 1) AS INTEGER) NOT IN (SELECT a.pid FROM pg_catalog.pg_stat_activity a);
  SELECT 0
$$;

CREATE FUNCTION ClearStatementRows() RETURNS INTEGER LANGUAGE sql AS $$
  DELETE FROM public.RptStatementRows
  WHERE Session = public.ReportSessionKey()
     OR CAST(split_part(Session, '@', 1) AS INTEGER) NOT IN (SELECT a.pid FROM pg_catalog.pg_stat_activity a);
  DELETE FROM public.RptStatementSessions
  WHERE CAST(split_part(Session, '@', 1) AS INTEGER) NOT IN (SELECT a.pid FROM pg_catalog.pg_stat_activity a);
  INSERT INTO public.RptStatementSessions (Session)
  SELECT public.ReportSessionKey()
  WHERE NOT EXISTS (SELECT 1 FROM public.RptStatementSessions s WHERE s.Session = public.ReportSessionKey());
  SELECT 0
$$;

CREATE VIEW RptVWAccountBalance1 AS
SELECT r.AccCode, r.AccName, r.FrstDebit, r.FrstCredit, r.SumDebit, r.SumCredit, r.Trans_Date, r.LastDebit,
       r.LastCredit, r.YearFrom
FROM RptAccountBalanceRows r
WHERE r.Session = public.ReportSessionKey();

-- A session that has gathered a statement reads it; one that has not reads the journal's lines
-- of every account, as the database's view gives them.
DROP VIEW IF EXISTS RptOstazAccount3;
CREATE VIEW RptOstazAccount3 AS
SELECT l.Entry_ID AS Trans_Header_ID, l.Daily_Code, l.Trans_Date, l.MoneyType, l.AccCode, l.AccName, l.DNValue,
       l.DDNValue, l.Notes, l.Trans_Details_ID, l.Balance
FROM RptStatementRows l
WHERE l.Session = public.ReportSessionKey()
UNION ALL
SELECT h.Trans_Head_ID, h.DailyCode, h.Trans_Date, h.MoneyType, a.Acc_Code, a.Acc_Name,
       CASE WHEN m.Acc_Type = 1 THEN m.Donation_Money ELSE 0 END,
       CASE WHEN m.Acc_Type = 0 THEN m.Donation_Money ELSE 0 END,
       m.Notes, m.Trans_Details_ID, NULL
FROM tblTransHeaders h
INNER JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID
INNER JOIN tblAccounts a ON a.Acc_ID = m.Acc_ID
WHERE h.Trans_Type IN (13, 16)
  AND NOT EXISTS (SELECT 1 FROM RptStatementSessions s WHERE s.Session = public.ReportSessionKey());
