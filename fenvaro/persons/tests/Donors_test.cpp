// The donor register and its search: codes per home, the checks in their order, what a save
// stores (the cancel box, the columns the screen does not show, the call centre's calls),
// browsing, and the delete of a donor that documents name.
#include <QApplication>
#include <QClipboard>

#include "CopiesAtOnce.h"
#include "FrmPersonsDonator.h"
#include "FrmPersonsDonatorSearch.h"
#include "HomeOffice.h"
#include "PersonsFixture.h"
#include "forms/Keyboard.h"

namespace {

using namespace fenvaro::persons;
namespace text = fenvaro::dataentry::text;

// The fixture gives each test two homes and short steps that work the register as a user would:
// log in and open, type, save. Tests seed rows straight into the tables, press the form's buttons,
// then check both sides: what the screen shows and what the tables hold. TxtModFlag tells the
// screen's state, "N" while a donor is being added and "R" while a stored one is shown. A saved
// new donor leads straight to the next new one, so a test that wants to browse or search presses
// CmdUndo first.
class Donors : public PersonsTest {
 protected:
  void SetUp() override {
    // GoogleTest calls only this override, so the base preparation has to be called here, ahead of
    // the homes added on top of it.
    PersonsTest::SetUp();
    amal = addHome(QStringLiteral("دار الامل"));
    rahma = addHome(QStringLiteral("دار الرحمة"));
  }
  // The login comes before the opening because the form takes its home from the user: the home is
  // then preset and locked, and the code proposed on opening is that home's.
  FrmPersonsDonator& openAsUserOf(long home) {
    loginAsUserOfHome(home);
    return open<FrmPersonsDonator>();
  }
  // Numbers left out are set to empty, so a call with a name alone also wipes the phone and mobile
  // of an earlier call. The home and the code are left as they stand.
  void type(FrmPersonsDonator& f, const QString& name, const QString& phone = {}, const QString& mobile = {}) {
    f.TxtPersonName.SetText(name);
    f.TxtPhoneHome.SetText(phone);
    f.TxtMobile.SetText(mobile);
  }
  void save(FrmPersonsDonator& f) {
    // Earlier messages are dropped first, so that lastText() and the message count after a save
    // speak of this press alone.
    answers->Clear();
    f.cmdSave.Press();
  }
  long amal = 0, rahma = 0;
};

TEST_F(Donors, AUserOfAHomeGetsHisHomesNextCode) {
  addDonor(amal, QStringLiteral("7"), QStringLiteral("احمد"));
  addDonor(rahma, QStringLiteral("30"), QStringLiteral("محمود"));
  // A sponsor's code runs in its own sequence.
  addPerson(QStringLiteral("Person_Code, Person_Name, IsDonator, KfalaValue, DepID"),
            QStringLiteral("'50', N'كفيل', 1, 100, %1").arg(amal));
  auto& f = openAsUserOf(amal);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.DCombHome.BoundText(), QString::number(amal));
  EXPECT_FALSE(f.DCombHome.Enabled());
  // 7 is the highest code among this home's donors, so 8 follows. Counting the other home's 30
  // would give 31, and counting the sponsor's 50 would give 51.
  EXPECT_EQ(f.TxtPersonCode.Text(), QStringLiteral("8"));
  // The form is closed before the next login, so that the second opening works out its home and
  // code anew; f must not be used after this.
  f.Unload();
  const long empty = addHome(QStringLiteral("دار السلام"));
  EXPECT_EQ(openAsUserOf(empty).TxtPersonCode.Text(), QStringLiteral("1"));
}

TEST_F(Donors, ChoosingAnotherHomeWhileAddingRenewsTheCode) {
  addDonor(rahma, QStringLiteral("30"), QStringLiteral("محمود"));
  auto& f = open<FrmPersonsDonator>();
  EXPECT_TRUE(f.DCombHome.Enabled());
  EXPECT_EQ(f.TxtPersonCode.Text(), QStringLiteral("1"));
  f.DCombHome.SetBoundText(QString::number(rahma));
  // The highest code in the chosen home is 30, so the proposal goes from 1 to 31 as soon as the
  // home changes, before anything is saved.
  EXPECT_EQ(f.TxtPersonCode.Text(), QStringLiteral("31"));
  type(f, QStringLiteral("سعيد"));
  save(f);
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(text(QStringLiteral("select Person_Code from tblSuppClientDonator where Person_Name=N'سعيد'")),
            QStringLiteral("31"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << "a new donor is prepared after the save";
  // One above the 31 just stored: the chosen home stays in force for the next donor.
  EXPECT_EQ(f.TxtPersonCode.Text(), QStringLiteral("32"));
}

TEST_F(Donors, TheChecksRunInTheirOrderWithTheirMessages) {
  addDonor(amal, QStringLiteral("1"), QStringLiteral("احمد على"));
  // Each row gets past the checks before it and stops at the next one: home, empty name, phone,
  // mobile, blank name, name already used. A name of three blanks is not empty to the first name
  // check, so it reaches the phone and mobile checks and is refused only after them. The last row
  // matches the stored name once its outer blanks are trimmed.
  struct Case {
    long home;
    const char* name;
    const char* phone;
    const char* mobile;
    const char* message;
    int icon;
  } const cases[] = {
      {0, "", "", "", "عفوا يرجى تحديد اسم الدار", 0},
      {amal, "", "1", "", "عفوا يرجى إدخال أسم الشخص", 0},
      {amal, "   ", "0123456789", "", "عفوا يجب ان الا يبداء رقم التليفون 01", 0},
      {amal, "   ", "", "09012345678", "عفوا يجب ان يبداء رقم الموبيل 01", 0},
      {amal, "   ", "", "", "يرجى ادخال اسم المتبرع", forms::vbInformation},
      {amal, " احمد على ", "", "", "عفوا لقد سبق تسجيل هذا الشخص من قبل", 0},
  };
  auto& f = open<FrmPersonsDonator>();
  for (const Case& c : cases) {
    // Home 0 stands for no home chosen and becomes an empty bound text.
    f.DCombHome.SetBoundText(c.home ? QString::number(c.home) : QString());
    type(f, QString::fromUtf8(c.name), QString::fromUtf8(c.phone), QString::fromUtf8(c.mobile));
    save(f);
    // One message per save: the first check that fails ends it. The assertion also guards the
    // lines below, which look only at the last message.
    ASSERT_EQ(answers->Messages().size(), 1u) << c.message;
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(answers->Last().icon, c.icon) << c.message;
    EXPECT_TRUE(answers->Last().rightToLeft());
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  }
  // The same name in another home, or a sponsor's name in the same home, is accepted.
  addPerson(QStringLiteral("Person_Code, Person_Name, IsDonator, KfalaValue, DepID"),
            QStringLiteral("'1', N'كفيل الدار', 1, 100, %1").arg(amal));
  // Both numbers satisfy the checks above: the phone does not begin with 01 and the mobile does.
  for (auto [home, name] : {std::pair{rahma, "احمد على"}, std::pair{amal, "كفيل الدار"}}) {
    f.DCombHome.SetBoundText(QString::number(home));
    type(f, QString::fromUtf8(name), QStringLiteral("0223456789"), QStringLiteral("01012345678"));
    save(f);
    EXPECT_EQ(lastText(), text::Saved) << name;
  }
  // One is the donor added at the start in the first home, the other the one just saved in the
  // second; the refused attempt with outer blanks left no row.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_Name=N'احمد على'")), 2);
}

// A donor's code stands once among his home's donors: eight copies adding a donor to one home
// at the same moment under the code each was proposed (the same one) store one of them, and
// the others are told the code is taken; a code typed that another donor of the home holds
// is refused as well, while another home or a sponsor may hold it.
TEST_F(Donors, OneCodeStandsOnceAmongAHomesDonors) {
  constexpr int kCopies = 8;
  const QString taken = QStringLiteral("عفوا لقد سبق تسجيل شخص بهذا الكود من قبل");
  // Carries the form from the step that opens and types to the step that saves, so that the copies
  // have their codes proposed before the saves start.
  FrmPersonsDonator* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("persons.db")),
      [&](int copy) {
        f = &openAsUserOf(amal);
        // The names differ by one letter, counted on from U+0623. With equal names the duplicate
        // name check could refuse a copy, and the test would no longer prove anything about codes.
        type(*f, QStringLiteral("متبرع %1").arg(QChar(u'\u0623' + copy)));
      },
      [&](int) {
        // Status 1 is stored, 2 is refused for the code with the donor still being added, and 3 is
        // anything else, such as a failed save or a different message. A single 3 makes the
        // comparison below fail.
        save(*f);
        if (lastText() == text::Saved) return 1;
        if (lastText() == taken && f->TxtModFlag.Text() == QStringLiteral("N")) return 2;
        return 3;
      });
  // Which copy wins is not determined, so the statuses are compared in sorted order and not by
  // copy.
  EXPECT_EQ(statuses, fenvaro::testing::OneStoredOthersRefused(kCopies));
  // The home had no donors, so the code proposed to all the copies was 1.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_Code='1' and DepID=%1").arg(amal)), 1);

  addDonor(rahma, QStringLiteral("5"), QStringLiteral("محمود"));
  addPerson(QStringLiteral("Person_Code, Person_Name, IsDonator, KfalaValue, DepID"),
            QStringLiteral("'6', N'كفيل', 1, 100, %1").arg(amal));
  auto& g = openAsUserOf(amal);
  // Code 1 is held by the copy that won, 5 only by a donor of the other home, and 6 only by a
  // sponsor of this home, so just the first is refused.
  const std::pair<const char*, QString> cases[] = {{"1", taken}, {"5", text::Saved}, {"6", text::Saved}};
  for (const auto& [code, message] : cases) {
    // New comes before the code is typed, since preparing a new donor fills in a proposal that the
    // typed code then replaces.
    g.cmdNew.Press();
    g.TxtPersonCode.SetText(QString::fromLatin1(code));
    type(g, QStringLiteral("متبرع ب%1").arg(QString::fromLatin1(code)));
    save(g);
    EXPECT_EQ(lastText(), message) << code;
  }
}

// A home whose donors hold a code that is not a whole number gets no proposal; a donor saved
// then without a code would share the empty code with every other one saved so: the save asks
// for a code instead, and the donor is stored under the one typed.
TEST_F(Donors, ADonorIsNeverStoredWithoutACode) {
  // These are the Arabic-Indic digits one and two: a reader sees 12, but the code does not count
  // as a whole number, so no next code can be derived from it.
  addDonor(amal, QStringLiteral("\u0661\u0662"), QStringLiteral("احمد"));
  auto& f = openAsUserOf(amal);
  EXPECT_EQ(f.TxtPersonCode.Text(), QString());
  // Two donors are tried because the harm would show only with the second, which would share the
  // empty code with the first.
  for (const char* name : {"سعيد", "حسن"}) {
    type(f, QString::fromUtf8(name));
    save(f);
    EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى إدخال كود الشخص")) << name;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  }
  // coalesce and trim together catch a null, an empty and a blank code alike.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where coalesce(trim(Person_Code), '')=''")), 0);
  // The refused save left the second name on screen, so adding the code is enough. The first name
  // was overwritten by the second and is never stored.
  f.TxtPersonCode.SetText(QStringLiteral("13"));
  save(f);
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(text(QStringLiteral("select Person_Code from tblSuppClientDonator where Person_Name=N'حسن'")),
            QStringLiteral("13"));
}

TEST_F(Donors, TheCancelBoxIsStoredOnAddAndOnEdit) {
  auto& f = openAsUserOf(amal);
  type(f, QStringLiteral("منى"));
  f.chkKfaladeleted.SetValue(forms::vbChecked);
  EXPECT_TRUE(f.dtCancel.Visible());
  f.dtCancel.SetValue(QDate(2026, 3, 4));
  save(f);
  // Joining with a null gives null in SQL, so this text also proves that the date was stored along
  // with the mark.
  EXPECT_EQ(text(QStringLiteral("select isDeleted || ' ' || CancelDate from tblSuppClientDonator")),
            QStringLiteral("1 2026-03-04"));

  // The save has already prepared another new donor; Undo leaves that state so that the stored one
  // can be browsed to and edited.
  f.CmdUndo.Press();
  f.CmdFrist.Press();
  EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("منى"));
  EXPECT_EQ(f.chkKfaladeleted.Value(), forms::vbChecked);
  EXPECT_EQ(f.dtCancel.Value(), QDate(2026, 3, 4));
  f.CmdEdit.Press();
  f.chkKfaladeleted.SetValue(forms::vbUnchecked);
  EXPECT_FALSE(f.dtCancel.Visible());
  save(f);
  // Unticking must clear the stored date as well as the mark. Without coalesce the null date would
  // turn the whole text into null and hide the 0.
  EXPECT_EQ(text(QStringLiteral("select isDeleted || ' ' || coalesce(CancelDate, 'null') from tblSuppClientDonator")),
            QStringLiteral("0 null"));
}

// A note of 600 characters pasted with Ctrl+V into the notes of 500: the box keeps 500 and
// says so before anything is saved; the save stores the 500 shown.
TEST_F(Donors, ALongNotePastedIsCutWithAWord) {
  auto& f = openAsUserOf(amal);
  type(f, QStringLiteral("منى"));
  QString note;
  while (note.size() < 600) note += QStringLiteral("زار المتبرع الدار مع أسرته. ");
  note.truncate(600);
  QApplication::clipboard()->setText(note);
  answers->Clear();
  // The paste goes through the keyboard and not SetText, because the cut and its message belong to
  // what a user does in the box.
  forms::keyboard::Press(f.TxtNotes, Qt::Key_V, Qt::ControlModifier);
  // Lets events still pending after the key press run before the box and the messages are read.
  QApplication::processEvents();
  EXPECT_EQ(f.TxtNotes.Text(), note.left(500));
  ASSERT_EQ(answers->Messages().size(), 1u);
  // The message has to name the limit of 500, and must not speak of saving, since nothing has been
  // stored at this point.
  EXPECT_TRUE(answers->Last().text.contains(QStringLiteral("500"))) << answers->Last().text.toStdString();
  EXPECT_FALSE(answers->Last().text.contains(QStringLiteral("حُفظ")));
  save(f);
  EXPECT_EQ(text(QStringLiteral("select length(Notes) from tblSuppClientDonator")), QStringLiteral("500"));
}

TEST_F(Donors, AnEditKeepsTheColumnsTheScreenDoesNotShow) {
  // These lookup rows come first so that the ids of 1 given to the person below name entries that
  // exist.
  exec(QStringLiteral("insert into tblKnowledgeWay (KnowledgeName, KnowledgeType) values (N'التليفزيون', 0)"));
  exec(QStringLiteral("insert into tblDonPostion (Pos_Name) values (N'مهندس')"));
  exec(QStringLiteral("insert into tblDonatNature (DonNaturName) values (N'نقدى')"));
  const long id = addPerson(
      QStringLiteral("Person_Code, Person_Name, IsDonator, DepID, Pos_ID, product_ID, KnownVisbile_ID, KnownAudio_ID, "
                     "KnownRead_ID, DonNtur_ID, PhoneWork, CallPrmsion, call, comempname"),
      QStringLiteral("'1', N'سامى', 1, %1, 1, 2, 1, 1, 1, 1, '0233', 1, 1, N'هالة'").arg(amal));
  const QString columns = QStringLiteral(
      "select Pos_ID, product_ID, KnownVisbile_ID, KnownAudio_ID, KnownRead_ID, DonNtur_ID, PhoneWork, CallPrmsion, "
      "call, comempname from tblSuppClientDonator where Person_ID=%1")
                              .arg(id);
  // The ten columns are read before the edit and compared as a whole afterwards; only the address
  // is typed, so a save that wrote blanks or defaults into unshown columns would show here.
  const QString before = fieldsOf(columns);
  auto& f = openAsUserOf(amal);
  f.FindRec(id);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  f.CmdEdit.Press();
  f.TxtAddress.SetText(QStringLiteral("شارع النيل"));
  save(f);
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(fieldsOf(columns), before);
  EXPECT_EQ(text(QStringLiteral("select Address from tblSuppClientDonator")), QStringLiteral("شارع النيل"));
}

TEST_F(Donors, SavingCancelsTheCallsWaitingAtTheDonorsHomeOffice) {
  exec(QStringLiteral("insert into offices (officeid, dovekid) values (5, %1)").arg(amal));
  exec(QStringLiteral("insert into offices (officeid, dovekid) values (6, null)"));
  // Only the first two calls should be cancelled: they wait at office 5 under the donor's phone
  // and mobile. The next two have the right phone but offices 6 and 0, and the last has the right
  // office but another number.
  exec(QStringLiteral("insert into oldcalls (officeid, Phone, isCanceled) values "
                      "(5, '0223456789', 0), (5, '01012345678', 0), (6, '0223456789', 0), (0, '0223456789', 0), "
                      "(5, '0229999999', 0)"));
  auto& f = open<FrmPersonsDonator>();
  f.DCombHome.SetBoundText(QString::number(amal));
  // Choosing the home sets this shared value, and the save relies on it to pick the office whose
  // calls are cancelled.
  EXPECT_EQ(HomeOfficeID, QStringLiteral("5"));
  type(f, QStringLiteral("هالة"), QStringLiteral("0223456789"), QStringLiteral("01012345678"));
  save(f);
  EXPECT_EQ(text(QStringLiteral("select %1 from (select officeid || ':' || Phone as c from oldcalls where isCanceled=1 "
                                "order by oldcall_ID) t")
                     .arg(fenvaro::testing::Joined(QStringLiteral("c"), QStringLiteral(" ")))),
            QStringLiteral("5:0223456789 5:01012345678"));
  // A home without an office: the calls of office 0, and the office of the home chosen
  // before is not kept.
  f.DCombHome.SetBoundText(QString::number(rahma));
  EXPECT_EQ(HomeOfficeID, QString());
  type(f, QStringLiteral("نادية"), QStringLiteral("0223456789"));
  save(f);
  // The two cancelled by the first save plus the one of office 0; the call of office 6 still
  // waits.
  EXPECT_EQ(count(QStringLiteral("oldcalls where isCanceled=1")), 3);
  EXPECT_EQ(count(QStringLiteral("oldcalls where isCanceled=1 and officeid=0")), 1);
}

TEST_F(Donors, AFailedSaveKeepsTheDonorOnScreenAndStoresNothing) {
  // Makes updates of oldcalls fail. The call inserted next gives the save a row to update: this
  // home has no office, so the calls of office 0 are its concern, and the phone matches.
  addRefusal(QStringLiteral("refuse_calls"), QStringLiteral("oldcalls"), QStringLiteral("update"), QStringLiteral("busy"));
  exec(QStringLiteral("insert into oldcalls (officeid, Phone, isCanceled) values (0, '0223456789', 0)"));
  auto& f = openAsUserOf(amal);
  type(f, QStringLiteral("O'Neil's; drop table tblPlaces --"), QStringLiteral("0223456789"));
  save(f);
  EXPECT_EQ(lastText(), text::SaveFailed);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("O'Neil's; drop table tblPlaces --"));
  // The failure lies in the calls, not in the donor's own row, yet no donor remains: both are
  // stored together or not at all.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator")), 0);

  // Typed text never changes the statement.
  dropRefusal(QStringLiteral("refuse_calls"), QStringLiteral("oldcalls"));
  // The typed donor is still on screen, so pressing Save again is all a user has to do once the
  // cause is gone.
  save(f);
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(text(QStringLiteral("select Person_Name from tblSuppClientDonator")),
            QStringLiteral("O'Neil's; drop table tblPlaces --"));
  // The count can be taken only if the table still exists, which shows that the name was stored as
  // text and not run.
  EXPECT_EQ(count(QStringLiteral("tblPlaces")), 0);
}

TEST_F(Donors, BrowsingReadsTheHomesDonorsInKeyOrder) {
  auto& f = openAsUserOf(amal);
  f.TxtPersonName.SetText(QStringLiteral("لم يحفظ"));
  f.CmdUndo.Press();
  f.CmdFrist.Press();
  EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("لم يحفظ")) << "no donor: nothing changes";
  const long a = addDonor(amal, QStringLiteral("1"), QStringLiteral("الاول"));
  // This donor and the sponsor after it are added between the two donors of the home, so Next has
  // to pass over both to get from the first to the second.
  addDonor(rahma, QStringLiteral("1"), QStringLiteral("من دار اخرى"));
  addPerson(QStringLiteral("Person_Code, Person_Name, IsDonator, KfalaValue, DepID"),
            QStringLiteral("'2', N'كفيل', 1, 100, %1").arg(amal));
  const long b = addDonor(amal, QStringLiteral("2"), QStringLiteral("الثانى"));
  f.CmdFrist.Press();
  EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("الاول"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_TRUE(f.CmdEdit.Enabled());
  f.CmdNext.Press();
  EXPECT_EQ(f.TxtID.Text(), QString::number(b));
  f.CmdNext.Press();
  EXPECT_EQ(f.TxtID.Text(), QString::number(b)) << "at the end nothing changes";
  f.CmdPrevious.Press();
  EXPECT_EQ(f.TxtID.Text(), QString::number(a));
  f.CmdLast.Press();
  EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("الثانى"));
  // No person has this key: the donor shown and the state of the screen stay as they were.
  f.FindRec(999);
  EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("الثانى"));
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
}

TEST_F(Donors, ADonorThatADocumentNamesCannotBeDeleted) {
  const long named = addDonor(amal, QStringLiteral("1"), QStringLiteral("احمد"));
  const long free = addDonor(amal, QStringLiteral("2"), QStringLiteral("محمود"));
  addReceiptOf(named);
  auto& f = openAsUserOf(amal);
  f.FindRec(named);
  // The answer is set before the press because the delete asks for confirmation during it. Even a
  // Yes does not remove a donor whom a receipt names.
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Linked);
  EXPECT_EQ(answers->Last().icon, forms::vbInformation);
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator")), 2);
  EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("احمد"));

  f.FindRec(free);
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  EXPECT_EQ(answers->Last().caption, text::Confirm);
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator")), 1);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << "a new donor is prepared";
}

// ---- search ---------------------------------------------------------------------------------

class DonorSearch : public Donors {
 protected:
  QStringList found(FrmPersonsDonatorSearch& s) {
    QStringList names;
    // Row 0 holds the headings, so results start at row 1; a search that finds nothing gives an
    // empty list.
    for (int r = 1; r < s.Flex.Rows(); ++r) names << s.Flex.TextMatrix(r, QStringLiteral("Person_Name"));
    return names;
  }
};

TEST_F(DonorSearch, ExactOrContainedCodeAndNameWithinTheHome) {
  addDonor(amal, QStringLiteral("12"), QStringLiteral("احمد على"));
  addDonor(amal, QStringLiteral("21"), QStringLiteral("على حسن"));
  addDonor(amal, QStringLiteral("3"), QStringLiteral("منى"));
  addDonor(rahma, QStringLiteral("12"), QStringLiteral("على محمود"));
  auto& register_ = openAsUserOf(amal);
  register_.CmdSearch.Press();
  // The register opens ready to add a donor, and in that state Search does nothing; after Undo it
  // opens the search.
  EXPECT_EQ(forms::Form::Find<FrmPersonsDonatorSearch>(), nullptr) << "no search while a donor is typed";
  register_.CmdUndo.Press();
  register_.CmdSearch.Press();
  auto* s = forms::Form::Find<FrmPersonsDonatorSearch>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->DCombHome.BoundText(), QString::number(amal));
  EXPECT_FALSE(s->DCombHome.Enabled()) << "a user of a home searches his home";
  // Contained code 1 finds 12 and 21 but not 3, and the other home's 12 stays out throughout. With
  // exact set the whole value must match: the name shared by two donors as a part finds neither,
  // and a leading blank finds nothing, since search text is not trimmed as a saved name is. The
  // quoted last row is looked for as plain text.
  struct Case {
    bool exact;
    const char* code;
    const char* name;
    const char* found;
  } const cases[] = {
      {false, "", "", "احمد على|على حسن|منى"},
      {false, "1", "", "احمد على|على حسن"},
      {false, "", "على", "احمد على|على حسن"},
      {true, "12", "", "احمد على"},
      {true, "", "على", ""},
      {true, "", " منى", ""},
      {true, "", "منى", "منى"},
      {false, "", "x' or '1'='1", ""},
  };
  for (const Case& c : cases) {
    s->ChkFind.SetValue(c.exact ? forms::vbChecked : forms::vbUnchecked);
    s->TxtPersonCode.SetText(QString::fromUtf8(c.code));
    s->TxtPersonName.SetText(QString::fromUtf8(c.name));
    answers->Clear();
    s->CmdFind.Press();
    EXPECT_EQ(found(*s).join(QLatin1Char('|')), QString::fromUtf8(c.found)) << c.code << c.name;
    // An empty result must be announced, and this message, unlike those of the register's checks,
    // is not shown right to left.
    if (!*c.found) {
      EXPECT_EQ(lastText(), QStringLiteral("عفوا لاتوجد بيانات للعرض"));
      EXPECT_FALSE(answers->Last().rightToLeft());
    }
  }
}

TEST_F(DonorSearch, MovingToAResultShowsTheDonorOnTheRegister) {
  addDonor(amal, QStringLiteral("1"), QStringLiteral("احمد"));
  const long second = addDonor(amal, QStringLiteral("2"), QStringLiteral("محمود"));
  auto& register_ = open<FrmPersonsDonator>();
  // The unsaved text stays on screen after Undo, so the name checked below can only come from the
  // result moved to.
  register_.TxtPersonName.SetText(QStringLiteral("لم يحفظ"));
  register_.CmdUndo.Press();
  register_.CmdSearch.Press();
  auto& s = *forms::Form::Find<FrmPersonsDonatorSearch>();
  s.DCombHome.SetBoundText(QString::number(amal));
  s.CmdFind.Press();
  // The heading row and the two donors, which makes row 2 the second donor.
  ASSERT_EQ(s.Flex.Rows(), 3);
  // Making a row current is enough to load its donor into the register; no further button is
  // pressed.
  s.Flex.SetRow(2);
  EXPECT_EQ(register_.TxtID.Text(), QString::number(second));
  EXPECT_EQ(register_.TxtPersonName.Text(), QStringLiteral("محمود"));
  EXPECT_EQ(register_.TxtModFlag.Text(), QStringLiteral("R"));
  // The search closes with the register.
  register_.Unload();
  EXPECT_EQ(forms::Form::Find<FrmPersonsDonatorSearch>(), nullptr);
}

}  // namespace
