// The master-data screens: each one's checks in order with their messages, its duplicate
// rules, and its delete guard.
#include <ado/ado.h>

#include "CopiesAtOnce.h"
#include "FrmCurrancey.h"
#include "MasterDataFixture.h"
#include "frmAddDept.h"
#include "frmDonations.h"
#include "frmMasroofType.h"

namespace {

using namespace fenvaro::masterdata;
namespace text = fenvaro::dataentry::text;

// Adds nothing to MasterDataTest; it gives the cases below one suite name while they work through
// the fixture's helpers, its database and the recorded message answers.
class Screens : public MasterDataTest {};

// ---- departments and homes -----------------------------------------------------------------

struct DeptCase {
  const char* code;
  const char* name;
  bool home;
  int kind;  // -1 none
  const char* message;
  // Zero stands for a message shown without an icon, so a plain text and an information message
  // are told apart.
  int icon;
};

// Each row gets past the checks that stopped the rows above it and fails at a later one, so the
// messages come out in the order the screen tests: code given, code numeric, name given, name not
// a number, kind of home chosen, code free, name free.
TEST_F(Screens, DepartmentChecksInOrder) {
  // The stored row that the last two cases collide with. The code 60102 is typed without its
  // leading zero and still counts as 060102, and the name typed with spaces around it still counts
  // as the same name.
  addDepartment(QStringLiteral("060102"), QStringLiteral("دار الأمل"), 2);
  const DeptCase cases[] = {
      {"", "", false, -1, "يرجى ادخال كود الادارة", forms::vbInformation},
      {"12a", "", false, -1, "يرجى ادخال كود الادارة بقيمة عددية", forms::vbInformation},
      {"060109", "  ", false, -1, "يرجى ادخال اسم الادارة", forms::vbInformation},
      {"060109", "123", false, -1, "يرجى ادخال اسم الادارة بقيمة حرفية", forms::vbInformation},
      {"060109", "دار النور", true, -1, "عفوا يرجى تحديد نوع الدار ", 0},
      {"60102", "دار النور", true, 0, "عفوا لقد سبق تسجيل كود هذه الادارة", forms::vbInformation},
      {"060109", " دار الأمل ", true, 0, "عفوا لقد سبق تسجيل اسم هذه الادارة", forms::vbInformation},
  };
  auto& f = open<frmAddDept>();
  for (const DeptCase& c : cases) {
    f.cmdNew.Press();
    f.txtDeptCode.SetText(QString::fromUtf8(c.code));
    f.txtDeptName.SetText(QString::fromUtf8(c.name));
    (c.home ? f.Opt2 : f.Opt1).SetValue(true);
    f.CboDarType.SetListIndex(c.kind);
    // Messages from New must not be counted, because the size check below has to prove that one
    // save gives exactly one message and stops at the first failed check.
    answers->Clear();
    f.cmdSave.Press();
    ASSERT_EQ(answers->Messages().size(), 1u) << c.message;
    EXPECT_EQ(answers->Last().text, QString::fromUtf8(c.message));
    EXPECT_EQ(answers->Last().icon, c.icon) << c.message;
    EXPECT_TRUE(answers->Last().rightToLeft());
    // A refused save leaves the screen in its new-record mode, so the user can correct the entry
    // and save again.
    EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
    // Leaves the refused entry, so the next round presses New from a settled screen and not from
    // the middle of an unsaved record.
    f.CmdUndo.Press();
  }
  // The main administration and the department added above; none of the refused saves left a row.
  EXPECT_EQ(count(QStringLiteral("tblDepartment")), 2);
}

// Eight copies adding a department at the same moment under the code each was proposed (the
// same one): one stores it, and every other copy is told the code is taken, as a single copy
// is, rather than that the save failed.
TEST_F(Screens, EightCopiesSavingOneDepartmentCodeStoreOne) {
  constexpr int kCopies = 8;
  // The first callback sets this pointer and the second one uses it, so within a copy the screen
  // must be opened and filled before the save is pressed.
  frmAddDept* f = nullptr;
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("test.db")),
      [&](int copy) {
        f = &open<frmAddDept>();
        f->cmdNew.Press();
        // The code box is left as New proposed it, while the names differ by one letter: copy 0
        // gets U+0623 and copy 7 gets U+062A. Only the code can then collide; equal names would
        // let the name check refuse a copy and hide what is tested.
        f->txtDeptName.SetText(QStringLiteral("ادارة النسخة %1").arg(QChar(u'\u0623' + copy)));
        f->Opt1.SetValue(true);
      },
      [&](int) {
        answers->Clear();
        f->cmdSave.Press();
        // Status 1 is a stored department, 2 a refusal for the taken code with the screen still on
        // its new record, and 3 whatever else happened. A copy told about the code but thrown out
        // of new-record mode therefore counts as 3 and fails the test.
        if (lastText() == text::Saved) return 1;
        if (lastText() == QStringLiteral("عفوا لقد سبق تسجيل كود هذه الادارة") && f->TxtModFlag.Text() == QStringLiteral("N"))
          return 2;
        return 3;
      });
  EXPECT_EQ(statuses, fenvaro::testing::OneStoredOthersRefused(kCopies));
  // The main administration and the single stored copy. The statuses report what the screens said;
  // this count checks what the table really holds.
  EXPECT_EQ(count(QStringLiteral("tblDepartment")), 2);
}

TEST_F(Screens, SavingAHomeStoresItsRowAndItsAccounts) {
  auto& f = open<frmAddDept>();
  f.cmdNew.Press();
  EXPECT_EQ(f.txtDeptCode.Text(), QStringLiteral("060102")) << "after the main administration's 060101";
  EXPECT_TRUE(f.Opt1.Value());
  EXPECT_EQ(f.CboDarType.ListIndex(), -1);
  f.txtDeptCode.SetText(QStringLiteral("060102"));
  // The spaces around the name are there to be trimmed; the row read back below must hold the bare
  // name.
  f.txtDeptName.SetText(QStringLiteral("  دار الأمل "));
  f.txtDeptAddress.SetText(QStringLiteral("شارع النيل"));
  f.Opt2.SetValue(true);
  f.CboDarType.SetListIndex(1);
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(answers->Last().icon, 0);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  auto rs = conn().Execute(QStringLiteral("select * from tblDepartment where Dep_Code='060102'"));
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs("Dep_Name").toString(), QStringLiteral("دار الأمل"));
  // The second option button is stored as type 2, and the kind as its zero-based place in the
  // list, here 1.
  EXPECT_EQ(rs("Dep_Type").toString(), QStringLiteral("2"));
  EXPECT_EQ(rs("DarType").toString(), QStringLiteral("1"));
  // Phone and notes were both left empty but are stored differently: the phone as null, the notes
  // as an empty string. Queries on these columns have to allow for that difference.
  EXPECT_TRUE(rs("Dep_Phone").isNull());
  EXPECT_FALSE(rs("Notes").isNull());
  EXPECT_EQ(rs("Notes").toString(), QString());
  EXPECT_EQ(rs("User_ID").toString(), QStringLiteral("1"));
  const QString id = rs("Dep_ID").toString();
  // A department's accounts carry its table name and key in RltedTblID, such as tblDepartment/2
  // for key 2. Saving a home creates three of them together with its row.
  EXPECT_EQ(count(QStringLiteral("tblAccounts where RltedTblID='tblDepartment/%1'").arg(id)), 3);
  // The saved row is the shown record at once: editing it is no duplicate of itself.
  EXPECT_EQ(f.TxtID.Text(), id);
  f.CmdEdit.Press();
  f.txtDeptPhone.SetText(QStringLiteral("0123"));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  // Still the main administration and this home: the second save updated the row that TxtID names
  // and added none.
  EXPECT_EQ(count(QStringLiteral("tblDepartment")), 2);
  EXPECT_EQ(scalar(QStringLiteral("select Dep_Phone from tblDepartment where Dep_ID=%1").arg(id)).toString(),
            QStringLiteral("0123"));
}

TEST_F(Screens, AnUnchangedDepartmentSavedThroughEditPassesItsDuplicateChecks) {
  addDepartment(QStringLiteral("060102"), QStringLiteral("دار الأمل"), 2);
  auto& f = open<frmAddDept>();
  // The added department comes after the main administration, with which the screen opens, so Last
  // reaches it.
  f.CmdLast.Press();
  EXPECT_EQ(f.txtDeptName.Text(), QStringLiteral("دار الأمل"));
  f.CmdEdit.Press();
  // Nothing was changed, so the code and name being saved are the ones already stored; the
  // duplicate checks must leave out the record under edit.
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(scalar(QStringLiteral("select DarType from tblDepartment where Dep_Code='060102'")).toString(), QStringLiteral("0"));
}

TEST_F(Screens, TheMainAdministrationIsNeverDeletedAndNothingIsAsked) {
  auto& f = open<frmAddDept>();
  EXPECT_EQ(f.TxtID.Text(), QStringLiteral("1"));
  f.CmdDelete.Press();
  // One message means that the refusal came without a confirmation question before it; no answer
  // was prepared for one either.
  ASSERT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف الادارة الرئيسية"));
  EXPECT_EQ(answers->Last().icon, 0);
  EXPECT_EQ(count(QStringLiteral("tblDepartment")), 1);
}

TEST_F(Screens, DeletingADepartmentTakesEveryAccountLinkedToIt) {
  const long id = addDepartment(QStringLiteral("060102"), QStringLiteral("دار الأمل"), 2);
  ASSERT_EQ(count(QStringLiteral("tblAccounts where RltedTblID='tblDepartment/%1'").arg(id)), 3);
  auto& f = open<frmAddDept>();
  f.CmdLast.Press();
  // The reply is set before Delete is pressed because the question is asked, and answered, inside
  // that press.
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  EXPECT_EQ(count(QStringLiteral("tblDepartment where Dep_ID=%1").arg(id)), 0);
  EXPECT_EQ(count(QStringLiteral("tblAccounts where RltedTblID='tblDepartment/%1'").arg(id)), 0);
  // With its record gone, the screen moves to the one that is left, the main administration with
  // key 1.
  EXPECT_EQ(f.TxtID.Text(), QStringLiteral("1"));
}

TEST_F(Screens, ADepartmentWhoseAccountJournalLinesNameStaysWithItsAccounts) {
  const long id = addDepartment(QStringLiteral("060102"), QStringLiteral("دار الأمل"), 2);
  // Picks the one of the department's three accounts that lies under parent 41. A journal line on
  // a single account is enough to hold back the whole deletion.
  const QString acc = scalar(QStringLiteral("select Acc_ID from tblAccounts where Parent_ID='41' and "
                                            "RltedTblID='tblDepartment/%1'")
                                 .arg(id))
                          .toString();
  // The header is stored first, and the money line after it refers to it by key 1 and names the
  // chosen account.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date) values (1, '1', 13, '2026-01-05')"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) values (1, %1, 0, 5)")
           .arg(acc));
  auto& f = open<frmAddDept>();
  f.CmdLast.Press();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Linked);
  EXPECT_EQ(count(QStringLiteral("tblDepartment where Dep_ID=%1").arg(id)), 1);
  // All three accounts are still there, including the two that no journal line names, so a refused
  // deletion leaves nothing half done.
  EXPECT_EQ(count(QStringLiteral("tblAccounts where RltedTblID='tblDepartment/%1'").arg(id)), 3);
  EXPECT_EQ(f.txtDeptName.Text(), QStringLiteral("دار الأمل"));
  // Moving away and back makes the screen show the record again; the name still standing in the
  // box would not prove that the record can be reached.
  f.CmdFrist.Press();
  f.CmdLast.Press();
  EXPECT_EQ(f.txtDeptName.Text(), QStringLiteral("دار الأمل")) << "still in the screen's rows";
}

TEST_F(Screens, AnApostropheInANameIsJustText) {
  auto& f = open<frmAddDept>();
  f.cmdNew.Press();
  f.txtDeptCode.SetText(QStringLiteral("060105"));
  f.txtDeptName.SetText(QStringLiteral("دار أم' كلثوم"));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  // Inside an SQL literal two apostrophes stand for one, so this looks for the name exactly as it
  // was typed. It finds the row only if the save neither broke on the apostrophe nor stored it
  // doubled.
  EXPECT_EQ(count(QStringLiteral("tblDepartment where Dep_Name=N'دار أم'' كلثوم'")), 1);
}

// ---- donation aims -------------------------------------------------------------------------

TEST_F(Screens, DonationAimChecksAndDuplicates) {
  // The stored aim that the third case repeats with spaces around it.
  exec(QStringLiteral("insert into tblDonations (Don_Name, Notes) values (N'أيتام', '')"));
  struct Case {
    const char* name;
    const char* message;
  } const cases[] = {
      {"   ", "يرجى ادخال اسم هدف التبرع"},
      {"2024", "يرجى ادخال اسم هدف التبرع بقيمة حرفية"},
      {"  أيتام  ", "عفوا لقد سبق تسجيل اسم هدف التبرع"},
      {"أيتام 2024", "لقد تمت عملية الحفظ بنجاح"},
  };
  auto& f = open<frmDonations>();
  // Names are judged after trimming: three spaces count as no name, and the padded third name is a
  // duplicate. A name made only of digits is refused, but the fourth, letters followed by 2024, is
  // saved.
  for (const Case& c : cases) {
    f.cmdNew.Press();
    f.txtDonName.SetText(QString::fromUtf8(c.name));
    answers->Clear();
    f.cmdSave.Press();
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
    f.CmdUndo.Press();
  }
  EXPECT_EQ(count(QStringLiteral("tblDonations where Don_Name=N'أيتام 2024' and Notes=''")), 1) << "empty notes are text";
}

// Each box takes as much text as its column keeps, and no more: a long aim's name is cut at
// the box (as typing stops there) and saved, never refused by the database after the fact.
TEST_F(Screens, TextBoxesAreAsLongAsTheirColumns) {
  auto& f = open<frmDonations>();
  EXPECT_EQ(f.txtDonName.MaxLength(), 200);
  EXPECT_EQ(f.txtNotes.MaxLength(), 150);
  f.cmdNew.Press();
  // Both texts are longer than their boxes: 250 letters are cut to 200 and 400 to 150. The name is
  // built from an Arabic letter because a name of digits would be refused before the lengths
  // mattered.
  f.txtDonName.SetText(QString(250, QChar(0x0647)));
  f.txtNotes.SetText(QString(400, u'n'));
  EXPECT_EQ(f.txtDonName.Text().size(), 200);
  answers->Clear();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("لقد تمت عملية الحفظ بنجاح"));
  // Compares the full texts and not just their lengths, so a further cut between the box and the
  // column would be noticed.
  EXPECT_EQ(count(QStringLiteral("tblDonations where Don_Name=N'%1' and Notes='%2'")
                      .arg(QString(200, QChar(0x0647)), QString(150, u'n'))),
            1);
}

// ---- currencies ----------------------------------------------------------------------------

TEST_F(Screens, CurrencyChecksDuplicatesAndUndo) {
  auto& f = open<FrmCurrancey>();
  struct Case {
    const char* name;
    const char* message;
  } const cases[] = {
      {"", "يرجى ادخال اسم العملة"},
      {"100", "يرجى ادخال اسم العملة بقيمة حرفية"},
      {"يورو", "عفوا لقد سبق تسجيل اسم العملة"},
      {"ين يابانى", "لقد تمت عملية الحفظ بنجاح"},
  };
  // The third name is refused because that currency is already in the test database, under key 3,
  // as the FindRec below shows.
  for (const Case& c : cases) {
    f.cmdNew.Press();
    f.txtCurName.SetText(QString::fromUtf8(c.name));
    answers->Clear();
    f.cmdSave.Press();
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message));
    f.CmdUndo.Press();
  }
  f.FindRec(3);
  f.CmdEdit.Press();
  f.txtCurName.SetText(QStringLiteral("تغيير"));
  // Undo during an edit brings back the stored name, so the save that follows writes the record's
  // own name and not the abandoned one.
  f.CmdUndo.Press();
  EXPECT_EQ(f.txtCurName.Text(), QStringLiteral("يورو"));
  f.CmdEdit.Press();
  answers->Clear();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved) << "its own name is no duplicate";
}

TEST_F(Screens, TheLocalCurrencyAndAnUnshownOneAreNeverDeleted) {
  auto& f = open<FrmCurrancey>();
  EXPECT_EQ(f.TxtID.Text(), QStringLiteral("1"));
  f.CmdDelete.Press();
  // The local currency, key 1, is refused with a single message, before any question.
  ASSERT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لا يجوز حذف هذا السجل"));
  // A currency just saved shows its key: it is asked about like any other.
  f.cmdNew.Press();
  f.txtCurName.SetText(QStringLiteral("درهم"));
  f.cmdSave.Press();
  EXPECT_EQ(f.TxtID.Text(), scalar(QStringLiteral("select Cur_ID from tblCurrencies where Cur_Name=N'درهم'")).toString());
  answers->Clear();
  // Answering no must leave the row in place; the yes further down shows that another currency
  // does go.
  answers->Answer(forms::vbNo);
  f.CmdDelete.Press();
  EXPECT_EQ(count(QStringLiteral("tblCurrencies where Cur_Name=N'درهم'")), 1);
  f.FindRec(4);
  answers->Clear();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  EXPECT_EQ(count(QStringLiteral("tblCurrencies where Cur_ID=4")), 0);
}

// ---- expense types -------------------------------------------------------------------------

TEST_F(Screens, ExpenseTypesOpenOnANewRecordAndShowANewKeyAtOnce) {
  // One row for each situation: kind 0, which the screen's list offers, kind 6, which the screen
  // leaves out, and kind 1, which is shown without a kind.
  exec(QStringLiteral("insert into tblMsroofatType (MsroofName, MsroofType) values (N'كهرباء', 0), (N'شيكات', 6), (N'توريد', 1)"));
  auto& f = open<frmMasroofType>();
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  answers->Clear();
  // Kind and name are both missing here, so the single message tells which of them is tested
  // first.
  f.cmdSave.Press();
  ASSERT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(lastText(), QStringLiteral("يرجى اختيار نوع المنصرف")) << "the kind is tested first";
  f.cmbMasroofDirection.SetListIndex(0);
  f.txtMasroofType.SetText(QStringLiteral("   "));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("يرجى ادخال اسم المنصرف"));
  f.txtMasroofType.SetText(QStringLiteral("  كهرباء "));
  f.txtNotes.SetText(QStringLiteral("   "));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  // The row inserted at the start and the one just saved; unlike departments, aims and currencies,
  // expense types have no duplicate check on the name.
  EXPECT_EQ(count(QStringLiteral("tblMsroofatType where MsroofName=N'كهرباء'")), 2) << "names may repeat";
  const QString key = f.TxtID.Text();
  EXPECT_EQ(scalar(QStringLiteral("select max(Msroof_ID) from tblMsroofatType")).toString(), key);
  // Notes of nothing but spaces become null here, whereas departments and donation aims keep empty
  // notes as text.
  EXPECT_TRUE(scalar(QStringLiteral("select Notes from tblMsroofatType where Msroof_ID=%1").arg(key)).isNull());
  EXPECT_EQ(scalar(QStringLiteral("select MsroofType from tblMsroofatType where Msroof_ID=%1").arg(key)).toString(),
            QStringLiteral("0"));
  EXPECT_TRUE(f.CmdEdit.Enabled());

  // Kind 6 is never among the rows; a row of another kind shows without a kind and its
  // save is refused, so its kind stays.
  f.CmdFrist.Press();
  EXPECT_EQ(f.txtMasroofType.Text(), QStringLiteral("كهرباء"));
  // Next goes from the first row straight to the third inserted one, passing over the kind 6 row
  // between them.
  f.CmdNext.Press();
  EXPECT_EQ(f.txtMasroofType.Text(), QStringLiteral("توريد"));
  EXPECT_EQ(f.cmbMasroofDirection.ListIndex(), -1);
  f.CmdEdit.Press();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("يرجى اختيار نوع المنصرف"));
  f.CmdUndo.Press();
  EXPECT_EQ(scalar(QStringLiteral("select MsroofType from tblMsroofatType where MsroofName=N'توريد'")).toString(),
            QStringLiteral("1"));
  // Counted before the deletion, since deleting an expense type must leave the accounts alone,
  // unlike deleting a department, which takes its linked accounts with it.
  const auto accounts = count(QStringLiteral("tblAccounts"));
  f.CmdLast.Press();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  EXPECT_EQ(count(QStringLiteral("tblAccounts")), accounts);
}

}  // namespace
