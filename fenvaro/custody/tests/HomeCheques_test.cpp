// The homes' cheques with their search, and the follow-up marks of the spending documents.
#include "HomeCustodyFixture.h"
#include <QApplication>
#include <QTest>
#include <functional>

#include "frmDarDebitSearch.h"
#include "frmDarDebits.h"
#include "frmMsrofatFollow.h"
#include "ModUserPermsion.h"
#include "forms/Keyboard.h"
#include "forms/Menu.h"
#include "mdiMain.h"

using namespace fenvaro::custody;
using namespace fenvaro::custody::testing;

namespace {

using HomeCheques = HomeCustody;

// Fills the five boxes the checks look at and returns the same screen, so a save can be chained to
// it. An id of 0 clears that choice, which is how a case leaves a home, bank or branch out.
frmDarDebits& typeCheque(frmDarDebits& f, const char* number, const char* value, long home, long bank, long branch) {
  f.txtchecksNo.SetText(QString::fromUtf8(number));
  f.txtChecksValue.SetText(QString::fromUtf8(value));
  f.DCombHome.SetBoundText(home ? QString::number(home) : QString());
  f.DcBankNames.SetBoundText(bank ? QString::number(bank) : QString());
  f.dcBankBranchesName.SetBoundText(branch ? QString::number(branch) : QString());
  return f;
}

// Each case gets a little further than the one before, so its message shows which check stopped
// it: number missing, number not digits, value missing, value malformed, then home, bank and
// branch.
TEST_F(HomeCheques, TheChecksRefuseInTheirOrder) {
  auto& f = open<frmDarDebits>();
  struct Case { const char* number; const char* value; long home, bank, branch; const char* message; };
  // The second case fills everything but the number and is still told about the number, so that
  // check comes first. "1,50" is refused as an amount, while "1,500" passes and the next message
  // is about the home: a comma is accepted only as a proper thousands separator.
  const Case cases[] = {
      {"", "", 0, 0, 0, "عفوا يرجى تحديد رقم الشيك"},
      {"", "100", 2, 1, 1, "عفوا يرجى تحديد رقم الشيك"},
      {"12a", "", 0, 0, 0, "عفوا يجب ان يكون رقم الشيك ارقام"},
      {"12", "", 0, 0, 0, "عفوا يرجى تحديد قيمة الشيك"},
      {"12", "1,50", 0, 0, 0, "عفوا يجب ان يكون قيمة الشيك ارقام"},
      {"12", "1.5.0", 0, 0, 0, "عفوا يجب ان يكون قيمة الشيك ارقام"},
      {"12", "1,500", 0, 0, 0, "عفوا يرجى تحديد اسم الدار "},
      {"12", "1,500", 2, 0, 0, "عفوا يرجى تحديد اسم البنك "},
      {"12", "1,500", 2, 1, 0, "عفوا يرجى تحديد اسم فرع البنك "},
  };
  for (const Case& c : cases) {
    typeCheque(f, c.number, c.value, c.home, c.bank, c.branch).CmdSave_Click();
    EXPECT_EQ(lastText(), QString::fromUtf8(c.message)) << c.number << " " << c.value;
  }
  // None of the nine refusals may have written a row before it stopped.
  EXPECT_EQ(count(QStringLiteral("tblDep_Debits")), 0);
}

// Follows a cheque through its life on one screen: saved as new, found by the search, loaded again
// and saved over itself. The mode flag decides between the two saves, N adding a row and E
// rewriting the loaded one.
TEST_F(HomeCheques, AChequeIsAddedThenRewrittenWhenBroughtBackBySearch) {
  auto& f = open<frmDarDebits>();
  // The spaces and the comma are deliberate: the row below must hold 4711 and 1500.25, so the save
  // trims the number and drops the thousands separator.
  typeCheque(f, " 4711 ", "1,500.25", kHome, 1, kBranch);
  f.dtChecksDate.SetValue(QDate(2026, 3, 4));
  f.txtNotes.SetText(QStringLiteral(" شهر مارس "));
  f.CmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  EXPECT_TRUE(f.txtchecksNo.Text().isEmpty()) << "emptied for the next cheque";
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("N"));
  // The employee and governorate were left unchosen and must be stored as null, not as 0 or an
  // empty text.
  EXPECT_EQ(rowText(QStringLiteral("select Check_NO, Check_Value, Dep_ID, Check_Date, BankBranch_ID, Emp_ID, Notes, Place_ID "
                                   "from tblDep_Debits")),
            QStringLiteral("4711|1500.25|2|2026-03-04|1|null|شهر مارس|null"));
  // The same number to the same home is a second cheque.
  typeCheque(f, "4711", "10", kHome, 1, kBranch).CmdSave_Click();
  EXPECT_EQ(count(QStringLiteral("tblDep_Debits")), 2);

  f.cmdSearch_Click();
  auto* search = forms::Form::Find<frmDarDebitSearch>();
  ASSERT_NE(search, nullptr);
  search->dtYear.SetValue(QDate(2026, 1, 1));
  search->txtCheckNo.SetText(QStringLiteral("471"));
  search->cmdSearch_Click();
  // The grid's heading counts as a row, so 1 means nothing was found and 3 below means two
  // cheques.
  EXPECT_EQ(search->flxDataSearch.Rows(), 1) << "a part of a number finds nothing";
  search->txtCheckNo.SetText(QStringLiteral("4711"));
  search->cmdSearch_Click();
  ASSERT_EQ(search->flxDataSearch.Rows(), 3);
  search->dtYear.SetValue(QDate(2025, 1, 1));
  search->cmdSearch_Click();
  EXPECT_EQ(search->flxDataSearch.Rows(), 1) << "one year only";
  // The search for 2025 emptied the list, so the year goes back and the search runs again before a
  // row can be selected.
  search->dtYear.SetValue(QDate(2026, 1, 1));
  search->cmdSearch_Click();
  // Selecting the row is enough to load its cheque into the open cheque screen; the checks below
  // read that screen with no further click.
  search->flxDataSearch.Select(1, 1);
  const QString rec = search->flxDataSearch.TextMatrix(1, QStringLiteral("colRec_ID"));
  EXPECT_EQ(f.TxtID.Text(), rec);
  EXPECT_EQ(f.TxtModFlag.Text(), QStringLiteral("E"));
  EXPECT_EQ(f.dcBankBranchesName.BoundText(), QStringLiteral("1"));
  // Fills two fields that the first save stored as null, so the rewrite is seen to write them as
  // well as the value.
  f.dcEmpName.SetBoundText(QString::number(kSecretary));
  f.dcMainPlace.SetBoundText(QString::number(kCairo));
  f.txtChecksValue.SetText(QStringLiteral("2000"));
  f.CmdSave_Click();
  ASSERT_EQ(lastText(), kSaved);
  // Still two rows: the save changed the loaded cheque and did not add a third.
  EXPECT_EQ(count(QStringLiteral("tblDep_Debits")), 2);
  // Two cheques share the number 4711, so the row is read by its rec_ID.
  EXPECT_EQ(rowText(QStringLiteral("select Check_Value, Emp_ID, Place_ID from tblDep_Debits where rec_ID=") + rec),
            QStringLiteral("2000|10|%1").arg(kCairo));
  // A number no cheque has changes no field.
  f.txtNotes.SetText(QStringLiteral("x"));
  f.retriveData(999);
  EXPECT_EQ(f.txtNotes.Text(), QStringLiteral("x"));
  f.Unload();
  EXPECT_EQ(forms::Form::Find<frmDarDebitSearch>(), nullptr) << "the search closes with its screen";
}

// The search opened from a box of the cheque screen with Alt+ب and closed with Alt+خ leaves
// the keyboard in that box again.
TEST_F(HomeCheques, ClosingTheSearchGivesTheKeyboardBackToTheBoxItWasOpenedFrom) {
  auto& main = forms::Form::Instance<fenvaro::core::mdiMain>();
  main.Show();
  main.Window()->activateWindow();
  // Qt reports a focus widget only while one of the program's windows is active, so the focus
  // checks below mean nothing until this one is.
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.Window()));
  auto& f = open<frmDarDebits>();
  f.txtNotes.SetFocus();
  // Lets pending focus events run before the focus is read; the same is done after each key press.
  QCoreApplication::processEvents();
  // Fixes the starting point. Without it the last check could pass or fail for reasons that have
  // nothing to do with the search.
  ASSERT_EQ(QApplication::focusWidget(), f.txtNotes.widget());
  // 0x0628 is the Unicode code of the letter ب and 0x062E, further down, that of خ; the key and
  // its text are given together.
  forms::keyboard::PressFocused(0x0628, Qt::AltModifier, QStringLiteral("ب"));
  auto* search = forms::Form::Find<frmDarDebitSearch>();
  ASSERT_NE(search, nullptr);
  QCoreApplication::processEvents();
  // The closing key goes to whatever has the keyboard, so the search must hold it before Alt+خ is
  // pressed.
  ASSERT_NE(QApplication::focusWidget(), f.txtNotes.widget()) << "the search has the keyboard";
  forms::keyboard::PressFocused(0x062E, Qt::AltModifier, QStringLiteral("خ"));
  QCoreApplication::processEvents();
  EXPECT_EQ(forms::Form::Find<frmDarDebitSearch>(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), f.txtNotes.widget());
  main.Unload();
}

// Once its committee has spent against it, a cheque keeps what the spending relies on: its
// value down to the spending, its year, home and governorate. Its number and notes change.
TEST_F(HomeCheques, AChequeItsCommitteeSpentAgainstKeepsWhatTheSpendingReliesOn) {
  addCheque(kHome, "1000", "2026-03-01");
  // There is one cheque in the table, so no condition is needed to find its id.
  const QString rec = text(QStringLiteral("select rec_ID from tblDep_Debits"));
  ASSERT_EQ(savePermission(kHome, "800", QDate(2026, 5, 10)), kSaved);
  // The row as it stands before any attempt; each refused save is compared with it, so a partly
  // written change would show.
  const QString stored = rowText(QStringLiteral("select Check_Value, Dep_ID, Check_Date, Place_ID from tblDep_Debits"));
  // The committee the cheque fed holds what is left of it: 1,000 less the 800 spent.
  const QString linked = QStringLiteral("عفوا رصيد العهدة لايسمح بصرف هذا المبلغ\r\nرصيد لجنة %1 لسنة 2026 : 200.00")
                             .arg(text(QStringLiteral("select Dep_Name from tblDepartment where Dep_ID=%1").arg(kHome)));
  auto& f = open<frmDarDebits>();
  struct Case {
    const char* value;
    QDate date;
    long home;
    bool governorate;
    QString message;
  };
  // All but the last case change one thing about the stored cheque. 799.9999 is just under the 800
  // spent, so it would slip through if the value were rounded to two places before the comparison.
  // 2025-12-31 and 2027-03-01 leave the year on either side. The governorate case fills a field
  // that was null. The negative value is stopped by the amount check, so it gets that message and
  // not the balance's.
  const Case cases[] = {
      {"100", QDate(2026, 3, 1), kHome, false, linked},
      {"799.9999", QDate(2026, 3, 1), kHome, false, linked},
      {"1000", QDate(2027, 3, 1), kHome, false, linked},
      {"1000", QDate(2025, 12, 31), kHome, false, linked},
      {"1000", QDate(2026, 3, 1), kOtherHome, false, linked},
      {"1000", QDate(2026, 3, 1), kHome, true, linked},
      {"-1000", QDate(2026, 3, 1), kHome, false, QStringLiteral("عفوا يجب ان يكون قيمة الشيك ارقام")},
  };
  for (const Case& c : cases) {
    // Loads the stored cheque again, so what the previous case typed and could not save does not
    // carry over.
    f.retriveData(rec.toLong());
    f.txtChecksValue.SetText(QString::fromUtf8(c.value));
    f.dtChecksDate.SetValue(c.date);
    f.DCombHome.SetBoundText(QString::number(c.home));
    f.dcMainPlace.SetBoundText(c.governorate ? QString::number(kCairo) : QString());
    // Cleared just before the save, so the count below covers this save alone: one refusal, one
    // box.
    answers->Clear();
    f.CmdSave_Click();
    EXPECT_EQ(lastText(), c.message) << c.value << " " << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(answers->Messages().size(), 1u);
    EXPECT_EQ(rowText(QStringLiteral("select Check_Value, Dep_ID, Check_Date, Place_ID from tblDep_Debits")), stored);
  }
  f.retriveData(rec.toLong());
  // The lowest value allowed: 800 against 800 spent leaves exactly 0, which is not below the
  // spending. The number changes in the same save, to show that it stays free.
  f.txtChecksValue.SetText(QStringLiteral("800"));
  f.txtchecksNo.SetText(QStringLiteral("77"));
  f.CmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
  EXPECT_EQ(rowText(QStringLiteral("select Check_NO, Check_Value from tblDep_Debits")), QStringLiteral("77|800"));
  // Neither the refused saves nor the accepted one may leave a row with Below filled in.
  EXPECT_EQ(count(QStringLiteral("tblMoneyBalances where Below is not null")), 0);
}

// Each mark is written on its own: a document whose mark cannot be cleared keeps it, is named
// with the reason (the journal entry that took it in, when one did), its row shows the mark it
// still has, and the other marks of the same save are stored.
TEST_F(HomeCheques, TheFollowUpStoresEveryMarkItCanAndNamesTheOnesItKept) {
  addCheque(kHome, "1000", "2026-01-01");
  // The three permissions are numbered 1, 2 and 3; the cases below work on 2 and 3, and 1 stays
  // outside the list.
  for (const char* v : {"10", "20", "30"}) ASSERT_EQ(savePermission(kHome, QString::fromLatin1(v)), kSaved);
  const long third = lastPermission();
  auto& f = open<frmMsrofatFollow>();
  const int follow = f.flxLoadData.ColIndex(QStringLiteral("colFollow"));
  struct Case {
    const char* what;
    std::function<void()> hold;  // what keeps the mark of number 3
    std::function<void()> release;
    QString said;
  };
  // The cases run in order on the same rows. The first ends with number 3 still marked, so the
  // second has to mark only number 2 again.
  const Case cases[] = {
      {"a rule refusing without a reason of its own",
       [&] {
         // The marks are set before the refusal is added, because the refusal would also stop this
         // update for number 3.
         exec(QStringLiteral("update tblTransHeaders set IsSk=1 where Trans_Code in ('2','3') and Trans_Type=10"));
         addRefusal(QStringLiteral("TestRefusesMark"), QStringLiteral("tblTransHeaders"), QStringLiteral("update of IsSk"),
                    QStringLiteral("locked"), QStringLiteral("new.Trans_Code='3'"));
       },
       [&] { dropRefusal(QStringLiteral("TestRefusesMark"), QStringLiteral("tblTransHeaders")); },
       QStringLiteral("لم يحفظ الايصال رقم 3\r\nوتم حفظ باقى المتابعات")},
      {"the journal entry that took the permission in",
       [&] {
         exec(QStringLiteral("update tblTransHeaders set IsSk=1 where Trans_Code='2' and Trans_Type=10"));
         // Trans_Head_ID_Child ties the entry to the third permission. Its number 7 and its date
         // are what the message must name, the date written as 2026/05/14. Nothing is released
         // after this case; the entry is deleted after the loop.
         exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType, "
                             "Trans_Head_ID_Child) values ('7', '7', '2026-05-14', 13, 1, %1)")
                  .arg(third));
       },
       [] {},
       QStringLiteral("عفوا لا يجوز الغاء متابعة الايصال رقم 3 لارتباطه بقيد اليومية رقم 7 بتاريخ 2026/05/14\r\n"
                      "وتم حفظ باقى المتابعات")},
  };
  for (const Case& c : cases) {
    c.hold();
    f.DCombHome.SetBoundText(QString::number(kHome));
    f.txtEsalNO.SetText(QStringLiteral("2"));
    f.CmdFind_Click();
    // The heading and numbers 2 and 3: a lower bound of 2 leaves number 1 out.
    ASSERT_EQ(f.flxLoadData.Rows(), 3) << c.what;
    ASSERT_TRUE(f.flxLoadData.CellChecked(1, follow) && f.flxLoadData.CellChecked(2, follow)) << c.what;
    // Ends with both rows unmarked on the screen, so the save has two marks to clear and only one
    // that it can.
    f.chkSelectAll.SetValue(forms::vbChecked);
    f.chkSelectAll.SetValue(forms::vbUnchecked);
    answers->Clear();
    f.cmdSave_Click();
    EXPECT_EQ(answers->Messages().size(), 1u) << c.what;
    EXPECT_EQ(lastText(), c.said) << c.what;
    // A cleared mark is stored as 0, while a permission that was never marked keeps null, as
    // number 1 does at the end.
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Code='2' and Trans_Type=10 and IsSk=0")), 1) << c.what;
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Code='3' and Trans_Type=10 and IsSk=1")), 1) << c.what;
    // The grid must agree with the table after a partly successful save: row 1 is number 2, now
    // cleared, and row 2 is number 3.
    EXPECT_FALSE(f.flxLoadData.CellChecked(1, follow)) << c.what;
    EXPECT_TRUE(f.flxLoadData.CellChecked(2, follow)) << c.what << ": the row shows the mark kept";
    c.release();
  }
  // Nothing in the way: every mark is stored.
  f.CmdFind_Click();
  // Removes the entry the second case left behind, which would otherwise still be tied to number
  // 3.
  exec(QStringLiteral("delete from tblTransHeaders where Trans_Type=13"));
  f.chkSelectAll.SetValue(forms::vbChecked);
  f.cmdSave_Click();
  EXPECT_EQ(lastText(), kSaved);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=10 and IsSk=1")), 2);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=10 and IsSk is null")), 1) << "number 1 was not listed";
  // A change of home empties the list; an empty list saves nothing and says nothing.
  f.DCombHome.SetBoundText(QString::number(kOtherHome));
  EXPECT_EQ(f.flxLoadData.Rows(), 1);
  answers->Clear();
  f.cmdSave_Click();
  EXPECT_TRUE(answers->Empty());
}

// Whichever boxes narrow the list, the permissions come in the order they were written: not in
// their numbers' or dates' order, nor in whatever order the engine's plan for that filter reads.
TEST_F(HomeCheques, TheFollowUpListsThePermissionsInTheOrderTheyWereWritten) {
  // Each home gets its own cheque, which covers the permissions of 10 saved for it below.
  addCheque(kHome, "1000", "2026-01-01");
  addCheque(kOtherHome, "1000", "2026-01-01");
  // Written in this order; numbers ordered as texts and dates both run otherwise.
  const struct { const char* number; QDate date; long home; } written[] = {
      {"9", QDate(2026, 5, 4), kHome},   {"12", QDate(2026, 5, 1), kHome}, {"10", QDate(2026, 5, 3), kHome},
      {"13", QDate(2026, 5, 2), kOtherHome}, {"11", QDate(2026, 5, 2), kHome},
  };
  for (const auto& w : written) {
    // The secretary has to go with the home, so the other home's permission names its own.
    ASSERT_EQ(savePermission(w.home, QStringLiteral("10"), w.date, w.home == kHome ? kSecretary : kOtherSecretary), kSaved);
    // The number is written over after the save, so that it runs against the order of writing. The
    // highest id is the permission just saved.
    exec(QStringLiteral("update tblTransHeaders set Trans_Code='%1' where Trans_Head_ID=%2")
             .arg(QString::fromLatin1(w.number))
             .arg(lastPermission()));
  }
  auto& f = open<frmMsrofatFollow>();
  // Reads the numbers from the grid in row order, skipping the heading, so one comparison checks
  // both which rows are listed and their order.
  const auto listed = [&] {
    QStringList numbers;
    for (int r = 1; r < f.flxLoadData.Rows(); ++r) numbers << f.flxLoadData.TextMatrix(r, QStringLiteral("Trans_Code"));
    return numbers.join(QLatin1Char(','));
  };
  struct Case { const char* from; const char* to; QDate since, until; const char* expected; };
  // An empty text or date leaves that end open, and both ends count as inside: 1 to 3 May keeps
  // 12, 11 and 10, dated the 1st, 2nd and 3rd. Numbers compare as texts. From "10" to "12" drops
  // 9, since "9" sorts after "12", but from "10" with no upper end keeps it, since "9" also sorts
  // after "10". Number 13 belongs to the other home and is expected nowhere.
  const Case cases[] = {
      {"", "", {}, {}, "9,12,10,11"},
      {"10", "12", {}, {}, "12,10,11"},
      {"", "", QDate(2026, 5, 1), QDate(2026, 5, 3), "12,10,11"},
      {"", "", QDate(2026, 5, 2), {}, "9,10,11"},
      {"10", "", QDate(2026, 5, 2), QDate(2026, 5, 4), "9,10,11"},
      {"11", "12", QDate(2026, 5, 1), QDate(2026, 5, 2), "12,11"},
  };
  for (const Case& c : cases) {
    // Every box is set in each round, empty ones included, so no bound of the previous case stays
    // in force.
    f.DCombHome.SetBoundText(QString::number(kHome));
    f.txtEsalNO.SetText(QString::fromLatin1(c.from));
    f.txtEsalNOTo.SetText(QString::fromLatin1(c.to));
    f.dtEsalDateFrom.SetValue(c.since);
    f.dtEsalDateTo.SetValue(c.until);
    f.CmdFind_Click();
    EXPECT_EQ(listed(), QString::fromLatin1(c.expected))
        << c.from << "-" << c.to << " " << c.since.toString().toStdString() << "-" << c.until.toString().toStdString();
    // The serial counts the rows listed, so it starts at 1 whichever permissions the filter
    // leaves.
    EXPECT_EQ(f.flxLoadData.TextMatrix(1, QStringLiteral("Ser")), QStringLiteral("1"));
  }
}

TEST_F(HomeCheques, TheMenuOpensTheScreensAndTheFollowUpForManagersOnly) {
  // The fixture has already registered these windows; the test clears them and registers again, so
  // the menu is tried from a known start.
  fenvaro::core::UnregisterWindowsForTest();
  RegisterHomeCustodyWindows();
  // Clicks a menu entry as a user would. The boxes are cleared first, so a refusal read afterwards
  // comes from this click. A missing entry ends only this helper, not the test.
  const auto choose = [&](const char* entry) {
    forms::MenuItem* item = forms::Form::Instance<fenvaro::core::mdiMain>().Menu(QString::fromLatin1(entry));
    ASSERT_NE(item, nullptr) << entry;
    answers->Clear();
    item->Click();
  };
  choose("mnuHomeSpends");
  EXPECT_NE(forms::Form::Find<FrmPermisionSafeSpendHome>(), nullptr);
  choose("mnuLoanSafe");
  EXPECT_NE(forms::Form::Find<frmDarDebits>(), nullptr);
  // The refused level is tried before the allowed one: once the screen has been opened, finding
  // none would no longer show that level 3 was turned away.
  fenvaro::core::CurrentSecLevel = QStringLiteral("3");
  choose("mnuMsrofatFollow");
  EXPECT_EQ(forms::Form::Find<frmMsrofatFollow>(), nullptr);
  EXPECT_EQ(lastText(), QStringLiteral("غير مصرح لك بدخول هذة الشاشة"));
  fenvaro::core::CurrentSecLevel = QStringLiteral("2");
  choose("mnuMsrofatFollow");
  EXPECT_NE(forms::Form::Find<frmMsrofatFollow>(), nullptr);
  // The level is shared by the whole program, so it is emptied here and not left at 2.
  fenvaro::core::CurrentSecLevel.clear();
  fenvaro::core::UnregisterWindowsForTest();
}

}  // namespace
