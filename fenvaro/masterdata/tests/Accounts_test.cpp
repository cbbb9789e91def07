// The chart of accounts: the accounts every department gets, the accounts of records made
// by their screens' saves, the full parent, and the accounts a journal line may name.
#include <ado/ado.h>

#include <db/database.h>

#include "DemoDatabase.h"

#include "LedgerAccounts.h"
#include "MasterDataFixture.h"

namespace {

using fenvaro::ledger::EnsureLedgerAccount;

class Accounts : public MasterDataTest {};

TEST_F(Accounts, FixedParentsOfRecordCodesAndOfLinkedAccountsExist) {
  // Acc_ID and Acc_Code are checked apart because both serve as fixed references: a row is looked
  // up by its key here and by its code below.
  for (int id : {34, 51, 78, 89, 90, 94, 98})
    EXPECT_EQ(count(QStringLiteral("tblAccounts where Acc_ID=%1").arg(id)), 1) << id;
  for (const char* code : {"010204", "010205", "41", "2206", "0202", "1202", "1301"})
    EXPECT_EQ(count(QStringLiteral("tblAccounts where Acc_Code='%1'").arg(QString::fromLatin1(code))), 1) << code;
  // Ties the two together for one account: key 51 must be the row with code 2206, the parent that
  // the supplier tests below pass by code.
  EXPECT_EQ(scalar(QStringLiteral("select Acc_Code from tblAccounts where Acc_ID=51")).toString(), QStringLiteral("2206"));
  // Compares two counts: there are as many accounts of Sec_Level 1 as accounts linked to no
  // record. An account made for a record carries a RltedTblID and, as later tests show, Sec_Level
  // 2.
  EXPECT_EQ(count(QStringLiteral("tblAccounts where Sec_Level=1")), count(QStringLiteral("tblAccounts where RltedTblID is null")));
}

// Nothing here calls the ledger's routines: adding the department row is enough to get the
// accounts. They are found by parent code and by the link text "tblDepartment/" followed by the
// department's key.
TEST_F(Accounts, ANewDepartmentGetsItsCustodyCashRevenueAndExpenseAccounts) {
  const long a = addDepartment(QStringLiteral("060102"), QStringLiteral("دار الأمل"), 2);
  const long b = addDepartment(QStringLiteral("060103"), QStringLiteral("دار الرحمة"), 2);
  auto accountOf = [&](long dep, const char* parent) {
    return scalar(QStringLiteral("select Acc_Code from tblAccounts where Parent_ID='%1' AND RltedTblID='tblDepartment/%2'")
                      .arg(QString::fromLatin1(parent))
                      .arg(dep))
        .toString();
  };
  // The main administration of the fixture came first.
  EXPECT_EQ(accountOf(1, "010204"), QStringLiteral("01020401"));
  // The suffix counts the children of one parent in the order they were made: the administration
  // holds 01, so the first home gets 02 and the second 03.
  EXPECT_EQ(accountOf(a, "010204"), QStringLiteral("01020402"));
  EXPECT_EQ(accountOf(b, "010204"), QStringLiteral("01020403"));
  EXPECT_EQ(accountOf(b, "41"), QStringLiteral("4103"));
  EXPECT_EQ(scalar(QStringLiteral("select Sec_Level from tblAccounts where Acc_Code='4103'")).toString(), QStringLiteral("2"));

  // Homes spend under "0502", administrations under "0501"; the department names the
  // parent of its expense accounts.
  const long admin = addDepartment(QStringLiteral("060104"), QStringLiteral("إدارة الفروع"), 1);
  // Each parent numbers its own children. The administration added last is the fourth department
  // but only the second under "0501", so it gets 050102, while the two homes hold 050201 and
  // 050202.
  EXPECT_EQ(accountOf(1, "0501"), QStringLiteral("050101"));
  EXPECT_EQ(accountOf(a, "0502"), QStringLiteral("050201"));
  EXPECT_EQ(accountOf(b, "0502"), QStringLiteral("050202"));
  EXPECT_EQ(accountOf(admin, "0501"), QStringLiteral("050102"));
  // AccMsrof_ID holds the account's code, zeros included, and not its Acc_ID.
  EXPECT_EQ(scalar(QStringLiteral("select AccMsrof_ID from tblDepartment where Dep_ID=%1").arg(b)).toString(),
            QStringLiteral("050202"));
  EXPECT_EQ(scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_Code='050202'")).toString(),
            QStringLiteral("مصروفات دار الرحمة"));

  // A plain update of the department's name must rename its accounts too. The codes stay, so the
  // same two accounts are read again by code.
  exec(QStringLiteral("update tblDepartment set Dep_Name=N'دار السلام' where Dep_ID=%1").arg(b));
  EXPECT_EQ(scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_Code='4103'")).toString(),
            QStringLiteral("إيرادات نقدية دار السلام"));
  EXPECT_EQ(scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_Code='050202'")).toString(),
            QStringLiteral("مصروفات دار السلام"));
}

// A department's accounts follow the ledger's rule for a child's code: past the 99th child
// the code widens behind zeros, and the departments made before keep theirs.
TEST_F(Accounts, TheHundredthAndLaterDepartmentsGetWiderAccountCodes) {
  // Sorting by Parent_ID as text puts a home's codes in a fixed order: custody (010204), expenses
  // (0502), cash revenue (41). The expected strings below rely on it.
  auto accountsOf = [&](long dep) {
    QStringList codes;
    ado::Recordset rs;
    rs.Open(QStringLiteral("select Acc_Code from tblAccounts where RltedTblID='tblDepartment/%1' order by Parent_ID").arg(dep),
            conn(), ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
    for (; !rs.Eof(); rs.MoveNext()) codes << rs.Fields(0).toString();
    return codes.join(u' ');
  };
  // The fixture's administration is the first department; homes up to the 99th.
  std::vector<long> deps{1};
  // The counter is padded to four digits, so the department codes run from 070002 to 070099. With
  // the fixture's administration that makes 99 departments, 98 of them homes.
  for (int i = 2; i <= 99; ++i)
    deps.push_back(addDepartment(QStringLiteral("07%1").arg(i, 4, 10, QChar('0')), QStringLiteral("دار %1").arg(i), 2));
  QStringList before;
  for (long dep : deps) before << accountsOf(dep);
  // Index 98 is the 99th department. Its expense suffix is one behind the others, 98 against 99,
  // because the administration spends under "0501" and takes no number under "0502".
  EXPECT_EQ(before[98], QStringLiteral("01020499 050298 4199"));

  // Each code is the one the ledger's routine would give at that moment.
  const QString custody = fenvaro::ledger::NextChildAccountCode(QStringLiteral("010204"));
  // The expected custody code was asked for before this insert; asked afterwards, the routine
  // would count the new account and answer one further.
  const long hundredth = addDepartment(QStringLiteral("070100"), QStringLiteral("دار 100"), 2);
  EXPECT_EQ(custody, QStringLiteral("010204000100"));
  // Custody and revenue have used up their two digits and widen to 000100, while expenses still
  // have 99 free. So one department can hold codes of different lengths.
  EXPECT_EQ(accountsOf(hundredth), QStringLiteral("010204000100 050299 41000100"));
  const QString expense = fenvaro::ledger::NextChildAccountCode(QStringLiteral("0502"));
  const long next = addDepartment(QStringLiteral("070101"), QStringLiteral("دار 101"), 2);
  EXPECT_EQ(expense, QStringLiteral("0502000100"));
  // One department later the expense parent is full as well and widens to 000100, while the other
  // two go on to 000101.
  EXPECT_EQ(accountsOf(next), QStringLiteral("010204000101 0502000100 41000101"));
  EXPECT_EQ(scalar(QStringLiteral("select AccMsrof_ID from tblDepartment where Dep_ID=%1").arg(next)).toString(),
            QStringLiteral("0502000100"));
  EXPECT_EQ(scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_Code='41000101'")).toString(),
            QStringLiteral("إيرادات نقدية دار 101"));

  QStringList after;
  for (long dep : deps) after << accountsOf(dep);
  // Widening must not renumber: the codes of the first 99 departments are read again and compared
  // with the list taken before the hundredth.
  EXPECT_EQ(after, before);
  // No code begins another's: the leading digits of a custody account find it alone.
  EXPECT_EQ(count(QStringLiteral("tblAccounts a join tblAccounts b on substring(b.Acc_Code, 1, len(a.Acc_Code))=a.Acc_Code "
                                 "where a.Parent_ID='010204' and b.Acc_ID<>a.Acc_ID")),
            0);
}

// The link text decides between making and renaming: the first call finds no account for
// "tblSuppClientDonator/5" and makes one, the second finds it and changes only what it shows.
TEST_F(Accounts, EnsureLedgerAccountMakesThenRenamesTheRecordsAccount) {
  conn().BeginTrans();
  EnsureLedgerAccount(QStringLiteral("tblSuppClientDonator/5"), QStringLiteral("مورد أ"), QStringLiteral("2206"), 4);
  conn().CommitTrans();
  EXPECT_EQ(scalar(QStringLiteral("select Acc_Code from tblAccounts where RltedTblID='tblSuppClientDonator/5'")).toString(),
            QStringLiteral("220601"));
  // The same link with another name: still one row, still code 220601, now with the new name.
  EnsureLedgerAccount(QStringLiteral("tblSuppClientDonator/5"), QStringLiteral("مورد ب"), QStringLiteral("2206"), 4);
  EXPECT_EQ(count(QStringLiteral("tblAccounts where RltedTblID='tblSuppClientDonator/5'")), 1);
  EXPECT_EQ(scalar(QStringLiteral("select Acc_Name from tblAccounts where Acc_Code='220601'")).toString(),
            QStringLiteral("مورد ب"));
  // The level is the last argument of the call, 4; Sec_Level 2 is not passed in and is set by the
  // making itself.
  EXPECT_EQ(scalar(QStringLiteral("select Acc_Level from tblAccounts where Acc_Code='220601'")).toString(), QStringLiteral("4"));
  EXPECT_EQ(scalar(QStringLiteral("select Sec_Level from tblAccounts where Acc_Code='220601'")).toString(), QStringLiteral("2"));
}

// Children 120201 to 120209 exist, so the largest suffix is 9 and the next is 10, written as
// 120210.
TEST_F(Accounts, NextCodeFollowsTheLargestSuffixAsANumber) {
  for (int i = 1; i <= 9; ++i)
    exec(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID) values ('12020%1', '1202')").arg(i));
  EXPECT_EQ(fenvaro::ledger::NextChildAccountCode(QStringLiteral("1202")), QStringLiteral("120210"));
}

// Past the 99th child the suffix widens behind zeros, so that no child's code begins
// another's: an account's subtree, found by its leading digits, holds only its own.
TEST_F(Accounts, ChildrenPastTheNinetyNinthGetWiderCodesThatBeginNoOtherCode) {
  // One row of the table below: the children that exist under 1202 and the code that must come
  // next. The label is printed when the case fails.
  struct Case {
    const char* what;
    int twoDigit;                 // children "01" up to this one
    std::vector<const char*> more;  // further codes: "parent:code"
    const char* next;
  };
  // The suffix has two digits up to 99, then six from 000100 to 009999, then ten from 0000010000.
  // A candidate is passed over when it is taken, when it begins an existing code, or when an
  // existing code begins it. With 1202000 typed in, every code from 1202000100 to 1202000999 would
  // start with it, so the first free one is 1202001000.
  const Case cases[] = {
      {"no child", 0, {}, "120201"},
      {"98 children", 98, {}, "120299"},
      {"99 children", 99, {}, "1202000100"},
      {"past the hundredth", 99, {"1202:1202000100", "1202:1202000105"}, "1202000106"},
      {"the wider tier full", 99, {"1202:1202009999"}, "12020000010000"},
      {"a gap left by a delete is not reused", 50, {"1202:1202000100"}, "1202000101"},
      {"a typed code that the next one would begin", 98, {"1202:1202995"}, "1202000100"},
      {"the next code held at the top of the tree", 98, {":120299"}, "1202000100"},
      {"a typed account that would be the next one's parent", 99, {"1202:1202000"}, "1202001000"},
  };
  for (const Case& c : cases) {
    // Cleared by code and not by parent, so the account that one case puts at the top of the tree
    // goes too, as does the "tblTest/1" account of the case before. The pattern also matches 1202
    // itself, which has to stay as the parent.
    exec(QStringLiteral("delete from tblAccounts where Acc_Code like '1202%' and Acc_Code<>'1202'"));
    for (int i = 1; i <= c.twoDigit; ++i)
      exec(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID) values ('1202%1', '1202')").arg(i, 2, 10, QChar('0')));
    // The text before the colon is the parent and the text after it the code; ":120299" has an
    // empty parent, which is stored as NULL.
    for (const char* more : c.more) {
      const QStringList parts = QString::fromLatin1(more).split(':');
      exec(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID) values ('%1', %2)")
               .arg(parts[1], parts[0].isEmpty() ? QStringLiteral("NULL") : "'" + parts[0] + "'"));
    }
    // The routine is asked before the insert through VWNewChildAccount. That insert takes the
    // code, after which the routine would give the one following it.
    EXPECT_EQ(fenvaro::ledger::NextChildAccountCode(QStringLiteral("1202")), QString::fromLatin1(c.next)) << c.what;
    // The database's rule, which makes the departments' accounts, gives the same code.
    exec(QStringLiteral("insert into VWNewChildAccount (Parent_ID, Acc_Name, Acc_Level, Sec_Level, RltedTblID) "
                        "values ('1202', N'x', 3, 2, 'tblTest/1')"));
    // The same expected code is checked for both ways of making an account, so a change to the
    // numbering in one of them alone fails here.
    EXPECT_EQ(scalar(QStringLiteral("select Acc_Code from tblAccounts where RltedTblID='tblTest/1'")).toString(),
              QString::fromLatin1(c.next))
        << c.what;
  }
}

// The account is made inside the caller's transaction. When that fails the error must reach the
// caller, whose rollback then takes the supplier's own row back as well.
TEST_F(Accounts, ALinkedAccountThatCannotBeMadeRollsTheCallersSaveBack) {
  // Makes the database refuse inserts into tblAccounts under parent 2206 only, with a text that
  // the catch below can recognise.
  addRefusal(QStringLiteral("RefuseSupplierAccounts"), QStringLiteral("tblAccounts"), QStringLiteral("insert"),
             QStringLiteral("no account"), QStringLiteral("new.Parent_ID='2206'"));
  conn().BeginTrans();
  exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Name) values (9, N'مورد')"));
  try {
    // Expected to throw, so that the commit after it is not reached; if it returns, the test
    // records a failure.
    EnsureLedgerAccount(QStringLiteral("tblSuppClientDonator/9"), QStringLiteral("مورد"), QStringLiteral("2206"), 4);
    conn().CommitTrans();
    ADD_FAILURE() << "the account was made under a full parent";
  } catch (const ado::Error& e) {
    conn().RollbackTrans();
    EXPECT_TRUE(e.description().contains(QStringLiteral("no account"))) << e.description().toStdString();
  }
  // Both counts are needed: the supplier row had been inserted successfully before the error, and
  // only the rollback removes it.
  EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator")), 0);
  EXPECT_EQ(count(QStringLiteral("tblAccounts where RltedTblID='tblSuppClientDonator/9'")), 0);
}

TEST_F(Accounts, JournalLinesMayNameOnlyTheLastLevelOfTheTree) {
  EXPECT_EQ(count(QStringLiteral("VWLastAccountName where Acc_Code='0102'")), 0) << "a parent";
  EXPECT_EQ(count(QStringLiteral("VWLastAccountName where Acc_Code='01020401'")), 1) << "the main administration's custody";
  // 0103 is added with no child of its own, so being a parent is not what keeps it out of the
  // view; Sec_Level 10 marks it as hidden.
  exec(QStringLiteral("insert into tblAccounts (Acc_Code, Parent_ID, Acc_Name, Sec_Level) values ('0103', '01', N'x', 10)"));
  EXPECT_EQ(count(QStringLiteral("VWLastAccountName where Acc_Code='0103'")), 0) << "a hidden account";
  EXPECT_EQ(scalar(QStringLiteral("select par_acc_code from VWLastAccountName where Acc_Code='01020401'")).toString(),
            QStringLiteral("010204"));
}

TEST_F(Accounts, AnAccountJournalLinesNameCannotBeDeleted) {
  // The money line below names account 4 through its Acc_ID, and that reference is what makes the
  // delete fail.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Trans_Date) values (1, '1', 13, '2026-01-05')"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money) values (1, 4, 1, 5)"));
  EXPECT_THROW(exec(QStringLiteral("delete from tblAccounts where Acc_ID=4")), ado::Error);
  // A second row with code 0102 is refused by the database itself, which matters because parents
  // and departments refer to accounts by code.
  EXPECT_THROW(exec(QStringLiteral("insert into tblAccounts (Acc_Code) values ('0102')")), ado::Error) << "duplicate code";
}

}  // namespace

namespace {

// Works on a database of its own in a temporary folder, not on the fixture's, so it sees what the
// demo data alone produce.
TEST(DemoDatabase, EveryDepartmentHasItsAccountsAndEveryHomeItsKind) {
  QTemporaryDir dir;
  ado::Connection c;
  c.Open(fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("demo.db"))));
  db::prepare(c);
  fenvaro::core::SeedDemoDatabase(c);
  // More than one department is required first; with an empty table the loop below would pass
  // without checking anything.
  ASSERT_GT(c.Execute(QStringLiteral("select count(*) from tblDepartment")).Fields(0).toString().toInt(), 1);
  auto rs = c.Execute(QStringLiteral("select Dep_ID from tblDepartment"));
  while (!rs.Eof()) {
    const QString id = rs("Dep_ID").toString();
    // The expense parent depends on the department: key 1, the main administration, is expected
    // under "0501" and each other demo department under "0502".
    for (const char* parent : {"010204", "41", id == QLatin1String("1") ? "0501" : "0502"}) {
      auto n = c.Execute(QStringLiteral("select count(*) from tblAccounts where Parent_ID='%1' and RltedTblID='tblDepartment/%2'")
                             .arg(QString::fromLatin1(parent), id));
      EXPECT_EQ(n.Fields(0).toString(), QStringLiteral("1")) << "department " << id.toStdString() << " under " << parent;
    }
    rs.MoveNext();
  }
  EXPECT_GT(c.Execute(QStringLiteral("select count(*) from tblDonations")).Fields(0).toString().toInt(), 0);
  // A home saved again unchanged on the departments screen passes its kind check.
  EXPECT_EQ(c.Execute(QStringLiteral("select count(*) from tblDepartment where Dep_Type=2 and (DarType is null or DarType<0)"))
                .Fields(0)
                .toString(),
            QStringLiteral("0"));
  // The main administration supplies the others.
  EXPECT_EQ(c.Execute(QStringLiteral("select count(*) from tblDepartment where Dep_ID=1 and Mandatory=1")).Fields(0).toString(),
            QStringLiteral("1"));
  // Closed before the end of the test, because the temporary folder and the database file in it
  // are deleted when dir goes out of scope.
  c.Close();
}

}  // namespace
