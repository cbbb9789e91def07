#include <gtest/gtest.h>

#include <utility>

#include <ado/ado.h>

#include <QTemporaryDir>
#include <QTest>

#include "AutoComplete.h"
#include "LookupCombo.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/Form.h"
#include "forms/Keyboard.h"
#include "forms/TestAnswerer.h"
#include "vb/err.h"

using namespace forms;
using namespace fenvaro::core;

namespace {

class frmLookup : public Form {
 public:
  frmLookup() : Form("frmLookup") {
    Arrange("DCName\ntxtNext\nDCList");
    DCName.KeyPress += [this](int& k) { screenKeys.push_back(k); };
  }
  DataCombo DCName{*this, "DCName"};
  TextBox txtNext{*this, "txtNext"};
  DataCombo DCList{*this, "DCList", dbcDropdownList};
  std::vector<int> screenKeys;
};

class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    conn.Open("Provider=SQLite;Data Source=" + dir.filePath("t.db"));
    conn.Execute("create table tblNames (ID int, Name nvarchar(50), Dep_ID int)");
    conn.Execute("insert into tblNames values (3, N'OMAR', 1)");
    conn.Execute("insert into tblNames values (1, N'ALI', 1)");
    conn.Execute("insert into tblNames values (2, N'ALAA', 2)");
  }
  void ShowAndFocus() {
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    f.DCName.SetFocus();
    ASSERT_TRUE(f.DCName.HasFocus());
  }
  struct Shown {
    QString text;
    int selStart;
    int selLength;
  };
  Shown Now() { return {f.DCName.Text(), f.DCName.SelStart(), f.DCName.SelLength()}; }

  TestAnswerer answerer;
  QTemporaryDir dir;
  ado::Connection conn;
  frmLookup f;
};

TEST_F(LookupTest, FillDataComboSortsByTheShownColumnAndBindsTheKey) {
  FillDataCombo(f.DCName, "select  ID,Name from tblNames", false, conn);
  EXPECT_EQ(f.DCName.BoundColumn(), "ID");
  EXPECT_EQ(f.DCName.ListField(), "Name");
  EXPECT_EQ(f.DCName.Tag(), "select  ID,Name from tblNames");
  ASSERT_EQ(f.DCName.ListCount(), 3);
  EXPECT_EQ(f.DCName.ListText(0), "ALAA");
  EXPECT_EQ(f.DCName.ListText(2), "OMAR");
  EXPECT_EQ(f.DCName.ListKey(0), "2");
  EXPECT_EQ(f.DCName.Text(), "");
  EXPECT_EQ(f.DCName.BoundText(), "");

  FillDataCombo(f.DCName, "SELECT ID, Name FROM tblNames where Dep_ID=1", true, conn);
  EXPECT_EQ(f.DCName.ListCount(), 2);
  EXPECT_EQ(f.DCName.BoundText(), "1");  // the first in order of the shown text
  EXPECT_EQ(f.DCName.Text(), "ALI");
}

TEST_F(LookupTest, FillDataComboLeavesTheComboAloneForATextItCannotUse) {
  FillDataCombo(f.DCName, "select ID,Name from tblNames", true, conn);
  f.DCName.SetTag("not");
  for (const char* bad : {"ID,Name from tblNames", "select ID from tblNames", "select ID, Name"}) {
    FillDataCombo(f.DCName, bad, false, conn);
    EXPECT_EQ(f.DCName.Tag(), "not") << bad;
    EXPECT_EQ(f.DCName.ListCount(), 3) << bad;
    EXPECT_EQ(f.DCName.Text(), "ALAA") << bad;
  }
  // A query the database refuses: quietly, with the Tag already replaced and the old rows.
  FillDataCombo(f.DCName, "select ID,Nothing from tblNames", false, conn);
  EXPECT_EQ(f.DCName.Tag(), "select ID,Nothing from tblNames");
  EXPECT_EQ(f.DCName.ListCount(), 3);
  EXPECT_TRUE(answerer.Empty());
}

TEST_F(LookupTest, AComboItsOwnChangeFillsAgainWhileItIsFilled) {
  // A screen whose Change procedure fills the same list again (a home's list narrowed by
  // what was chosen): the filling under way carries on with rows it still holds.
  FillDataCombo(f.DCName, "select ID,Name from tblNames", true, conn);
  bool again = true;
  f.DCName.Change += [&] {
    if (!std::exchange(again, false)) return;
    FillDataCombo(f.DCName, "select ID,Name from tblNames where Dep_ID=2", false, conn);
  };
  FillDataCombo(f.DCName, "select ID,Name from tblNames where Dep_ID=1", true, conn);
  EXPECT_FALSE(again);
  // The later filling stands: its rows, and no row chosen from the rows it replaced.
  ASSERT_EQ(f.DCName.ListCount(), 1);
  EXPECT_EQ(f.DCName.ListKey(0), "2");
  EXPECT_EQ(f.DCName.BoundText(), "");
}

TEST_F(LookupTest, ClientRefusesWhatItCannotServe) {
  AutoComplete ac;
  auto errorOf = [&](Control& c) -> std::pair<std::int32_t, QString> {
    try {
      ac.SetClient(c);
    } catch (const RaisedError& e) {
      return {e.number(), e.source() + ": " + e.description()};
    }
    return {0, {}};
  };
  EXPECT_EQ(errorOf(f.txtNext), std::make_pair(std::int32_t(0x80040001),
                                               QString("clsDataCombo.Client: The object must be a datacombo.")));
  EXPECT_EQ(errorOf(f.DCList),
            std::make_pair(std::int32_t(0x80040001),
                           QString("clsDataCombo.Client: The Style Property Of The DataCombo \rMust be =0 <dbcDropdownCombo>")));
  FillDataCombo(f.DCName, "select ID,Name from tblNames", false, conn);
  f.DCName.SetListField("name");  // the field is looked up by its exact name
  EXPECT_EQ(errorOf(f.DCName).first, std::int32_t(0x80040003));
  EXPECT_EQ(vb::Err().Source, "clsDCboSearch.ClientListField");
  f.DCName.SetListField("Name");
  EXPECT_EQ(errorOf(f.DCName).first, 0);
}

TEST_F(LookupTest, TypingWalksTheListAndSelectsTheGuessedRest) {
  FillDataCombo(f.DCName, "select ID,Name from tblNames", false, conn);
  AutoComplete ac;
  ac.SetClient(f.DCName);
  ShowAndFocus();
  struct Step {
    QString keys;
    QString text;
    int selStart, selLength;
  } steps[] = {
      {"a", "ALAA", 1, 3},
      {"l", "ALAA", 2, 2},
      {"i", "ALI", 3, 0},
      {"x", "ALI", 3, 0},  // refused: ALI stays
  };
  for (const auto& s : steps) {
    keyboard::Type(f.DCName, s.keys);
    const Shown now = Now();
    EXPECT_EQ(now.text, s.text) << s.keys.toStdString();
    EXPECT_EQ(now.selLength, s.selLength) << s.keys.toStdString();
    if (s.selLength) {
      EXPECT_EQ(now.selStart, s.selStart) << s.keys.toStdString();
    }
  }
  EXPECT_EQ(ac.Typed(), "ALI");
  EXPECT_EQ(f.DCName.BoundText(), "1");
  // The screen's handler sees the keys the type-ahead took as 0.
  EXPECT_EQ(f.screenKeys, std::vector<int>(4, 0));

  keyboard::Press(f.DCName, Qt::Key_Backspace);  // searches again with AL
  EXPECT_EQ(ac.Typed(), "AL");
  EXPECT_EQ(Now().text, "ALAA");
  EXPECT_EQ(Now().selStart, 2);
  EXPECT_EQ(Now().selLength, 2);
  keyboard::Press(f.DCName, Qt::Key_Backspace);
  keyboard::Press(f.DCName, Qt::Key_Backspace);
  EXPECT_EQ(ac.Typed(), "");
  EXPECT_EQ(Now().text, "");
  keyboard::Type(f.DCName, "o'");  // an apostrophe matches nothing and breaks nothing
  EXPECT_EQ(Now().text, "OMAR");
  EXPECT_EQ(ac.Typed(), "O");
  EXPECT_TRUE(answerer.Empty());
}

TEST_F(LookupTest, EnterAndTabReachTheScreenAsEnterWithTheCaretAtTheEnd) {
  FillDataCombo(f.DCName, "select ID,Name from tblNames", false, conn);
  AutoComplete ac;
  ac.SetClient(f.DCName);
  ShowAndFocus();
  keyboard::Type(f.DCName, "o");
  EXPECT_EQ(Now().selLength, 3);
  keyboard::Press(f.DCName, Qt::Key_Return);
  EXPECT_EQ(Now().text, "OMAR");
  EXPECT_EQ(Now().selLength, 0);
  EXPECT_EQ(Now().selStart, 4);
  // Tab moves the focus before any key filter or KeyPress sees it.
  keyboard::Press(f.DCName, Qt::Key_Tab);
  EXPECT_EQ(f.screenKeys, (std::vector<int>{0, 13}));
}

TEST_F(LookupTest, BackspaceWithNothingTypedEmptiesTheText) {
  FillDataCombo(f.DCName, "select ID,Name from tblNames", true, conn);
  AutoComplete ac;
  ac.SetClient(f.DCName);
  ShowAndFocus();
  EXPECT_EQ(Now().text, "ALAA");
  keyboard::Press(f.DCName, Qt::Key_Backspace);
  EXPECT_EQ(Now().text, "");
}

TEST_F(LookupTest, LeavingKeepsTheTextOnlyWhenARowIsChosen) {
  FillDataCombo(f.DCName, "select ID,Name from tblNames", false, conn);
  AutoComplete ac;
  ac.SetClient(f.DCName);
  ShowAndFocus();
  keyboard::Type(f.DCName, "al");
  f.txtNext.SetFocus();
  EXPECT_EQ(f.DCName.Text(), "ALAA");  // ALAA was chosen by the type-ahead
  f.DCName.SetFocus();
  f.DCName.SetText("AL");  // no row has this text
  f.txtNext.SetFocus();
  EXPECT_EQ(f.DCName.Text(), "");
}

TEST_F(LookupTest, FocusEmptiesTheClipboardAndStartsAfresh) {
  FillDataCombo(f.DCName, "select ID,Name from tblNames", false, conn);
  AutoComplete ac;
  ac.SetClient(f.DCName);
  f.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
  f.txtNext.SetFocus();
  App::SetClipboardText("نص منسوخ");
  f.DCName.SetFocus();
  EXPECT_EQ(App::ClipboardText(), "");
  keyboard::Type(f.DCName, "al");
  f.txtNext.SetFocus();
  f.DCName.SetFocus();
  keyboard::Type(f.DCName, "o");
  EXPECT_EQ(ac.Typed(), "O");
  EXPECT_EQ(f.DCName.Text(), "OMAR");
}

TEST_F(LookupTest, AnEmptyListSwallowsEveryPrintableKey) {
  FillDataCombo(f.DCName, "select ID,Name from tblNames where ID > 100", false, conn);
  AutoComplete ac;
  ac.SetClient(f.DCName);
  ShowAndFocus();
  keyboard::Type(f.DCName, "abc");
  EXPECT_EQ(f.DCName.Text(), "");
  EXPECT_EQ(ac.Typed(), "");
  EXPECT_TRUE(answerer.Empty());
}

TEST_F(LookupTest, AComboFilledAgainIsSearchedInItsNewRows) {
  FillDataCombo(f.DCName, "select ID,Name from tblNames where Dep_ID=1", false, conn);
  AutoComplete ac;
  ac.SetClient(f.DCName);
  FillDataCombo(f.DCName, "select ID,Name from tblNames where Dep_ID=2", false, conn);
  ShowAndFocus();
  keyboard::Type(f.DCName, "a");
  EXPECT_EQ(f.DCName.Text(), "ALAA");
  EXPECT_EQ(f.DCName.BoundText(), "2");
}

}  // namespace

namespace {

// The type-ahead finds, for whatever was typed, the row a search from the top of the
// recordset finds ("like 'typed*'"), in a list whose order is not the order of its texts.
TEST_F(LookupTest, TypeAheadFindsTheRowTheRecordsetSearchFinds) {
  conn.Execute("delete from tblNames");
  const char* names[] = {"OMAR", "ali", "ALAA", "Ali Hassan", "عمر", "علي", "علاء", "على", "أحمد", "احمد", "ALI",
                         "omar  ", "O'Brien", "عبد الله", "عبدالله", "", "a b"};
  int id = 0;
  for (const char* n : names)
    conn.Execute(QStringLiteral("insert into tblNames values (%1, %2, 1)").arg(++id).arg(ado::sqlText(QString::fromUtf8(n))));
  conn.Execute("insert into tblNames values (99, null, 1)");
  ado::Recordset rs;
  rs.Open("select * from tblNames order by Dep_ID desc", conn, ado::adOpenKeyset, ado::adLockReadOnly);
  const RecordsetRowSource rows(rs);
  TypeAheadIndex index;
  index.Build(rows, rows.FieldIndex("Name"));

  ado::Recordset walk = rs.Clone();
  for (const char* t : {"O", "OM", "OMAR", "OMAR ", "OMAR  X", "A", "AL", "ALI", "ALI ", "ALI H", "ALA", "ALX", "Z", "ع", "عل",
                        "على", "علي", "أ", "ا", "احم", "O'", "عبد", "عبد ", "A B", "A ", "B"}) {
    const QString typed = QString::fromUtf8(t);
    QString pattern = typed;
    pattern.replace(QLatin1String("'"), QLatin1String("''"));
    walk.MoveFirst();
    walk.Find(QStringLiteral("[Name] like '%1*'").arg(pattern));
    const int expected = walk.Eof() ? -1 : static_cast<int>(walk.AbsolutePosition()) - 1;
    EXPECT_EQ(index.FirstRowStartingWith(typed), expected) << t;
  }
}

// A list of many rows is not read when it is set and shown: a row is read when it is shown
// in the list or looked up, and a key no row holds is still no choice.
TEST_F(LookupTest, ALongListReadsNoRowUntilOneIsWanted) {
  class Counted : public forms::RowSource {
   public:
    int FieldCount() const override { return 2; }
    QString FieldName(int field) const override { return field == 0 ? QStringLiteral("ID") : QStringLiteral("Name"); }
    int RowCount() const override { return 100000; }
    QString Text(int row, int field) const override {
      ++reads;
      return field == 0 ? QString::number(row + 1) : QStringLiteral("متبرع %1").arg(row + 1);
    }
    mutable long reads = 0;
  };
  auto rows = std::make_shared<Counted>();
  f.DCName.SetBoundColumn("ID");
  f.DCName.SetListField("Name");
  f.DCName.SetRowSource(rows);
  f.Show();
  EXPECT_LT(rows->reads, 20);  // the box may measure a row or two, never the list
  EXPECT_EQ(f.DCName.ListCount(), 100000);
  f.DCName.SetBoundText("70000");
  EXPECT_EQ(f.DCName.Text(), "متبرع 70000");
  f.DCName.SetBoundText("100001");
  EXPECT_EQ(f.DCName.BoundText(), "");
  EXPECT_EQ(f.DCName.Text(), "");
  f.DCName.SetText("متبرع 5");
  EXPECT_EQ(f.DCName.BoundText(), "5");
}

}  // namespace
