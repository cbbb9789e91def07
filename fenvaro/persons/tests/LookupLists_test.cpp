// The flat lists of a person's record: the duplicate rules, the screen after a save, the
// kind of a way of knowing, and the delete of an entry that persons use.
#include "LookupLists.h"
#include "PersonsFixture.h"
#include "forms/Keyboard.h"

namespace {

using namespace fenvaro::persons;
namespace text = fenvaro::dataentry::text;

class LookupLists : public PersonsTest {
 protected:
  // Saves `name` as a new entry (or as the shown entry's new name with `edit`).
  template <class F>
  void save(F& f, const QString& name, bool edit = false) {
    (edit ? f.CmdEdit : f.cmdNew).Press();
    f.NameBox.SetText(name);
    answers->Clear();
    f.cmdSave.Press();
  }

  // Two entries; then each case is typed as a new entry, or as a new name of the first.
  template <class F>
  void expectDuplicateRules(const char* table, const char* taken, const char* empty) {
    struct Case {
      const char* name;
      bool edit;
      const char* message;
    };
    auto& f = open<F>();
    save(f, QStringLiteral("ملابس"));
    save(f, QStringLiteral("اغذية"));
    const Case cases[] = {
        {"ملابس", false, taken},
        {"  ملابس ", false, taken},
        {"   ", false, empty},
        {"ملابس", true, "لقد تمت عملية الحفظ بنجاح"},
        {"اغذية", true, taken},
    };
    for (const Case& c : cases) {
      f.CmdUndo.Press();
      if (c.edit) f.CmdFrist.Press();
      save(f, QString::fromUtf8(c.name), c.edit);
      EXPECT_EQ(lastText(), QString::fromUtf8(c.message)) << table << " " << c.name;
      EXPECT_EQ(answers->Last().icon, 0);
    }
    EXPECT_EQ(count(QString::fromUtf8(table)), 2) << table;
    f.Unload();
  }
};

TEST_F(LookupLists, NamesAreUniqueWithinEachListWhateverTheOuterBlanks) {
  expectDuplicateRules<FrmAddDonatNatur>("tblDonatNature", "عفوا لقد سبق تسجيل هذا النوع من قبل",
                                         "عفوا يرجى إدخال أسم نوع التبرع");
  expectDuplicateRules<FrmAddDonStatus>("tblDonatStatus", "عفوا لقد سبق تسجيل هذا النوع من قبل",
                                        "عفوا يرجى إدخال نوع حالة التبرع");
  expectDuplicateRules<FrmAddJobs>("tblDonPostion", "عفوا لقد سبق تسجيل هذا المهنة من قبل", "عفوا يرجى إدخال مسمى المهنة");
  EXPECT_EQ(text(QStringLiteral("select DonNaturName from tblDonatNature order by DonNatur_ID")),
            QStringLiteral("ملابس")) << "stored trimmed";
}

TEST_F(LookupLists, ASavedNewEntryLeavesAnEmptyNewEntryAndIsReachedByBrowsing) {
  auto& f = open<FrmAddJobs>();
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_FALSE(f.CmdEdit.Enabled()) << "nothing shown on opening";
  f.CmdFrist.Press();  // empty table: only clears
  EXPECT_FALSE(f.CmdDelete.Enabled());
  save(f, QStringLiteral(" مهندس "));
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(answers->Last().icon, 0);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.TxtJobName.Text(), QString());
  f.CmdUndo.Press();
  f.CmdLast.Press();
  EXPECT_EQ(f.TxtJobName.Text(), QStringLiteral("مهندس"));
  EXPECT_TRUE(f.CmdEdit.Enabled());
  // Next on the last entry shows it again.
  f.CmdNext.Press();
  EXPECT_EQ(f.TxtJobName.Text(), QStringLiteral("مهندس"));
}

TEST_F(LookupLists, WaysOfKnowingAreUniqueAcrossKindsAndKeepTheKind) {
  auto& f = open<FrmAddKnowledgeWay>();
  EXPECT_EQ(f.CmbKnownWay.ListIndex(), 0);
  f.cmdNew.Press();
  f.CmbKnownWay.SetListIndex(1);
  f.TxKnowName.SetText(QStringLiteral("الراديو"));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), text::Saved);
  EXPECT_EQ(f.CmbKnownWay.ListIndex(), 1) << "a run of ways of one kind";
  EXPECT_EQ(text(QStringLiteral("select KnowledgeType from tblKnowledgeWay")), QStringLiteral("1"));

  f.CmbKnownWay.SetListIndex(2);
  f.TxKnowName.SetText(QStringLiteral(" الراديو"));
  answers->Clear();
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا لقد سبق تسجيل هذة الوسيلة من قبل"));
  EXPECT_EQ(count(QStringLiteral("tblKnowledgeWay")), 1);

  f.CmbKnownWay.SetListIndex(-1);
  f.TxKnowName.SetText(QStringLiteral("الجرائد"));
  f.cmdSave.Press();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يرجى تحديد نوع وسيلة التعارف"));

  // A way stored without a kind shows the first kind.
  exec(QStringLiteral("insert into tblKnowledgeWay (KnowledgeName) values (N'التليفزيون')"));
  f.CmdUndo.Press();
  f.Unload();
  auto& again = open<FrmAddKnowledgeWay>();
  again.CmbKnownWay.SetListIndex(2);
  again.CmdLast.Press();
  EXPECT_EQ(again.TxKnowName.Text(), QStringLiteral("التليفزيون"));
  EXPECT_EQ(again.CmbKnownWay.ListIndex(), 0);
}

TEST_F(LookupLists, AnEntryThatPersonsUseCannotBeDeleted) {
  auto& f = open<FrmAddJobs>();
  save(f, QStringLiteral("مهندس"));
  save(f, QStringLiteral("طبيب"));
  f.CmdUndo.Press();
  const long job = scalar(QStringLiteral("select Pos_ID from tblDonPostion where Pos_Name=N'مهندس'")).toString().toLong();
  addPerson(QStringLiteral("Person_Code, Person_Name, IsSupp, Pos_ID"), QStringLiteral("'1', N'مورد', 1, %1").arg(job));

  f.CmdFrist.Press();
  answers->Clear();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Linked);
  EXPECT_EQ(answers->Last().icon, forms::vbInformation);
  EXPECT_EQ(f.TxtJobName.Text(), QStringLiteral("مهندس"));
  EXPECT_EQ(count(QStringLiteral("tblDonPostion")), 2);

  // Answering No changes nothing; Yes on an unused entry deletes it and shows the last.
  f.CmdLast.Press();
  answers->Answer(forms::vbNo);
  f.CmdDelete.Press();
  EXPECT_EQ(count(QStringLiteral("tblDonPostion")), 2);
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  EXPECT_EQ(answers->Last().caption, text::Confirm);
  EXPECT_EQ(count(QStringLiteral("tblDonPostion")), 1);
  EXPECT_EQ(f.TxtJobName.Text(), QStringLiteral("مهندس"));
}

// A receipt keeps the way its donor came by: deleting that way would leave the receipt naming
// none, and its screen could never save it again.
TEST_F(LookupLists, AWayOfKnowingThatAReceiptNamesCannotBeDeleted) {
  auto& f = open<FrmAddKnowledgeWay>();
  save(f, QStringLiteral("صديق"));
  save(f, QStringLiteral("الراديو"));
  f.CmdUndo.Press();
  const long used = scalar(QStringLiteral("select Knowledge_ID from tblKnowledgeWay where KnowledgeName=N'صديق'")).toString().toLong();
  const long unused = scalar(QStringLiteral("select Knowledge_ID from tblKnowledgeWay where KnowledgeName=N'الراديو'")).toString().toLong();
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, KnowningMethod_ID) values ('000101', 0, %1)").arg(used));

  f.CmdFrist.Press();
  ASSERT_EQ(f.TxKnowName.Text(), QStringLiteral("صديق"));
  answers->Clear();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Linked);
  EXPECT_EQ(count(QStringLiteral("tblKnowledgeWay")), 2);

  // A receipt names a way that is there; one written with another way, or none, may change.
  EXPECT_THROW(exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, KnowningMethod_ID) values ('000102', 0, %1)")
                        .arg(unused + 100)),
               ado::Error);
  EXPECT_THROW(exec(QStringLiteral("update tblTransHeaders set KnowningMethod_ID=%1 where Trans_Code='000101'").arg(unused + 100)),
               ado::Error);
  exec(QStringLiteral("update tblTransHeaders set KnowningMethod_ID=%1 where Trans_Code='000101'").arg(unused));
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type) values ('000103', 0)"));

  // The way no receipt names any more goes.
  f.CmdFrist.Press();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(lastText(), text::Deleted);
  EXPECT_EQ(count(QStringLiteral("tblKnowledgeWay")), 1);
}

TEST_F(LookupLists, TheNameBoxTakesFreeTextWithoutSymbolsAndHamzaFormsAsThePlainAlef) {
  auto& f = open<FrmAddJobs>();
  f.cmdNew.Press();
  forms::keyboard::Type(f.TxtJobName, QStringLiteral("أ\"(مهندس) 2."));
  EXPECT_EQ(f.TxtJobName.Text(), QStringLiteral("امهندس 2."));
  f.TxtJobName.SetText(QString());
  forms::keyboard::Type(f.TxtJobName, QString(51, QChar(0x0645)));
  EXPECT_EQ(f.TxtJobName.Text().size(), 50);
}

}  // namespace
