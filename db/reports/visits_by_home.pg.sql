-- replaces the shared script: the server already starts from the home asked for by name
-- (it turns the view's join with the homes around itself) and keeps its view of the
-- receipt sums (reports/receipt_sums_by_index.pg.sql); the embedded engine's indexes would
-- cost every receipt's save here for no faster plan.
SELECT 1;
