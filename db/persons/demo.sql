-- Demo rows of the persons' lists: governorates and their districts, jobs, natures of
-- donation and ways of knowing. A row already there (same name at the same level) is kept.
-- Names are written with a bare alef: the name boxes refuse the hamza forms.

WITH v(name) AS (VALUES ('القاهرة'), ('الجيزة'), ('الاسكندرية'), ('الدقهلية'))
INSERT INTO tblPlaces (Place_Name, User_ID)
SELECT v.name, 1 FROM v
WHERE NOT EXISTS (SELECT 1 FROM tblPlaces p WHERE p.Place_Name = v.name AND p.ParentPlace_ID IS NULL);

WITH v(governorate, name) AS (VALUES
  ('القاهرة', 'شبرا'), ('القاهرة', 'مدينة نصر'), ('القاهرة', 'حلوان'),
  ('الجيزة', 'الدقى'), ('الجيزة', 'الهرم'),
  ('الاسكندرية', 'سيدى جابر'), ('الاسكندرية', 'المنتزه'),
  ('الدقهلية', 'المنصورة'), ('الدقهلية', 'طلخا'))
INSERT INTO tblPlaces (Place_Name, ParentPlace_ID, User_ID)
SELECT v.name, g.Place_ID, 1 FROM v
JOIN tblPlaces g ON g.Place_Name = v.governorate AND g.ParentPlace_ID IS NULL
WHERE NOT EXISTS (SELECT 1 FROM tblPlaces d WHERE d.Place_Name = v.name AND d.ParentPlace_ID = g.Place_ID);

WITH v(name) AS (VALUES ('مهندس'), ('طبيب'), ('محاسب'), ('مدرس'), ('تاجر'))
INSERT INTO tblDonPostion (Pos_Name, User_ID)
SELECT v.name, 1 FROM v WHERE NOT EXISTS (SELECT 1 FROM tblDonPostion j WHERE j.Pos_Name = v.name);

WITH v(name) AS (VALUES ('نقدى'), ('عينى'))
INSERT INTO tblDonatNature (DonNaturName, User_ID)
SELECT v.name, 1 FROM v WHERE NOT EXISTS (SELECT 1 FROM tblDonatNature n WHERE n.DonNaturName = v.name);

WITH v(name, kind) AS (VALUES ('التليفزيون', 0), ('لافتات الطرق', 0), ('الراديو', 1), ('صديق', 1),
                              ('الجرائد', 2), ('المجلات', 2))
INSERT INTO tblKnowledgeWay (KnowledgeName, KnowledgeType, User_ID)
SELECT v.name, v.kind, 1 FROM v WHERE NOT EXISTS (SELECT 1 FROM tblKnowledgeWay k WHERE k.KnowledgeName = v.name);
