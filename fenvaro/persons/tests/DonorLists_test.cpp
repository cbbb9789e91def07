// A long list of donors read as it is shown finds a typed start whatever alef the names were
// written with, as a list held whole finds it, and reads it from the index of the names with
// their alefs made plain, on either engine.
#include "LookupCombo.h"
#include "PersonNames.h"
#include "PersonsFixture.h"
#include "forms/RowSource.h"

namespace {

using namespace fenvaro;

constexpr const char* kDonors = "select Person_ID, Person_Name from tblSuppClientDonator where IsDonator=1";

class DonorLists : public PersonsTest {
 protected:
  void SetUp() override {
    PersonsTest::SetUp();
    const char* names[] = {"أحمد علي", "احمد سعيد", "أحمد", "احمد", "إبراهيم", "ابراهيم سعيد", "آمنة", "امنة حسن",
                           "ٱسماء", "اسماء علي", "محمد", "فاطمة", "Ali", "عبدالله", "عبد الإله"};
    for (int round = 0; round < 3; ++round)
      for (const char* n : names) addDonor(1, QStringLiteral("c"), QString::fromUtf8(n));
    addPerson(QStringLiteral("Person_Code, Person_Name, IsDonator"), QStringLiteral("'s', N'أحمد مورد', 0"));
    core::SetLongListRowsForTests(20);
  }
  void TearDown() override {
    core::SetLongListRowsForTests(1000);
    PersonsTest::TearDown();
  }

  // The donors' list read whole, in the order of its names or of its keys, as it stands now.
  core::RecordsetRowSource Whole(bool byText) {
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(QString::fromLatin1(kDonors) + (byText ? QStringLiteral(" order by Person_Name, Person_ID") : QStringLiteral(" order by Person_ID")),
            conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    return core::RecordsetRowSource(rs);
  }
  // The same list read as it is shown.
  std::shared_ptr<core::QueryRowSource> Lazy(bool byText) {
    return core::LongListRowsOf(QString::fromLatin1(kDonors), QStringLiteral("Person_ID"), QStringLiteral("Person_Name"), byText,
                                conn());
  }
  // The first row of a list read whole, from `from` on, whose name begins with what was typed.
  static int FirstStartingWith(const core::RecordsetRowSource& whole, const QString& typed, int from = 0) {
    const QString prefix = forms::FoldedForSearch(typed);
    for (int r = from; r < whole.RowCount(); ++r)
      if (forms::FoldedListText(whole.Text(r, 1)).startsWith(prefix)) return r;
    return -1;
  }
};

TEST_F(DonorLists, ATypedStartFindsTheNamesWhateverTheirAlef) {
  for (const bool byText : {true, false}) {
    SCOPED_TRACE(byText ? "by name" : "by key");
    const core::RecordsetRowSource whole = Whole(byText);
    auto lazy = Lazy(byText);
    ASSERT_NE(lazy, nullptr);
    ASSERT_EQ(lazy->RowCount(), whole.RowCount());
    for (const char* t : {"ا", "أ", "اح", "احمد", "أحمد", "احمد ", "احمد س", "إب", "اب", "ابراهيم س", "ام", "آم", "امنة",
                          "اس", "ٱس", "اسماء ع", "عبد ال", "عبد الا", "عبدا", "م", "ali", "ي"}) {
      const QString typed = QString::fromUtf8(t);
      EXPECT_EQ(lazy->Search(forms::RowSearch::StartingWith, 1, typed), FirstStartingWith(whole, typed)) << t;
    }
  }
}

// The donors whose names the collation puts among those beginning with a start, though they
// do not begin with it (a vowel mark after the alef: "اَحب"), stand before those that do in
// every writing of the start's alefs, in runs shorter and longer than the rows read at once.
// Names written with other alefs at a start's first and second alef; many donors of another
// name between the first keys and the names that begin so. From the top and from rows of the
// list, in either order of it, a typed start finds the row the list read whole finds.
TEST_F(DonorLists, ATypedStartIsFoundPastTheNamesThatSortAmongItsWritings) {
  for (const char* n : {"أحمد إبراهيم", "احمد آدم", "إحمد ٱسماء", "آمنة أحمد", "امنة إيمان"})
    addDonor(1, QStringLiteral("c"), QString::fromUtf8(n));
  auto addDonors = [this](int count, const char* name) {
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_Code, Person_Name, IsDonator, DepID) "
                        "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                        "select 'm', N'%2', 1, 1 from n")
             .arg(count)
             .arg(QString::fromUtf8(name)));
  };
  addDonors(1200, "محمد");  // more than the rows before a row counted one by one
  addDonors(2, "احمد زكي");
  const char* typed[] = {"ا", "اح", "أح", "احمد ا", "احمد اب", "احمد اد", "احمد اس", "احمد ز", "امنة ا", "امنة اي",
                         "ٱ", "اَح", "اَحب", "م", "محمد", "ي"};
  for (const int marked : {3, 97, 200}) {  // 3, 100 and 300 of them
    addDonors(marked, "اَحب");
    for (const bool byText : {true, false}) {
      SCOPED_TRACE(QStringLiteral("%1 by %2").arg(marked).arg(byText ? "name" : "key").toStdString());
      const core::RecordsetRowSource whole = Whole(byText);
      auto lazy = Lazy(byText);
      ASSERT_NE(lazy, nullptr);
      ASSERT_EQ(lazy->RowCount(), whole.RowCount());
      const int ahmad = FirstStartingWith(whole, QString::fromUtf8("احمد"));
      for (const int from : {0, 1, ahmad + 1, whole.RowCount() / 2, whole.RowCount() - 1})
        for (const char* t : typed) {
          const QString start = QString::fromUtf8(t);
          EXPECT_EQ(lazy->SearchFrom(forms::RowSearch::StartingWith, 1, start, from), FirstStartingWith(whole, start, from)) << t << " from " << from;
        }
    }
  }
}

// A donor another user removed after the list was read is not found; the next name that
// begins alike is, at its place in the list as it stands now.
TEST_F(DonorLists, ATypedStartPassesADonorRemovedSinceTheListWasRead) {
  for (const bool byText : {true, false}) {
    SCOPED_TRACE(byText ? "by name" : "by key");
    auto lazy = Lazy(byText);
    ASSERT_NE(lazy, nullptr);
    for (int r = 0; r < lazy->RowCount(); ++r) lazy->Text(r, 0);  // every page read and kept
    const QString start = QString::fromUtf8("اح");
    auto firstOf = [&] {
      const core::RecordsetRowSource now = Whole(byText);
      const int r = FirstStartingWith(now, start);
      return std::pair{r, r >= 0 ? now.Text(r, 0) : QString()};
    };
    const QString removed = firstOf().second;
    exec(QStringLiteral("delete from tblSuppClientDonator where Person_ID=") + removed);
    const auto [expected, key] = firstOf();
    ASSERT_GE(expected, 0);
    const std::optional<int> found = lazy->Search(forms::RowSearch::StartingWith, 1, start);
    ASSERT_EQ(found, expected);
    EXPECT_EQ(lazy->Text(*found, 0), key);
    EXPECT_NE(key, removed);
  }
}

// A start with an alef is read from the index of the plain names, not by walking every donor
// in the order of the names: in the list's order (the engine sorts what it found) and in the
// order of the keys. On the server, which plans by its statistics, among many donors.
TEST_F(DonorLists, AStartWithAnAlefIsReadFromTheIndexOfThePlainNames) {
  const bool server = fenvaro::testing::OnServer();
  if (server) {
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_Code, Person_Name, IsDonator, DepID) "
                        "select 'g', N'محمد', 1, 1 from generate_series(1, 5000)"));
    exec(QStringLiteral("analyze tblSuppClientDonator"));
  }
  const QString plain = core::PlainAlefSql(QStringLiteral("Person_Name"));
  const QString typed = QString::fromUtf8("اح");
  for (const char* order : {" order by CAST(Person_Name AS TEXT), Person_ID limit 256 offset 0", ""}) {
    QString statement =
        QStringLiteral("select Person_ID as k, Person_Name as x from (%1) q where %2 >= '%3' COLLATE ARABIC_CI and %2 < '%4' "
                       "COLLATE ARABIC_CI")
            .arg(QString::fromLatin1(kDonors), plain, typed, typed + QChar(0xFFFF)) +
        QString::fromLatin1(order);
    if (server) statement.replace(QStringLiteral("CAST(Person_Name AS TEXT)"), QStringLiteral("Person_Name"));
    // Planned as the owner plans it: a home's rule on the donors it reads is not yet one the
    // planner can pass to reach the index, which a user's role then waits on.
    ado::Recordset plan = fixture().Execute((server ? QStringLiteral("explain ") : QStringLiteral("explain query plan ")) + statement);
    QStringList steps;
    for (; !plan.Eof(); plan.MoveNext()) steps << plan.Fields(server ? 0 : 3).Value().toString();
    // The server may read the donors' part of the index of every person's plain name.
    const QString index = server ? QStringLiteral("PlainName") : QStringLiteral("IX_tblSuppClientDonator_DonatorPlainName");
    EXPECT_TRUE(steps.join(u'\n').contains(index, Qt::CaseInsensitive))
        << order << "\n" << steps.join(u'\n').toStdString();
  }
}

// The first rows of each writing of a typed start come from the index of the names, in the
// list's order, not from a walk of every donor; a list in the order of its keys reads its first
// keys from the key. On the server, which plans by its statistics, among many donors.
TEST_F(DonorLists, TheFirstRowsOfEachWritingAreReadFromTheIndexOfTheNames) {
  const bool server = fenvaro::testing::OnServer();
  if (server) {
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_Code, Person_Name, IsDonator, DepID) "
                        "select 'g', N'محمد ' || i, 1, 1 from generate_series(1, 20000) i"));
    exec(QStringLiteral("analyze tblSuppClientDonator"));
  }
  const QString list = QString::fromLatin1(kDonors);
  QStringList parts;
  int r = 0;
  for (const char* spelled : {"اح", "أح", "إح", "آح", "ٱح"})
    parts << QStringLiteral("select %1 as r, k, x from (select Person_ID as k, Person_Name as x from (%2) q where Person_Name >= "
                            "'%3' COLLATE ARABIC_CI and Person_Name < '%4' COLLATE ARABIC_CI order by Person_Name, Person_ID "
                            "limit 8) a%1")
                 .arg(QString::number(r++), list, QString::fromUtf8(spelled), QString::fromUtf8(spelled) + QChar(0xFFFF));
  const QString firstRows = parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 3, 2");
  const QString firstKeys =
      QStringLiteral("select Person_ID as k, Person_Name as x from (select * from (%1) q order by Person_ID limit 512) w where "
                     "Person_Name >= 'م' COLLATE ARABIC_CI and Person_Name < '%2' COLLATE ARABIC_CI order by Person_ID")
          .arg(list, QString::fromUtf8("م") + QChar(0xFFFF));
  const struct {
    QString statement;
    const char* index;  // the index each read of the donors goes through
    int reads;
  } cases[] = {{firstRows, "IX_tblSuppClientDonator_DonatorName", 5},
               {firstKeys, server ? "tblSuppClientDonator_pkey" : "IX_tblSuppClientDonator_Donator ", 1}};
  for (const auto& c : cases) {
    ado::Recordset plan = conn().Execute((server ? QStringLiteral("explain ") : QStringLiteral("explain query plan ")) + c.statement);
    QStringList steps;
    for (; !plan.Eof(); plan.MoveNext()) steps << plan.Fields(server ? 0 : 3).Value().toString();
    const QString shown = steps.join(u'\n');
    EXPECT_EQ(shown.count(QString::fromLatin1(c.index), Qt::CaseInsensitive), c.reads) << shown.toStdString();
    EXPECT_FALSE(shown.contains(server ? QStringLiteral("Seq Scan") : QStringLiteral("SCAN tblSuppClientDonator"), Qt::CaseInsensitive))
        << shown.toStdString();
  }
}

}  // namespace
