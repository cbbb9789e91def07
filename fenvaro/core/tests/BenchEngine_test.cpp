// The rows a benchmark seeds on SQLite, copied into a server database of the program's schema:
// every value as the file holds it (texts with the characters the copy escapes, amounts to
// four decimals, nulls), the running sums the balances are read from, the server's name index
// and its own visits, and new keys after the largest; a table the server lacks stops the copy.
//
// Runs on the shared cluster ("pg." names).

#include <ado/ado.h>
#include <ado/pgtest.h>
#include <db/database.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

#include "BenchEngine.h"

namespace {

const char* const kSeed = R"SQL(
INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (1, '1', 'الإدارة', 1), (2, '2', 'دار الأمل', 2);
INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator) VALUES
  (1, '1', 'أحمد محمود الشافعي', 1), (7, '7', 'سلمى إبراهيم', 1);
INSERT INTO tblBank (Bank_ID, Bank_Code, Bank_Name) VALUES (1, '1', 'البنك');
INSERT INTO tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) VALUES (1, 1, '101', 'فرع');
INSERT INTO tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) VALUES (1, 1, '11');
INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dep_ID, HeadNotes) VALUES
  (40, '1', 2, '2020-05-01', 1, 'سطر' || char(10) || 'ثان' || char(9) || 'عمود \ نهاية'),
  (41, '2', 11, '2020-05-02 10:30:00', 1, NULL);
INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, Bank_Income_Type, Notes) VALUES
  (40, 1200.1234, 1, 1, 1, ''), (41, 0.0001, 1, 1, 0, NULL), (41, 75.5, 1, 1, 0, 'ملاحظة');
)SQL";

QString Text(ado::Connection& c, const QString& sql) {
  auto rs = c.Execute(sql);
  return rs.Eof() ? QStringLiteral("<no row>") : rs.Fields(0).Value().toString();
}

// The first value of a statement, a number to four decimals: engines may write one otherwise.
QString Value(ado::Connection& c, const QString& sql) {
  const QString text = Text(c, sql);
  bool number = false;
  const double d = text.toDouble(&number);
  return number ? QString::number(d, 'f', 4) : text;
}

class CopyIntoServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("ADO_PGTEST_CLUSTER") || !ado::pgtest::available())
      GTEST_SKIP() << "runs on the shared test cluster";
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath(QStringLiteral("seed.db"));
    ado::Connection c;
    c.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
    db::prepare(c);
    c.ExecuteScript(QString::fromUtf8(kSeed));
    c.Close();
    server = ado::pgtest::newDatabase();
    ado::Connection s;
    s.Open(server);
    db::prepare(s);
    s.Close();
  }

  QTemporaryDir dir;
  QString file, server;
};

TEST_F(CopyIntoServer, TheServerHoldsTheFilesRowsAndSums) {
  fenvaro::bench::CopyIntoServer(file, server);
  ado::Connection file_, server_;
  file_.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
  server_.Open(server);
  // The same value from both, statement by statement.
  const char* const same[] = {
      "select HeadNotes from tblTransHeaders where Trans_Head_ID = 40",
      "select count(*) from tblTransHeaders where HeadNotes is null",
      "select Trans_Date from tblTransHeaders where Trans_Head_ID = 41",
      "select sum(Donation_Money) from tblTransDetailsMoney",
      "select count(*) from tblTransDetailsMoney where Notes = ''",
      "select count(*) from tblTransDetailsMoney where Notes is null",
      "select Total_Balance from VWFinalBankBalance where Bank_Account_ID = 1",
      "select count(*) from tblMoneySums",
      "select count(*) from tblAccounts",
      "select count(*) from tblCurrencies",
  };
  for (const char* sql : same)
    EXPECT_EQ(Value(server_, QString::fromUtf8(sql)), Value(file_, QString::fromUtf8(sql))) << sql;
  EXPECT_EQ(Text(server_, QStringLiteral("select HeadNotes from tblTransHeaders where Trans_Head_ID = 40")),
            QStringLiteral("سطر\nثان\tعمود \\ نهاية"));
  EXPECT_EQ(Value(server_, QStringLiteral("select sum(Donation_Money) from tblTransDetailsMoney")), QStringLiteral("1275.6235"));
  // The server's name index finds a person by a part of the name, hamza or not.
  EXPECT_EQ(Text(server_, QStringLiteral("select rowid from PersonNameSearch where PersonNameSearch = '\"ابراهيم\"'")),
            QStringLiteral("7"));
  // A new document's key follows the largest the file holds.
  server_.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Trans_Date) values ('3', 3, '2020-06-01')"));
  EXPECT_EQ(Text(server_, QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")), QStringLiteral("42"));
}

// The copy is vacuumed as a server's autovacuum would have kept it over the years: every page
// of its tables is known to be visible to all (an index-only scan then reads no table page).
TEST_F(CopyIntoServer, EveryPageOfTheCopyIsVisibleToAll) {
  {
    // Tables of many pages, as a benchmark's are (a small one is written whole at the commit).
    ado::Connection c;
    c.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
    c.ExecuteScript(QStringLiteral(
        "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Notes) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
        "SELECT 40 + i % 2, i, 1, 'سطر ' || i FROM n;"));
    c.Close();
  }
  fenvaro::bench::CopyIntoServer(file, server);
  ado::Connection s;
  s.Open(server);
  ado::Recordset rs = s.Execute(QStringLiteral(
      "select relname, relpages, relallvisible from pg_class where relname in ('tbltransheaders', 'tbltransdetailsmoney', "
      "'tblsuppclientdonator') order by relname"));
  int tables = 0;
  for (; !rs.Eof(); rs.MoveNext(), ++tables) {
    EXPECT_GT(rs.Fields(1).Value().toLongLong(), 0) << rs.Fields(0).Value().toString().toStdString();
    EXPECT_EQ(rs.Fields(2).Value().toLongLong(), rs.Fields(1).Value().toLongLong()) << rs.Fields(0).Value().toString().toStdString();
  }
  EXPECT_EQ(tables, 3);
}

// The visits kept per donor's name are made anew by the server, by its own comparison of
// names: the copy's visits are those its receipts group into there.
TEST_F(CopyIntoServer, TheServerCountsTheCopysVisitsByItsOwnReceipts) {
  {
    ado::Connection c;
    c.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
    c.ExecuteScript(QStringLiteral(
        "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsDonator) VALUES (8, '8', 'Samir', 1), "
        "(9, '9', 'SAMIR  ', 1);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date, Dest_ID, Person_ID, IsVisit) VALUES "
        "(30, '30', 0, '2020-05-03', 2, 1, 1), (31, '31', 0, '2020-05-03', 2, 7, 1), (32, '32', 0, '2020-05-03', 2, 8, 1), "
        "(33, '33', 0, '2020-05-03', 2, 9, 1), (34, '34', 0, '2020-05-04', 2, 8, 0);"
        "INSERT INTO tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) VALUES "
        "(30, 10, 1), (30, 5, 1), (31, 20, 1), (32, 7.25, 1), (33, 1, 1), (34, 3, 1);"));
    c.Close();
  }
  fenvaro::bench::CopyIntoServer(file, server);
  ado::Connection file_, server_;
  file_.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
  server_.Open(server);
  const QString kept = QStringLiteral("select count(*), sum(Receipts), sum(Donation_Money) from VwVisitSums where isvisit = 1");
  // Three visits of the home's day: two donors, and 'Samir' and 'SAMIR  ' as one.
  EXPECT_EQ(Value(server_, kept), QStringLiteral("3.0000"));
  for (const QString& sql : {kept, QStringLiteral("select sum(Receipts) from VwVisitSums where isvisit = 1"),
                             QStringLiteral("select sum(Donation_Money) from VwVisitSums where isvisit = 1"),
                             QStringLiteral("select count(*) from VwVisitSums")}) {
    EXPECT_EQ(Value(server_, sql), Value(file_, sql)) << sql.toStdString();
  }
  EXPECT_EQ(Value(server_, QStringLiteral("select count(*) from (select 1 from VwSumDonationManyVisit where Dep_ID > 0 "
                                          "group by Dep_ID, isvisit, Trans_Date, Cur_Name, person_Name) g")),
            Value(server_, QStringLiteral("select count(*) from VwVisitSums")));
}

TEST_F(CopyIntoServer, ATableTheServerLacksStopsTheCopy) {
  {
    ado::Connection c;
    c.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
    c.ExecuteScript(QStringLiteral("CREATE TABLE tblOnlyHere (x INTEGER);"));
    c.Close();
  }
  try {
    fenvaro::bench::CopyIntoServer(file, server);
    FAIL() << "copied a table the server does not have";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("tblOnlyHere"), std::string::npos) << e.what();
  }
}

}  // namespace
