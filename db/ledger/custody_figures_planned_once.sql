-- The custodies' figures are planned once on the server (the counterpart of this script): the
-- embedded engine reads the same views as before, and its side of this change is nothing
-- (a statement both engines take).
SELECT 1 WHERE 1 = 0;
