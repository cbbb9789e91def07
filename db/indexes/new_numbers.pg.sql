-- A new document takes the next number of its kind: the largest number of the kind read as a
-- whole number (max(tsql_int(Trans_Code)), how the data layer writes the conversion). Read
-- from this index it is one entry; without it every document of the kind was converted, about
-- 20 ms for 50,000 of them, once when a screen opens and again at New and at the save.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeWholeNumber ON tblTransHeaders (Trans_Type, tsql_int(Trans_Code));
