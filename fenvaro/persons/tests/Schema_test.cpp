// What the database holds for the persons: rows that persons or documents refer to cannot
// be deleted, and the views the home lists and the call centre read.
#include <ado/error.h>

#include "PersonsFixture.h"

namespace {

class Schema : public PersonsTest {};

TEST_F(Schema, ARowThatAPersonOrADocumentNamesCannotBeDeleted) {
  const long home = addHome(QStringLiteral("دار الامل"));
  const long governorate = addPlace(QStringLiteral("القاهرة"));
  const long district = addPlace(QStringLiteral("شبرا"), governorate);
  // The lists get fixed keys so that the person's row below can name them by number.
  exec(QStringLiteral("insert into tblDonPostion (Pos_ID, Pos_Name) values (1, N'مهندس')"));
  exec(QStringLiteral("insert into tblDonatNature (DonNatur_ID, DonNaturName) values (1, N'نقدى')"));
  exec(QStringLiteral("insert into tblDonatStatus (DonStatus_ID, DonStatusName) values (1, N'منتظم')"));
  // Three ways of knowing, because the person refers to this table through three columns, for
  // hearing, seeing and reading; each reference is tried separately below.
  exec(QStringLiteral("insert into tblKnowledgeWay (Knowledge_ID, KnowledgeName, KnowledgeType) values "
                      "(1, N'الراديو', 1), (2, N'التليفزيون', 0), (3, N'الجرائد', 2)"));
  // One person who names a row in every table tried below. Product 1 is not added here: it has to
  // come with the database's own scripts.
  const long person = addPerson(
      QStringLiteral("Person_Code, Person_Name, IsDonator, DepID, ParentPlace_ID, City_ID, Pos_ID, DonNtur_ID, "
                     "DonStatus_ID, KnownAudio_ID, KnownVisbile_ID, KnownRead_ID, product_ID"),
      QStringLiteral("'1', N'احمد', 1, %1, %2, %3, 1, 1, 1, 1, 2, 3, 1").arg(home).arg(governorate).arg(district));
  // Without a document nothing would refer to the person himself, and the first delete would
  // succeed.
  addReceiptOf(person);
  const QString refused[] = {
      QStringLiteral("delete from tblSuppClientDonator where Person_ID=%1").arg(person),
      QStringLiteral("delete from tblDepartment where Dep_ID=%1").arg(home),
      QStringLiteral("delete from tblPlaces where Place_ID=%1").arg(district),
      QStringLiteral("delete from tblPlaces where Place_ID=%1").arg(governorate),
      QStringLiteral("delete from tblDonPostion"),
      QStringLiteral("delete from tblDonatNature"),
      QStringLiteral("delete from tblDonatStatus"),
      QStringLiteral("delete from tblKnowledgeWay where Knowledge_ID=1"),
      QStringLiteral("delete from tblKnowledgeWay where Knowledge_ID=2"),
      QStringLiteral("delete from tblKnowledgeWay where Knowledge_ID=3"),
      QStringLiteral("delete from tblProducts where Product_ID=1"),
  };
  // Each statement has to be refused by itself. The governorate is held twice, by its district and
  // by the person, so its refusal alone does not tell which of the two stopped it.
  for (const QString& sql : refused) {
    try {
      exec(sql);
      // Records the failure without leaving the loop, so one run names every delete that got
      // through.
      ADD_FAILURE() << sql.toStdString() << " was allowed";
    } catch (const ado::Error& e) {
      // An error of another sort, such as a misspelled table name, would also throw; checking its
      // number keeps that from passing as a refusal.
      EXPECT_TRUE(ado::isIntegrityViolation(e.number())) << sql.toStdString();
    }
  }
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator")), 1);
}

TEST_F(Schema, TheHomeListsOfferHomesAndTheCallCentreKnowsTheirOffices) {
  const long home = addHome(QStringLiteral("دار الامل"));
  addHome(QStringLiteral("دار الرحمة"));
  // Links office 7 to the first home only; the view is asked for it by the home's key below.
  exec(QStringLiteral("insert into offices (officeid, dovekid) values (7, %1)").arg(home));
  // The main department from the fixture has Dep_Type 1 and must not appear, while both homes have
  // type 2. The inner query sorts by key, so the names are joined in the order they were added.
  EXPECT_EQ(text(QStringLiteral("select %1 from (select Dep_Name from QryDepartment order by Dep_ID) t")
                     .arg(fenvaro::testing::Joined(QStringLiteral("Dep_Name"), QStringLiteral("|")))),
            QStringLiteral("دار الامل|دار الرحمة"));
  EXPECT_EQ(text(QStringLiteral("select officeid from [vwGetOfficeID] where dovekid=%1").arg(home)), QStringLiteral("7"));
  // The products are not filled by the fixture, so at least one must come from the scripts; the
  // test above relies on product 1.
  EXPECT_GE(count(QStringLiteral("tblProducts")), 1);
}

}  // namespace
