-- The embedded engine has no schemas: its side of this change is nothing (the server's
-- functions name the functions they call with their schema, in the counterpart).
SELECT 1 WHERE 0;
