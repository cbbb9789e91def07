-- The in-kind receipts no store addition has taken in (VWUnionDocTreats3) are listed for every
-- store when the window opens. Without an index of its own the server reads every receipt's row
-- from the table and hashes them against every permit's link: about 40 ms for 50,000 receipts.
-- This index holds what the view reads of a receipt, in the order of the key the permits name,
-- so the server walks it beside the permits' own index (IX_tblTransHeaders_ChildPermit) and never
-- touches the table. A store chosen keeps reading IX_tblTransHeaders_DestReceipt.
CREATE INDEX IF NOT EXISTS IX_tblTransHeaders_ReceiptNotTaken
  ON tblTransHeaders (Trans_Head_ID, Dest_ID, Trans_Code) WHERE Trans_Type = 5;
