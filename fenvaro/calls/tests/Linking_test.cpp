// Linking receipt books to bank deposits, and the link search.
#include <algorithm>
#include <QApplication>

#include "CallsFixture.h"
#include "CopiesAtOnce.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "forms/MsgBox.h"
#include "frmEda3at.h"
#include "frmEda3atSearch.h"

namespace {

using namespace fenvaro::calls;

// Reads a grid column from row 1 on, since row 0 is the header. A grid that holds only its header
// gives an empty list, and the cell at index i of the list stands in grid row i + 1, which pick
// relies on.
QStringList Column(const forms::FlexGrid& grid, const char* key) {
  QStringList cells;
  for (int row = 1; row < grid.Rows(); ++row) cells << grid.TextMatrix(row, QString::fromLatin1(key));
  return cells;
}

// The sums are chosen for the balance check. Books 7 and 8 make 1000 + 500 = 1500, exactly deposit
// 51 and half a unit more than deposit 61, so a total that is rounded anywhere would let a wrong
// pair through.
class Linking : public CallsTest {
 protected:
  void SetUp() override {
    CallsTest::SetUp();
    // Home 2 in 2026: book 7 of 1000 (two receipts of both kinds), book 8 of 500, book 9 of
    // 0.5; deposits 51 of 1500 and 61 of 1499.5.
    addDonation(2, QStringLiteral("000101"), QStringLiteral("2026-03-02"), QStringLiteral("7"), QStringLiteral("600"));
    // Book 7 gets its second receipt as a sponsorship, so its 1000 comes out right only if both
    // kinds of receipt are summed: 600 + 400.
    addSponsorship(2, QStringLiteral("000102"), QStringLiteral("2026-03-05"), QStringLiteral("7"), QStringLiteral("400"));
    addDonation(2, QStringLiteral("000103"), QStringLiteral("2026-04-01"), QStringLiteral("8"), QStringLiteral("500"));
    addSponsorship(2, QStringLiteral("000104"), QStringLiteral("2026-04-02"), QStringLiteral("9"), QStringLiteral("0.5"));
    addDeposit(2, QStringLiteral("51"), QStringLiteral("2026-05-10"), QStringLiteral("1500"));
    addDeposit(2, QStringLiteral("61"), QStringLiteral("2026-06-10"), QStringLiteral("1499.5"));
  }

  // The year and the home are set before the refresh, because the candidate lists are read for
  // both. Tests call this again and go on using the reference of an earlier call, so they count on
  // open giving back the same form.
  frmEda3at& linking(long home, int year) {
    auto& f = open<frmEda3at>();
    f.dtYearJunk.SetValue(QDate(year, 3, 1));
    f.DCombHome.SetBoundText(QString::number(home));
    f.CmdRefresh_Click();
    return f;
  }
  // indexOf gives -1 for a number that is not in the list, so row becomes 0, the header, and the
  // assertion stops the pick there. A fatal assertion can only stand in a function that returns
  // void. Of two equal numbers the first row is taken.
  static void pick(forms::FlexGrid& grid, const char* key, const QString& number) {
    const int row = static_cast<int>(Column(grid, key).indexOf(number)) + 1;
    ASSERT_GT(row, 0) << number.toStdString() << " is not offered";
    grid.SetRow(row);
  }
  // The add command works on the current row of the candidate list, so the row has to be picked
  // first. A taken book can be picked again, as its row stays among the candidates.
  void takeBook(frmEda3at& f, const QString& no) {
    pick(f.flxBooksNoList, "colBookesNo", no);
    f.cmdAddBookNo_Click();
  }
  void takeDeposit(frmEda3at& f, const QString& no) {
    pick(f.flxEda3NoList, "colEda3No", no);
    f.cmdAddEda3No_Click();
  }
  // The answers are cleared first, so the text returned belongs to this save and not to an add or
  // a load before it.
  QString save(frmEda3at& f) {
    answers->Clear();
    f.CmdSave_Click();
    return lastText();
  }
  // The stored book rows, "link:book:value:year", in the order of their link and book.
  QStringList storedBooks(long home) {
    QStringList rows;
    // Junk_Date leads the ordering, so a link of an earlier year comes first whatever its number:
    // 1:7:100:2025 stands before 1:3:200:2026. The values are the stored ones, 1000 where the
    // screen shows 1,000.00.
    ado::Recordset rs = conn().Execute(QStringLiteral("select Code_NO, Book_NO, Book_Value, substr(Junk_Date,1,4) from "
                                                      "tblJunkBooksNo where Dep_ID=%1 order by Junk_Date, Code_NO, Book_NO")
                                           .arg(home));
    for (; !rs.Eof(); rs.MoveNext())
      rows << QStringLiteral("%1:%2:%3:%4").arg(rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(),
                                                rs.Fields(2).Value().toString(), rs.Fields(3).Value().toString());
    return rows;
  }
};

TEST_F(Linking, TheCandidatesAreTheHomesUnlinkedBooksAndDepositsOfTheYear) {
  // Another year, another home, another currency, and a book and a deposit already linked.
  addDonation(2, QStringLiteral("000001"), QStringLiteral("2025-12-30"), QStringLiteral("7"), QStringLiteral("100"));
  // Book 7 now exists in three scopes with a sum for each: 1000 for home 2 in 2026, 100 for home 2
  // in 2025 and 250 for home 3. A list that mixes homes or years shows a wrong sum even where the
  // book number looks right.
  addDonation(3, QStringLiteral("000105"), QStringLiteral("2026-03-02"), QStringLiteral("7"), QStringLiteral("250"));
  // The last argument is the currency. If it were ignored, book 7 would show 1,090.00 instead of
  // 1,000.00, and deposit 52 below would be listed as well.
  addDonation(2, QStringLiteral("000106"), QStringLiteral("2026-03-02"), QStringLiteral("7"), QStringLiteral("90"), 2);
  addDeposit(2, QStringLiteral("52"), QStringLiteral("2026-05-11"), QStringLiteral("300"), 2);
  addDeposit(3, QStringLiteral("51"), QStringLiteral("2026-05-10"), QStringLiteral("250"));
  addDeposit(2, QStringLiteral("51"), QStringLiteral("2025-05-10"), QStringLiteral("100"));
  addDonation(2, QStringLiteral("000107"), QStringLiteral("2026-08-01"), QStringLiteral("12"), QStringLiteral("40"));
  addDeposit(2, QStringLiteral("81"), QStringLiteral("2026-08-02"), QStringLiteral("40"));
  // Book 12 and deposit 81 fit home 2 and 2026 in all other respects, so the link alone keeps them
  // out of the first case.
  addLink(2, QStringLiteral("1"), QStringLiteral("2026-08-03"), {{QStringLiteral("12"), QStringLiteral("40")}},
          {{QStringLiteral("81"), QStringLiteral("40")}});

  const struct {
    long home;
    int year;
    const char* books;
    const char* deposits;
  } cases[] = {
      {2, 2026, "7=1,000.00 8=500.00 9=0.50", "51=1,500.00 61=1,499.50"},
      {2, 2025, "7=100.00", "51=100.00"},
      {3, 2026, "7=250.00", "51=250.00"},
      {3, 2025, "", ""},
  };
  // The same screen is refreshed for case after case, and the last one expects both lists empty,
  // so rows left over from home 3 in 2026 would show up here.
  for (const auto& c : cases) {
    auto& f = linking(c.home, c.year);
    QStringList books, deposits;
    for (int row = 1; row < f.flxBooksNoList.Rows(); ++row)
      books << f.flxBooksNoList.TextMatrix(row, QStringLiteral("colBookesNo")) + QStringLiteral("=") +
                   f.flxBooksNoList.TextMatrix(row, QStringLiteral("colBookesValue"));
    for (int row = 1; row < f.flxEda3NoList.Rows(); ++row)
      deposits << f.flxEda3NoList.TextMatrix(row, QStringLiteral("colEda3No")) + QStringLiteral("=") +
                      f.flxEda3NoList.TextMatrix(row, QStringLiteral("colEda3Value"));
    EXPECT_EQ(books.join(u' '), QString::fromUtf8(c.books)) << c.home << " " << c.year;
    EXPECT_EQ(deposits.join(u' '), QString::fromUtf8(c.deposits)) << c.home << " " << c.year;
    // The expected serials are cut to the number of books found: "1 2 3" for the first case, "1"
    // where one book is listed, and nothing for an empty list.
    EXPECT_EQ(Column(f.flxBooksNoList, "colSer").join(u' '), QStringList({"1", "2", "3"}).mid(0, books.size()).join(u' '));
  }
}

TEST_F(Linking, AddingTakesTheCurrentCandidateOnceAndMarksIt) {
  // With no candidate the header row is current: adding does nothing and says nothing.
  auto& none = linking(3, 2026);
  answers->Clear();
  // Home 3 has no receipts or deposits in the fixture, so each candidate grid has only row 0 to be
  // current.
  none.cmdAddBookNo_Click();
  none.cmdAddEda3No_Click();
  EXPECT_EQ(none.flxBookesNoListSaved.Rows(), 1);
  EXPECT_EQ(none.flxEda3NoListSaved.Rows(), 1);
  EXPECT_TRUE(answers->Empty());

  auto& f = linking(2, 2026);
  takeBook(f, QStringLiteral("7"));
  // The second add of the same row must leave the saved list as it is and answer with AddedBefore.
  // The message is checked before the list, and then cleared so that the deposit below can be
  // shown to raise none.
  takeBook(f, QStringLiteral("7"));
  EXPECT_EQ(lastText(), linktext::AddedBefore);
  EXPECT_EQ(Column(f.flxBookesNoListSaved, "colBookesNo"), QStringList({"7"}));
  answers->Clear();
  // A deposit may carry the number of a book of the link.
  exec(QStringLiteral("update tblTransHeaders set Trans_Code='7' where Trans_Type=11 and Trans_Code='61'"));
  // The candidates were read before the update, so the deposit appears under its new number only
  // after a refresh. The duplicate check must look at deposits alone, as book 7 is already in the
  // link.
  f.CmdRefresh_Click();
  takeDeposit(f, QStringLiteral("7"));
  EXPECT_TRUE(answers->Empty());
  EXPECT_EQ(Column(f.flxEda3NoListSaved, "colEda3No"), QStringList({"7"}));
}

TEST_F(Linking, TotalsAreExactAndTheSidesMustAgree) {
  auto& f = linking(2, 2026);
  takeBook(f, QStringLiteral("7"));
  takeBook(f, QStringLiteral("8"));
  EXPECT_EQ(f.txtBooksTotal.Text(), QStringLiteral("1,500.00"));
  // 1,500.00 against 1,499.50 is refused, so a difference of half a unit counts. Comparing whole
  // numbers could take the two for equal.
  takeDeposit(f, QStringLiteral("61"));
  EXPECT_EQ(f.txtEda3Total.Text(), QStringLiteral("1,499.50"));
  EXPECT_EQ(save(f), linktext::Unbalanced);
  takeBook(f, QStringLiteral("9"));
  takeDeposit(f, QStringLiteral("51"));
  // Taken rows stand in the order they were added: deposit 61 is row 1 and 51 is row 2, and books
  // 7, 8 and 9 are rows 1 to 3. Removing the rows added last brings back 1,500.00 against
  // 1,499.50, so the save is refused as before.
  f.flxEda3NoListSaved.SetRow(2);
  f.cmdDelEda3_Click();
  f.flxBookesNoListSaved.SetRow(3);
  f.cmdDelBook_Click();
  EXPECT_EQ(f.txtEda3Total.Text(), QStringLiteral("1,499.50"));
  EXPECT_EQ(save(f), linktext::Unbalanced);
  takeBook(f, QStringLiteral("9"));
  // Book 9 lifts the books to 1000 + 500 + 0.5 = 1,500.50. Then 61 makes way for 51 and book 9 is
  // removed again, which leaves 1,500.00 on both sides after several additions and subtractions.
  EXPECT_EQ(f.txtBooksTotal.Text(), QStringLiteral("1,500.50"));
  f.flxEda3NoListSaved.SetRow(1);
  f.cmdDelEda3_Click();
  takeDeposit(f, QStringLiteral("51"));
  f.flxBookesNoListSaved.SetRow(3);
  f.cmdDelBook_Click();
  EXPECT_EQ(f.txtBooksTotal.Text(), f.txtEda3Total.Text());
  EXPECT_EQ(save(f), linktext::Saved);
  EXPECT_EQ(storedBooks(2), QStringList({"1:7:1000:2026", "1:8:500:2026"}));
  // Only deposit 51 is stored: 61 was on the list during the refused saves, and neither they nor
  // its removal leave a row behind.
  EXPECT_EQ(rows(QStringLiteral("select Eda3_NO, Eda3_Value from tblJunkEda3No")), QStringList({"51:1500"}));
}

// Alt+ح saves the link, as on every other screen, from wherever the cursor stands: it took
// "حذف ▲" (the first button whose caption holds a ح) and dropped the book picked last. No key
// deletes the link.
TEST_F(Linking, AltHahSavesTheLinkAndTheCommandsKeepTheKeysOfEveryScreen) {
  auto& f = linking(2, 2026);
  f.Show();
  takeBook(f, QStringLiteral("7"));
  takeBook(f, QStringLiteral("8"));
  takeDeposit(f, QStringLiteral("51"));
  answers->Clear();
  ASSERT_TRUE(f.PressAccessKey(QChar(0x062D)));  // ح
  EXPECT_EQ(lastText(), linktext::Saved);
  EXPECT_EQ(storedBooks(2), QStringList({"1:7:1000:2026", "1:8:500:2026"}));
  // An empty QChar stands for a button that must hold no key, which is what keeps a deletion off
  // the keyboard.
  const std::pair<forms::CommandButton*, QChar> keys[] = {
      {&f.CmdNew, QChar(0x062C)}, {&f.CmdDelete, QChar()}, {&f.CmdFind, QChar(0x0628)},
      {&f.CmdSave, QChar(0x062D)}, {&f.CmdExit, QChar(0x062E)}};
  const auto held = f.AccessKeys();
  for (const auto& [button, key] : keys) {
    // Buttons are matched by address. CmdDelete has to be found as well, so AccessKeys must list a
    // button without a key too; the assertion after this keeps a missing one from being
    // dereferenced.
    const auto at = std::find_if(held.begin(), held.end(), [&](const auto& k) { return k.first == button; });
    ASSERT_NE(at, held.end());
    EXPECT_EQ(at->second, key) << button->Name().toStdString();
  }
}

// Each step mends what the step before complained of, so the save gets exactly one check further:
// home, book, deposit, then the totals, where 1000 stands against 1499.5. Reordering the steps
// would hide the check under test.
TEST_F(Linking, TheChecksOfASaveComeInOrderWithTheirFocus) {
  auto& f = linking(2, 2026);
  f.Show();
  struct Step {
    std::function<void()> before;
    const QString& message;
    // Null means that no focus is checked for this step: unequal totals point at no single
    // control.
    forms::Control* focus;
  };
  const Step steps[] = {
      {[&] { f.DCombHome.SetText(QString()); }, linktext::NoHome, &f.DCombHome},
      {[&] { f.DCombHome.SetBoundText(QStringLiteral("2")); }, linktext::NoBook, &f.flxBookesNoListSaved},
      {[&] { takeBook(f, QStringLiteral("7")); }, linktext::NoDeposit, &f.flxEda3NoListSaved},
      {[&] { takeDeposit(f, QStringLiteral("61")); }, linktext::Unbalanced, nullptr},
  };
  // Qt gives keyboard focus only within the active window, and the activation arrives through the
  // event loop. Without both lines HasFocus could be false although the save set the focus
  // correctly.
  f.Body()->window()->activateWindow();
  QApplication::processEvents();
  for (const Step& s : steps) {
    s.before();
    // The focus is parked on another button first, so finding it on the expected control proves
    // that the save moved it there.
    f.CmdNew.SetFocus();
    EXPECT_EQ(save(f), s.message);
    // One message per save shows that the checks stop at the first failure instead of reporting
    // the rest as well.
    EXPECT_EQ(answers->Messages().size(), 1u);
    EXPECT_TRUE(answers->Last().rightToLeft() && answers->Last().rightAligned() && answers->Last().icon == 0);
    if (s.focus) {
      EXPECT_TRUE(s.focus->HasFocus()) << s.message.toStdString();
    }
  }
  EXPECT_EQ(count(QStringLiteral("tblJunkBooksNo")), 0);
}

// Removing a row does not renumber the others, and a new row gets the count of taken rows plus
// one. With serials 1 and 3 left, the next one is 2 + 1 = 3 again, so a serial does not identify a
// row.
TEST_F(Linking, RemovedRowsKeepTheSerialsOfTheOthers) {
  auto& f = linking(2, 2026);
  for (const char* book : {"7", "8", "9"}) takeBook(f, QString::fromLatin1(book));
  f.flxBookesNoListSaved.SetRow(2);
  f.cmdDelBook_Click();
  EXPECT_EQ(Column(f.flxBookesNoListSaved, "colSer"), QStringList({"1", "3"}));
  EXPECT_EQ(f.txtBooksTotal.Text(), QStringLiteral("1,000.50"));
  takeBook(f, QStringLiteral("8"));
  EXPECT_EQ(Column(f.flxBookesNoListSaved, "colSer"), QStringList({"1", "3", "3"}));
  // The rows below move up after each removal, so removing row 1 three times empties the list down
  // to its header.
  for (int i = 0; i < 3; ++i) {
    f.flxBookesNoListSaved.SetRow(1);
    f.cmdDelBook_Click();
  }
  EXPECT_EQ(f.flxBookesNoListSaved.Rows(), 1);
  EXPECT_EQ(f.txtBooksTotal.Text(), QStringLiteral("0.00"));
}

TEST_F(Linking, NewLinksAreNumberedPerHomeAndYearPastTheNumbersInUse) {
  // Deposit 71 matches book 9, so the second link of this test can balance at 0.5.
  addDeposit(2, QStringLiteral("71"), QStringLiteral("2026-07-01"), QStringLiteral("0.5"));
  // Seven book rows of home 2 in 2026 under links 1 to 3; link 8 of another year and link 8
  // of another home do not count.
  addLink(2, QStringLiteral("1"), QStringLiteral("2026-01-05"), {{"b1", "1"}, {"b2", "1"}, {"b3", "1"}}, {{"d1", "3"}});
  addLink(2, QStringLiteral("2"), QStringLiteral("2026-01-06"), {{"b4", "1"}, {"b5", "1"}}, {{"d2", "2"}});
  addLink(2, QStringLiteral("3"), QStringLiteral("2026-01-07"), {{"b6", "1"}, {"b7", "1"}}, {{"d3", "2"}});
  addLink(2, QStringLiteral("8"), QStringLiteral("2025-01-07"), {{"b8", "1"}}, {{"d8", "1"}});
  addLink(3, QStringLiteral("8"), QStringLiteral("2026-01-07"), {{"b8", "1"}}, {{"d8", "1"}});
  auto& f = linking(2, 2026);
  takeBook(f, QStringLiteral("7"));
  takeBook(f, QStringLiteral("8"));
  takeDeposit(f, QStringLiteral("51"));
  ASSERT_EQ(save(f), linktext::Saved);
  EXPECT_EQ(text(QStringLiteral("select distinct Code_NO from tblJunkBooksNo where Book_NO='7'")), QStringLiteral("8"));
  EXPECT_EQ(f.txtJunkNO.Text(), QString()) << "a saved link leaves a new one";

  // Link 2 deleted: seven book rows are left, and 8 is taken, so the next link is 9.
  linking(2, 2026).FindRec(QStringLiteral("2"), 2, 2026);
  // The reply is set before the click, because the question is asked and answered inside
  // CmdDelete_Click.
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  // The link has rows in two tables, and a deletion has to clear both; rows left in either would
  // still carry number 2.
  EXPECT_EQ(count(QStringLiteral("tblJunkBooksNo where Code_NO='2'")), 0);
  EXPECT_EQ(count(QStringLiteral("tblJunkEda3No where Code_NO='2'")), 0);
  // The refresh sets the lists for the next link, and f still refers to the form it works on. The
  // nine rows after the first save less the two of link 2 make 7 again, and 7 + 1 = 8 is in use,
  // so the numbering has to step on to 9.
  linking(2, 2026);
  takeBook(f, QStringLiteral("9"));
  takeDeposit(f, QStringLiteral("71"));
  ASSERT_EQ(save(f), linktext::Saved);
  EXPECT_EQ(text(QStringLiteral("select distinct Code_NO from tblJunkBooksNo where Book_NO='9'")), QStringLiteral("9"));
}

TEST_F(Linking, ATypedNumberOfAnotherLinkIsRefused) {
  addLink(2, QStringLiteral("4"), QStringLiteral("2026-01-05"), {{"b1", "1"}}, {{"d1", "1"}});
  auto& f = linking(2, 2026);
  takeBook(f, QStringLiteral("8"));
  // Deposit 61 is brought down to 500 to match book 8. Otherwise the save would stop at the
  // unequal totals and never reach the check of the number.
  exec(QStringLiteral("update tblTransDetailsMoney set Donation_Money=500 where Trans_Header_ID=(select Trans_Head_ID from "
                      "tblTransHeaders where Trans_Type=11 and Trans_Code='61')"));
  // The refresh reads the changed deposit and must leave book 8 in the link, as the saves below
  // find a book and balance without its being taken again.
  f.CmdRefresh_Click();
  takeDeposit(f, QStringLiteral("61"));
  f.txtJunkNO.SetText(QStringLiteral("4"));
  EXPECT_EQ(save(f), linktext::NumberUsed);
  EXPECT_EQ(count(QStringLiteral("tblJunkBooksNo")), 1);
  EXPECT_EQ(f.flxBookesNoListSaved.Rows(), 2) << "the link stays on screen";
  // Numbers are compared by value and not as text; a plain text comparison would let 04 in as a
  // second link 4.
  f.txtJunkNO.SetText(QStringLiteral("04"));
  EXPECT_EQ(save(f), linktext::NumberUsed) << "04 is link 4";
  f.txtJunkNO.SetText(QStringLiteral("5"));
  EXPECT_EQ(save(f), linktext::Saved);
  EXPECT_EQ(storedBooks(2), QStringList({"4:b1:1:2026", "5:8:500:2026"}));
}

TEST_F(Linking, ALoadedLinkIsReplacedAndDeletedByTheKeyItWasLoadedWith) {
  addDeposit(2, QStringLiteral("71"), QStringLiteral("2026-07-01"), QStringLiteral("500"));
  // Two links of home 2 carry number 1, one in 2025 and one in 2026. Only the year tells them
  // apart, so each step below shows which of them it touches.
  addLink(2, QStringLiteral("1"), QStringLiteral("2025-04-01"), {{"7", "100"}}, {{"51", "100"}});
  addLink(2, QStringLiteral("1"), QStringLiteral("2026-04-01"), {{"3", "200"}, {"4", "300"}}, {{"41", "500"}});
  auto& f = linking(2, 2026);
  f.FindRec(QStringLiteral("1"), 2, 2026);
  EXPECT_EQ(f.txtJunkNO.Text(), QStringLiteral("1"));
  EXPECT_EQ(f.txtJunkNOOld.Text(), QStringLiteral("1"));
  EXPECT_EQ(Column(f.flxBookesNoListSaved, "colBookesNo"), QStringList({"3", "4"}));
  EXPECT_EQ(Column(f.flxEda3NoListSaved, "colEda3No"), QStringList({"41"}));
  EXPECT_EQ(f.txtBooksTotal.Text(), QStringLiteral("500.00"));
  // The year shown changes after the load: the link stays the one of 2026.
  f.dtYearJunk.SetValue(QDate(2025, 1, 1));
  // Deposit 41 is swapped for 71, both of 500, so the link still balances. Deposit 71 is of 2026
  // and is still offered after the year box changed.
  f.flxEda3NoListSaved.SetRow(1);
  f.cmdDelEda3_Click();
  takeDeposit(f, QStringLiteral("71"));
  EXPECT_EQ(save(f), linktext::Saved);
  EXPECT_EQ(storedBooks(2), QStringList({"1:7:100:2025", "1:3:200:2026", "1:4:300:2026"}));
  EXPECT_EQ(text(QStringLiteral("select %1 from (select Eda3_NO || '@' || substr(Junk_Date,1,4) as d from tblJunkEda3No "
                                "order by Junk_Date, Eda3_NO) t")
                     .arg(fenvaro::testing::Joined(QStringLiteral("d"), QStringLiteral(" ")))),
            QStringLiteral("51@2025 71@2026"));

  linking(2, 2026).FindRec(QStringLiteral("1"), 2, 2026);
  // The year box is moved away again before the deletion, which must also go by the loaded year
  // and leave 1:7:100:2025 in place.
  f.dtYearJunk.SetValue(QDate(2025, 1, 1));
  answers->Answer(forms::vbNo);
  f.CmdDelete_Click();
  EXPECT_EQ(answers->Last().text, linktext::AskDelete);
  EXPECT_EQ(storedBooks(2).size(), 3) << "No keeps the link";
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(storedBooks(2), QStringList({"1:7:100:2025"}));
  EXPECT_EQ(count(QStringLiteral("tblJunkEda3No")), 1);
  // The old number marks a link as loaded. Once the deletion has emptied it, a further click on
  // delete does not even ask.
  EXPECT_EQ(f.txtJunkNOOld.Text(), QString());
  answers->Clear();
  f.CmdDelete_Click();
  EXPECT_TRUE(answers->Empty()) << "a new link has nothing to delete";
}

TEST_F(Linking, AValueThatIsNoAmountRollsTheWholeSaveBack) {
  addLink(2, QStringLiteral("1"), QStringLiteral("2026-04-01"), {{"3", "200"}, {"4", "300"}}, {{"41", "500"}});
  auto& f = linking(2, 2026);
  f.FindRec(QStringLiteral("1"), 2, 2026);
  for (const char* bad : {"", "abc"}) {
    f.flxBookesNoListSaved.SetTextMatrix(2, QStringLiteral("colBookesValue"), QString::fromLatin1(bad));
    // The total is written by hand to equal the 500 of deposit 41. The bad value is then not
    // caught as an imbalance, and the save gets as far as replacing the stored rows before it
    // fails.
    f.txtBooksTotal.SetText(QStringLiteral("500"));
    EXPECT_EQ(save(f), linktext::SaveFailed) << bad;
    // A save of a loaded link removes its old rows before it writes the new ones. Book 3 in row 1
    // is valid and only row 2 is bad, so without the rollback the stored link would be lost or cut
    // short.
    EXPECT_EQ(storedBooks(2), QStringList({"1:3:200:2026", "1:4:300:2026"})) << "the removal is rolled back too";
    EXPECT_EQ(f.flxBookesNoListSaved.Rows(), 3) << "the screen keeps the link";
    // A transaction left open would take in whatever is run next on this connection, including the
    // second pass of this loop.
    EXPECT_FALSE(conn().InTransaction());
  }
}

TEST_F(Linking, AFailedDeleteSaysSoAndKeepsTheWholeLink) {
  addLink(2, QStringLiteral("1"), QStringLiteral("2026-04-01"), {{"3", "200"}}, {{"41", "200"}});
  // Only deletions from the deposits' table are refused, so the books' rows can be removed and
  // have to come back. Refusing both tables would not show that the two deletions belong to one
  // transaction.
  addRefusal(QStringLiteral("broken"), QStringLiteral("tblJunkEda3No"), QStringLiteral("delete"), QStringLiteral("disk full"));
  auto& f = linking(2, 2026);
  f.FindRec(QStringLiteral("1"), 2, 2026);
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(lastText(), linktext::DeleteFailed);
  EXPECT_EQ(count(QStringLiteral("tblJunkBooksNo")), 1) << "the books' rows come back with the deposits'";
  EXPECT_EQ(f.txtJunkNOOld.Text(), QStringLiteral("1")) << "the link stays on screen";
  EXPECT_FALSE(conn().InTransaction());
}

TEST_F(Linking, AHomeChangeForgetsTheLinkOnScreen) {
  addLink(2, QStringLiteral("1"), QStringLiteral("2026-04-01"), {{"3", "200"}}, {{"41", "200"}});
  // Both homes have a link 1 in 2026. If the screen kept the number after the change of home, the
  // deletion below would find a link of home 3 that was never loaded.
  addLink(3, QStringLiteral("1"), QStringLiteral("2026-04-01"), {{"5", "200"}}, {{"42", "200"}});
  auto& f = linking(2, 2026);
  f.FindRec(QStringLiteral("1"), 2, 2026);
  f.DCombHome.SetBoundText(QStringLiteral("3"));
  EXPECT_EQ(f.txtJunkNO.Text(), QString());
  EXPECT_EQ(f.txtJunkNOOld.Text(), QString());
  EXPECT_EQ(f.flxBookesNoListSaved.Rows(), 1);
  // Yes is set so that a question, if one were asked, would be confirmed; the two rows are then
  // kept by the emptied number and not by the reply.
  answers->Answer(forms::vbYes);
  f.CmdDelete_Click();
  EXPECT_EQ(count(QStringLiteral("tblJunkBooksNo")), 2) << "nothing is deleted across homes";
}

TEST_F(Linking, AUserOfAHomeWorksInThatHomeOnly) {
  loginAs(2, 3);
  auto& f = open<frmEda3at>();
  EXPECT_EQ(f.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_FALSE(f.DCombHome.Enabled());
  // A new link clears the screen but must not clear the home, because the user cannot choose it
  // again in a disabled box.
  f.CmdNew_Click();
  EXPECT_EQ(f.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_EQ(f.DCombHome.Text(), QStringLiteral("دار الأمل"));
  // The home of the login is a global that outlives the test. Without this, later tests would open
  // their screens bound to home 2.
  fenvaro::core::CurrentDepID = QStringLiteral("0");
}

TEST_F(Linking, EightStationsSavingAtOnceGetNumbersOfTheirOwn) {
  constexpr int kCopies = 8;
  // Each copy gets a book and a deposit of 10 of its own, so every link balances and the copies
  // compete for nothing but the link number.
  for (int i = 0; i < kCopies; ++i) {
    addDonation(3, QStringLiteral("9%1").arg(i), QStringLiteral("2026-02-01"), QStringLiteral("B%1").arg(i), QStringLiteral("10"));
    addDeposit(3, QStringLiteral("D%1").arg(i), QStringLiteral("2026-02-02"), QStringLiteral("10"));
  }
  const QString database = dir.filePath(QStringLiteral("test.db"));
  // The test's own connection is closed before the copies start, and each copy opens one of its
  // own on the same database file.
  fenvaro::core::Conn.Close();
  // The first function fills the form and the second only saves, which keeps the slow preparation
  // out of the step that has to coincide. A copy reports 0 for the Saved message and 1 for any
  // other.
  const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
      kCopies,
      [&](int copy) {
        fenvaro::testing::OpenCopyConnection(fenvaro::testing::ConnectionStringOf(database));
        auto& f = linking(3, 2026);
        takeBook(f, QStringLiteral("B%1").arg(copy));
        takeDeposit(f, QStringLiteral("D%1").arg(copy));
      },
      [&](int) { return save(forms::Form::Instance<frmEda3at>()) == linktext::Saved ? 0 : 1; });
  EXPECT_EQ(statuses, std::vector<int>(kCopies, 0));
  fenvaro::core::Conn = ado::Connection();
  fenvaro::core::Conn.Open(fenvaro::testing::ConnectionStringOf(database));
  EXPECT_EQ(count(QStringLiteral("tblJunkBooksNo where Dep_ID=3")), kCopies);
  // Every link here has one book, so eight rows must carry eight different numbers. Two copies
  // that both computed the same next number would leave fewer.
  EXPECT_EQ(count(QStringLiteral("(select distinct Code_NO from tblJunkBooksNo where Dep_ID=3) t")), kCopies);
}

// ---- the link search --------------------------------------------------------------------

class LinkSearch : public Linking {
 protected:
  // Book 25 and deposit 41 recur under link 1 in 2025 and in home 3, so a search that forgets the
  // home or the year finds too much. Book 025 differs from 25 only as text.
  void SetUp() override {
    Linking::SetUp();
    addLink(2, QStringLiteral("1"), QStringLiteral("2026-04-01"), {{"025", "200"}, {"26", "300"}}, {{"41", "500"}});
    addLink(2, QStringLiteral("2"), QStringLiteral("2026-05-01"), {{"27", "100"}}, {{"42", "60"}, {"43", "40"}});
    addLink(2, QStringLiteral("1"), QStringLiteral("2025-04-01"), {{"25", "100"}}, {{"41", "100"}});
    addLink(3, QStringLiteral("1"), QStringLiteral("2026-04-01"), {{"25", "100"}}, {{"41", "100"}});
  }
  // A home of 0 leaves the home box as the form opened it, and an empty number puts no condition
  // on the search. The answers are cleared just before the click, so what remains comes from the
  // search.
  frmEda3atSearch& search(long home, const QString& link = {}, const QString& book = {}, const QString& deposit = {}) {
    auto& s = open<frmEda3atSearch>();
    if (home) s.DCombHome.SetBoundText(QString::number(home));
    s.txtJunkNO.SetText(link);
    s.txtBookNO.SetText(book);
    s.txtEda3No.SetText(deposit);
    answers->Clear();
    s.cmdSearch_Click();
    return s;
  }
  static QStringList results(const frmEda3atSearch& s) {
    QStringList rows;
    const forms::FlexGrid& g = s.flxJunkBooksEda3Search;
    for (int row = 1; row < g.Rows(); ++row)
      rows << QStringList{g.TextMatrix(row, QStringLiteral("colJunkNO")), g.TextMatrix(row, QStringLiteral("colBookNo")),
                          g.TextMatrix(row, QStringLiteral("colEda3NO")), g.TextMatrix(row, QStringLiteral("colJunkDate"))}
                  .join(u'/');
    return rows;
  }
};

TEST_F(LinkSearch, FindsTheLinksOfTheHomeInTheLinkingScreensYearByExactNumbers) {
  // The search takes its year from the linking screen, so that screen has to be open with a year
  // set before the first search.
  linking(2, 2026);
  const struct {
    long home;
    const char* link;
    const char* book;
    const char* deposit;
    QStringList found;
  } cases[] = {
      {2, "", "", "", {"1/025/41/2026", "1/26/41/2026", "2/27/42/2026", "2/27/43/2026"}},
      {2, "2", "", "", {"2/27/42/2026", "2/27/43/2026"}},
      {2, "", "25", "", {}},
      {2, "", "025", "", {"1/025/41/2026"}},
      {2, "", " 26 ", "41", {"1/26/41/2026"}},
      {3, "", "", "", {"1/25/41/2026"}},
  };
  // A link shows one row for each pair of its books and deposits: link 1 has two books and one
  // deposit, link 2 one book and two deposits, four rows in all. 25 does not find 025, while the
  // blanks around " 26 " are dropped.
  for (const auto& c : cases)
    EXPECT_EQ(results(search(c.home, QString::fromLatin1(c.link), QString::fromLatin1(c.book), QString::fromLatin1(c.deposit))),
              c.found)
        << c.home << c.link << c.book << c.deposit;
  // The year is changed without a refresh of the linking screen, so the search must read the date
  // at the moment of the click.
  forms::Form::Instance<frmEda3at>().dtYearJunk.SetValue(QDate(2025, 6, 1));
  EXPECT_EQ(results(search(2)), QStringList({"1/25/41/2025"}));
}

TEST_F(LinkSearch, AHomeMustBeChosen) {
  linking(2, 2026);
  auto& s = search(2);
  // Five rows are the header and the four pairs of home 2 in 2026. A refused search has to return
  // before it clears the grid.
  ASSERT_EQ(s.flxJunkBooksEda3Search.Rows(), 5);
  s.DCombHome.SetText(QString());
  answers->Clear();
  s.cmdSearch_Click();
  EXPECT_EQ(lastText(), QStringLiteral("عفوا يجب تحديد اسم الدار"));
  EXPECT_EQ(s.flxJunkBooksEda3Search.Rows(), 5) << "the results stay";
}

TEST_F(LinkSearch, APickLoadsTheWholeLinkIntoTheLinkingScreen) {
  // The linking screen starts on home 3, so its change to home 2 later proves that the pick
  // brought the home along.
  auto& f = linking(3, 2026);
  auto& nothing = search(2, QString(), QStringLiteral("99"));
  ASSERT_EQ(nothing.flxJunkBooksEda3Search.Rows(), 1);
  nothing.flxJunkBooksEda3Search_Click();
  EXPECT_EQ(f.DCombHome.BoundText(), QStringLiteral("3")) << "a pick of the header row does nothing";
  auto& s = search(2, QString(), QStringLiteral("27"));
  // Row 2 is the pair 27 and 43, yet the pick must bring deposit 42 too: the row only names the
  // link, and the total is 60 + 40 = 100.00.
  s.flxJunkBooksEda3Search.SetRow(2);
  s.flxJunkBooksEda3Search_Click();
  EXPECT_EQ(f.DCombHome.BoundText(), QStringLiteral("2"));
  EXPECT_EQ(f.txtJunkNO.Text(), QStringLiteral("2"));
  EXPECT_EQ(f.txtJunkNOOld.Text(), QStringLiteral("2"));
  EXPECT_EQ(Column(f.flxBookesNoListSaved, "colBookesNo"), QStringList({"27"}));
  EXPECT_EQ(Column(f.flxEda3NoListSaved, "colEda3No"), QStringList({"42", "43"}));
  EXPECT_EQ(f.txtEda3Total.Text(), QStringLiteral("100.00"));
  // A second pick replaces the link on screen. Book 27 and deposits 42 and 43 must be gone and not
  // joined by those of link 1.
  auto& again = search(2, QStringLiteral("1"));
  again.flxJunkBooksEda3Search.SetRow(1);
  again.flxJunkBooksEda3Search_Click();
  EXPECT_EQ(Column(f.flxBookesNoListSaved, "colBookesNo"), QStringList({"025", "26"}));
  EXPECT_EQ(Column(f.flxEda3NoListSaved, "colEda3No"), QStringList({"41"}));
  EXPECT_EQ(f.txtJunkNO.Text(), QStringLiteral("1"));
}

}  // namespace
