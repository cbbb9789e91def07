-- Documents are numbered per kind and their numbers compare as whole numbers ("0012" is
-- 12): the number test of a save reads this index instead of every document of the kind.
-- It carries the number as written too, so that it answers the test alone and the planner
-- prefers it to the index of numbers as written.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_TypeNumber
  ON tblTransHeaders (Trans_Type, CAST(Trans_Code AS INTEGER), Trans_Code);
