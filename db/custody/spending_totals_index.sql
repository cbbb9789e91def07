-- A home's spending permissions are listed with their totals, a home at a time, often every
-- one it ever made: each permission's total is read from the lines' index alone, and its
-- number, date and follow-up mark from the headers' index alone, without a visit to either
-- table per permission. Each new index begins with the columns of the one it replaces, then the
-- row's own key, so rows read through it still come in the order they were written.
DROP INDEX IF EXISTS IX_tblTransDetailsMoney_Header;
CREATE INDEX IX_tblTransDetailsMoney_HeaderMoney ON tblTransDetailsMoney (Trans_Header_ID, Trans_Details_ID, Donation_Money);
DROP INDEX IF EXISTS IX_tblTransHeaders_DepType;
CREATE INDEX IX_tblTransHeaders_DepTypeShown ON tblTransHeaders (Dep_ID, Trans_Type, Trans_Head_ID, Trans_Code, Trans_Date, IsSk);
