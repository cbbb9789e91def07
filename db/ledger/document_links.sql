-- A new row of VWTransactions inserts the header first and then its money line and staff
-- rows, all in one write that holds the database's write lock. A detail row that arrives
-- without its header's key belongs to the header that write has just made (the largest
-- key ever given), so its link is set at once; the writer's own setting of the link then
-- writes the same value again.
CREATE TRIGGER IF NOT EXISTS TR_tblTransDetailsMoney_Link AFTER INSERT ON tblTransDetailsMoney
WHEN NEW.Trans_Header_ID IS NULL
BEGIN
  UPDATE tblTransDetailsMoney
  SET Trans_Header_ID = (SELECT seq FROM sqlite_sequence WHERE name = 'tblTransHeaders')
  WHERE Trans_Details_ID = NEW.Trans_Details_ID;
END;

CREATE TRIGGER IF NOT EXISTS TR_tblDetailsDest_Link AFTER INSERT ON tblDetailsDest
WHEN NEW.Trans_Header_ID IS NULL
BEGIN
  UPDATE tblDetailsDest
  SET Trans_Header_ID = (SELECT seq FROM sqlite_sequence WHERE name = 'tblTransHeaders')
  WHERE Details_Dest_ID = NEW.Details_Dest_ID;
END;

CREATE TRIGGER IF NOT EXISTS TR_tblDetailsDep_Link AFTER INSERT ON tblDetailsDep
WHEN NEW.Trans_Header_ID IS NULL
BEGIN
  UPDATE tblDetailsDep
  SET Trans_Header_ID = (SELECT seq FROM sqlite_sequence WHERE name = 'tblTransHeaders')
  WHERE Details_Dep_ID = NEW.Details_Dep_ID;
END;
