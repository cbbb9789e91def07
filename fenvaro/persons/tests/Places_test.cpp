// Governorates and districts: the name rules of the two levels, and the governorate list of
// the districts screen after a governorate was added through its "..." button.
#include "PersonsFixture.h"
#include "PlaceLists.h"

namespace {

using namespace fenvaro::persons;
namespace text = fenvaro::dataentry::text;

class Places : public PersonsTest {};

// The name is compared with districts too: "حلوان" is only a district here and is still refused.
// Blanks around a name do not count, so "  " is treated as missing and "القاهرة " as a duplicate.
TEST_F(Places, AGovernoratesNameIsUniqueAmongAllPlaces) {
  const long cairo = addPlace(QStringLiteral("القاهرة"));
  addPlace(QStringLiteral("حلوان"), cairo);
  auto& f = open<FrmAddPlaces>();
  struct Case {
    const char* name;
    const char* message;
  } const cases[] = {
      {"", "عفوا يرجى إدخال أسم المحافظة"},
      {"  ", "عفوا يرجى إدخال أسم المحافظة"},
      {"القاهرة ", "عفوا لقد سبق تسجيل هذة المحافظة من قبل"},
      {"حلوان", "عفوا لقد سبق تسجيل هذة المحافظة من قبل"},
      {"الجيزة", "لقد تمت عملية الحفظ بنجاح"},
  };
  // Undo drops the entry that a refused save left open, so each case starts from an empty new
  // record. Clearing the answers makes lastText speak of this save alone.
  for (const Case& c : cases) {
    f.CmdUndo.Press();
    f.cmdNew.Press();
    f.TxtPlaceName.SetText(QString::fromUtf8(c.name));
    answers->Clear();
    f.cmdSave.Press();
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message)) << c.name;
  }
  // The two are the governorate added at the start and the one saved by the last case; the refused
  // cases stored nothing.
  EXPECT_EQ(count(QStringLiteral("tblPlaces where ParentPlace_ID is null")), 2);
  // Saving a governorate under its own name passes.
  f.CmdUndo.Press();
  // The edited row must not be counted as its own duplicate.
  f.CmdFrist.Press();
  f.CmdEdit.Press();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
}

// Looser than the rule for governorates: a district may repeat a name used under another
// governorate, and even the name of a governorate itself, as the last two cases show.
TEST_F(Places, ADistrictsNameIsUniqueWithinItsGovernorate) {
  const long cairo = addPlace(QStringLiteral("القاهرة"));
  const long giza = addPlace(QStringLiteral("الجيزة"));
  addPlace(QStringLiteral("المعادى"), cairo);
  auto& f = open<FrmAddPlacesSub>();
  struct Case {
    long governorate;
    const char* name;
    const char* message;
  } const cases[] = {
      {0, "الدقى", "عفوا يرجى إدخال أسم المحافظة"},
      {giza, "", "عفوا يرجى إدخال أسم المنطقة"},
      {cairo, " المعادى", "عفوا لقد سبق تسجيل هذة المنطقة من قبل"},
      {giza, "المعادى", "لقد تمت عملية الحفظ بنجاح"},
      {giza, "القاهرة", "لقد تمت عملية الحفظ بنجاح"},
  };
  for (const Case& c : cases) {
    f.CmdUndo.Press();
    f.cmdNew.Press();
    // A governorate of 0 leaves the list without a choice, which is how the first case reaches the
    // message that asks for one.
    if (c.governorate) f.DCPlaceName.SetBoundText(QString::number(c.governorate));
    f.TxtPlaceName.SetText(QString::fromUtf8(c.name));
    answers->Clear();
    f.cmdSave.Press();
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message)) << c.name;
  }
  // Both accepted cases went to this governorate; the district of the same name under the other
  // one is not counted.
  EXPECT_EQ(count(QStringLiteral("tblPlaces where ParentPlace_ID=%1").arg(giza)), 2);
  // The governorate list offers governorates only, by name; browsing shows a district's.
  ASSERT_EQ(f.DCPlaceName.ListCount(), 2);
  // This governorate was added second but is listed first, so the order comes from the name and
  // not from the key.
  EXPECT_EQ(f.DCPlaceName.ListText(0), QStringLiteral("الجيزة"));
  f.CmdUndo.Press();
  f.CmdFrist.Press();
  EXPECT_EQ(f.TxtPlaceName.Text(), QStringLiteral("المعادى"));
  EXPECT_EQ(f.DCPlaceName.Text(), QStringLiteral("القاهرة"));
}

TEST_F(Places, AGovernorateAddedThroughItsButtonIsOfferedOnComingBackWithTheChoiceKept) {
  const long cairo = addPlace(QStringLiteral("القاهرة"));
  auto& districts = open<FrmAddPlacesSub>();
  districts.cmdNew.Press();
  districts.DCPlaceName.SetBoundText(QString::number(cairo));
  districts.TxtPlaceName.SetText(QStringLiteral("شبرا"));

  // Pressed while the district entry is still unsaved, so the entry has to survive the visit to
  // the other screen.
  districts.cmdPlaceName.Press();
  auto* governorates = forms::Form::Find<FrmAddPlaces>();
  ASSERT_NE(governorates, nullptr) << "the button opens the governorates screen";
  governorates->cmdNew.Press();
  governorates->TxtPlaceName.SetText(QStringLiteral("اسوان"));
  governorates->cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);

  // Coming to the front is what makes the screen read its governorates again. The new name sorts
  // ahead of the chosen one, which moves from position 0 to 1, so the choice has to be kept by key
  // and not by position.
  districts.BringToFront();
  ASSERT_EQ(districts.DCPlaceName.ListCount(), 2);
  EXPECT_EQ(districts.DCPlaceName.ListText(0), QStringLiteral("اسوان"));
  EXPECT_EQ(districts.DCPlaceName.BoundText(), QString::number(cairo));
  EXPECT_EQ(districts.TxtPlaceName.Text(), QStringLiteral("شبرا"));
  // "N" marks a new record being entered: the refresh must not throw the screen back to browsing.
  EXPECT_EQ(districts.TxtModFlag.Text(), QStringLiteral("N"));
}

TEST_F(Places, APlaceThatPersonsNameCannotBeDeleted) {
  const long cairo = addPlace(QStringLiteral("القاهرة"));
  const long district = addPlace(QStringLiteral("شبرا"), cairo);
  addPerson(QStringLiteral("Person_Code, Person_Name, IsClient, ParentPlace_ID, City_ID"),
            QStringLiteral("'1', N'عميل', 1, %1, %2").arg(cairo).arg(district));
  auto& f = open<FrmAddPlacesSub>();
  f.CmdFrist.Press();
  // The answer is set before the press, because the delete asks for confirmation while the button
  // is still being handled.
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Linked);
  EXPECT_EQ(count(QStringLiteral("tblPlaces")), 2);
  // After the refusal the screen still shows the district it could not delete.
  EXPECT_EQ(f.TxtPlaceName.Text(), QStringLiteral("شبرا"));
}

}  // namespace
