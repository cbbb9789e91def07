-- The same indexes on the server, over the expression the lists' statements become there
-- (their replace() is the program's tsql_replace, which the server's own replace() cannot be
-- on a column of a nondeterministic collation).
CREATE INDEX IX_tblSuppClientDonator_DonatorPlainName ON tblSuppClientDonator
  (IsDonator, (public.tsql_replace(public.tsql_replace(public.tsql_replace(public.tsql_replace(Person_Name,
   'أ', 'ا'), 'إ', 'ا'), 'آ', 'ا'), 'ٱ', 'ا')) COLLATE arabic_ci);
CREATE INDEX IX_tblSuppClientDonator_PlainName ON tblSuppClientDonator
  ((public.tsql_replace(public.tsql_replace(public.tsql_replace(public.tsql_replace(Person_Name,
   'أ', 'ا'), 'إ', 'ا'), 'آ', 'ا'), 'ٱ', 'ا')) COLLATE arabic_ci);
