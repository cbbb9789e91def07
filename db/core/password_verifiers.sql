-- A server's users' table takes a password only on its way to the user's role, as the
-- server's verifier of it (longer than a hash); the database file keeps its hashes as they are.
SELECT 1;
