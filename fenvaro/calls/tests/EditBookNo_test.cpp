// Setting a book number on saved receipts.
#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include "CallsFixture.h"
#include "LoginState.h"
#include "frmEditBookNo.h"

namespace {

using namespace fenvaro::calls;

// Stores receipts that differ from a match in one respect each, by month, home or kind, so a
// condition missing from the update shows up as a changed book.
class EditBookNo : public CallsTest {
 protected:
  void SetUp() override {
    CallsTest::SetUp();
    // Home 2: two receipts of March (one of each kind), one of April; home 3 and a journal
    // entry of home 2 with a receipt's number in March.
    addDonation(2, QStringLiteral("000101"), QStringLiteral("2026-03-02"), QStringLiteral("1"), QStringLiteral("100"));
    addSponsorship(2, QStringLiteral("000102"), QStringLiteral("2026-03-20"), QStringLiteral("1"), QStringLiteral("100"));
    // A receipt of the cheque series may share a number with a cash receipt.
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, BookNo, Donation_Money, IsSk) "
                        "values ('000101', '2026-03-21', 20, 2, '1', 100, 1)"));
    addDonation(2, QStringLiteral("000103"), QStringLiteral("2026-04-01"), QStringLiteral("1"), QStringLiteral("100"));
    addDonation(3, QStringLiteral("000104"), QStringLiteral("2026-03-02"), QStringLiteral("1"), QStringLiteral("100"));
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, BookNo) values "
                        "('000102', '2026-03-03', 13, 2, '1')"));
  }
  // The date is 15 March, on which none of the stored receipts falls, so a match can come only
  // through month and year. The first number goes to row 1, because row 0 is the heading.
  frmEditBookNo& entered(const QString& book, const QStringList& receipts) {
    auto& f = open<frmEditBookNo>();
    f.txtBookNo.SetText(book);
    f.dtDate.SetValue(QDate(2026, 3, 15));
    for (int i = 0; i < receipts.size(); ++i) f.flxData.SetTextMatrix(i + 1, QStringLiteral("colEsalNo"), receipts[i]);
    return f;
  }
  static QStringList marks(const frmEditBookNo& f, int rows) {
    QStringList m;
    for (int row = 1; row <= rows; ++row) m << f.flxData.TextMatrix(row, QStringLiteral("colExe"));
    return m;
  }
  // The kind is part of the search because numbers repeat: 000101 exists as kind 0 and kind 20 in
  // home 2, and 000102 as kind 20 and kind 13.
  QString bookOf(const QString& code, int kind, long home) {
    return text(QStringLiteral("select %4 from tblTransHeaders where Trans_Code='%1' and Trans_Type=%2 and Dest_ID=%3")
                    .arg(code)
                    .arg(kind)
                    .arg(home)
                    .arg(fenvaro::testing::Joined(QStringLiteral("BookNo"))));
  }
};

TEST_F(EditBookNo, OnlyTheHomesReceiptsOfTheMonthTakeTheNumber) {
  loginAs(2, 2);
  // Row 1 matches two receipts and row 3 one. Row 2 is blank and is skipped without a mark. Rows 4
  // to 6 fail on the month, the home and the missing zeros. That makes 2 rows updated and 3
  // marked, the counts the message must show.
  auto& f = entered(QStringLiteral("44"), {"000101", "", "000102", "000103", "000104", "101"});
  // Fifty entry rows and the heading.
  EXPECT_EQ(f.flxData.Rows(), 51);
  EXPECT_EQ(f.flxData.TextMatrix(50, QStringLiteral("colSer")), QStringLiteral("50"));
  answers->Clear();
  f.cmdExecute_Click();
  EXPECT_EQ(marks(f, 6), QStringList({"", "", "", "X", "X", "X"}));
  EXPECT_EQ(bookOf(QStringLiteral("000101"), 0, 2), QStringLiteral("44"));
  EXPECT_EQ(bookOf(QStringLiteral("000101"), 20, 2), QStringLiteral("44")) << "both receipts of that number";
  EXPECT_EQ(bookOf(QStringLiteral("000102"), 20, 2), QStringLiteral("44"));
  EXPECT_EQ(bookOf(QStringLiteral("000102"), 13, 2), QStringLiteral("1")) << "a journal entry is no receipt";
  EXPECT_EQ(bookOf(QStringLiteral("000103"), 0, 2), QStringLiteral("1")) << "another month";
  EXPECT_EQ(bookOf(QStringLiteral("000104"), 0, 3), QStringLiteral("1")) << "another home";
  EXPECT_EQ(lastText(), booktext::PartlyUpdated(2, 3));
  EXPECT_EQ(f.txtBookNo.Text(), QStringLiteral("44")) << "the entry stays";

  // A second run keeps the marks of the first until New.
  f.flxData.SetTextMatrix(4, QStringLiteral("colEsalNo"), QStringLiteral("000102"));
  // Row 4 now holds a number that matches, yet its X stays, because a successful row writes
  // nothing in colExe.
  f.cmdExecute_Click();
  EXPECT_EQ(marks(f, 6), QStringList({"", "", "", "X", "X", "X"}));
  f.cmdNew_Click();
  EXPECT_EQ(marks(f, 6), QStringList({"", "", "", "", "", ""}));
  EXPECT_EQ(f.flxData.TextMatrix(1, QStringLiteral("colEsalNo")), QString());
  EXPECT_EQ(f.txtBookNo.Text(), QString());
  EXPECT_EQ(f.dtDate.Value(), QDate(2026, 3, 15)) << "New keeps the date";
  f.txtBookNo.SetText(QStringLiteral("45"));
  // A single row that matches leaves nothing marked, so the plain success message is expected in
  // place of the one with counts.
  f.flxData.SetTextMatrix(1, QStringLiteral("colEsalNo"), QStringLiteral("000102"));
  answers->Clear();
  f.cmdExecute_Click();
  EXPECT_EQ(lastText(), booktext::Updated);
  fenvaro::core::CurrentDepID = QStringLiteral("0");
}

// The administrator logged in by SetUp belongs to no home, so the home condition finds no receipt.
// Both rows are marked although their numbers exist in home 2.
TEST_F(EditBookNo, AUserOfNoHomeReachesNoReceipt) {
  auto& f = entered(QStringLiteral("44"), {"000101", "000102"});
  f.cmdExecute_Click();
  EXPECT_EQ(marks(f, 2), QStringList({"X", "X"}));
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where BookNo='44'")), 0);
}

// The checks come in order, book before date, and each stops the run before any row is read.
TEST_F(EditBookNo, ABookNumberAndADateAreNeeded) {
  loginAs(2, 2);
  auto& f = entered(QString(), {"000101"});
  answers->Clear();
  f.cmdExecute_Click();
  EXPECT_EQ(lastText(), booktext::NoBookNo);
  f.txtBookNo.SetText(QStringLiteral("44"));
  // The book is filled by now, so the missing date is the next thing to be refused.
  f.dtDate.SetValue(QDate());
  answers->Clear();
  f.cmdExecute_Click();
  EXPECT_EQ(lastText(), booktext::NoDate);
  EXPECT_EQ(answers->Messages().size(), 1u);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where BookNo='44'")), 0);
  // A refused run puts no mark on its rows either.
  EXPECT_EQ(marks(f, 1), QStringList({""}));
  fenvaro::core::CurrentDepID = QStringLiteral("0");
}

// A book linked to a deposit keeps the receipts the link counted: the screen refuses a run
// that moves one out of it or into it, naming the receipt or the book, and writes nothing;
// the database refuses the same move made by any other writer.
TEST_F(EditBookNo, AReceiptOfABookLinkedToADepositKeepsItsBook) {
  loginAs(2, 2);
  // Book 3 holds a receipt of 1250 and is linked to deposit 41 of the same value. Receipt 000202
  // sits in book 7, which has no link, and serves for the move into book 3.
  addDonation(2, QStringLiteral("000201"), QStringLiteral("2026-03-05"), QStringLiteral("3"), QStringLiteral("1250"));
  addDonation(2, QStringLiteral("000202"), QStringLiteral("2026-03-06"), QStringLiteral("7"), QStringLiteral("50"));
  addDeposit(2, QStringLiteral("41"), QStringLiteral("2026-03-10"), QStringLiteral("1250"));
  addLink(2, QStringLiteral("1"), QStringLiteral("2026-03-10"), {{"3", "1250"}}, {{"41", "1250"}});
  // In the first case book 5 has no link, so the rows are searched: 000101 in book 1 passes and
  // 000201 in book 3 is refused. In the second case the typed book is itself linked, so the
  // message names the book and no receipt.
  const struct {
    const char* book;
    QStringList receipts;
    QString message;
  } cases[] = {
      {"5", {"000101", "000201"}, booktext::LinkedBookOf(QStringLiteral("000201"), QStringLiteral("3"))},
      {"3", {"000202"}, booktext::LinkedBook(QStringLiteral("3"))},
  };
  for (const auto& c : cases) {
    auto& f = entered(QString::fromLatin1(c.book), c.receipts);
    answers->Clear();
    f.cmdExecute_Click();
    EXPECT_EQ(lastText(), c.message) << c.book;
    // A single message means that the run ended at the refusal and never reached its result.
    EXPECT_EQ(answers->Messages().size(), 1u) << c.book;
    // New also marks the entry as unchanged, so no unsaved numbers are pending when the next case
    // opens the screen.
    f.cmdNew_Click();
  }
  EXPECT_EQ(bookOf(QStringLiteral("000201"), 0, 2), QStringLiteral("3"));
  EXPECT_EQ(bookOf(QStringLiteral("000202"), 0, 2), QStringLiteral("7"));
  EXPECT_EQ(bookOf(QStringLiteral("000101"), 0, 2), QStringLiteral("1")) << "nothing of a refused run is written";

  // Straight to the database: out of the book, into it, or out of its year or home.
  for (const char* change : {"BookNo='5' where Trans_Code='000201'", "BookNo='3' where Trans_Code='000202'",
                             "Trans_Date='2027-03-05' where Trans_Code='000201'", "Dest_ID=3 where Trans_Code='000201'"})
    EXPECT_THROW(exec(QStringLiteral("update tblTransHeaders set %1").arg(QString::fromLatin1(change))), std::exception) << change;
  // The four refused statements left the receipt in its book.
  EXPECT_EQ(bookOf(QStringLiteral("000201"), 0, 2), QStringLiteral("3"));
  // What the link does not count moves freely, and the linked receipt keeps its other columns.
  exec(QStringLiteral("update tblTransHeaders set BookNo='8' where Trans_Code='000202'"));
  exec(QStringLiteral("update tblTransHeaders set HeadNotes='ملاحظة' where Trans_Code='000201'"));
  // Neither book 8, where the receipt now is, nor book 9 is linked, so the screen lets the move
  // through even though the home has a link elsewhere.
  auto& f = entered(QStringLiteral("9"), {"000202"});
  answers->Clear();
  f.cmdExecute_Click();
  EXPECT_EQ(lastText(), booktext::Updated);
  EXPECT_EQ(bookOf(QStringLiteral("000202"), 0, 2), QStringLiteral("9"));
  fenvaro::core::CurrentDepID = QStringLiteral("0");
}

// Types through a real cell editor, since setting the cell text directly would go around the key
// filter.
TEST_F(EditBookNo, TheLoadedScreenHasNoDateAndItsCellsTakeDigitsOnly) {
  auto& f = open<frmEditBookNo>();
  EXPECT_FALSE(f.dtDate.Value().isValid());
  // The window is made active so that the grid can take the focus and open its editor.
  f.Body()->window()->activateWindow();
  f.flxData.Select(3, f.flxData.ColIndex(QStringLiteral("colEsalNo")));
  f.flxData.SetFocus();
  f.flxData.EditCell();
  ASSERT_TRUE(f.flxData.IsEditing());
  QWidget* editor = nullptr;
  // The grid gives no direct access to its editor here, so it is found as the visible direct child
  // of the table's viewport.
  for (QWidget* w : f.flxData.table()->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible()) editor = w;
  ASSERT_NE(editor, nullptr);
  // Of the seven keys typed, the letter, dash, slash and blank are dropped, which leaves 123.
  QTest::keyClicks(editor, "1a2-/ 3");
  // Return closes the editor and hands its text to the cell, where TextMatrix can read it.
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(f.flxData.TextMatrix(3, QStringLiteral("colEsalNo")), QStringLiteral("123"));
}

}  // namespace
