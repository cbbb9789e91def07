-- Whether a journal entry balances is a fact of the whole entry. This engine's readers read
-- every line, and the unbalanced entries' view sums them; nothing changes here. The server's
-- counterpart keeps each entry's whole difference, for readers who read some of its lines.
SELECT 1;
