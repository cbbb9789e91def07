-- The embedded engine keeps a connection's trial balance and account statement in tables of
-- the connection's own (made by the procedures that fill them): its side of this change is
-- nothing. The server's users may make no object at all, temporary ones included: there the
-- rows are kept in the counterpart's tables, each row marked with the session that wrote it.
SELECT 1 WHERE 0;
