-- The server's side of a permit's source and giver: a change of a permit's giving department
-- tests the permit anew, as on the embedded engine.

CREATE FUNCTION TR_DocumentFaults_PermitGiver() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO VWDocumentTouched (Trans_Head_ID) VALUES (NEW.Trans_Head_ID);
  RETURN NULL;
END
$$;
CREATE TRIGGER TR_DocumentFaults_PermitGiver AFTER UPDATE OF Dep_ID ON tblTransHeaders
FOR EACH ROW WHEN (NEW.Trans_Type = 7 AND NEW.Dep_ID IS DISTINCT FROM OLD.Dep_ID)
EXECUTE FUNCTION TR_DocumentFaults_PermitGiver();
