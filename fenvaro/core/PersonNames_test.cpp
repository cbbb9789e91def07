/*
 * Checks the name search against a real database: PersonNameHolds must find the same persons as a
 * plain LIKE over the names, whichever path it takes. Before each test SetUp opens a database
 * under a new temporary path and adds kNames and one person without a name. ExpectSameAsLike
 * compares the two searches by key, NamesHolding serves comparisons with names written out by
 * hand, and the last test asks the index alone, without the LIKE that follows it in
 * PersonNameHolds.
 */
#include "PersonNames.h"

#include <ado/ado.h>
#include <ado/quote.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ModDataBase.h"
#include "TestDatabase.h"
#include "forms/TestAnswerer.h"

using namespace fenvaro::core;

namespace {

class PersonNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ConnStr = fenvaro::testing::OnServer()
                  ? fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("Fenvaro.db")))
                  : QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=x;Data Source=") + dir.filePath(QStringLiteral("Fenvaro.db"));
    ASSERT_TRUE(OpenConnection());
    for (const char* name : kNames)
      Conn.Execute(QStringLiteral("insert into tblSuppClientDonator (Person_Code, Person_Name) values ('x', %1)")
                       .arg(ado::sqlText(QString::fromUtf8(name))));
    // LIKE is neither true nor false on a null name, so this person must turn up in no result.
    Conn.Execute(QStringLiteral("insert into tblSuppClientDonator (Person_Code, Person_Name) values ('x', null)"));
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after SetUp has failed, hence the state test. Closing here
    // comes before dir is destroyed and removes its files.
    if (Conn.State() == ado::adStateOpen) Conn.Close();
  }

  std::vector<long long> Found(const QString& where) {
    std::vector<long long> ids;
    ado::Recordset rs = Conn.Execute(QStringLiteral("select Person_ID from tblSuppClientDonator where ") + where +
                                     QStringLiteral(" order by Person_ID"));
    for (; !rs.Eof(); rs.MoveNext()) ids.push_back(rs(0).Value().toLongLong());
    return ids;
  }
  // Every needle finds exactly the persons LIKE finds, each alef of the names and of the
  // needle read as the plain alef.
  void ExpectSameAsLike(const std::vector<const char*>& needles) {
    for (const char* n : needles) {
      const QString needle = QString::fromUtf8(n);
      // The expected side reads the alefs plain in both the column and the needle, then lets LIKE
      // go through the names without the index.
      const std::vector<long long> like = Found(PlainAlefSql(QStringLiteral("Person_Name")) + QStringLiteral(" like ") +
                                                ado::sqlContains(PlainAlefName(needle)));
      EXPECT_EQ(Found(PersonNameHolds(QStringLiteral("Person_ID"), needle)), like) << n;
    }
  }
  std::vector<QString> NamesHolding(const char* part) {
    std::vector<QString> names;
    ado::Recordset rs = Conn.Execute(QStringLiteral("select Person_Name from tblSuppClientDonator where ") +
                                     PersonNameHolds(QStringLiteral("Person_ID"), QString::fromUtf8(part)) +
                                     QStringLiteral(" order by Person_ID"));
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs(0).Value().toString());
    return names;
  }

  // Many names come in near pairs that differ by an alef, a teh marbuta, an alef maksura, letter
  // case or a blank, with quotes and LIKE's wildcards among the rest. The counts in the index test
  // depend on this list: one more name with "ahmed" in it would turn 3 into 4.
  static constexpr const char* kNames[] = {
      "محمد أحمد السيد", "محمد احمد السيد", "إبراهيم آدم", "ابراهيم ادم", "فاطمة الزهراء", "فاطمه الزهراء",
      "مصطفى علي", "مصطفي علي", "Ahmed Hassan", "AHMED hassan", "ahmed  hassan", "O'Brien \"Jr\"",
      "100% donor", "a_b c", "سعاد   ", "ليلى ٱلقاضي", "عبد الله", "عبدالله"};
  QTemporaryDir dir;
  forms::TestAnswerer answerer;
};

TEST_F(PersonNames, AContainedNameFindsWhatLikeFinds) {
  ExpectSameAsLike({// one and two letters: the index cannot answer, every name is read
                    "م", "a", "حم", "Hm", "  ",
                    // three letters and more, in any letter case
                    "محمد", "أحمد", "احمد", "إبراهيم", "ابراهيم", "آدم", "فاطمة", "فاطمه", "مصطفى", "مصطفي", "ahmed",
                    "HASSAN", "ed ha", "ed  ha", "ليلى", "ٱلقاضي", "القاضي", "عبد الله", "عبدالله", "سعاد ",
                    // quotes, LIKE's wildcards and a name nobody has
                    "O'Brien", "\"Jr\"", "100%", "0% d", "a_b", "_b c", "[ab]", "خالد"});
}

// A name box types the plain alef: what it types finds the names written with any alef,
// and a part typed with one finds them too; other letters stay as they are.
TEST_F(PersonNames, APartFindsTheNamesWhateverTheirAlef) {
  const auto u = [](const char* s) { return QString::fromUtf8(s); };
  struct Case {
    const char* part;
    std::vector<QString> names;
  };
  // The names stand in the order of kNames, as NamesHolding sorts by key. "فاطمة" finds one name
  // only: the index folds the spelling with heh to the same letters, and LIKE then drops it.
  const Case cases[] = {
      {"احمد", {u("محمد أحمد السيد"), u("محمد احمد السيد")}},
      {"أحمد", {u("محمد أحمد السيد"), u("محمد احمد السيد")}},
      {"ادم", {u("إبراهيم آدم"), u("ابراهيم ادم")}},
      {"ابراهيم ا", {u("إبراهيم آدم"), u("ابراهيم ادم")}},
      {"القاضي", {u("ليلى ٱلقاضي")}},
      {"اب", {u("إبراهيم آدم"), u("ابراهيم ادم")}},
      {"فاطمة", {u("فاطمة الزهراء")}},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesHolding(c.part), c.names) << c.part;
}

TEST_F(PersonNames, TheIndexFollowsEveryChangeOfAName) {
  // The index must follow an update, a delete and a change of key. Afterwards nobody holds "ادم",
  // "خالد" finds the renamed person, and "عبد الله" must come back under 900, which an index still
  // holding the old key would miss.
  Conn.Execute(QStringLiteral("update tblSuppClientDonator set Person_Name = N'خالد إبراهيم' where Person_Name = N'ابراهيم ادم'"));
  Conn.Execute(QStringLiteral("delete from tblSuppClientDonator where Person_Name = N'إبراهيم آدم'"));
  Conn.Execute(QStringLiteral("update tblSuppClientDonator set Person_ID = 900 where Person_Name = N'عبد الله'"));
  ExpectSameAsLike({"ابراهيم", "إبراهيم", "ادم", "آدم", "خالد", "عبد الله"});
  EXPECT_EQ(Found(PersonNameHolds(QStringLiteral("Person_ID"), QStringLiteral("عبد الله"))), std::vector<long long>{900});
}

TEST_F(PersonNames, TheIndexFoldsTheLettersReadersTakeAlike) {
  if (fenvaro::testing::OnServer()) GTEST_SKIP() << "the embedded engine's full-text index; the server has its own";
  // Narrowing down through the index finds the variants of a letter, so LIKE alone decides.
  const auto candidates = [&](const QString& needle) {
    return Found(QStringLiteral("Person_ID in (select rowid from PersonNameSearch where PersonNameSearch = ") +
                 ado::sqlText(u'"' + FoldedName(needle) + u'"') + u')')
        .size();
  };
  EXPECT_EQ(candidates(QStringLiteral("أحمد")), 2u);
  EXPECT_EQ(candidates(QStringLiteral("فاطمة")), 2u);
  EXPECT_EQ(candidates(QStringLiteral("مصطفى")), 2u);
  // FoldedName leaves Latin letters alone, so finding all three spellings shows that the index
  // itself ignores letter case.
  EXPECT_EQ(candidates(QStringLiteral("ahmed")), 3u);
}

}  // namespace
