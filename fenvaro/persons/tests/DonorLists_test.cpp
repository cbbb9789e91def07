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
};

TEST_F(DonorLists, ATypedStartFindsTheNamesWhateverTheirAlef) {
  for (const bool byText : {true, false}) {
    SCOPED_TRACE(byText ? "by name" : "by key");
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(QString::fromLatin1(kDonors) + (byText ? QStringLiteral(" order by Person_Name, Person_ID") : QStringLiteral(" order by Person_ID")),
            conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    const core::RecordsetRowSource whole(rs);
    auto lazy = core::LongListRowsOf(QString::fromLatin1(kDonors), QStringLiteral("Person_ID"), QStringLiteral("Person_Name"),
                                     byText, conn());
    ASSERT_NE(lazy, nullptr);
    ASSERT_EQ(lazy->RowCount(), whole.RowCount());
    // The first row of the whole list, in its order, whose name begins with what was typed.
    auto firstStartingWith = [&](const QString& typed) {
      const QString prefix = forms::FoldedForSearch(typed);
      for (int r = 0; r < whole.RowCount(); ++r)
        if (forms::FoldedListText(whole.Text(r, 1)).startsWith(prefix)) return r;
      return -1;
    };
    for (const char* t : {"ا", "أ", "اح", "احمد", "أحمد", "احمد ", "احمد س", "إب", "اب", "ابراهيم س", "ام", "آم", "امنة",
                          "اس", "ٱس", "اسماء ع", "عبد ال", "عبد الا", "عبدا", "م", "ali", "ي"}) {
      const QString typed = QString::fromUtf8(t);
      EXPECT_EQ(lazy->Search(forms::RowSearch::StartingWith, 1, typed), firstStartingWith(typed)) << t;
    }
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
    ado::Recordset plan = conn().Execute((server ? QStringLiteral("explain ") : QStringLiteral("explain query plan ")) + statement);
    QStringList steps;
    for (; !plan.Eof(); plan.MoveNext()) steps << plan.Fields(server ? 0 : 3).Value().toString();
    // The server may read the donors' part of the index of every person's plain name.
    const QString index = server ? QStringLiteral("PlainName") : QStringLiteral("IX_tblSuppClientDonator_DonatorPlainName");
    EXPECT_TRUE(steps.join(u'\n').contains(index, Qt::CaseInsensitive))
        << order << "\n" << steps.join(u'\n').toStdString();
  }
}

}  // namespace
