// Suppliers, customers and beneficiaries: codes under their accounts, the duplicate rules
// within a kind, the kind a save leaves, the supplier's account under "2206" living and
// dying with him in one transaction, and the lists refreshed on coming back.
#include "CopiesAtOnce.h"
#include "LookupLists.h"
#include "ModUserPermsion.h"
#include "PersonsFixture.h"
#include "PersonsRegister.h"

namespace {

using namespace fenvaro::persons;
namespace text = fenvaro::dataentry::text;

class Registers : public PersonsTest {
 protected:
  // Saves one new person. Without a code the one proposed by New is kept; a blank such as " " is
  // not empty and is typed in, which lets a test reach the missing-code message. After a refusal
  // the entry stays open, so the caller must press Undo before going on.
  void add(PersonsRegister& f, const QString& name, const QString& code = {}) {
    f.cmdNew.Press();
    if (!code.isEmpty()) f.TxtPersonCode.SetText(code);
    f.TxtPersonName.SetText(name);
    answers->Clear();
    f.cmdSave.Press();
  }
  // The account is tied to its person by the text in RltedTblID, such as "tblSuppClientDonator/5".
  // The result is one line of code, name, parent, security level and account level, and it is
  // empty when the person has no account.
  QString account(long person) {
    return text(QStringLiteral("select Acc_Code || ' ' || Acc_Name || ' ' || Parent_ID || ' ' || Sec_Level || ' ' || "
                               "Acc_Level from tblAccounts where RltedTblID='tblSuppClientDonator/%1'")
                    .arg(person));
  }
  // Expects the name to be held by one person only, as it takes whichever row the query gives
  // first.
  long personNamed(const QString& name) {
    return scalar(QStringLiteral("select Person_ID from tblSuppClientDonator where Person_Name=N'%1'").arg(name))
        .toString()
        .toLong();
  }
};

TEST_F(Registers, NewCodesFollowTheKindsAccount) {
  struct Case {
    PersonsRegister* screen;
    const char* first;
    const char* second;
  };
  auto& suppliers = open<FrmPersonsSupplier>();
  auto& customers = open<FrmPersonsCustomer>();
  auto& beneficiaries = open<FrmPersonsBeneficiary>();
  // A code is the number of the kind's parent account followed by a running number: 2206 and 01
  // give 220601. The screens share one table, yet each counts from 01, so a code saved in one kind
  // does not move the next code of another.
  for (const Case& c : {Case{&suppliers, "220601", "220602"}, Case{&customers, "060301", "060302"},
                        Case{&beneficiaries, "060401", "060402"}}) {
    // "R" marks browsing. With no record of this kind there is nothing to edit, so the button is
    // off.
    EXPECT_EQ(c.screen->TxtModFlag.Text(), QStringLiteral("R"));
    EXPECT_FALSE(c.screen->CmdEdit.Enabled());
    c.screen->cmdNew.Press();
    EXPECT_EQ(c.screen->TxtPersonCode.Text(), QString::fromUtf8(c.first));
    // Presses New a second time before saving. Nothing was stored in between, so the same code is
    // proposed again and the next one is 220602, not 220603.
    add(*c.screen, QStringLiteral("شركة النور"));
    EXPECT_EQ(lastText(), text::Saved);
    EXPECT_EQ(c.screen->TxtModFlag.Text(), QStringLiteral("R"));
    c.screen->cmdNew.Press();
    EXPECT_EQ(c.screen->TxtPersonCode.Text(), QString::fromUtf8(c.second));
    c.screen->CmdUndo.Press();
  }
  // A customer and a beneficiary may share a supplier's name; each row is of its kind.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_Name=N'شركة النور'")), 3);
  // The flags may be Null, so each is turned into 0 before adding; a sum of 1 then means that
  // exactly one kind is set.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where coalesce(IsSupp,0)+coalesce(IsClient,0)+"
                                 "coalesce(IsBeneficary,0)=1 and IsDonator is null")),
            3);
  EXPECT_EQ(count(QStringLiteral("tblAccounts where RltedTblID like 'tblSuppClientDonator/%'")), 1)
      << "only the supplier owns an account";
}

TEST_F(Registers, WithoutItsParentAccountNoCodeIsProposedAndNoneIsSaved) {
  // The customers' codes are built under this account, so with it gone there is nothing to derive
  // a code from.
  exec(QStringLiteral("delete from tblAccounts where Acc_ID=98"));
  auto& f = open<FrmPersonsCustomer>();
  f.cmdNew.Press();
  EXPECT_EQ(f.TxtPersonCode.Text(), QString());
  f.TxtPersonName.SetText(QStringLiteral("عميل"));
  // The missing code stops the save before anything is written, although the name is filled in.
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى إدخال كود الشخص"));
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator")), 0);
}

TEST_F(Registers, CodesAndNamesAreUniqueWithinAKind) {
  auto& f = open<FrmPersonsSupplier>();
  add(f, QStringLiteral("مورد أ"), QStringLiteral("5"));
  // A customer holding code 6, added straight to the table, so that the last case can repeat both
  // his code and his name as a supplier.
  addPerson(QStringLiteral("Person_Code, Person_Name, IsClient"), QStringLiteral("'6', N'عميل ب', 1"));
  struct Case {
    const char* code;
    const char* name;
    const char* message;
  } const cases[] = {
      {" ", "مورد", "عفوا يرجى إدخال كود الشخص"},
      {"7", "  ", "عفوا يرجى إدخال أسم الشخص"},
      {"5", "مورد ج", "عفوا لقد سبق تسجيل شخص بهذا الكود من قبل"},
      {"7", " مورد أ ", "عفوا لقد سبق تسجيل هذا الشخص من قبل"},
      {"6", "عميل ب", "لقد تمت عملية الحفظ بنجاح"},
  };
  // Code 5 is refused even with a new name, and the first supplier's name even with a new code and
  // blanks around it. The customer's code and name together are accepted, as only suppliers are
  // compared.
  for (const Case& c : cases) {
    add(f, QString::fromUtf8(c.name), QString::fromUtf8(c.code));
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message)) << c.message;
    EXPECT_EQ(answers->Last().icon, 0);
    f.CmdUndo.Press();
  }
  // Editing a supplier without changing his code or name passes; twice in a row writes
  // the same record.
  f.CmdFrist.Press();
  // The second round starts from the state the first save left. It fails if a save moves to
  // another record, or if the row is taken for its own duplicate.
  for (int i = 0; i < 2; ++i) {
    f.CmdEdit.Press();
    f.TxtNotes.SetText(QStringLiteral("ملاحظة %1").arg(i));
    f.cmdSave.Press();
    EXPECT_EQ(lastText(), text::Saved);
  }
  // The supplier added first and the one from the last case; the two edits added no row.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where IsSupp=1")), 2);
  EXPECT_EQ(text(QStringLiteral("select Notes from tblSuppClientDonator where Person_Code='5'")),
            QStringLiteral("ملاحظة 1"));
}

// Eight copies adding a supplier at the same moment under the code each was proposed (the
// same one): one supplier keeps the code, every other copy is told it is taken, as a single
// copy is, and stores nothing.
TEST_F(Registers, EightCopiesSavingOneCodeStoreOneSupplier) {
  constexpr int kCopies = 8;
  // Filled in by the preparing step and used by the saving step, so each copy has its screen open
  // and its code proposed before the saves begin.
  PersonsRegister* f = nullptr;
  QString proposed;
  const std::vector<int> statuses = fenvaro::testing::SortedSavesAtOnce(
      kCopies, dir.filePath(QStringLiteral("persons.db")),
      [&](int copy) {
        f = &open<FrmPersonsSupplier>();
        f->cmdNew.Press();
        proposed = f->TxtPersonCode.Text();
        // The names differ by copy, so the code is the only thing the saves can clash on.
        f->TxtPersonName.SetText(QStringLiteral("مورد النسخة %1").arg(copy));
      },
      [&](int) {
        answers->Clear();
        f->cmdSave.Press();
        // 1 is a stored supplier, 2 a refusal for a taken code with the entry still open as new,
        // and 3 any other outcome. A copy that fails with a plain save error therefore gives 3 and
        // fails the test.
        if (lastText() == text::Saved) return 1;
        if (lastText() == QStringLiteral("عفوا لقد سبق تسجيل شخص بهذا الكود من قبل") && f->TxtModFlag.Text() == QStringLiteral("N"))
          return 2;
        return 3;
      });
  EXPECT_EQ(statuses, fenvaro::testing::OneStoredOthersRefused(kCopies));
  // Counted in the table as well, in case a copy reported a refusal but had stored its row.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where IsSupp=1")), 1);
}

TEST_F(Registers, ASuppliersAccountIsMadeRenamedAndDeletedWithHim) {
  auto& f = open<FrmPersonsSupplier>();
  add(f, QStringLiteral("مورد الاغذية"));
  add(f, QStringLiteral("مورد الملابس"));
  const long first = personNamed(QStringLiteral("مورد الاغذية"));
  const long second = personNamed(QStringLiteral("مورد الملابس"));
  // Read as code 220601, the supplier's name, parent 2206, security level 2 and account level 4.
  EXPECT_EQ(account(first), QStringLiteral("220601 مورد الاغذية 2206 2 4"));
  EXPECT_EQ(account(second), QStringLiteral("220602 مورد الملابس 2206 2 4"));

  f.CmdFrist.Press();
  f.CmdEdit.Press();
  f.TxtPersonName.SetText(QStringLiteral("مورد الخضروات"));
  f.cmdSave.Press();
  EXPECT_EQ(account(first), QStringLiteral("220601 مورد الخضروات 2206 2 4")) << "renamed, code kept";

  // A supplier whose account went missing gets a new one on his next save.
  exec(QStringLiteral("delete from tblAccounts where RltedTblID='tblSuppClientDonator/%1'").arg(first));
  // The account is made again with a new code: 220602 is still in use, so the next is 220603, and
  // the freed 220601 is not given out again.
  f.CmdEdit.Press();
  f.cmdSave.Press();
  EXPECT_EQ(account(first), QStringLiteral("220603 مورد الخضروات 2206 2 4"));

  // A supplier a document names stays, and so does his account.
  addReceiptOf(first);
  // The delete asks first; the Yes is set ahead so that the refusal comes from the receipt and not
  // from the question.
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Linked);
  EXPECT_FALSE(account(first).isEmpty());
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator")), 2);

  f.CmdLast.Press();
  // Stops the test if the last record is not the second supplier, as the delete below would
  // otherwise act on the wrong one.
  ASSERT_EQ(f.TxtID.Text(), QString::number(second));
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  // Checked by the person's key, so it shows that the account went in the same delete as its
  // supplier.
  EXPECT_TRUE(account(second).isEmpty());
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator")), 1);
  EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("مورد الخضروات")) << "the last row of the fresh list";
}

TEST_F(Registers, ASupplierIsNotStoredWithoutHisAccount) {
  // The suppliers' account cannot be written.
  addRefusal(QStringLiteral("RefuseSupplierAccounts"), QStringLiteral("tblAccounts"), QStringLiteral("insert"),
             QStringLiteral("no account"), QStringLiteral("new.Parent_ID='2206'"));
  auto& f = open<FrmPersonsSupplier>();
  f.cmdNew.Press();
  f.TxtPersonCode.SetText(QStringLiteral("1"));
  f.TxtPersonName.SetText(QStringLiteral("مورد"));
  f.cmdSave.Press();
  // The refused account insert fails the whole save. The entry stays open as new with its name, so
  // the user can try again, and no supplier is left without an account.
  EXPECT_EQ(lastText(), text::SaveFailed);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.TxtPersonName.Text(), QStringLiteral("مورد"));
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator")), 0);
}

TEST_F(Registers, ASaveLeavesTheRowOfTheScreensKindOnly) {
  // One row that is donor, supplier and customer at once, so the customers' screen finds it
  // although it is of other kinds too.
  const long both = addPerson(QStringLiteral("Person_Code, Person_Name, IsDonator, IsSupp, IsClient"),
                              QStringLiteral("'1', N'مختلط', 1, 1, 1"));
  auto& f = open<FrmPersonsCustomer>();
  f.CmdFrist.Press();
  f.CmdEdit.Press();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  // The save sets the screen's own flag and writes Null, not 0, into the other three; fieldsOf
  // shows the difference, since it prints Null as "null".
  EXPECT_EQ(fieldsOf(QStringLiteral("select IsDonator, IsSupp, IsClient, IsBeneficary from tblSuppClientDonator where "
                                     "Person_ID=%1")
                         .arg(both)),
            QStringLiteral("null null True null"));
  // Although the row was a supplier's, saving it as a customer makes no ledger account.
  EXPECT_EQ(count(QStringLiteral("tblAccounts where RltedTblID like 'tblSuppClientDonator/%'")), 0);
}

TEST_F(Registers, ListsAddedElsewhereAreOfferedOnComingBackWithTheChoicesKept) {
  exec(QStringLiteral("insert into tblDonPostion (Pos_Name) values (N'مهندس')"));
  const long cairo = addPlace(QStringLiteral("القاهرة"));
  const long shubra = addPlace(QStringLiteral("شبرا"), cairo);
  auto& f = open<FrmPersonsBeneficiary>();
  f.cmdNew.Press();
  // The only job has key 1, because the fixture restarted the keys.
  f.DCJobs.SetBoundText(QStringLiteral("1"));
  f.DCGovern.SetBoundText(QString::number(cairo));
  // Choosing the governorate fills the list of districts, so it has to be chosen before a district
  // can be.
  ASSERT_EQ(f.DCCity.ListCount(), 1) << "the governorate's districts";
  f.DCCity.SetBoundText(QString::number(shubra));

  f.cmdJobs.Press();
  auto* jobs = forms::Form::Find<FrmAddJobs>();
  ASSERT_NE(jobs, nullptr);
  jobs->cmdNew.Press();
  jobs->TxtJobName.SetText(QStringLiteral("طبيب"));
  jobs->cmdSave.Press();
  // Written straight to the table with no screen involved, so only a fresh reading of the
  // districts can find it.
  addPlace(QStringLiteral("حلوان"), cairo);

  // Both lists are read again here. The choices are checked by their text, since a new row may
  // change the position of the chosen one.
  f.BringToFront();
  EXPECT_EQ(f.DCJobs.ListCount(), 2);
  EXPECT_EQ(f.DCJobs.Text(), QStringLiteral("مهندس"));
  EXPECT_EQ(f.DCCity.ListCount(), 2);
  EXPECT_EQ(f.DCCity.Text(), QStringLiteral("شبرا"));
  f.TxtPersonName.SetText(QStringLiteral("مستفيد"));
  f.cmdSave.Press();
  // The stored keys show that the choices were kept as values and not just as text on the screen:
  // job 1, then the governorate and the district.
  EXPECT_EQ(text(QStringLiteral("select Pos_ID || ' ' || ParentPlace_ID || ' ' || City_ID from tblSuppClientDonator")),
            QStringLiteral("1 %1 %2").arg(cairo).arg(shubra));
}

TEST_F(Registers, EachScreenNumberOpensItsWindow) {
  const std::pair<int, const char*> screens[] = {
      {5, "FrmPersonsDonator"}, {7, "FrmPersonsSupplier"}, {8, "FrmPersonsCustomer"},
      {9, "FrmPersonsBeneficiary"}, {10, "FrmAddDonatNatur"}, {11, "FrmAddDonStatus"},
      {12, "FrmAddJobs"}, {13, "FrmAddKnowledgeWay"}, {14, "FrmAddPlaces"},
      {15, "FrmAddPlacesSub"},
  };
  for (auto [screen, window] : screens) {
    // The permission check also opens the window when the user may use it, which is why the form
    // can be looked up right after.
    EXPECT_TRUE(fenvaro::core::CheckPermission(3, screen, false)) << screen;
    auto* f = forms::Form::Find(QString::fromUtf8(window));
    ASSERT_NE(f, nullptr) << window;
    EXPECT_TRUE(f->IsVisible()) << window;
    // Every window has to fit a screen of 1366 by 768.
    EXPECT_LE(f->Width(), 1366) << window;
    EXPECT_LE(f->Height(), 768) << window;
  }
}

}  // namespace
