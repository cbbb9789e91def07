#include <gtest/gtest.h>

#include <utility>

#include <ado/ado.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AutoComplete.h"
#include "LookupCombo.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/DataCombo.h"
#include "forms/FlexGrid.h"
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
// recordset finds ("like 'typed*'"), in a list whose order is not the order of its texts;
// an alef typed finds a text with any alef.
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
                        "على", "علي", "O'", "عبد", "عبد ", "A B", "A ", "B"}) {
    const QString typed = QString::fromUtf8(t);
    QString pattern = typed;
    pattern.replace(QLatin1String("'"), QLatin1String("''"));
    walk.MoveFirst();
    walk.Find(QStringLiteral("[Name] like '%1*'").arg(pattern));
    const int expected = walk.Eof() ? -1 : static_cast<int>(walk.AbsolutePosition()) - 1;
    EXPECT_EQ(index.FirstRowStartingWith(typed), expected) << t;
  }
  // An alef is any alef, as every list compares a typed start: "أحمد" (row 8) comes before
  // "احمد" (row 9) whichever of them is typed.
  for (const char* t : {"أ", "ا", "إ", "آ", "احم", "أحمد", "احمد"})
    EXPECT_EQ(index.FirstRowStartingWith(QString::fromUtf8(t)), 8) << t;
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

namespace {

// A list of persons longer than the lists read whole: Arabic names with the letters a reader
// takes alike (alef with and without hamza or madda, teh marbuta and heh, alef maksura and
// yeh), names of one text under several keys, trailing blanks, Latin names in both cases,
// an apostrophe, the wildcards' own letters and a person without a name.
class LongListTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    conn.Execute("create table tblPeople (Person_ID integer primary key, Person_Name nvarchar(200) collate ARABIC_CI, IsDonator int)");
    conn.Execute("create index IX_People_Name on tblPeople (IsDonator, Person_Name)");
    const char* names[] = {"أحمد علي", "احمد علي", "إبراهيم", "ابراهيم سعيد", "آمنة", "امنة حسن", "فاطمة", "فاطمه",
                           "مصطفى", "مصطفي كامل", "عبد الله", "عبدالله", "علي ", "على", "علاء", "عمر", "ALI", "ali hassan",
                           "Ali", "O'Brien", "مي_سة", "نسبة 100%", "محمد", "محمد", "يوسف", "زينب"};
    int id = 0;
    // Keys out of the names' order, and a few rounds of every name under new keys.
    for (int round = 0; round < 4; ++round)
      for (const char* n : names) {
        ++id;
        const QString name = QString::fromUtf8(n) + (round == 3 ? QStringLiteral(" ") + QString::number(id) : QString());
        conn.Execute(QStringLiteral("insert into tblPeople values (%1, %2, 1)").arg(1000 - 7 * id).arg(ado::sqlText(name)));
      }
    conn.Execute("insert into tblPeople values (5, null, 1)");
    conn.Execute("insert into tblPeople values (6, N'ليس متبرعا', 0)");
    SetLongListRowsForTests(20);
  }
  void TearDown() override { SetLongListRowsForTests(1000); }

  static constexpr const char* kDonors = "select Person_ID, Person_Name from tblPeople where IsDonator=1";

  // The same rows read whole, in the list's order, as a short list is.
  RecordsetRowSource Whole(const char* order) {
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(QString::fromLatin1(kDonors) + " order by " + order, conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    return RecordsetRowSource(rs);
  }
};

// Read as it is shown, a long list holds the rows a list read whole holds, in the same order,
// and finds by a key, by a text and by the start of a text the row a search of the whole list
// finds, in either order of the list.
TEST_F(LongListTest, AListReadAsShownFindsTheRowsAWholeListFinds) {
  for (const bool byText : {true, false}) {
    SCOPED_TRACE(byText ? "by name" : "by key");
    auto lazy = LongListRowsOf(kDonors, "Person_ID", "Person_Name", byText, conn);
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->PagesRead(), 0);  // filling it read no row
    const RecordsetRowSource whole = Whole(byText ? "Person_Name, Person_ID" : "Person_ID");
    ASSERT_EQ(lazy->RowCount(), whole.RowCount());
    for (int r = 0; r < whole.RowCount(); ++r)
      for (int f = 0; f < 2; ++f) ASSERT_EQ(lazy->Text(r, f), whole.Text(r, f)) << r;

    auto firstRow = [&](auto wanted) {
      for (int r = 0; r < whole.RowCount(); ++r)
        if (wanted(r)) return r;
      return -1;
    };
    for (int r = 0; r < whole.RowCount(); ++r) {
      const QString key = whole.Text(r, 0);
      EXPECT_EQ(lazy->Search(forms::RowSearch::Equal, 0, key), r) << qPrintable(key);
    }
    for (const char* key : {"6", "2000", "0005", "x"})
      EXPECT_EQ(lazy->Search(forms::RowSearch::Equal, 0, QString::fromLatin1(key)), -1) << key;

    for (const char* t : {"محمد", "أحمد علي", "احمد علي", "فاطمه", "مصطفى", "علي ", "علي", "على", "ali", "ALI HASSAN", "o'brien",
                          "عبد الله", "عبدالله", "محمد 79", "ليس متبرعا", "غير موجود"}) {
      const QString text = QString::fromUtf8(t);
      EXPECT_EQ(lazy->Search(forms::RowSearch::EqualFolded, 1, text),
                firstRow([&](int r) { return whole.Text(r, 1).toCaseFolded() == text.toCaseFolded(); }))
          << t;
    }

    TypeAheadIndex index;
    index.Build(whole, 1);
    for (const char* t : {"ا", "أ", "إ", "آ", "اح", "أح", "احمد", "أحمد ع", "اب", "إب", "ام", "آم", "فاطمة", "فاطمه", "فاطم",
                          "مصطفى", "مصطفي", "عبد ", "عبد", "عبدا", "عل", "علي", "على", "علي ", "AL", "ALI ", "ALI H", "O'",
                          "مي_", "نسبة 1", "م", "محمد ", "محمد 7", "ي", "Z", "ء"}) {
      const QString typed = QString::fromUtf8(t).toUpper();
      EXPECT_EQ(lazy->Search(forms::RowSearch::StartingWith, 1, typed), index.FirstRowStartingWith(typed)) << t;
    }
    // Wildcards typed are searched as the recordset searches them.
    ado::Recordset walk = whole.Recordset().Clone();
    for (const char* t : {"%مد", "*ه", "ع%ي", "%100%"}) {
      walk.MoveFirst();
      walk.Find(QStringLiteral("[Person_Name] like '%1*'").arg(QString::fromUtf8(t)));
      const int expected = walk.Eof() ? -1 : static_cast<int>(walk.AbsolutePosition()) - 1;
      EXPECT_EQ(lazy->Search(forms::RowSearch::StartingWith, 1, QString::fromUtf8(t)), expected) << t;
    }
    EXPECT_LT(lazy->PagesRead(), 2 * whole.RowCount() / 128 + 4);
  }
}

// The combo over a long list: the key follows the name, type-ahead goes through its source.
TEST_F(LongListTest, TheComboTypesAheadAndItsKeyFollowsTheName) {
  FillDataCombo(f.DCName, kDonors, false, conn);
  ASSERT_NE(dynamic_cast<const QueryRowSource*>(f.DCName.Source().get()), nullptr);
  ASSERT_EQ(f.DCName.ListCount(), 105);
  ShowAndFocus();
  // A key chosen shows its own name, and a key no row holds is no choice.
  f.DCName.SetBoundText("937");
  EXPECT_EQ(f.DCName.Text(), QString::fromUtf8("مصطفى"));
  EXPECT_EQ(f.DCName.ListKey(f.DCName.ListIndex()), "937");
  f.DCName.SetBoundText("6");
  EXPECT_EQ(f.DCName.BoundText(), "");
  EXPECT_EQ(f.DCName.Text(), "");
  // Typing in the box drops the chosen key; typing a whole name chooses its row.
  f.DCName.SetBoundText("937");
  keyboard::Type(f.DCName, "x");
  EXPECT_EQ(f.DCName.BoundText(), "");
  f.DCName.SetText(QString());
  keyboard::Type(f.DCName, QString::fromUtf8("عمر"));
  EXPECT_EQ(f.DCName.BoundText(), "524");  // the first of its name in the list's order
  // The box's own look-up of a typed text (when the box is left) asks the list too.
  auto rows = std::dynamic_pointer_cast<const QueryRowSource>(f.DCName.Source());
  auto* box = qobject_cast<QComboBox*>(f.DCName.widget());
  ASSERT_NE(box, nullptr);
  const int pages = rows->PagesRead();
  EXPECT_EQ(box->findText(QString::fromUtf8("يوسف")), *rows->Search(forms::RowSearch::EqualFolded, 1, QString::fromUtf8("يوسف")));
  EXPECT_EQ(box->findText(QString::fromUtf8("يوس")), -1);
  EXPECT_LE(rows->PagesRead() - pages, 2);

  AutoComplete ac;
  ac.SetClient(f.DCName);
  f.txtNext.SetFocus();
  f.DCName.SetFocus();
  keyboard::Type(f.DCName, QString::fromUtf8("فاطمه"));
  EXPECT_EQ(f.DCName.Text(), QString::fromUtf8("فاطمه"));
  EXPECT_EQ(f.DCName.BoundText(), "580");
  keyboard::Type(f.DCName, "x");  // no name goes on so: the key is refused
  EXPECT_EQ(f.DCName.Text(), QString::fromUtf8("فاطمه"));
  EXPECT_EQ(f.DCName.BoundText(), "580");
}

// Rows another user adds after the list was filled move the rows shown: a key chosen still
// shows its own person, never the one that now stands where it stood.
TEST_F(LongListTest, AKeyChosenAfterTheListChangedShowsItsOwnName) {
  FillDataCombo(f.DCName, kDonors, false, conn);
  f.Show();
  for (int r = 0; r < f.DCName.ListCount(); ++r) f.DCName.ListText(r);  // every page read and kept
  conn.Execute("insert into tblPeople values (2, null, 1)");  // before every other row
  f.DCName.SetBoundText("993");  // the first person of the fill, "أحمد علي"
  EXPECT_EQ(f.DCName.BoundText(), "993");
  EXPECT_EQ(f.DCName.Text(), QString::fromUtf8("أحمد علي"));
  EXPECT_EQ(f.DCName.ListKey(f.DCName.ListIndex()), "993");
}

// Two grids of one column of donors: the first's list served as it is shown, the second's
// read whole, as a short list is.
class frmDonorGrids : public Form {
 public:
  frmDonorGrids() : Form("frmDonorGrids") {
    Arrange("Lazy\nWhole");
    for (FlexGrid* grid : {&Lazy, &Whole}) {
      grid->SetRows(2);
      grid->SetCols(2);
      grid->SetColKey(1, "Donor");
      grid->SetEditable(flexEDKbdMouse);
    }
  }
  FlexGrid Lazy{*this, "Lazy"};
  FlexGrid Whole{*this, "Whole"};
};

// The list a grid's cell opens, if one is open.
QComboBox* OpenCellList(FlexGrid& grid) {
  for (auto* box : grid.table()->viewport()->findChildren<QComboBox*>())
    if (box->isVisible()) return box;
  return nullptr;
}

// A grid column over a long list does what it does over the whole list: a key shows its own
// name and opens the cell's list on its row, a key no row holds is no choice, a name (letter
// case ignored) gives the first key of that name, and typing in the cell's list, from the top
// or from the cell's row, goes to the same row.
TEST_F(LongListTest, AGridColumnOverALongListFindsTheRowsTheWholeListFinds) {
  frmDonorGrids g;
  ASSERT_TRUE(FillGridColumn(g.Lazy, 1, kDonors, "Person_ID", "Person_Name", conn));
  SetLongListRowsForTests(1000);
  ASSERT_TRUE(FillGridColumn(g.Whole, 1, QString::fromLatin1(kDonors) + " order by Person_Name, Person_ID", "Person_ID",
                             "Person_Name", conn));
  SetLongListRowsForTests(20);
  g.Show();
  const RecordsetRowSource whole = Whole("Person_Name, Person_ID");
  QStringList keys;
  for (int r = 0; r < whole.RowCount(); ++r) keys << whole.Text(r, 0);
  for (const QString& key : keys + QStringList{"6", "2000", "0005", "x", ""}) {
    g.Lazy.SetTextMatrix(1, 1, key);
    g.Whole.SetTextMatrix(1, 1, key);
    EXPECT_EQ(g.Lazy.DisplayText(1, 1), g.Whole.DisplayText(1, 1)) << qPrintable(key);
    EXPECT_EQ(g.Lazy.ChoiceIndex(1, 1), g.Whole.ChoiceIndex(1, 1)) << qPrintable(key);
  }
  EXPECT_EQ(g.Lazy.ChoiceIndex(1, 1), -1);
  for (const char* t : {"محمد", "أحمد علي", "احمد علي", "فاطمه", "علي ", "علي", "على", "ali", "ALI HASSAN", "o'brien",
                        "عبدالله", "محمد 79", "ليس متبرعا", "غير موجود"}) {
    const QString text = QString::fromUtf8(t);
    EXPECT_EQ(g.Lazy.KeyForText(1, text), g.Whole.KeyForText(1, text)) << t;
  }

  // Each letter typed into the cell's list as a keyboard types it; the key the cell keeps.
  auto typeIn = [](FlexGrid& grid, const QString& key, const QString& typed) {
    grid.SetTextMatrix(1, 1, key);
    grid.Select(1, 1);
    grid.EditCell();
    QComboBox* box = OpenCellList(grid);
    if (!box) return QStringLiteral("no list");
    for (const QChar c : typed) {
      QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &press);
    }
    grid.CommitEdit();
    return grid.TextMatrix(1, 1);
  };
  // From no row, the first and the last, and rows among others that begin alike.
  QStringList starts = {QString(), keys.first(), keys.last()};
  for (const char* name : {"محمد", "أحمد علي", "فاطمة", "ALI"}) starts << g.Whole.KeyForText(1, QString::fromUtf8(name));
  // Letters with an alef too: both find "أحمد" by "ا", as a user types it without its hamza.
  for (const QString& start : starts)
    for (const char* t : {"فاطم", "مصطفي", "عبد", "عل", "على", "AL", "al", "O'", "مي_", "م", "محمد", "ممم", "ععع", "ي", "Z",
                          "ء", "%", "ا", "اح", "احمد ع", "اب", "ام", "امن", "أح", "إب", "آم", "عبدا"}) {
      const QString typed = QString::fromUtf8(t), lazy = typeIn(g.Lazy, start, typed);
      ASSERT_NE(lazy, QStringLiteral("no list"));
      EXPECT_EQ(lazy, typeIn(g.Whole, start, typed)) << qPrintable(start) << " " << t;
    }
}

// Another user's new person moves the rows of a long list: a key written into a cell after
// that shows its own person's name, even where the row it was found at earlier was read again.
TEST_F(LongListTest, AGridColumnShowsAKeysOwnNameAfterTheListChanged) {
  // Enough donors that the pages read first are let go.
  conn.Execute("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2400) "
               "insert into tblPeople select 10000 + i, 'متبرع ' || (10000 + i), 1 from n");
  frmDonorGrids g;
  ASSERT_TRUE(FillGridColumn(g.Lazy, 1, kDonors, "Person_ID", "Person_Name", conn));
  g.Show();
  const QString key = "993", name = QString::fromUtf8("أحمد علي");
  g.Lazy.SetTextMatrix(1, 1, key);
  ASSERT_EQ(g.Lazy.DisplayText(1, 1), name);
  for (int k = 10001; k <= 12400; k += 100) g.Lazy.SetTextMatrix(1, 1, QString::number(k));  // every page read
  conn.Execute("insert into tblPeople values (2, N'أ', 1)");  // before every other row
  g.Lazy.SetTextMatrix(1, 1, key);
  EXPECT_EQ(g.Lazy.DisplayText(1, 1), name);
  g.Lazy.Select(1, 1);
  g.Lazy.EditCell();
  QComboBox* box = OpenCellList(g.Lazy);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), name);
  g.Lazy.CommitEdit();
  EXPECT_EQ(g.Lazy.TextMatrix(1, 1), key);
}

// More donors than a page of the list: a run of names alike under the collation (teh marbuta
// and heh) whose pages begin and end inside it, under keys out of the names' order.
class PagedListTest : public LongListTest {
 protected:
  void SetUp() override {
    LongListTest::SetUp();
    conn.Execute("with recursive n(i) as (select 0 union all select i + 1 from n where i < 299) "
                 "insert into tblPeople select 5000 + 7 * i, "
                 "case when i = 2 * (i / 2) then 'فاطمة' else 'فاطمه' end, 1 from n");
  }
};

// A page of the list is read from a row beside it, forwards or backwards: whichever row the
// list was opened on and whichever way it is walked from there, it holds the rows of the list
// read whole, in the same places.
TEST_F(PagedListTest, PagesReadFromAChosenRowHoldTheWholeListsRows) {
  const RecordsetRowSource whole = Whole("Person_Name, Person_ID");
  ASSERT_GT(whole.RowCount(), 3 * 128);
  // The first row (no name), a row where a page begins inside the run of names alike, the
  // row before it, and the last.
  for (const int start : {0, 128, 255, 256, whole.RowCount() - 1}) {
    for (const bool down : {true, false}) {
      SCOPED_TRACE(QStringLiteral("from %1 %2").arg(start).arg(down ? "down" : "up").toStdString());
      auto lazy = LongListRowsOf(kDonors, "Person_ID", "Person_Name", true, conn);
      ASSERT_NE(lazy, nullptr);
      ASSERT_EQ(lazy->Search(forms::RowSearch::Equal, 0, whole.Text(start, 0)), start);
      for (int r = start; down ? r < whole.RowCount() : r >= 0; r += down ? 1 : -1)
        for (int f = 0; f < 2; ++f) ASSERT_EQ(lazy->Text(r, f), whole.Text(r, f)) << r;
    }
  }
}

// A key chosen on a long list reads that person alone; the list finds the person's place when
// it is shown: it opens on that very row among names alike, and the arrow keys walk on from
// it. A key another user deleted, or one of another list, is no choice; another user's new
// donor is chosen by its key.
TEST_F(PagedListTest, AKeyChosenIsReadAloneAndTheListOpensOnItsRow) {
  const RecordsetRowSource whole = Whole("Person_Name, Person_ID");
  FillDataCombo(f.DCName, kDonors, false, conn);
  auto rows = std::dynamic_pointer_cast<const QueryRowSource>(f.DCName.Source());
  ASSERT_NE(rows, nullptr);
  ShowAndFocus();
  auto* box = qobject_cast<QComboBox*>(f.DCName.widget());
  ASSERT_NE(box, nullptr);
  for (const int at : {200, 256, 3}) {
    const QString key = whole.Text(at, 0);
    SCOPED_TRACE(qPrintable(key));
    const int pages = rows->PagesRead();
    f.DCName.SetBoundText(key);
    EXPECT_EQ(rows->PagesRead(), pages);  // no page of the list read
    EXPECT_EQ(f.DCName.BoundText(), key);
    EXPECT_EQ(f.DCName.Text(), whole.Text(at, 1));
    f.DCName.DropDown();
    EXPECT_EQ(box->currentIndex(), at);
    EXPECT_EQ(box->view()->currentIndex().row(), at);
    EXPECT_EQ(f.DCName.Text(), whole.Text(at, 1));
    f.DCName.DropDown(false);
    EXPECT_EQ(f.DCName.BoundText(), key);
  }
  // With the list closed, the keys alone walk it from the chosen row.
  f.DCName.SetBoundText(whole.Text(255, 0));
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(f.DCName.BoundText(), whole.Text(256, 0));
  EXPECT_EQ(f.DCName.Text(), whole.Text(256, 1));
  QTest::keyClick(box, Qt::Key_Up);
  QTest::keyClick(box, Qt::Key_Up);
  EXPECT_EQ(f.DCName.BoundText(), whole.Text(254, 0));

  conn.Execute("delete from tblPeople where Person_ID=" + whole.Text(100, 0));
  for (const QString& key : {whole.Text(100, 0), QStringLiteral("6"), QStringLiteral("0993")}) {
    f.DCName.SetBoundText(key);
    EXPECT_EQ(f.DCName.BoundText(), "") << qPrintable(key);
    EXPECT_EQ(f.DCName.Text(), "") << qPrintable(key);
  }
  conn.Execute("insert into tblPeople values (7000, N'متبرع جديد', 1)");
  f.DCName.SetBoundText("7000");
  EXPECT_EQ(f.DCName.BoundText(), "7000");
  EXPECT_EQ(f.DCName.Text(), QString::fromUtf8("متبرع جديد"));
  // Typing drops the key chosen without its place.
  keyboard::Type(f.DCName, "x");
  EXPECT_EQ(f.DCName.BoundText(), "");
}

}  // namespace
