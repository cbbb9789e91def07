-- A connection's gathered rows are in a table of its own here, which no other connection sees
-- or clears; nothing changes on this engine. The server's counterpart clears the rows of
-- sessions gone beside a gathering, never in its way nor in another session's.
SELECT 1;
