-- Indexes the screens' statements over the document headers need.
-- A kind's documents of a month, a year or a day (the journal's next number, the test of a
-- number against its month, the searches by date): the kind and then the date.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeDate ON tblTransHeaders (Trans_Type, Trans_Date);
-- A kind's document by its number.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeCode ON tblTransHeaders (Trans_Type, Trans_Code);
