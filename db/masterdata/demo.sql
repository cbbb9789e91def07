-- Demo rows of the organisation lists: the aims donors give for and the kinds of expense.
-- A row already there (same name) is kept.

INSERT OR IGNORE INTO tblDonations (Don_Name, Notes, User_ID) VALUES
  ('كفالة أيتام', '', 1),
  ('كفالة أسر فقيرة', '', 1),
  ('صدقة جارية', '', 1),
  ('زكاة مال', '', 1),
  ('إفطار صائم', 'في شهر رمضان', 1),
  ('تجهيز عرائس', '', 1);

INSERT OR IGNORE INTO tblMsroofatType (MsroofName, MsroofType, Notes) VALUES
  ('أغذية', 0, NULL),
  ('كهرباء ومياه', 0, NULL),
  ('أدوية وعلاج', 0, NULL),
  ('ملابس', 0, NULL),
  ('مستلزمات دراسية', 0, NULL),
  ('توريدات الموردين', 1, NULL),
  ('إعانات العاملين', 2, NULL),
  ('إعانات غير العاملين', 3, NULL),
  ('خدمات العاملين', 4, NULL),
  ('خدمات غير العاملين', 5, NULL),
  ('مصروفات بنكية', 6, NULL);

INSERT OR IGNORE INTO tblCurrencies (Cur_Name, Notes) VALUES
  ('جنيه استرلينى', ''),
  ('دينار كويتى', '');
