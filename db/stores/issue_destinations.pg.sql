-- replaces the shared script: the server drops the reference of Dest_ID in place, keeping the
-- rows, their keys, the indexes and the triggers of the documents.
ALTER TABLE tblTransHeaders DROP CONSTRAINT tbltransheaders_dest_id_fkey;
