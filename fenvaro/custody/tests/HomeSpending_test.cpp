// The home spending permission: its checks in order, the committee numbers, the committee's
// balance (also as the database's own rule and under eight copies saving at once), what an
// edit gives back, the hand-over to the journal, and the search.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>

#include "CopiesAtOnce.h"
#include "FrmDaily.h"
#include "FrmPermisionSafeSpendHomeSearch.h"
#include "HomeCommittee.h"
#include "HomeCustodyFixture.h"
#include "frmDarDebits.h"
#include "ModDataBase.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"

using namespace fenvaro::custody;
using namespace fenvaro::custody::testing;

namespace {

// The tests compare these texts with lastText() character for character, so the space that ends
// kNoTotal and kFollowed belongs to them. Where the same words serve as a tooltip, the test trims
// kFollowed first.
const QString kNoHome = QStringLiteral("عفوا يرجى إدخال أسم ألادارة");
const QString kNoSecretariat = QStringLiteral("عفوا يرجى إدخال أسم السكرتارية");
const QString kNoTotal = QStringLiteral("عفوا يرجى إدخال قيمة المنصرف ");
const QString kFollowed = QStringLiteral("عفوا لقد تمت متابعة هذا الايصال ");
const QString kTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");
const QString kFailed = QStringLiteral("لقد فشلت عملية الحفظ");
// The committee's refusal: the screen's words, then whose committee it is and what it holds.
QString NoBalance(const char* home, int year, const char* holds) {
  // Only the second literal goes through arg(), since the call binds tighter than the +; a percent
  // sign in kNoBalance would stay as it is. The amount in holds must come already formatted as the
  // screen shows it, grouped and with two decimals, such as "5,000.00".
  return kNoBalance + QStringLiteral("\r\nرصيد لجنة %1 لسنة %2 : ").arg(QString::fromUtf8(home)).arg(year) +
         QString::fromLatin1(holds);
}

using HomeSpending = HomeCustody;

// Rows before the last two also carry the followed mark, and rows before the last use the taken
// number 77, so the message shows which test speaks first. A missing home, secretary or value is
// told ahead of the mark, and the mark ahead of the number.
TEST_F(HomeSpending, TheChecksRefuseInTheirOrder) {
  // A home's own user: the number test looks among the home's permissions.
  fenvaro::core::CurrentDepID = QString::number(kHome);
  // The cheque of 1000 less the saved 100 leaves 900: 900.01 is one step too much, and 900 is the
  // largest amount that passes at the end. The saved permission is then given the number 77, which
  // the table's rows type again.
  addCheque(kHome, "1000", "2026-01-01");
  savePermission(kHome, "100");
  exec(QStringLiteral("update tblTransHeaders set Trans_Code='77' where Trans_Head_ID=%1").arg(lastPermission()));
  struct Case {
    const char* name;
    long home, secretary;
    const char* value;
    bool followed;
    const char* code;
    QString message;
  };
  // "1,50" counts as no amount although another test saves "1,000": a comma is taken between
  // thousands, not as a decimal sign. The last row leaves the number empty and is not followed, so
  // that the balance alone can refuse it.
  const Case cases[] = {
      {"no home", 0, kSecretary, "10", true, "77", kNoHome},
      {"a secretary of no home's list", kHome, 0, "10", true, "77", kNoSecretariat},
      {"no value", kHome, kSecretary, "", true, "77", kNoTotal},
      {"a value that is no amount", kHome, kSecretary, "1,50", true, "77", kNoTotal},
      {"followed", kHome, kSecretary, "10", true, "77", kFollowed},
      {"a number the home used this year", kHome, kSecretary, "10", false, "77", kTaken},
      {"beyond the committee's balance", kHome, kSecretary, "900.01", false, "", NoBalance("دار الامل", 2026, "900.00")},
  };
  for (const Case& c : cases) {
    auto& f = typePermission(c.home, c.secretary, QDate(2026, 6, 1), {{QStringLiteral("5"), QString::fromLatin1(c.value)}});
    // For the row without a home, the text of the box is blanked as well as the id 0 being passed
    // in, so the save finds the box empty.
    if (c.home == 0) f.DCombHome.SetText(QString());
    f.chkFollow.SetValue(c.followed ? forms::vbChecked : forms::vbUnchecked);
    f.txtCode.SetText(QString::fromLatin1(c.code));
    // Counted anew in each pass. An unchanged count of headers together with the flag still at "N"
    // shows that a refused save wrote no document and left the typed one as a new one.
    const long long before = count(QStringLiteral("tblTransHeaders"));
    // Emptied before the click, so that lastText() can only be what this save said and not a
    // message left by the typing or by the row before.
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.name;
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N")) << c.name;
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), before) << c.name;
  }
  // Within the balance, with a number no other permission has.
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 6, 1), {{QStringLiteral("5"), QStringLiteral("900")}});
  // 900 is exactly what the committee still holds: a permission may bring the balance down to
  // nothing, the test refuses only what goes beyond it.
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
}

// The number belongs to the home and the year together. The dates stand on both sides of the new
// year: 31 December 2025 takes 1, 1 January 2026 starts again at 1, and February takes 2.
TEST_F(HomeSpending, CommitteeNumbersRunPerHomeAndYearAndAreNotGivenTwiceAfterADelete) {
  // Each committee used below needs a cheque of its own year, since a home with no cheque in a
  // year has a balance of 0.00 there and its permission would be refused before any number is
  // given.
  addCheque(kHome, "5000", "2025-03-01");
  addCheque(kHome, "5000", "2026-03-01");
  addCheque(kOtherHome, "5000", "2026-03-01");
  for (const QDate d : {QDate(2025, 12, 31), QDate(2026, 1, 1), QDate(2026, 2, 1)}) EXPECT_EQ(savePermission(kHome, "10", d), kSaved);
  EXPECT_EQ(savePermission(kOtherHome, "10", QDate(2026, 1, 1), kOtherSecretary), kSaved);
  EXPECT_EQ(committeeNumbers(kHome), QStringLiteral("1,1,2"));
  EXPECT_EQ(committeeNumbers(kOtherHome), QStringLiteral("1"));
  EXPECT_EQ(text(QStringLiteral("select BookNo from tblTransHeaders where Trans_Head_ID=%1").arg(lastPermission())),
            QStringLiteral("1"));
  // The first of 2026 deleted: the count would give 2 again.
  exec(QStringLiteral("delete from tblTransHeaders where Trans_Type=10 and Dep_ID=2 and Trans_Code='1' and Trans_Date>='2026-01-01'"));
  // After the delete, 2026 holds only number 2. One more than the count would be 2 again, while
  // one more than the highest is 3. The list "1,2,3" is therefore 2025's 1 followed by 2026's 2
  // and 3.
  EXPECT_EQ(savePermission(kHome, "10", QDate(2026, 3, 1)), kSaved);
  EXPECT_EQ(committeeNumbers(kHome), QStringLiteral("1,2,3"));
}

// A user of every home ("0"): the number test looks among the permissions of the document's
// own home; a permission moved to another year or home takes the next number there, so that
// no committee holds one number twice; the database holds every writer to it.
TEST_F(HomeSpending, APermissionMovedToAnotherCommitteeTakesItsNextNumber) {
  fenvaro::core::CurrentDepID = QStringLiteral("0");
  addCheque(kHome, "5000", "2025-03-01");
  addCheque(kHome, "5000", "2026-03-01");
  addCheque(kOtherHome, "5000", "2026-03-01");
  // Three permissions in three committees, the home's 2026, its 2025 and the other home's 2026,
  // and each takes number 1 there. Any move between them meets a number already in use.
  ASSERT_EQ(savePermission(kHome, "10", QDate(2026, 1, 5)), kSaved);
  const long first2026 = lastPermission();
  ASSERT_EQ(savePermission(kHome, "10", QDate(2025, 6, 1)), kSaved);
  const long first2025 = lastPermission();
  ASSERT_EQ(savePermission(kOtherHome, "10", QDate(2026, 1, 5), kOtherSecretary), kSaved);
  const long otherHome = lastPermission();

  // Number 1 exists in all three committees, yet a user of every home is still refused. The test
  // looks under the home and year typed in the document, not under the user's own "0".
  auto& typed = typePermission(kHome, kSecretary, QDate(2026, 7, 1), {{QStringLiteral("5"), QStringLiteral("10")}});
  typed.txtCode.SetText(QStringLiteral("1"));
  typed.cmdSave_Click();
  EXPECT_EQ(lastText(), kTaken) << "the home's number 1 of 2026, for a user of every home";
  typed.CmdUndo_Click();

  struct Case {
    const char* name;
    long key, home, secretary;
    QDate date;
    const char* bookNo;  // typed in the committee number's box
    QString message;
    const char* number;  // the number stored afterwards
  };
  // The rows build on each other and must keep their order. 2026 starts with number 1; the
  // permission from 2025 joins as 2 and the one from the other home as 3, whatever the box says.
  // The first one then asks for 2, which is held, and keeps 1; last it asks for 9, which is free,
  // and gets it.
  const Case cases[] = {
      {"moved into 2026", first2025, kHome, kSecretary, QDate(2026, 2, 1), "1", kSaved, "2"},
      {"moved to the other home", otherHome, kHome, kSecretary, QDate(2026, 3, 1), "1", kSaved, "3"},
      {"given a number its committee holds", first2026, kHome, kSecretary, QDate(2026, 1, 5), "2", kTaken, "1"},
      {"kept in its committee with a free number", first2026, kHome, kSecretary, QDate(2026, 1, 6), "9", kSaved, "9"},
  };
  for (const Case& c : cases) {
    auto& f = open<FrmPermisionSafeSpendHome>();
    f.FindRec(c.key);
    ASSERT_EQ(f.TxtID.Text(), QString::number(c.key)) << c.name;
    f.CmdEdit_Click();
    // With this box empty its own number test has nothing to find, so a refusal in this loop comes
    // from the committee number typed in txtBookNo.
    f.txtCode.SetText(QString());
    f.DCombHome.SetBoundText(QString::number(c.home));
    f.DCEmp.SetBoundText(QString::number(c.secretary));
    f.DTDate.SetValue(c.date);
    f.txtBookNo.SetText(QString::fromLatin1(c.bookNo));
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.name;
    // A refused save leaves the edit open with the values typed. It is undone here so that the
    // next pass can show and edit another permission.
    if (c.message != kSaved) f.CmdUndo_Click();
    // Read from the table and not from the screen: after the refused row the stored number must
    // still be the old 1, although the box said 2.
    EXPECT_EQ(text(QStringLiteral("select Trans_Code from tblTransHeaders where Trans_Head_ID=%1").arg(c.key)),
              QString::fromLatin1(c.number))
        << c.name;
  }
  // The numbers left by the table above: 2 and 3 from the two moves, and 9 for the permission that
  // gave up 1. No number stands twice.
  EXPECT_EQ(rowsOf(QStringLiteral("select Trans_Code from tblTransHeaders where Trans_Type=10 and Dep_ID=2 and Trans_Date >= "
                                  "'2026-01-01' order by Trans_Code")),
            QStringLiteral("2,3,9"));
  // Whatever writes it: the database refuses the number of another permission of the committee.
  EXPECT_THROW(exec(QStringLiteral("update tblTransHeaders set Trans_Code='2' where Trans_Head_ID=%1").arg(first2026)),
               std::exception);
}

TEST_F(HomeSpending, TheBalanceIsTheHomesChequesOfTheYearAndGovernorateLessItsPermissions) {
  // The home's 2026 committee without a governorate holds 1000 + 250.5 = 1250.50. The three
  // cheques after these two differ from it in governorate, year or home, and each would make a
  // balance below too large if it were counted.
  addCheque(kHome, "1000", "2026-02-01");
  addCheque(kHome, "250.5", "2026-04-01");
  addCheque(kHome, "300", "2026-04-01", kCairo);
  addCheque(kHome, "700", "2025-04-01");
  addCheque(kOtherHome, "5000", "2026-04-01");
  // 1250.50 less 1,000 leaves 250.50, so 250.51 is refused by a single piastre and 250.50 passes.
  // With nothing left even 0.01 is refused, and the message states the 0.00 that remains.
  EXPECT_EQ(savePermission(kHome, "1,000"), kSaved);
  EXPECT_EQ(savePermission(kHome, "250.51"), NoBalance("دار الامل", 2026, "250.50"));
  EXPECT_EQ(savePermission(kHome, "250.50"), kSaved);
  EXPECT_EQ(savePermission(kHome, "0.01"), NoBalance("دار الامل", 2026, "0.00"));
  // The 700 of the 2025 cheque can be spent although 2026 is used up: the year is the one of the
  // permission's date, and the two balances do not mix.
  EXPECT_EQ(savePermission(kHome, "700", QDate(2025, 12, 1)), kSaved);
  EXPECT_EQ(savePermission(kHome, "1", QDate(2024, 12, 1)), NoBalance("دار الامل", 2024, "0.00")) << "no cheque that year";
  // The governorate's cheque is its own committee's.
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1), {{QStringLiteral("5"), QStringLiteral("300")}});
  // With place Cairo the permission draws on the 300 of that governorate's cheque. Under the
  // home's own committee it would be refused, since nothing is left there.
  f.dcPlace.SetBoundText(QString::number(kCairo));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
  EXPECT_EQ(text(QStringLiteral("select Place_ID from tblTransHeaders where Trans_Head_ID=%1").arg(lastPermission())),
            QString::number(kCairo));
  // The view must agree with what the screen counted: 1250.50 - 1000 - 250.50 = 0. The 300 spent
  // for Cairo stands under its own place_id and does not push this row below nothing.
  EXPECT_EQ(text(QStringLiteral("select curr_Money from vwGetLgnaDataYearSum where Dep_ID=2 and yearDate='2026' and place_id=0")),
            QStringLiteral("0"));
}

// The home whose committees are by governorate chooses the governorate by typing its name.
TEST_F(HomeSpending, TheGovernorateIsChosenByTypingItsName) {
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (51, '51', N'دار المحافظات', 2)"));
  fenvaro::core::CurrentDepID = QStringLiteral("51");
  auto& f = open<FrmPermisionSafeSpendHome>();
  // The name is read from the table, so the test holds whatever the spelling there is. An empty
  // name would type nothing, which is why it is tested first.
  const QString name = text(QStringLiteral("select Place_Name from tblPlaces where Place_ID=%1").arg(kCairo));
  ASSERT_FALSE(name.isEmpty());
  f.dcPlace.SetFocus();
  forms::keyboard::Type(f.dcPlace, name);
  EXPECT_EQ(f.dcPlace.BoundText(), QString::number(kCairo));
  // CurrentDepID is one value for the whole program, not a property of the form, so it is set back
  // to the user of every home before leaving.
  fenvaro::core::CurrentDepID = QStringLiteral("0");
}

// On both the permission and the cheque, a user of the home with governorates chooses the
// governorate by typing its name; for every other user the box stays locked, whatever home is
// chosen: no letter and no arrow chooses one.
TEST_F(HomeSpending, TheGovernorateIsTypedByTheHomeWithGovernoratesAndLockedForEveryOtherUser) {
  exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (51, '51', N'دار المحافظات', 2)"));
  const QString name = text(QStringLiteral("select Place_Name from tblPlaces where Place_ID=%1").arg(kCairo));
  ASSERT_FALSE(name.isEmpty());
  // Hides the difference between the two forms behind the same three steps. The home and place
  // functions cast the form down without a check, so each may only be given the form that its own
  // row's open returned.
  struct Screen {
    const char* name;
    std::function<forms::Form&()> open;
    std::function<forms::DataCombo&(forms::Form&)> home, place;
  } const screens[] = {
      {"permission", [&]() -> forms::Form& { auto& f = open<FrmPermisionSafeSpendHome>(); f.cmdNew.Press(); return f; },
       [](forms::Form& f) -> forms::DataCombo& { return static_cast<FrmPermisionSafeSpendHome&>(f).DCombHome; },
       [](forms::Form& f) -> forms::DataCombo& { return static_cast<FrmPermisionSafeSpendHome&>(f).dcPlace; }},
      {"cheque", [&]() -> forms::Form& { auto& f = open<frmDarDebits>(); f.CmdNew_Click(); return f; },
       [](forms::Form& f) -> forms::DataCombo& { return static_cast<frmDarDebits&>(f).DCombHome; },
       [](forms::Form& f) -> forms::DataCombo& { return static_cast<frmDarDebits&>(f).dcMainPlace; }},
  };
  // Both users get home 51 chosen in the form below. If the lock followed the chosen home, the
  // administrator's box would be open too; it must follow the user's own home.
  struct User {
    const char* who;
    QString depId;
    bool chooses;
  } const users[] = {{"the home's user", QStringLiteral("51"), true}, {"the administrator", QStringLiteral("0"), false}};
  for (const User& u : users) {
    // Set before the form is opened, so that the form comes up for this user.
    fenvaro::core::CurrentDepID = u.depId;
    for (const Screen& s : screens) {
      forms::Form& f = s.open();
      f.Show();
      // The letters go to whichever widget has the focus, and a window has to be active before one
      // of its widgets can hold it.
      ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window())) << s.name;
      s.home(f).SetBoundText(QStringLiteral("51"));
      forms::DataCombo& place = s.place(f);
      place.SetFocus();
      forms::keyboard::TypeArabic(name);
      if (u.chooses) {
        EXPECT_FALSE(place.Locked()) << s.name << ", " << u.who;
        EXPECT_EQ(place.BoundText(), QString::number(kCairo)) << s.name << ", " << u.who;
      } else {
        // A combo box can also be moved by the arrow keys, so typing alone would not prove the
        // lock. After both, nothing may be chosen.
        forms::keyboard::PressFocused(Qt::Key_Down);
        EXPECT_TRUE(place.Locked()) << s.name << ", " << u.who;
        EXPECT_EQ(place.BoundText(), QString()) << s.name << ", " << u.who;
      }
      ASSERT_TRUE(f.Unload()) << s.name;
      // Qt puts off the deletion of an object until control is back in the event loop, which does
      // not happen between two passes here. Asking for DeferredDelete events by name deletes the
      // form now, so the next user does not meet the old one.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  fenvaro::core::CurrentDepID = QStringLiteral("0");
}

// The home's 2026 committee has 1000 with 800 spent, so 200 is left; its 2025 committee has 100
// and the other home 5000. Giving back the 800 is right only in the committee that the permission
// was drawn from.
TEST_F(HomeSpending, AnEditGivesBackItsOwnTotalOnlyWhileItStaysWithItsCommittee) {
  addCheque(kHome, "1000", "2026-01-01");
  addCheque(kHome, "100", "2025-01-01");
  addCheque(kOtherHome, "5000", "2026-01-01");
  EXPECT_EQ(savePermission(kHome, "800"), kSaved);
  const long key = lastPermission();
  struct Case {
    const char* name;
    long home;
    QDate date;
    const char* value;
    QString message;
  };
  // In 2025 only the 100 counts, and in the other home 5000.01 exceeds 5000 because no 800 is
  // added to it. In its own committee 200 + 800 allows exactly 1000. That save changes the last
  // row's start: nothing is left, and the message shows this 0.00 without the 1000 that the edit
  // may use again.
  const Case cases[] = {
      {"moved to a year with 100", kHome, QDate(2025, 6, 1), "800", NoBalance("دار الامل", 2025, "100.00")},
      {"moved to another home keeps nothing of this one", kOtherHome, QDate(2026, 6, 1), "5000.01",
       NoBalance("دار الرحمة", 2026, "5,000.00")},
      {"its own 800 and the 200 left", kHome, QDate(2026, 6, 1), "1000", kSaved},
      {"and no more", kHome, QDate(2026, 6, 1), "1000.01", NoBalance("دار الامل", 2026, "0.00")},
  };
  for (const Case& c : cases) {
    auto& f = open<FrmPermisionSafeSpendHome>();
    f.FindRec(key);
    ASSERT_EQ(f.TxtID.Text(), QString::number(key));
    f.CmdEdit_Click();
    f.DCombHome.SetBoundText(QString::number(c.home));
    f.DCEmp.SetBoundText(QString::number(c.home == kHome ? kSecretary : kOtherSecretary));
    f.DTDate.SetValue(c.date);
    f.Flex.SetTextMatrix(1, QStringLiteral("Value"), QString::fromLatin1(c.value));
    // The line's value was set from code, so the total is summed again from the lines before
    // saving.
    f.SumSpendingLines();
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.name;
    if (c.message != kSaved) {
      EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("E")) << c.name << ": the edit stays on screen";
      // Leaves the edit without saving, so the next pass starts from the permission as it is
      // stored and not from the refused values.
      f.CmdUndo_Click();
    }
  }
  // The 1000 of the one accepted edit: the refused row after it must not have touched the stored
  // lines.
  EXPECT_EQ(text(QStringLiteral("select sum(Donation_Money) from tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)),
            QStringLiteral("1000"));
}

// Everything here is written by plain SQL, without the screen and its tests, so only the rule in
// the database can refuse. The cheque is 100 and the first line takes 60.
TEST_F(HomeSpending, TheDatabaseRefusesLinesBeyondTheBalanceWhoeverWritesThem) {
  addCheque(kHome, "100", "2026-01-01");
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) values ('9', '2026-03-01', 10, 2)"));
  const QString key = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money) values (%1, 1, 60)").arg(key));
  // 60 + 40.01 = 100.01 goes beyond the cheque by the smallest step. The 40 written at the end
  // makes exactly 100 and must pass.
  const QString tooMuch =
      QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money) values (%1, 1, 40.01)").arg(key);
  // No line is written by this statement, yet it would leave the 60 in a year without a cheque.
  // The rule must therefore also watch a header's date and not only the lines.
  const QString toAnotherYear = QStringLiteral("update tblTransHeaders set Trans_Date='2027-03-01' where Trans_Head_ID=") + key;
  for (const QString& sql : {tooMuch, toAnotherYear}) {
    try {
      exec(sql);
      // Reached only when the statement went through, which is the failure being looked for.
      ADD_FAILURE() << sql.toStdString();
    } catch (const ado::Error& e) {
      // Any mistake in the SQL would raise an error too. Asking for an integrity violation makes
      // sure that it was the rule that refused.
      EXPECT_TRUE(ado::isIntegrityViolation(e.number())) << e.description().toStdString();
    }
  }
  // Also shows that the refused update left the header in 2026: in 2027 this line would have no
  // balance to draw on. The count of 2 is the 60 and this 40, with nothing kept of the 40.01.
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_Type, Donation_Money) values (%1, 1, 40)").arg(key));
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=") + key), 2);
}

// A cheque of 1000 pays for five permissions of 200, so of eight copies five must save and three
// be refused. Copies that all read the balance before any had saved would overdraw it.
TEST_F(HomeSpending, EightCopiesSpendingOneCommitteeAtOnceNeverOverdrawIt) {
  addCheque(kHome, "1000", "2026-01-01");
  const QString path = dir.filePath(QStringLiteral("test.db"));
  // This test's own connection is closed before the copies start. Each copy opens the same
  // database file for itself, and the test opens it again once they are done.
  fenvaro::testing::CloseProgramDatabase();
  std::shared_ptr<const bool> boxInTransaction;
  const auto statuses = fenvaro::testing::RunCopiesAtOnce(
      8,
      [&](int) {
        // Keeps a flag that tells whether a message box was shown while a transaction was open.
        // Such a box would hold the lock until someone answers it, with the other copies waiting.
        boxInTransaction = fenvaro::testing::NoteBoxesInTransaction();
        if (!fenvaro::testing::OpenProgramDatabase(path)) throw std::runtime_error("no database");
        // The saves wait for each other's lock. With too short a wait a copy would give up with
        // some other message and be counted as 2, although nothing was wrong with the balance.
        fenvaro::core::Conn.setCommandTimeout(fenvaro::testing::kCopyLockWaitSeconds);
        fenvaro::core::CurrentUserID = QStringLiteral("1");
        fenvaro::core::CurrentDepID = QStringLiteral("0");
        // The permission is typed in this first step, and only the save is left for the second, so
        // the saves of the eight copies fall close together.
        typePermission(kHome, kSecretary, QDate(2026, 7, 1), {{QStringLiteral("5"), QStringLiteral("200")}});
      },
      [&](int) {
        // Takes up the form that the first step filled in this copy.
        forms::Form::Instance<FrmPermisionSafeSpendHome>().cmdSave_Click();
        const QString said = lastText();
        // Tested ahead of the message, so that a copy which showed a box inside its transaction is
        // not counted as good because it also saved or was rightly refused.
        if (*boxInTransaction) return 3;
        // 0 is saved, 1 is refused with nothing left, 2 is anything else. A refusal must name
        // 0.00: the balance falls in steps of 200, so it cannot cover another 200 only once all
        // 1000 is spent.
        return said == kSaved ? 0 : said == NoBalance("دار الامل", 2026, "0.00") ? 1 : 2;
      });
  ASSERT_TRUE(fenvaro::testing::OpenProgramDatabase(path));
  // Five and three make up all eight copies, so no status is left over for an unexpected message
  // or for a box shown inside a transaction.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0), 5);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 1), 3);
  EXPECT_EQ(committeeNumbers(kHome), QStringLiteral("1,2,3,4,5").split(u',').join(u','));
  // Numbers 1 to 5 without a gap or a double: no two copies took the same number and the refused
  // ones used none up. The cast makes the order one of numbers and not of text.
  EXPECT_EQ(rowsOf(QStringLiteral("select Trans_Code from tblTransHeaders where Trans_Type=10 order by cast(Trans_Code as int)")),
            QStringLiteral("1,2,3,4,5"));
  EXPECT_EQ(text(QStringLiteral("select curr_Money from vwGetLgnaDataYearSum where Dep_ID=2 and yearDate='2026'")),
            QStringLiteral("0"));
}

TEST_F(HomeSpending, AFailedSaveIsToldAndKeepsTheDocumentAsTyped) {
  addCheque(kHome, "1000", "2026-01-01");
  // Makes each insert into tblDetailsDep fail, so the save breaks while writing one of its tables,
  // after the checks on the typed values have passed.
  addRefusal(QStringLiteral("TestBreaksIssuingSide"), QStringLiteral("tblDetailsDep"), QStringLiteral("insert"),
             QStringLiteral("disk full"));
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1),
                           {{QStringLiteral("5"), QStringLiteral("40")}, {QStringLiteral("6"), QStringLiteral("60")}});
  f.txtRecivier.SetText(QStringLiteral("على"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kFailed);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // The heading row and the two typed lines; the total beside them is 40 + 60.
  EXPECT_EQ(f.Flex.Rows(), 3);
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("100.00"));
  EXPECT_EQ(f.txtRecivier.Text(), QStringLiteral("على"));
  // No header remains of the failed save. One left behind would take up a committee number and
  // show as a permission that was never completed.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=10")), 0);
  dropRefusal(QStringLiteral("TestBreaksIssuingSide"), QStringLiteral("tblDetailsDep"));
  // The same document, not typed again, is saved once the cause is gone. That works only because
  // the failure left the flag at "N" and the lines in place.
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
}

TEST_F(HomeSpending, ASavedPermissionIsShownAsStoredWithItsLineDatesReadDayFirst) {
  addCheque(kHome, "1000", "2026-01-01");
  // The second line is left empty on purpose: further down it must be stored as a line of nulls
  // and not be dropped or filled with zeros.
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1),
                           {{QStringLiteral("5"), QStringLiteral("150.00")}, {QString(), QString()}});
  // A typed amount shows grouped with two decimals, as the total beside it does.
  const int value = f.Flex.ColIndex(QStringLiteral("Value"));
  // DisplayText gives the cell as the clerk sees it. The value is taken out again afterwards, or
  // the line would no longer be empty and its 3000 would exceed the cheque of 1000.
  f.Flex.SetTextMatrix(2, value, QStringLiteral("3000"));
  EXPECT_EQ(f.Flex.DisplayText(2, value), QStringLiteral("3,000.00"));
  f.Flex.SetTextMatrix(2, value, QString());
  // Day and month are both below 13, so the two readings give different valid dates: day first it
  // is 5 March, stored as 2026-03-05, while month first would silently give 3 May.
  f.Flex.SetTextMatrix(1, QStringLiteral("colEsalDate"), QStringLiteral("05-03-2026"));
  f.Flex.SetTextMatrix(1, QStringLiteral("CheckNo"), QStringLiteral("12"));
  // Typed with a space on each side and expected in Bank_Name without them.
  f.Flex.SetTextMatrix(1, QStringLiteral("colReciverName"), QStringLiteral(" محمود "));
  // The apostrophe would end a text in an SQL statement if it were put in as it stands; the name
  // must come through the save and back onto the screen whole.
  f.txtRecivier.SetText(QStringLiteral("O'Neil"));
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  const long key = lastPermission();
  // In SQL a null joined with || makes the whole result null, so one missing field is enough to
  // fail this comparison.
  EXPECT_EQ(text(QStringLiteral("select Earn_Date || '|' || Cheq_No || '|' || Bank_Name || '|' || Msroof_ID from "
                                "tblTransDetailsMoney where Trans_Header_ID=%1 and Donation_Money=150")
                     .arg(key)),
            QStringLiteral("2026-03-05|12|محمود|5"));
  // Each empty cell has to become null. An empty text or a zero in any one of these columns would
  // bring the count to 0.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=%1 and Donation_Money is null and Msroof_ID is null "
                                 "and Earn_Date is null and Cheq_No is null and Notes is null and Bank_Name is null")
                      .arg(key)),
            1);
  EXPECT_EQ(text(QStringLiteral("select Dep_Employee_ID from tblDetailsDep where Trans_Header_ID=%1").arg(key)),
            QStringLiteral("10"));
  f.FindRec(key);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("colEsalDate")), QStringLiteral("05-03-2026"));
  EXPECT_EQ(f.TxtTotal.Text(), QStringLiteral("150.00"));
  EXPECT_EQ(f.txtRecivier.Text(), QStringLiteral("O'Neil"));
  EXPECT_EQ(f.DCEmp.BoundText(), QStringLiteral("10"));
  EXPECT_TRUE(f.CmdEdit.Enabled());
  EXPECT_TRUE(f.cmdDaily.Enabled());
  // A key of another kind of document shows nothing and changes nothing.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) values ('5', '2026-03-01', 9, 2)"));
  // Starts from an empty new document, so that anything FindRec took over from the other kind of
  // document would show in the flag or in the recipient.
  f.cmdNew_Click();
  f.FindRec(scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toInt());
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_TRUE(f.txtRecivier.Text().isEmpty());
}

TEST_F(HomeSpending, TheJournalIsPrefilledPerExpenseAccountAndItsSaveMarksThatPermissionOnly) {
  addCheque(kHome, "1000", "2026-01-01");
  // The smallest and the largest id give two different accounts without fixing any number here,
  // and they come in that order in the journal.
  const QString a = text(QStringLiteral("select min(Acc_ID) from VWLastAccountName"));
  const QString b = text(QStringLiteral("select max(Acc_ID) from VWLastAccountName"));
  const QString cash = text(QStringLiteral("select Acc_Code from VWLastAccountName where Acc_ID=%1").arg(a));
  // A second permission of the same home, which must still be unmarked when the first one is
  // journalised.
  EXPECT_EQ(savePermission(kHome, "10"), kSaved);
  const long other = lastPermission();
  // Five lines become two journal rows: account a gets 100 + 25 = 125 and b gets 50. The 7 without
  // an account and the 8 with account "0" have nowhere to be posted and are left out. With the
  // heading the grid has 3 rows.
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1),
                           {{a, QStringLiteral("100")}, {b, QStringLiteral("50")}, {QString(), QStringLiteral("7")},
                            {QStringLiteral("0"), QStringLiteral("8")}, {a, QStringLiteral("25")}});
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  const long key = lastPermission();
  f.FindRec(key);
  f.cmdDaily_Click();
  auto& daily = forms::Form::Instance<fenvaro::ledger::FrmDaily>();
  ASSERT_TRUE(daily.IsLoaded());
  ASSERT_EQ(daily.Flex.Rows(), 3);
  EXPECT_EQ(daily.Flex.TextMatrix(1, QStringLiteral("Acc_Name")), a);
  EXPECT_EQ(daily.Flex.TextMatrix(1, QStringLiteral("Mdeen")), QStringLiteral("125"));
  EXPECT_EQ(daily.Flex.TextMatrix(2, QStringLiteral("Acc_Name")), b);
  EXPECT_EQ(daily.Flex.TextMatrix(2, QStringLiteral("Mdeen")), QStringLiteral("50"));
  // MsrofID is how the entry knows its permission: the journal's save marks the document that this
  // key names.
  EXPECT_EQ(daily.MsrofID, key);
  // From the hand-over on the permission is held still: while its entry is being prepared it can
  // be neither changed, deleted nor handed over a second time.
  for (const forms::CommandButton* button : {&f.cmdSave, &f.cmdDaily, &f.CmdEdit, &f.CmdDelete}) EXPECT_FALSE(button->Enabled());
  // The administration completes the entry's credit side and saves it.
  daily.CmdAddRow_Click();
  // Row 3 is the one just added, after the heading and the two debit rows. The credit of 175
  // equals 125 + 50, so the two sides of the entry balance.
  daily.Flex.CommitEditorText(3, daily.Col("Acc_Num"), cash);
  daily.Flex.CommitEditorText(3, daily.Col("Daen"), QStringLiteral("175"));
  daily.CmbMoneyType.SetListIndex(1);
  daily.CmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  EXPECT_EQ(text(QStringLiteral("select coalesce(IsSk,0) from tblTransHeaders where Trans_Head_ID=%1").arg(key)), QStringLiteral("1"));
  // coalesce turns a mark that was never set into 0, so null and 0 both read as not followed.
  EXPECT_EQ(text(QStringLiteral("select coalesce(IsSk,0) from tblTransHeaders where Trans_Head_ID=%1").arg(other)), QStringLiteral("0"));
  // The permission still shown takes its mark at once.
  EXPECT_EQ(f.chkFollow.Value(), forms::vbChecked);
  for (const forms::CommandButton* button : {&f.cmdDaily, &f.CmdEdit, &f.CmdDelete}) EXPECT_FALSE(button->Enabled());
  // Followed: shown ticked, neither edited, deleted nor journalised again, and refused.
  f.cmdNew_Click();
  f.FindRec(key);
  EXPECT_EQ(f.chkFollow.Value(), forms::vbChecked);
  for (const forms::CommandButton* button : {&f.cmdDaily, &f.CmdEdit, &f.CmdDelete}) {
    EXPECT_FALSE(button->Enabled());
    EXPECT_EQ(button->widget()->toolTip(), kFollowed.trimmed()) << "a greyed button says why";
  }
  f.cmdNew_Click();
  EXPECT_EQ(f.CmdEdit.widget()->toolTip(), QString()) << "nothing is said of a permission not followed";
  f.FindRec(key);
  // The edit button is greyed for a followed permission, so the flag is set by hand to reach the
  // save. This shows that the save makes its own test and does not rely on the button.
  f.TxtModFlag.SetText(QStringLiteral("E"));
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kFollowed);
}

// A user who may not add a journal entry is told so once, and no journal opens half-filled
// with a permission's lines whose save would then speak of a missing number.
TEST_F(HomeSpending, AUserWhoMayNotAddAnEntryIsToldOnceAndNoJournalOpens) {
  addCheque(kHome, "1000", "2026-01-01");
  const QString a = text(QStringLiteral("select min(Acc_ID) from VWLastAccountName"));
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1), {{a, QStringLiteral("100")}});
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  const long key = lastPermission();
  f.FindRec(key);
  // A home's clerk, who holds no right on the journal.
  fenvaro::core::CurrentUserID = QStringLiteral("2");
  answers->Clear();
  f.cmdDaily_Click();
  // The whole list is compared and not just the last text, so a second message, or one from the
  // journal, would fail here.
  EXPECT_EQ(answers->Texts(), QStringList{QStringLiteral("عفوا غير مصرح لك بإضافة سجل جديد")});
  // Find gives null when no such form is open, while Instance would hand one over; the test must
  // therefore ask with Find.
  EXPECT_EQ(forms::Form::Find<fenvaro::ledger::FrmDaily>(), nullptr);
  EXPECT_TRUE(f.cmdDaily.Enabled()) << "the administration may still journalise it";
  EXPECT_EQ(text(QStringLiteral("select coalesce(IsSk,0) from tblTransHeaders where Trans_Head_ID=%1").arg(key)), QStringLiteral("0"));
  // The journal opened from the menu, where the new entry is refused: its save has nothing
  // to store and says nothing of a number.
  auto& daily = forms::Form::Instance<fenvaro::ledger::FrmDaily>();
  daily.Show();
  // The list was not emptied since the click, so this is the earlier refusal and one more for
  // opening the journal from the menu.
  EXPECT_EQ(answers->Texts().size(), 2);
  answers->Clear();
  daily.CmdSave_Click();
  EXPECT_EQ(answers->Texts(), QStringList{});
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=13 and Trans_Date >= '2026-01-01'")), 0);
  daily.Unload();
  QCoreApplication::sendPostedEvents();
}

// The user closes the journal, or the permission, while the journal opens (the click lets
// the events run): the window that is gone is left alone, nothing is handed over, and the
// permission may still be journalised.
TEST_F(HomeSpending, AWindowClosedWhileTheJournalOpensIsLeftAlone) {
  addCheque(kHome, "1000", "2026-01-01");
  const QString a = text(QStringLiteral("select min(Acc_ID) from VWLastAccountName"));
  // Each pass makes its own permission. First the journal is closed under the permission that
  // opens it, then the permission is closed under the journal.
  for (const bool journalClosed : {true, false}) {
    auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1), {{a, QStringLiteral("100")}});
    f.cmdSave_Click();
    ASSERT_EQ(lastText(), kSaved) << journalClosed;
    const long key = lastPermission();
    f.FindRec(key);
    // Becomes empty when the window object is destroyed, so it tells that the window was really
    // deleted and not merely hidden, without touching the object itself.
    std::weak_ptr<const void> closed;
    bool ran = false;
    // The timer is due at once but can fire only when events are run, and the first time that
    // happens is inside the click below. The lambda uses this pass's variables by reference, so it
    // has to run before the pass ends; the ASSERT on ran confirms it.
    QTimer::singleShot(0, [&] {
      ran = true;
      // The two branches give pointers to different forms. One is cast to the common base so that
      // the conditional has a single type.
      forms::Form* window = journalClosed ? static_cast<forms::Form*>(forms::Form::Find<fenvaro::ledger::FrmDaily>())
                                          : forms::Form::Find<FrmPermisionSafeSpendHome>();
      if (!window) return;
      closed = window->Life();
      window->Unload();
      QCoreApplication::sendPostedEvents();  // and deleted, before the click goes on
    });
    f.cmdDaily_Click();
    ASSERT_TRUE(ran) << journalClosed;
    EXPECT_TRUE(closed.expired()) << journalClosed;
    if (journalClosed) {
      EXPECT_EQ(forms::Form::Find<fenvaro::ledger::FrmDaily>(), nullptr);
      EXPECT_TRUE(f.cmdDaily.Enabled());
      // "R" is the state of a permission that is shown and not edited, so the broken hand-over has
      // left the screen as it was before the click.
      EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
      // Clicked again, the journal opens with the permission's expenses.
      f.cmdDaily_Click();
      auto& daily = forms::Form::Instance<fenvaro::ledger::FrmDaily>();
      EXPECT_EQ(daily.MsrofID, key);
      EXPECT_EQ(daily.Flex.TextMatrix(1, QStringLiteral("Mdeen")), QStringLiteral("100"));
      daily.Unload();
      QCoreApplication::sendPostedEvents();
      // Leaves the shown permission, so that the second pass can type a new one.
      open<FrmPermisionSafeSpendHome>().CmdUndo_Click();
    } else {
      // The form behind f is deleted in this pass, so f must not be used any more; the windows are
      // looked up again by their type.
      EXPECT_EQ(forms::Form::Find<FrmPermisionSafeSpendHome>(), nullptr);
      auto* daily = forms::Form::Find<fenvaro::ledger::FrmDaily>();
      ASSERT_NE(daily, nullptr);
      // With a key kept here, a later save of this entry would mark a permission that never
      // finished its hand-over.
      EXPECT_EQ(daily->MsrofID, 0) << "the entry names no permission whose window is gone";
      daily->Unload();
      QCoreApplication::sendPostedEvents();
    }
  }
}

// A permission journalised on another workstation while this one prepared its entry is not
// journalised again (its expense would be posted twice), nor deleted under the journal
// entry that relies on it; the refusals are told once the transaction is over.
TEST_F(HomeSpending, APermissionJournalisedMeanwhileIsNeitherJournalisedAgainNorDeleted) {
  addCheque(kHome, "1000", "2026-01-01");
  const QString a = text(QStringLiteral("select min(Acc_ID) from VWLastAccountName"));
  const QString cash = text(QStringLiteral("select Acc_Code from VWLastAccountName where Acc_ID=%1").arg(a));
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1), {{a, QStringLiteral("100")}});
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  const long key = lastPermission();
  f.FindRec(key);
  f.cmdDaily_Click();
  auto& daily = forms::Form::Instance<fenvaro::ledger::FrmDaily>();
  ASSERT_EQ(daily.MsrofID, key);
  daily.CmdAddRow_Click();
  // Row 1 is the debit of 100 handed over, row 2 the credit just added. The entry is complete and
  // balanced, so only the mark set elsewhere can stop its save.
  daily.Flex.CommitEditorText(2, daily.Col("Acc_Num"), cash);
  daily.Flex.CommitEditorText(2, daily.Col("Daen"), QStringLiteral("100"));
  daily.CmbMoneyType.SetListIndex(1);
  const long long entries = count(QStringLiteral("tblTransHeaders where Trans_Type in (13, 16)"));
  // Another workstation journalises it first.
  exec(QStringLiteral("update tblTransHeaders set IsSk=1 where Trans_Head_ID=%1").arg(key));
  answers->Clear();
  daily.CmdSave_Click();
  EXPECT_EQ(lastText(), kFollowed);
  // A single message: the refusal does not bring a second, general failure text after it.
  EXPECT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type in (13, 16)")), entries);
  daily.Unload();
  // Shown here while the follow-up had taken its mark away, it is journalised again elsewhere:
  // the delete tests the mark inside its transaction.
  exec(QStringLiteral("update tblTransHeaders set IsSk=0 where Trans_Head_ID=%1").arg(key));
  // The permission is shown while its mark is 0, which enables the delete button. The mark is set
  // only afterwards, so the screen is out of date when the button is pressed.
  f.FindRec(key);
  exec(QStringLiteral("update tblTransHeaders set IsSk=1 where Trans_Head_ID=%1").arg(key));
  ASSERT_TRUE(f.CmdDelete.Enabled());
  answers->Clear();
  // The reply is laid ready before the click, for the question that the delete asks.
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), kFollowed);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID=%1").arg(key)), 1);
  // The lines are counted as well as the header: a delete that was broken off halfway could have
  // kept one without the other.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=%1").arg(key)), 1);
}

// A permission changed on another workstation after its screen handed it to the journal is
// not journalised with the amounts it no longer spends: the entry is refused, nothing written
// and the permission left unmarked; handed over again, it passes.
TEST_F(HomeSpending, APermissionChangedAfterItsHandOverIsNotJournalisedWithItsOldAmounts) {
  addCheque(kHome, "1000", "2026-01-01");
  const QString a = text(QStringLiteral("select min(Acc_ID) from VWLastAccountName"));
  const QString b = text(QStringLiteral("select max(Acc_ID) from VWLastAccountName"));
  const QString cash = text(QStringLiteral("select Acc_Code from VWLastAccountName where Acc_ID=%1").arg(a));
  const QString changed = QStringLiteral("عفوا لقد تم تعديل هذا الاذن من جهاز آخر بعد عرضه، برجاء عرضه مرة أخرى ثم تسجيل القيد");
  struct Case {
    const char* what;
    QString meanwhile;  // %1: the permission
    QString said;
  };
  // Three rows change what the permission spends: 100 becomes 60, the account becomes b, or a line
  // of 5 makes it 105. The last changes only a note in the header and must pass, so the comparison
  // is of accounts and amounts and not of any change at all.
  const Case cases[] = {
      {"a lower amount", QStringLiteral("update tblTransDetailsMoney set Donation_Money=60 where Trans_Header_ID=%1"), changed},
      {"another account", QStringLiteral("update tblTransDetailsMoney set Msroof_ID=%2 where Trans_Header_ID=%1"), changed},
      {"a line more", QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Msroof_ID, Donation_Money) "
                                     "select Trans_Header_ID, Msroof_ID, 5 from tblTransDetailsMoney where Trans_Header_ID=%1"),
       changed},
      {"its notes only", QStringLiteral("update tblTransHeaders set HeadNotes='x' where Trans_Head_ID=%1"), kSaved},
  };
  for (const Case& c : cases) {
    auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1), {{a, QStringLiteral("100")}});
    f.cmdSave_Click();
    ASSERT_EQ(lastText(), kSaved) << c.what;
    const long key = lastPermission();
    f.FindRec(key);
    f.cmdDaily_Click();
    auto& daily = forms::Form::Instance<fenvaro::ledger::FrmDaily>();
    ASSERT_EQ(daily.MsrofID, key) << c.what;
    daily.CmdAddRow_Click();
    daily.Flex.CommitEditorText(2, daily.Col("Acc_Num"), cash);
    daily.Flex.CommitEditorText(2, daily.Col("Daen"), QStringLiteral("100"));
    daily.CmbMoneyType.SetListIndex(1);
    const long long entries = count(QStringLiteral("tblTransHeaders where Trans_Type in (13, 16)"));
    // The key fills %1 and account b fills %2. In a statement without a %2 the second arg() leaves
    // the text as it is and Qt only logs a warning.
    exec(c.meanwhile.arg(key).arg(b));
    answers->Clear();
    daily.CmdSave_Click();
    EXPECT_EQ(lastText(), c.said) << c.what;
    EXPECT_EQ(answers->Messages().size(), 1u) << c.what;
    const bool saved = c.said == kSaved;
    // A refused entry leaves the number of journal documents as it was, and a saved one adds
    // exactly one. The permission's mark has to agree with this, so that no mark stands without
    // its entry.
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type in (13, 16)")), entries + (saved ? 1 : 0)) << c.what;
    EXPECT_EQ(text(QStringLiteral("select coalesce(IsSk,0) from tblTransHeaders where Trans_Head_ID=%1").arg(key)),
              saved ? QStringLiteral("1") : QStringLiteral("0"))
        << c.what;
    daily.Unload();
    QCoreApplication::sendPostedEvents();  // the unloaded entry is gone before it is opened again
    f.CmdUndo_Click();
    if (saved) continue;
    // Shown and handed over again, it goes into the journal with what it spends now.
    f.FindRec(key);
    f.cmdDaily_Click();
    auto& again = forms::Form::Instance<fenvaro::ledger::FrmDaily>();
    // Rows are counted from 0 with the heading first, so the number of rows before adding is the
    // index of the row that comes next: heading and one debit give 2, and the new row is row 2.
    const int credit = again.Flex.Rows();
    again.CmdAddRow_Click();
    again.Flex.CommitEditorText(credit, again.Col("Acc_Num"), cash);
    // The credit is read from the stored lines, 60, 100 or 105, and balances only if the new
    // hand-over brought the present amounts and not the 100 of the first one.
    again.Flex.CommitEditorText(credit, again.Col("Daen"), text(QStringLiteral("select sum(Donation_Money) from tblTransDetailsMoney "
                                                                           "where Trans_Header_ID=%1").arg(key)));
    again.CmbMoneyType.SetListIndex(1);
    again.CmdSave_Click();
    EXPECT_EQ(lastText(), kSaved) << c.what;
    again.Unload();
    QCoreApplication::sendPostedEvents();
    f.CmdUndo_Click();
  }
}

// A line below nothing would give the committee money: refused as a line that is no amount.
TEST_F(HomeSpending, ALineBelowNothingIsRefused) {
  addCheque(kHome, "1000", "2026-01-01");
  // "600|-500" is two lines with a total of 100, which would pass if only the sum were tested; it
  // has to be refused for its second line. The other two are single lines, down to the smallest
  // amount below nothing.
  for (const char* lines : {"-500", "600|-500", "-0.01"}) {
    std::vector<std::pair<QString, QString>> typed;
    for (const QString& v : QString::fromUtf8(lines).split(u'|')) typed.push_back({QStringLiteral("5"), v});
    auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 10), typed);
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(lastText(), kNoTotal) << lines;
    f.CmdUndo_Click();
  }
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=10")), 0);
}

// Both lines are of one expense account, so the summary adds them up in one row: 150.00 + 25.5 =
// 175.5.
TEST_F(HomeSpending, WithoutAShownDocumentTheJournalButtonOpensNothing) {
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1), {{QStringLiteral("5"), QStringLiteral("150.00")},
                                                                  {QStringLiteral("5"), QStringLiteral("25.5")}});
  f.SummariseExpenseAccounts();
  EXPECT_EQ(f.flxDaily.TextMatrix(1, QStringLiteral("colAccValue")), QStringLiteral("175.5"));
  // The flag claims a shown document although this one was never saved and has no key. The click
  // must look for the document itself and not trust the flag alone.
  f.TxtModFlag.SetText(QStringLiteral("R"));
  f.cmdDaily_Click();
  EXPECT_EQ(forms::Form::Find<fenvaro::ledger::FrmDaily>(), nullptr);
}

TEST_F(HomeSpending, BrowsingAndDeletingMoveOverTheHomesPermissions) {
  addCheque(kHome, "1000", "2026-01-01");
  addCheque(kOtherHome, "1000", "2026-01-01");
  savePermission(kHome, "1");
  const long first = lastPermission();
  // Saved between the two permissions of the first home, so that its key lies between theirs and a
  // walk by key alone would stop on it.
  savePermission(kOtherHome, "2", QDate(2026, 5, 10), kOtherSecretary);
  savePermission(kHome, "3");
  const long last = lastPermission();
  fenvaro::core::CurrentDepID = QStringLiteral("2");
  auto& f = open<FrmPermisionSafeSpendHome>();
  f.CmdUndo_Click();
  f.CmdFrist_Click();
  EXPECT_EQ(f.TxtID.Text(), QString::number(first));
  f.CmdNext_Click();
  EXPECT_EQ(f.TxtID.Text(), QString::number(last)) << "another home's permission is passed over";
  // Already on the last permission: another step forward stays there and neither empties the
  // screen nor goes round to the first.
  f.CmdNext_Click();
  EXPECT_EQ(f.TxtID.Text(), QString::number(last));
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تم حذف هذا السجل"));
  EXPECT_EQ(f.TxtID.Text(), QString::number(first)) << "the last one left is shown";
  // The lines must go with their header: left behind, they would belong to no permission.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=%1").arg(last)), 0);
}

TEST_F(HomeSpending, TheSearchComparesNumbersAsTextAndNamesAsTyped) {
  addCheque(kHome, "100000", "2026-01-01");
  // Twelve permissions take the numbers 1 to 12. Then 5 and 6 become 50 and 60, so the list holds
  // numbers whose order as text differs from their order as numbers.
  for (int n = 1; n <= 12; ++n) savePermission(kHome, "1");
  exec(QStringLiteral("update tblTransHeaders set Trans_Code=cast(Trans_Code as int) * 10 where Trans_Code in ('5', '6')"));
  exec(QStringLiteral("update tblTransHeaders set ReciverName=N'O''Neil' where Trans_Code='7'"));
  fenvaro::core::CurrentDepID = QStringLiteral("2");
  auto& screen = open<FrmPermisionSafeSpendHome>();
  screen.CmdUndo_Click();
  screen.CmdSearch_Click();
  auto* search = forms::Form::Find<FrmPermisionSafeSpendHomeSearch>();
  ASSERT_NE(search, nullptr);
  EXPECT_FALSE(search->DCombHome.Enabled());
  // Starts at row 1, past the heading. The codes are sorted as text, so the expected lists are
  // written in that order and do not depend on the order of the grid.
  const auto found = [&] {
    QStringList codes;
    for (int r = 1; r < search->Flex.Rows(); ++r) codes << search->Flex.TextMatrix(r, QStringLiteral("Trans_Code"));
    codes.sort();
    return codes.join(u',');
  };
  struct Case { const char* from; const char* to; const char* name; const char* codes; };
  // As text, "50" and "60" lie between "5" and "9", while "10" to "12" come before "5". From "10"
  // to "20" the number 2 is found as well, since "2" comes before "20", and 1 is not, since it
  // comes before "10". A part of the name is enough, apostrophe included.
  const Case cases[] = {
      {"5", "9", "", "50,60,7,8,9"},
      {"10", "20", "", "10,11,12,2"},
      {"", "", "O'N", "7"},
  };
  for (const Case& c : cases) {
    search->txtEsalNO.SetText(QString::fromLatin1(c.from));
    search->txtEsalNOTo.SetText(QString::fromLatin1(c.to));
    search->txtRecivier.SetText(QString::fromLatin1(c.name));
    search->CmdFind_Click();
    EXPECT_EQ(found(), QString::fromLatin1(c.codes)) << c.from << ".." << c.to << " " << c.name;
  }
  // The last row of the table left only number 7 in the grid, so row 1 is that permission.
  search->Flex.SetRow(1);
  search->Flex_Click();
  EXPECT_EQ(screen.txtBookNo.Text(), QStringLiteral("7"));
  // The keyboard shows a line as the click does: "عرض", or Enter on the line.
  search->txtEsalNO.SetText(QStringLiteral("8"));
  search->txtEsalNOTo.SetText(QStringLiteral("9"));
  search->txtRecivier.SetText(QString());
  search->CmdFind_Click();
  ASSERT_EQ(search->Flex.Rows(), 3);
  search->Flex.SetRow(1);
  search->CmdShow.Press();
  // Compared with the grid's own row and not with a fixed 8 or 9, since the order of the lines
  // found is not what is tested here.
  EXPECT_EQ(screen.txtBookNo.Text(), search->Flex.TextMatrix(1, QStringLiteral("Trans_Code")));
  search->Flex.SetRow(2);
  search->Flex.SetFocus();
  forms::keyboard::Press(search->Flex, Qt::Key_Return);
  EXPECT_EQ(screen.txtBookNo.Text(), search->Flex.TextMatrix(2, QStringLiteral("Trans_Code")));
  // Without this the check after Enter would prove nothing: if both rows held the same number, the
  // screen could still be showing the first.
  EXPECT_NE(search->Flex.TextMatrix(1, QStringLiteral("Trans_Code")), search->Flex.TextMatrix(2, QStringLiteral("Trans_Code")));
  screen.cmdExit_Click();
  EXPECT_EQ(forms::Form::Find<FrmPermisionSafeSpendHomeSearch>(), nullptr) << "the search closes with its screen";
}

}  // namespace

// A permission's line typed as the X server delivers an Arabic layout (digits with their
// Latin key codes, Arabic-Indic text and the group-switch modifier; letters by their code
// points): Tab from the recipient enters the line at its permission number and walks the
// cells a clerk types in.
TEST_F(HomeSpending, ALineIsTypedFromTheRecipientOnWithKeysAlone) {
  auto& f = open<FrmPermisionSafeSpendHome>();
  if (f.TxtModFlag.Text() != QLatin1String("N")) f.cmdNew_Click();
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  const auto typeX = [](const QString& text) {
    for (const QChar ch : text) {
      // Asked again for each character, because the first key in a cell may open an editor that
      // takes the focus, and the following keys have to go there.
      QWidget* w = QApplication::focusWidget();
      ASSERT_NE(w, nullptr);
      const char16_t u = ch.unicode();
      const bool digit = (u >= 0x0660 && u <= 0x0669) || u == 0x066B;
      // An Arabic-Indic digit gets the key of its Latin counterpart: U+0663 gives Key_0 + 3, which
      // is Key_3. The decimal separator U+066B keeps its own code but carries the group-switch
      // modifier like the digits; other characters use their code point.
      const int key = u == 0x066B ? 0x066B : digit ? Qt::Key_0 + (u - 0x0660) : u;
      const Qt::KeyboardModifiers mods = digit ? Qt::GroupSwitchModifier : Qt::NoModifier;
      QKeyEvent press(QEvent::KeyPress, key, mods, QString(ch));
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, key, mods, QString(ch));
      // The press may have moved the focus, so the release goes to the widget that holds it now,
      // or to the first one when none does.
      QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : w, &release);
    }
  };
  const auto col = [&] { return f.Flex.ColKey(f.Flex.Col()); };
  f.txtRecivier.SetFocus();
  forms::keyboard::PressFocused(Qt::Key_Tab);
  ASSERT_TRUE(f.Flex.HasFocus());
  EXPECT_EQ(col(), QStringLiteral("CheckNo"));
  // Typed in Arabic-Indic digits and found in the cell as Latin "301" once Tab has closed it. The
  // value below shows the same for the decimal separator: it becomes a point, giving "1250.5".
  typeX(QStringLiteral("٣٠١"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("CheckNo")), QStringLiteral("301"));
  EXPECT_EQ(col(), QStringLiteral("Value"));
  typeX(QStringLiteral("١٢٥٠٫٥"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("Value")), QStringLiteral("1250.5"));
  EXPECT_EQ(col(), QStringLiteral("MsroofType"));
}

// A second line from the keyboard: Tab from the last cell of the last line goes on to "+"
// (no line is added by the walk itself), Space there adds a line and puts the keyboard in its
// permission number; the two lines are saved with Alt+ح. Shift+Tab from "+" goes back into
// the lines.
TEST_F(HomeSpending, ASecondLineIsAddedAndSavedWithKeysAlone) {
  addCheque(kHome, "1000", "2026-01-01");
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1), {{QStringLiteral("5"), QStringLiteral("40")}});
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  const auto col = [&] { return f.Flex.ColKey(f.Flex.Col()); };
  // Note is the last cell of the walk, and the only line is also the last one, so the next Tab has
  // no cell left to go to.
  f.Flex.Select(1, f.Flex.ColIndex(QStringLiteral("Note")));
  f.Flex.SetFocus();
  forms::keyboard::TypeArabic(QStringLiteral("خبز"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(f.Flex.TextMatrix(1, QStringLiteral("Note")), QStringLiteral("خبز"));
  ASSERT_TRUE(f.CmdAddBranch.HasFocus()) << "Tab from the last line's last cell reaches +";
  // The heading and the one line: going past the end must not add an empty line, which would be
  // stored with the permission.
  EXPECT_EQ(f.Flex.Rows(), 2);
  forms::keyboard::PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(f.Flex.HasFocus());
  EXPECT_EQ(std::make_pair(f.Flex.Row(), col()), std::make_pair(1, QStringLiteral("Note")));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  ASSERT_TRUE(f.CmdAddBranch.HasFocus());

  forms::keyboard::PressFocused(Qt::Key_Space);
  EXPECT_EQ(f.Flex.Rows(), 3);
  ASSERT_TRUE(f.Flex.HasFocus()) << "the new line is typed at once";
  EXPECT_EQ(std::make_pair(f.Flex.Row(), col()), std::make_pair(2, QStringLiteral("CheckNo")));
  forms::keyboard::TypeArabic(QStringLiteral("٣٠٢"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  forms::keyboard::TypeArabic(QStringLiteral("٦٠"));
  forms::keyboard::PressFocused(Qt::Key_Tab);
  EXPECT_EQ(col(), QStringLiteral("MsroofType"));
  // The expense type is set from code here; the focus is then put back into the lines, so that the
  // save shortcut is pressed from where a clerk would be.
  f.Flex.SetTextMatrix(2, QStringLiteral("MsroofType"), QStringLiteral("6"));
  f.Flex.SetFocus();
  // 0x062D is the code point of the letter ح, which an Arabic layout sends as the key code; the
  // shortcut must answer to it while a grid cell has the focus.
  forms::keyboard::PressFocused(0x062D, Qt::AltModifier, QStringLiteral("ح"));
  ASSERT_EQ(lastText(), kSaved);
  // Read in the order the lines were written. The first line was given no permission number and
  // shows null, while the second has the 302 and the 60 typed in Arabic digits.
  EXPECT_EQ(rowsOf(QStringLiteral("select Msroof_ID, Donation_Money, Cheq_No from tblTransDetailsMoney where Trans_Header_ID=%1 "
                                  "order by Trans_Details_ID")
                       .arg(lastPermission())),
            QStringLiteral("5|40|null,6|60|302"));
}

// A line's statement is the clerk's own text: its colons, semicolons and hamzas, typed in
// the cell from the keyboard, are stored as typed.
TEST_F(HomeSpending, ALinesStatementIsStoredAsTyped) {
  addCheque(kHome, "1000", "2026-01-01");
  auto& f = typePermission(kHome, kSecretary, QDate(2026, 5, 1),
                           {{QStringLiteral("5"), QStringLiteral("40")}, {QStringLiteral("6"), QStringLiteral("60")}});
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  // A colon and a hamza in the first, a semicolon in the second. Neither holds a comma, because
  // the stored rows are compared below as one text joined with commas.
  const QStringList statements = {QStringLiteral("شراء أغذية: ديسمبر"), QStringLiteral("فاتورة; نوفمبر")};
  for (int line = 1; line <= 2; ++line) {
    f.Flex.Select(line, f.Flex.ColIndex(QStringLiteral("Note")));
    f.Flex.SetFocus();
    forms::keyboard::TypeArabic(statements[line - 1]);
    // Tab leaves the cell and so puts the typed text into the grid before the next line is
    // selected or the save begins.
    forms::keyboard::PressFocused(Qt::Key_Tab);
  }
  f.cmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  EXPECT_EQ(rowsOf(QStringLiteral("select Notes from tblTransDetailsMoney where Trans_Header_ID=%1 order by Trans_Details_ID")
                       .arg(lastPermission())),
            statements.join(QLatin1Char(',')));
}
