// The data-entry pattern at its edges, on the donation-aims screen (Undo variant A) and on
// a lookup screen of variant B over the same table.
#include <QCoreApplication>
#include <ado/ado.h>

#include "DataEntryScreen.h"
#include "LoginState.h"
#include "MasterDataFixture.h"
#include "frmDonations.h"

namespace {

using fenvaro::dataentry::DataEntryScreen;
using fenvaro::masterdata::frmDonations;
namespace text = fenvaro::dataentry::text;

// A lookup screen whose Undo only returns to browsing.
class frmAimsLookup : public DataEntryScreen {
 public:
  // The name and settings are parameters so that a derived screen can reuse the fields and checks
  // with settings of its own.
  explicit frmAimsLookup(const QString& name = QStringLiteral("frmAimsLookup"),
                         const fenvaro::dataentry::ScreenSettings& settings = settingsB())
      : DataEntryScreen(name, settings),
        FramCtrls(*this, QStringLiteral("FramCtrls")),
        txtName(FramCtrls, QStringLiteral("txtName")) {
    FramCtrls.Arrange("txtName");
    ArrangeScreen(QStringLiteral("FramCtrls"));
  }
  // Must stay declared before txtName: members are built in this order, and txtName is built
  // inside this frame.
  forms::Frame FramCtrls;
  forms::TextBox txtName;

 protected:
  // Static because the settings are needed as a constructor argument, before any screen object
  // exists.
  static fenvaro::dataentry::ScreenSettings settingsB() {
    fenvaro::dataentry::ScreenSettings s;
    // The permission row in the document screen test names this same number; change them together.
    s.screenId = 17;
    s.source = QStringLiteral("select * from tblDonations");
    s.keyColumn = QStringLiteral("Don_ID");
    s.undo = fenvaro::dataentry::UndoVariant::B;
    s.opening = fenvaro::dataentry::Opening::StateThenShowFirst;
    s.afterSave = fenvaro::dataentry::AfterSave::NewOrUndo;
    return s;
  }
  forms::Frame& EntryFrame() override { return FramCtrls; }
  void ShowFields() override {
    TxtID.SetText(FormRecordset()("Don_ID").toString());
    txtName.SetText(FormRecordset()("Don_Name").toString());
  }
  // Trimmed as in CheckFields, so the name stored is the one that was checked.
  void WriteFields() override { FormRecordset()("Don_Name") = vb::Variant(txtName.Text().trimmed()); }
  // A blank name is refused without a message here, while a taken name passes its message to
  // IsFreeInTable. The record being edited does not count as a duplicate of itself.
  bool CheckFields() override {
    if (txtName.Text().trimmed().isEmpty()) return false;
    return IsFreeInTable(QStringLiteral("tblDonations"), QStringLiteral("Don_Name"), txtName.Text().trimmed(),
                         QStringLiteral("عفوا لقد سبق تسجيل هذا الاسم"));
  }
};

// A document screen: it opens on a new document when its user may add one, silently not.
class frmAimsDocument : public frmAimsLookup {
 public:
  frmAimsDocument() : frmAimsLookup(QStringLiteral("frmAimsDocument"), settingsE()) {}
  // Starts from settingsB and changes only the opening, so the screen number, and with it the
  // user's rights, stays the same.
  static fenvaro::dataentry::ScreenSettings settingsE() {
    auto s = settingsB();
    s.opening = fenvaro::dataentry::Opening::NewIfAllowed;
    return s;
  }
};

class Pattern : public MasterDataTest {
 protected:
  void addAims(std::initializer_list<const char*> names) {
    for (const char* n : names)
      exec(QStringLiteral("insert into tblDonations (Don_Name, Notes) values (N'%1', '')").arg(QString::fromUtf8(n)));
  }
  frmDonations& open() {
    auto& f = forms::Form::Instance<frmDonations>();
    f.Show();
    return f;
  }
  long keyOf(const char* name) {
    return scalar(QStringLiteral("select Don_ID from tblDonations where Don_Name=N'%1'").arg(QString::fromUtf8(name)))
        .toString()
        .toLong();
  }
};

// Browsing and entry are exact opposites for these controls: moving and New work only in browsing,
// the entry frame, Save and Undo only outside it. Edit and Delete are left to the tests, since
// browsing with no record can find them enabled, after opening on an empty table, or Edit
// disabled, after Undo.
void expectState(frmDonations& f, const QString& state, bool browsing) {
  EXPECT_EQ(f.TxtModFlag.Text(), state);
  EXPECT_EQ(f.FrameDonInfo.Enabled(), !browsing);
  for (auto* b : {&f.CmdFrist, &f.CmdPrevious, &f.CmdNext, &f.CmdLast}) EXPECT_EQ(b->Enabled(), browsing) << b->Name().toStdString();
  EXPECT_EQ(f.cmdSave.Enabled(), !browsing);
  EXPECT_EQ(f.CmdUndo.Enabled(), !browsing);
  EXPECT_EQ(f.cmdNew.Enabled(), browsing);
}

TEST_F(Pattern, AnEmptyTableOpensOnNothingWithEditAndDeleteLeftEnabled) {
  auto& f = open();
  expectState(f, QStringLiteral("R"), true);
  EXPECT_EQ(f.txtDonName.Text(), QString());
  EXPECT_TRUE(f.CmdEdit.Enabled()) << "the state is written after the record is shown";
  EXPECT_TRUE(f.CmdDelete.Enabled());
  f.CmdDelete.Press();
  EXPECT_TRUE(answers->Empty()) << "no key: nothing is asked";
  // Edit can be pressed with no record behind it, so the name check at saving is what stops an
  // empty row from being stored.
  f.CmdEdit.Press();
  f.cmdSave.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("يرجى ادخال اسم هدف التبرع"));
  EXPECT_EQ(count(QStringLiteral("tblDonations")), 0);
  f.CmdNext.Press();
  f.CmdLast.Press();
  EXPECT_EQ(f.txtDonName.Text(), QString());
}

TEST_F(Pattern, MovingStopsAtTheEnds) {
  addAims({"أيتام", "أسر فقيرة", "مرضى"});
  auto& f = open();
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("أيتام"));
  EXPECT_EQ(f.TxtID.Text().toLong(), keyOf("أيتام"));
  // Previous on the first record must neither clear the screen nor wrap round to the last; Next is
  // tried the same way at the other end.
  f.CmdPrevious.Press();
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("أيتام"));
  f.CmdNext.Press();
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("أسر فقيرة"));
  f.CmdLast.Press();
  f.CmdNext.Press();
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("مرضى"));
  f.CmdFrist.Press();
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("أيتام"));
}

TEST_F(Pattern, FindRecMissKeepsTheScreenThenFirstClearsAndLastShowsTheLast) {
  addAims({"أيتام", "مرضى"});
  auto& f = open();
  f.FindRec(keyOf("مرضى"));
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("مرضى"));
  // No aim has this key. The miss leaves the shown record in place but not the cursor, which is
  // why the next First finds nothing to show and Last is needed to bring a record back.
  f.FindRec(9999);
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("مرضى"));
  f.CmdFrist.Press();
  EXPECT_EQ(f.txtDonName.Text(), QString());
  f.CmdLast.Press();
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("مرضى"));
}

TEST_F(Pattern, NewThenUndoClearsTheScreenAndWritesNothing) {
  addAims({"أيتام"});
  auto& f = open();
  f.cmdNew.Press();
  expectState(f, QStringLiteral("N"), false);
  EXPECT_FALSE(f.CmdEdit.Enabled());
  f.txtDonName.SetText(QStringLiteral("جديد"));
  f.CmdUndo.Press();
  EXPECT_EQ(f.txtDonName.Text(), QString());
  // The key box holds a letter here, not a number, so a test that reads it with toLong gets 0 and
  // no stored key.
  EXPECT_EQ(f.TxtID.Text(), QStringLiteral("a"));
  EXPECT_FALSE(f.CmdEdit.Enabled());
  EXPECT_FALSE(f.FrameDonInfo.Enabled());
  EXPECT_EQ(count(QStringLiteral("tblDonations")), 1);
}

// Both screens edit the second record of the same table and undo. Variant A shows the stored name
// again; variant B only returns to state R and leaves the typed name on the screen, though the row
// is unchanged.
TEST_F(Pattern, EditThenUndoShowsTheStoredRecordOnVariantAAndKeepsTheTypingOnVariantB) {
  addAims({"أيتام", "مرضى"});
  auto& a = open();
  a.CmdNext.Press();
  a.CmdEdit.Press();
  a.txtDonName.SetText(QStringLiteral("تغيير"));
  a.CmdUndo.Press();
  EXPECT_EQ(a.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_EQ(a.txtDonName.Text(), QStringLiteral("مرضى"));

  auto& b = forms::Form::Instance<frmAimsLookup>();
  b.Show();
  b.CmdNext.Press();
  b.CmdEdit.Press();
  b.txtName.SetText(QStringLiteral("تغيير"));
  b.CmdUndo.Press();
  EXPECT_EQ(b.TxtModFlag.Text(), QStringLiteral("R"));
  EXPECT_EQ(b.txtName.Text(), QStringLiteral("تغيير"));
  EXPECT_TRUE(b.CmdEdit.Enabled());
  EXPECT_EQ(count(QStringLiteral("tblDonations where Don_Name=N'مرضى'")), 1);
  // Moving away and back reads the record again, which is what replaces the abandoned typing on
  // variant B.
  b.CmdPrevious.Press();
  b.CmdNext.Press();
  EXPECT_EQ(b.txtName.Text(), QStringLiteral("مرضى"));
}

TEST_F(Pattern, VariantBStartsANewRecordAfterSavingANewOne) {
  auto& b = forms::Form::Instance<frmAimsLookup>();
  b.Show();
  b.cmdNew.Press();
  b.txtName.SetText(QStringLiteral("أرامل"));
  b.cmdSave.Press();
  EXPECT_EQ(count(QStringLiteral("tblDonations where Don_Name=N'أرامل'")), 1);
  // Saving a new record goes straight on to another blank one, so the state is N and not R.
  EXPECT_EQ(b.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(b.txtName.Text(), QString());
}

TEST_F(Pattern, TheLookupStyleDuplicateCheckLeavesOutTheShownRecord) {
  addAims({"أيتام", "مرضى"});
  auto& b = forms::Form::Instance<frmAimsLookup>();
  b.Show();
  b.CmdEdit.Press();
  b.cmdSave.Press();
  EXPECT_EQ(answers->Last().text, text::Saved) << "its own name";
  // The save of an edited record went back to browsing, so Edit is needed again. After the refusal
  // below the state stays E, and the next name is typed without it.
  b.CmdEdit.Press();
  b.txtName.SetText(QStringLiteral("مرضى"));
  b.cmdSave.Press();
  EXPECT_EQ(answers->Last().text, QStringLiteral("عفوا لقد سبق تسجيل هذا الاسم"));
  EXPECT_EQ(b.TxtModFlag.Text(), QStringLiteral("E"));
  b.txtName.SetText(QStringLiteral("O'Brien"));
  b.cmdSave.Press();
  EXPECT_EQ(answers->Last().text, text::Saved);
  // The quote is doubled only for this SQL text; the stored name has a single one.
  EXPECT_EQ(count(QStringLiteral("tblDonations where Don_Name=N'O''Brien'")), 1);
}

TEST_F(Pattern, EscClosesAnUntouchedRecordAtOnceAndAsksOnceBeforeDroppingTyping) {
  auto& f = open();
  f.cmdNew.Press();
  int key = forms::vbKeyEscape;
  f.DispatchKeyDown(&f.txtDonName, key, 0);
  EXPECT_EQ(forms::Form::Find<frmDonations>(), nullptr);
  EXPECT_TRUE(answers->Empty());

  // The three answers share one database, so Yes comes last: it stores the one row, and the counts
  // before it must be 0.
  struct Case {
    forms::MsgBoxResult answer;
    bool closed;
    int stored;
  } const cases[] = {{forms::vbCancel, false, 0}, {forms::vbNo, true, 0}, {forms::vbYes, true, 1}};
  for (const Case& c : cases) {
    // Lets work queued by the previous close run before the screen is opened again.
    QCoreApplication::processEvents();
    auto& g = open();
    // After Cancel the screen is still open on its new record, so the second pass is already in
    // state N; New is pressed only when the screen was opened afresh.
    if (g.TxtModFlag.Text() != QLatin1String("N")) g.cmdNew.Press();
    g.txtDonName.SetText(QStringLiteral("جديد"));
    answers->Clear();
    answers->Answer(c.answer);
    key = forms::vbKeyEscape;
    g.DispatchKeyDown(&g.txtDonName, key, 0);
    // The question is the first message, not always the last: answering Yes goes on to save, which
    // reports its own result.
    EXPECT_EQ(answers->Messages().front().text, QStringLiteral("هل تريد حفظ التغييرات؟"));
    EXPECT_EQ(answers->Messages().front().buttons, forms::vbYesNoCancel);
    EXPECT_EQ(forms::Form::Find<frmDonations>() == nullptr, c.closed) << c.answer;
    EXPECT_EQ(count(QStringLiteral("tblDonations")), c.stored) << c.answer;
  }
}

TEST_F(Pattern, DeleteAnsweredNoChangesNothing) {
  addAims({"أيتام"});
  auto& f = open();
  answers->Answer(forms::vbNo);
  f.CmdDelete.Press();
  ASSERT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(answers->Last().text, text::DeleteQuestion);
  EXPECT_EQ(answers->Last().caption, text::Confirm);
  EXPECT_EQ(answers->Last().buttons, forms::vbYesNo);
  EXPECT_EQ(answers->Last().icon, 0);
  EXPECT_EQ(count(QStringLiteral("tblDonations")), 1);
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("أيتام"));
  // Enter on the question (its default button) keeps the record too.
  answers->Clear();
  // No answer is prepared this time, so the box takes its default button.
  f.CmdDelete.Press();
  ASSERT_EQ(answers->Messages().size(), 1u);
  // The mask covers the bits of the second and third button, so the comparison passes only for the
  // second, which is No in a Yes/No box. A default of the third or fourth would leave another
  // value.
  EXPECT_EQ(answers->Last().style & (forms::vbDefaultButton2 | forms::vbDefaultButton3), forms::vbDefaultButton2);
  EXPECT_EQ(answers->Last().answer, forms::vbNo);
  EXPECT_EQ(count(QStringLiteral("tblDonations")), 1);
}

TEST_F(Pattern, DeletingTheOnlyRecordClearsTheScreenThenSaysSo) {
  addAims({"أيتام"});
  auto& f = open();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(count(QStringLiteral("tblDonations")), 0);
  EXPECT_EQ(f.txtDonName.Text(), QString());
  EXPECT_EQ(answers->Last().text, text::Deleted);
  EXPECT_EQ(answers->Last().caption, text::Confirm);
  // Unlike opening on an empty table, losing the last record disables Edit.
  EXPECT_FALSE(f.CmdEdit.Enabled());
}

TEST_F(Pattern, DeletingOneOfSeveralShowsTheLast) {
  addAims({"أيتام", "مرضى", "أرامل"});
  auto& f = open();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  // The first of three is deleted, and the screen goes to the last one, not to the neighbour that
  // followed it.
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("أرامل"));
  EXPECT_EQ(count(QStringLiteral("tblDonations")), 2);
}

TEST_F(Pattern, ARecordOthersNameIsNotDeletedAndStaysOnTheScreen) {
  addAims({"أيتام", "مرضى"});
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type) values (1, '1', 1)"));
  // The money row names the shown aim through Donation_Aim_ID; this reference is what makes the
  // delete fail.
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Donation_Aim_ID) values (1, 5, %1)")
           .arg(keyOf("أيتام")));
  auto& f = open();
  answers->Answer(forms::vbYes);
  f.CmdDelete.Press();
  EXPECT_EQ(answers->Last().text, text::Linked);
  EXPECT_EQ(answers->Last().icon, forms::vbInformation);
  // The refused delete must close its transaction, or later work on the connection would run
  // inside it.
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(count(QStringLiteral("tblDonations")), 2);
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("أيتام"));
  f.CmdLast.Press();
  f.CmdFrist.Press();
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("أيتام")) << "the recordset still holds the record";
}

TEST_F(Pattern, AFailedSaveKeepsTheTypingInItsStateAndLeavesNoPendingRow) {
  addAims({"أيتام"});
  // Makes the database itself turn down inserts into the table, so the failure comes after the
  // screen's own checks have passed.
  addRefusal(QStringLiteral("refuse"), QStringLiteral("tblDonations"), QStringLiteral("insert"), QStringLiteral("no"));
  auto& f = open();
  f.cmdNew.Press();
  f.txtDonName.SetText(QStringLiteral("مرضى"));
  f.cmdSave.Press();
  EXPECT_EQ(answers->Last().text, text::SaveFailed);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("مرضى"));
  EXPECT_FALSE(conn().InTransaction());
  EXPECT_EQ(count(QStringLiteral("tblDonations")), 1);

  dropRefusal(QStringLiteral("refuse"), QStringLiteral("tblDonations"));
  f.cmdSave.Press();
  EXPECT_EQ(answers->Last().text, text::Saved);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("R"));
  // Exactly one more row than before: had the failed attempt stayed pending in the recordset, this
  // save could have written it as well.
  EXPECT_EQ(count(QStringLiteral("tblDonations")), 2);
  f.CmdFrist.Press();
  f.CmdLast.Press();
  EXPECT_EQ(f.txtDonName.Text(), QStringLiteral("مرضى"));
}

TEST_F(Pattern, AnEditWritesTheRecordShownEvenAfterTheCursorWasMovedAway) {
  addAims({"أيتام", "مرضى"});
  auto& f = open();
  f.FindRec(keyOf("مرضى"));
  f.FindRec(9999);  // the cursor is now past the end; the screen still shows the record
  f.CmdEdit.Press();
  f.txtDonName.SetText(QStringLiteral("مرضى الكلى"));
  f.cmdSave.Press();
  EXPECT_EQ(answers->Last().text, text::Saved);
  EXPECT_EQ(count(QStringLiteral("tblDonations where Don_Name=N'مرضى الكلى'")), 1);
  // The save has to find its row by the key on the screen. Writing at the cursor would have missed
  // it or changed the other aim, which is checked here to be untouched.
  EXPECT_EQ(count(QStringLiteral("tblDonations where Don_Name=N'أيتام'")), 1);
}

TEST_F(Pattern, ADocumentScreenOpensOnANewRecordOnlyForAUserWhoMayAdd) {
  addAims({"أيتام"});
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level) values (2, N'موظف', '1', 3)"));
  // User 2 may enter screen 17 but has NewRec 0, so the document screen must fall back to browsing
  // for him.
  exec(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, "
                      "FindRec, Auth_Dep) values (2, 17, 1, 0, 0, 0, 0, 0, 0)"));
  const struct {
    const char* user;
    const char* mode;
  } cases[] = {{"1", "N"}, {"2", "R"}};
  for (const auto& c : cases) {
    // Set before the screen is created, as the opening mode depends on who is logged in.
    fenvaro::core::CurrentUserID = QString::fromLatin1(c.user);
    answers->Clear();
    auto& f = forms::Form::Instance<frmAimsDocument>();
    f.Show();
    EXPECT_EQ(f.TxtModFlag.Text(), QString::fromLatin1(c.mode)) << c.user;
    EXPECT_TRUE(answers->Empty()) << c.user << ": nothing is said";
    // Unloaded so that the next user gets a screen opened under his own rights and not the one
    // left from this pass.
    f.Unload();
  }
}

}  // namespace
