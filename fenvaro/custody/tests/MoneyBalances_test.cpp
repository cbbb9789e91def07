// The money balances hold whatever writes the documents: each case below is one transaction
// of plain statements, as any other program or copy could send them, against a small set of
// books in which every balance has been relied on by a later document. A refused change
// leaves every balance as it was; an accepted one leaves none below nothing.
#include <QStringList>
#include <gtest/gtest.h>

#include "StoredRows.h"
#include "TestDatabase.h"

namespace {

// Each entry runs against its own freshly filled books, so the entries don't depend on each other
// and a new one can go anywhere in the list.
struct Change {
  const char* name;
  QStringList before;  // committed first, as the books stood when the change came
  // The statements run in this order between one begin and one commit. A balance may therefore go
  // below nothing partway, as long as the last statement brings it back.
  QStringList change;  // one transaction
  // True when a statement or the commit itself is expected to throw; the test doesn't distinguish
  // between the two.
  bool refused;
};

// Department 2 holds an advance of 1000, gave 300 to home 3 and spent 600 (100 left); home 3
// spent 250 of the 300. Account 1 took 1000 in currency 2, converted 100 of it at 30 into
// 3000 pounds and paid 2950 of them by a cheque voucher. Home 2 was handed a cheque of 1000
// for 2025 and its committee spent 800 of it.
const char* const kBooks[] = {
    "insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (1, '060101', 'الادارة', 1), "
    "(2, '060102', 'دار الامل', 2), (3, '060103', 'دار الرحمة', 2)",
    "insert into tblCurrencies (Cur_ID, Cur_Name) select 2, 'دولار' where not exists (select 1 from tblCurrencies where Cur_ID = 2)",
    "insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (1, '1', 'البنك')",
    "insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values (1, 1, '101', 'فرع')",
    "insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) values (1, 1, '11')",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType) values (101, 13, '2025-01-05', 2)",
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
    "select 201, 101, Acc_ID, 1, 1, 1000 from tblAccounts where Parent_ID = '010204' and RltedTblID = 'tblDepartment/2'",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID, Dest_ID) values (102, 14, '2025-02-01', 2, 3)",
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) values (202, 102, 300)",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) values (103, 9, '2025-02-10', 3)",
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) values (203, 103, 250)",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) values (104, 9, '2025-02-11', 2)",
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) values (204, 104, 600)",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date) values (105, 2, '2025-03-01')",
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) "
    "values (205, 105, 1000, 2, 1)",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date) values (106, 15, '2025-03-02')",
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, "
    "ExchangeType, ExchangeValue) values (206, 106, 100, 2, 1, 2, 30)",
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, "
    "ExchangeType) values (207, 106, 3000, 1, 1, 1)",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date) values (107, 8, '2025-03-03')",
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) "
    "values (208, 107, 2950, 1, 1)",
    "insert into tblDep_Debits (rec_ID, Dep_ID, BankBranch_ID, Check_NO, Check_Value, Check_Date) values (1, 2, 1, '1', 1000, "
    "'2025-03-01')",
    "insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, Dep_ID) values (108, 10, '2025-05-01', 2)",
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) values (209, 108, 800)",
};

const QString kWriteAgainAdvance = QStringLiteral(
    "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
    "select 201, 101, Acc_ID, 1, 1, 1000 from tblAccounts where Parent_ID = '010204' and RltedTblID = 'tblDepartment/2'");
// Marks home 2's spending permission of 800 as taken into the journal. It goes in a case's before
// list, so the mark is already committed when the tested change arrives.
const QString kFollowed = QStringLiteral("update tblTransHeaders set IsSk = 1 where Trans_Head_ID = 108");

const Change kChanges[] = {
    // A transfer between safes, on its receiver's side.
    {"a transfer lowered below what its receiver spent", {},
     {"update tblTransDetailsMoney set Donation_Money = 100 where Trans_Details_ID = 202"}, true},
    {"a transfer taken from its receiver", {}, {"update tblTransHeaders set Dest_ID = 1 where Trans_Head_ID = 102"}, true},
    {"a transfer deleted after its receiver spent it", {}, {"delete from tblTransHeaders where Trans_Head_ID = 102"}, true},
    {"a transfer lowered to what its receiver spent", {},
     {"update tblTransDetailsMoney set Donation_Money = 250 where Trans_Details_ID = 202"}, false},
    {"a transfer written again as it was", {},
     {"delete from tblTransDetailsMoney where Trans_Header_ID = 102",
      "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) values (202, 102, 300)"},
     false},
    // The custody's advance in the journal.
    {"an advance lowered below what the custody spent", {},
     {"update tblTransDetailsMoney set Donation_Money = 100 where Trans_Details_ID = 201"}, true},
    {"an advance deleted after the custody spent it", {}, {"delete from tblTransHeaders where Trans_Head_ID = 101"}, true},
    {"an entry crediting the custody more than it holds", {},
     {"insert into tblTransHeaders (Trans_Head_ID, Trans_Type, Trans_Date, MoneyType) values (110, 13, '2025-06-01', 2)",
      "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
      "select 210, 110, Acc_ID, 0, 1, 100.01 from tblAccounts where Parent_ID = '010204' and RltedTblID = 'tblDepartment/2'"},
     true},
    {"an advance entry written again as it was", {},
     {"delete from tblTransDetailsMoney where Trans_Header_ID = 101", kWriteAgainAdvance}, false},
    {"an advance lowered by what the custody still holds", {},
     {"update tblTransDetailsMoney set Donation_Money = 900 where Trans_Details_ID = 201"}, false},
    // A conversion whose pounds were paid out, and the account's pounds.
    {"a conversion's pounds lowered after they were paid out", {},
     {"update tblTransDetailsMoney set Donation_Money = 100 where Trans_Details_ID = 207"}, true},
    {"a conversion deleted after its pounds were paid out", {}, {"delete from tblTransHeaders where Trans_Head_ID = 106"}, true},
    {"a conversion moved to another currency after its pounds were paid out", {},
     {"update tblTransDetailsMoney set Currency_Type_ID = 2 where Trans_Details_ID = 207"}, true},
    {"a cheque voucher paying more pounds than the account holds", {},
     {"insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID) "
      "values (210, 107, 50.01, 1, 1)"},
     true},
    {"a conversion written again as it was", {},
     {"delete from tblTransDetailsMoney where Trans_Header_ID = 106",
      "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, "
      "ExchangeType, ExchangeValue) values (206, 106, 100, 2, 1, 2, 30)",
      "insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_Account_ID, "
      "ExchangeType) values (207, 106, 3000, 1, 1, 1)"},
     false},
    // A home's cheque its committee spent against.
    {"a committee's cheque lowered below its spending", {}, {"update tblDep_Debits set Check_Value = 100 where rec_ID = 1"}, true},
    {"a committee's cheque dated into another year", {},
     {"update tblDep_Debits set Check_Date = '2026-03-01' where rec_ID = 1"}, true},
    {"a committee's cheque moved to another home", {}, {"update tblDep_Debits set Dep_ID = 3 where rec_ID = 1"}, true},
    {"a committee's cheque moved to a governorate", {},
     {"update tblDep_Debits set Place_ID = (select min(Place_ID) from tblPlaces where ParentPlace_ID is null) where rec_ID = 1"},
     true},
    {"a committee's cheque deleted", {}, {"delete from tblDep_Debits where rec_ID = 1"}, true},
    {"a cheque below nothing", {},
     {"insert into tblDep_Debits (Dep_ID, BankBranch_ID, Check_NO, Check_Value, Check_Date) values (3, 1, '2', -5, '2025-04-01')"},
     true},
    {"a committee's cheque lowered to its spending and its notes changed", {},
     {"update tblDep_Debits set Check_Value = 800, Notes = 'x' where rec_ID = 1"}, false},
    // The lines of a home's spending permission.
    {"a permission line below nothing", {},
     {"insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) values (210, 108, -500)"}, true},
    {"a permission line edited below nothing", {},
     {"update tblTransDetailsMoney set Donation_Money = -1 where Trans_Details_ID = 209"}, true},
    {"a department's permission line below nothing", {},
     {"insert into tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money) values (210, 104, -5)"}, true},
    // A permission taken into the journal.
    {"a permission in the journal deleted", {kFollowed}, {"delete from tblTransHeaders where Trans_Head_ID = 108"}, true},
    {"a permission in the journal lowered", {kFollowed},
     {"update tblTransDetailsMoney set Donation_Money = 700 where Trans_Details_ID = 209"}, true},
    {"a permission in the journal dated into another year", {kFollowed},
     {"update tblTransHeaders set Trans_Date = '2026-05-01' where Trans_Head_ID = 108"}, true},
    {"a permission taken out of the journal, then lowered", {kFollowed},
     {"update tblTransHeaders set IsSk = 0 where Trans_Head_ID = 108",
      "update tblTransDetailsMoney set Donation_Money = 700 where Trans_Details_ID = 209"},
     false},
};

// The balances are read in two independent ways: balances() takes them from the views, and below()
// takes the stored verdict in tblMoneyBalances. The tests check both, so a disagreement between
// the views and the table shows up as a failure.
class MoneyBalances : public fenvaro::testing::DatabaseTest {
 protected:
  // Every guarded balance as the windows read it, in cents.
  QString balances() {
    // Each row reads kind, owner, second key and cents, so custody 2 with 100 left becomes
    // custody|2|0|10000. Rounding to whole cents and sorting by the first three columns give equal
    // balances equal text, which lets the tests compare two readings as plain strings. The
    // negative check below relies on the amount staying the fourth field and on these two
    // separators.
    return fenvaro::testing::StoredRows(
        conn(),
        QStringLiteral("select 'custody', Dest_ID, 0, cast(round(CurrentValue * 100, 0) as integer) from VWDepTotalMoney "
                       "where Dest_ID in (1, 2, 3) "
                       "union all select 'committee', Dep_ID, place_id, cast(round(curr_Money * 100, 0) as integer) "
                       "from vwGetLgnaDataYearSum "
                       "union all select 'bank', Bank_Account_ID, Currency_Type_ID, cast(round(Total_Balance * 100, 0) as integer) "
                       "from VWFinalBankBalance order by 1, 2, 3"),
        QStringLiteral("|"), QStringLiteral(","));
  }
  // Counts the rows that have any value in Below. The count comes back as text, which is why the
  // tests compare it with the string 0.
  QString below() { return text(QStringLiteral("select count(*) from tblMoneyBalances where Below is not null")); }
};

TEST_F(MoneyBalances, NoChangeLeavesABalanceBelowNothingAndEachRefusalKeepsThemAll) {
  int n = 0;
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    // A database file for each case, books1.db, books2.db and so on, keeps an accepted change from
    // altering the books of the next case.
    const QString name = QStringLiteral("books%1.db").arg(++n);
    startFromPreparedDatabase(name);
    openDatabase(name);
    // Each statement is sent outside a transaction and so has to stand by itself: money must come
    // in before it is spent. The advance finds its account by the key tblDepartment/2 in
    // tblAccounts. If that row were absent, the insert would add nothing without an error, and the
    // transfer of 300 after it would have no money behind it.
    for (const char* sql : kBooks) exec(QString::fromUtf8(sql));
    for (const QString& sql : c.before) exec(sql);
    // Starting books that were already below nothing would make the outcome meaningless. A failure
    // here leaves the whole test, so the remaining cases don't run.
    ASSERT_EQ(below(), QStringLiteral("0"));
    // Taken after the before list, so a refused change is compared with the books it actually met.
    const QString kept = balances();
    bool refused = false;
    try {
      conn().BeginTrans();
      for (const QString& sql : c.change) exec(sql);
      // The commit belongs inside the try, because a balance judged at the end of the transaction
      // is refused here and not by one of the statements.
      conn().CommitTrans();
    } catch (const std::exception&) {
      refused = true;
      // The failure may already have ended the transaction, and only an open one can be rolled
      // back. Without the rollback, the readings below would see the half-made change on this same
      // connection, and the transaction would stay open.
      if (conn().InTransaction()) conn().RollbackTrans();
    }
    EXPECT_EQ(refused, c.refused);
    // Only a refusal must keep the balances identical. An accepted change may move them: lowering
    // the transfer to 250 takes home 3 from 50 to 0 and custody 2 from 100 to 150.
    if (refused) {
      EXPECT_EQ(balances(), kept);
    }
    EXPECT_EQ(below(), QStringLiteral("0"));
    // Field 3 counts from zero and is the amount in cents, so a row such as custody|3|0|-15000
    // fails here. This runs after refusals and accepted changes alike.
    for (const QString& row : balances().split(u','))
      EXPECT_FALSE(row.section(u'|', 3).startsWith(u'-')) << row.toStdString();
  }
}

// A statement sent outside any transaction is the transaction: refused at its end.
TEST_F(MoneyBalances, AStatementOnItsOwnIsRefusedAsAWhole) {
  startFromPreparedDatabase(QStringLiteral("books.db"));
  openDatabase(QStringLiteral("books.db"));
  for (const char* sql : kBooks) exec(QString::fromUtf8(sql));
  const QString kept = balances();
  // One statement breaks two separate balances: the advance falls to 0 with 900 already passed on,
  // and the converted pounds fall to 0 with 2950 paid out. The test opens no transaction and rolls
  // nothing back, so the unchanged balances below show that the statement was undone for both
  // rows.
  EXPECT_ANY_THROW(exec(QStringLiteral("update tblTransDetailsMoney set Donation_Money = 0 where Trans_Details_ID in (201, 207)")));
  EXPECT_EQ(balances(), kept);
  EXPECT_EQ(below(), QStringLiteral("0"));
}

}  // namespace
