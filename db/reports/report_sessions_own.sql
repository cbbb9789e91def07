-- A connection's trial balance and account statement are kept in its own table here, which no
-- other connection sees; nothing changes on this engine. The server's counterpart keeps each
-- session's rows to that session alone.
SELECT 1;
