// The bank documents as stored: the balance view, the cheque voucher's number, cheque and
// balance rules (also with several copies of the program saving at once), the deposit
// numbering and the cashed marks.
#include <QTemporaryDir>
#include <cstdio>
#include <ado/ado.h>
#include <db/database.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Amounts.h"
#include "BankDocuments.h"
#include "RunCopies.h"
#include "TestDatabase.h"

namespace {

using namespace fenvaro::banks;

// Tests the stored bank documents against a database that the fixture prepares and seeds anew for
// each test. The usual path is to fund an account with deposit(), which saves at once, then build
// a cheque voucher with voucher(), which saves nothing, pass it to SaveChequeVoucher and compare
// the outcome, the balance and the rows. The saves write keys and numbers back into the documents
// passed in, and later steps rely on those. The concurrent tests fork copies that open their own
// connections and report only through their exit status, which the parent collects before it
// checks the totals. Amounts go through Money, which dereferences the parsed result unchecked, so
// its text must be a valid amount.
vb::Currency Money(const char* text) { return *vb::Currency::parse(QString::fromLatin1(text)); }

// A copy's failures never reach the test: what made one fail is written where the test's
// output shows it.
void SayWhyTheCopyFailed(int copy) {
  try {
    // A bare throw raises the exception now being handled again so that the clauses below can sort
    // it by type. This works only when called from inside a catch block; with no exception in
    // flight it would end the process.
    throw;
  } catch (const ado::Error& e) {
    std::fprintf(stderr, "copy %d: %s\n", copy, qPrintable(e.description()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "copy %d: %s\n", copy, e.what());
  } catch (...) {
    std::fprintf(stderr, "copy %d failed\n", copy);
  }
}

class BankDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, but TearDown still runs, which is why TearDown
    // asks whether the connection is open before closing it.
    ASSERT_TRUE(dir.isValid());
    fenvaro::testing::StartFromPreparedDatabase(dir.filePath(QStringLiteral("banks.db")));
    // The rows as the set-up lays them down: by the database's owner.
    conn.Open(fenvaro::testing::OwnerConnectionString(connectionString()));
    db::prepare(conn);
    exec("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (1, N'مدير', 'a', 1, NULL)");
    exec("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values (1, '1', N'الإدارة', 1, -1)");
    exec("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values (2, '2', N'دار الأمل', 2, 0)");
    exec("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type, DarType) values (3, '3', N'دار النور', 2, 0)");
    // Employee 1 belongs to department 2 and employee 2 to department 3. deposit() relies on this
    // pairing when it picks the depositor for a home.
    exec("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values (1, '1', N'أحمد', 4, 2)");
    exec("insert into tblEmployees (Emp_ID, Emp_Code, Emp_Name, Emp_Position, Dep_ID) values (2, '2', N'منى', 1, 3)");
    // Parents come first: the bank, then its branch, then the two accounts, since each row names
    // the id of the one above. Account ids 1 and 2 carry the numbers 1001 and 1002, which the
    // refusal texts quote.
    exec("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (1, '130101', N'بنك النيل')");
    exec("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values (1, 1, '13010101', N'الفرع الرئيسي')");
    exec("insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo, Acc_Code) values (1, 1, '1001', '1301010101')");
    exec("insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo, Acc_Code) values (2, 1, '1002', '1301010102')");
  }
  void TearDown() override {
    if (conn.State() == ado::adStateOpen) conn.Close();
  }
  // The test's database, on SQLite or on the server; forked copies find the same one.
  QString connectionString() const { return fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("banks.db"))); }
  // A copy's connection: it waits for the other copies' write locks as long as a command may
  // run. The copies test what the rules let through; the program's own ten seconds on the
  // server is shorter than eight copies' saves one after another on a loaded machine.
  void openAsACopy(ado::Connection& c) const {
    c.setCommandTimeout(fenvaro::testing::kCopyLockWaitSeconds);
    c.Open(connectionString());
  }
  void exec(const char* sql) { conn.Execute(QString::fromUtf8(sql)); }
  // Reads the first column of the first row. A query without rows gives an empty Variant instead
  // of touching a field past the end.
  vb::Variant scalar(const QString& sql) {
    auto rs = conn.Execute(sql);
    return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
  }

  // A deposit of `amount` into account `account` in `currency`.
  DepositReceipt deposit(const char* amount, long account = 1, long currency = 1, long home = 2,
                         QDate date = QDate(2026, 5, 10)) {
    DepositReceipt r;
    r.date = date;
    r.home = home;
    // Keeps the depositor inside the chosen home: employee 1 for home 2, employee 2 otherwise. A
    // test using a home other than 2 or 3 would need its own employee.
    r.depositor = home == 2 ? 1 : 2;
    r.bank = 1;
    r.branch = 1;
    r.account = account;
    r.currency = currency;
    r.amount = Money(amount);
    r.userId = QStringLiteral("1");
    // The save fills in the receipt's key and code, so the returned copy can be used to check the
    // number, edit the receipt or delete its row.
    SaveDepositReceipt(conn, r);
    return r;
  }
  // Only builds the voucher; the caller saves it. The payee is home 2 under kind 0, and the lines
  // keep the order of the given pairs, so a line index in a save result can be matched to the
  // test's list.
  static ChequeVoucher voucher(long code, std::vector<std::pair<const char*, const char*>> cheques, long account = 1,
                               long currency = 1) {
    ChequeVoucher v;
    v.code = code;
    v.date = QDate(2026, 5, 12);
    v.payeeKind = 0;
    v.payee = 2;
    v.receiver = 1;
    v.bank = 1;
    v.branch = 1;
    v.account = account;
    v.currency = currency;
    v.userId = QStringLiteral("1");
    for (const auto& [amount, no] : cheques) {
      ChequeLine l;
      l.value = Money(amount);
      l.cheqNo = QString::fromLatin1(no);
      l.earnDate = QDate(2026, 6, 1);
      l.msroofId = 1;
      v.lines.push_back(l);
    }
    return v;
  }

  QTemporaryDir dir;
  ado::Connection conn;
};

TEST_F(BankDocuments, TypedAmountsAreReadWholeOrRefused) {
  const struct {
    const char* text;
    const char* value;  // nullptr: refused
  } cases[] = {{"1500", "1500"}, {" 1,500 ", "1500"}, {"12,500.25", "12500.25"}, {"0.5", "0.5"}, {"-3", "-3"},
               {"1,5", nullptr},  {"12ab", nullptr},  {"", "0"},               {"1.2.3", nullptr}};
  // The bank screens read every amount as the program does; a blank box they refuse themselves.
  for (const auto& c : cases) {
    // The result is an optional. Comparing it directly with an amount makes a refused text fail
    // the expectation, with no dereference of an empty value. Blank text is expected to read as 0,
    // not as a refusal.
    const auto v = fenvaro::core::ReadAmount(QString::fromLatin1(c.text));
    if (c.value) {
      EXPECT_EQ(v, Money(c.value)) << c.text;
    } else {
      EXPECT_FALSE(v.has_value()) << c.text;
    }
  }
}

TEST_F(BankDocuments, BalanceViewHasOneRowPerAccountAndCurrency) {
  deposit("1000");
  deposit("250.5");
  deposit("40", 1, 2);
  deposit("7", 2);
  ChequeVoucher v = voucher(1, {{"300", "11"}});
  ASSERT_EQ(SaveChequeVoucher(conn, v).outcome, VoucherOutcome::Saved);
  // 1000 + 250.5 - 300 = 950.5. The 40 in currency 2 and the 7 in account 2 must not leak into
  // this figure.
  EXPECT_EQ(AccountBalance(conn, 1, 1), Money("950.5"));
  EXPECT_EQ(AccountBalance(conn, 1, 2), Money("40"));
  EXPECT_EQ(AccountBalance(conn, 2, 1), Money("7"));
  EXPECT_EQ(AccountBalance(conn, 2, 2), Money("0"));
  // The three rows are account 1 in currencies 1 and 2, and account 2 in currency 1. Account 2 in
  // currency 2 has had no movement, so it has no row, yet AccountBalance still answers 0 for it.
  EXPECT_EQ(scalar("select count(*) from VWFinalBankBalance where Bank_Branch_ID=1").toLongLong(), 3);
}

TEST_F(BankDocuments, ChequeVoucherRules) {
  deposit("1000");
  ChequeVoucher first = voucher(5, {{"600", "100"}});
  ASSERT_EQ(SaveChequeVoucher(conn, first).outcome, VoucherOutcome::Saved);
  EXPECT_NE(first.key, 0) << "a new voucher knows its key";
  EXPECT_NE(first.lines[0].rsId, 0);

  // The cheque number 200 is unused and 10 is well within the balance, so the repeated voucher
  // number 5 is the only reason left to refuse.
  ChequeVoucher sameCode = voucher(5, {{"10", "200"}});
  EXPECT_EQ(SaveChequeVoucher(conn, sameCode).outcome, VoucherOutcome::CodeUsed);
  ChequeVoucher sameCheque = voucher(6, {{"10", "201"}, {"10", "0100"}});
  const VoucherSaveResult taken = SaveChequeVoucher(conn, sameCheque);
  EXPECT_EQ(taken.outcome, VoucherOutcome::ChequeUsed) << "0100 and 100 are the same cheque";
  // The line is counted from 0: cheque 201 at index 0 is free, and 0100 at index 1 is the one
  // taken.
  EXPECT_EQ(taken.line, 1);
  // After the first voucher 400 is left. The lines come to 300 + 100.0001 = 400.0001, so each
  // would fit alone and only their sum is too much, by the smallest step used here.
  ChequeVoucher tooMuch = voucher(6, {{"300", "300"}, {"100.0001", "301"}});
  EXPECT_EQ(SaveChequeVoucher(conn, tooMuch).outcome, VoucherOutcome::BalanceShort);
  // Account 1 still holds 400 in currency 1 but nothing in currency 2, so even 1 is too much.
  ChequeVoucher otherCurrency = voucher(6, {{"1", "300"}}, 1, 2);
  EXPECT_EQ(SaveChequeVoucher(conn, otherCurrency).outcome, VoucherOutcome::BalanceShort)
      << "the balance is that of the voucher's currency";
  EXPECT_EQ(scalar("select count(*) from tblTransHeaders where Trans_Type=8").toLongLong(), 1) << "refusals write nothing";
}

// The cash-donation pound is the pound: a deposit in either takes a voucher in either.
TEST_F(BankDocuments, VoucherInTheCashDonationPoundDrawsOnThePound) {
  const struct {
    long deposited, drawn;
  } cases[] = {{12, 12}, {1, 12}, {12, 1}};
  long code = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "deposited in " << c.deposited << ", drawn in " << c.drawn);
    // Each round puts in 100 and draws exactly 100, leaving nothing over, so a later round cannot
    // pass on money from an earlier one.
    deposit("100", 1, c.deposited);
    // The code doubles as the cheque number, which keeps both unique across rounds. The temporary
    // byte array lives until the end of this statement, long enough for voucher() to copy the text
    // into a QString.
    ChequeVoucher v = voucher(code, {{"100", QByteArray::number(code).constData()}}, 1, c.drawn);
    ++code;
    const VoucherSaveResult result = SaveChequeVoucher(conn, v);
    EXPECT_EQ(result.outcome, VoucherOutcome::Saved) << qPrintable(result.refusal);
  }
  // By now code is 4 and cheque 99 is unused, so the empty balance is the only ground for refusal.
  ChequeVoucher beyond = voucher(code, {{"0.0001", "99"}}, 1, 12);
  EXPECT_EQ(SaveChequeVoucher(conn, beyond).outcome, VoucherOutcome::BalanceShort) << "the pound is spent out";
}

// An account that stood below nothing when the rule came may be mended in part, never taken
// lower; the refusal says what the account holds.
TEST_F(BankDocuments, AccountBelowItsFloorMayBeMendedInPart) {
  // The floor is stored in ten-thousandths: -5000000 / 10000 = -500. The row has to be in place
  // before the first save, since no deposit is made and the 500 voucher takes the account from 0
  // straight down to that floor.
  exec("insert into tblMoneyBalances (Balance, Key1, Key2, Key3, Floor) values (3, 1, 1, 0, -5000000)");
  ChequeVoucher v = voucher(1, {{"500", "1"}});
  ASSERT_EQ(SaveChequeVoucher(conn, v).outcome, VoucherOutcome::Saved) << "down to the floor of -500";
  ASSERT_EQ(AccountBalance(conn, 1, 1), Money("-500"));
  // Each edit first gives back the voucher's stored total. From -500, a new value of 300 gives
  // -500 + 500 - 300 = -300. Then 500.0001 would give -500.0001, lower than now, and is refused,
  // leaving -300. Last, 100 gives -300 + 300 - 100 = -100.
  const struct {
    const char* value;
    VoucherOutcome outcome;
    const char* holds;  // what the account holds after the save
  } edits[] = {
      {"300", VoucherOutcome::Saved, "-300"},
      {"500.0001", VoucherOutcome::BalanceShort, "-300"},
      {"100", VoucherOutcome::Saved, "-100"},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.value);
    // The same voucher object is saved each time, so these are edits of one stored voucher. The
    // amount refused in the second round stays in the object until this line overwrites it.
    v.lines[0].value = Money(e.value);
    const VoucherSaveResult result = SaveChequeVoucher(conn, v);
    EXPECT_EQ(result.outcome, e.outcome) << qPrintable(result.refusal);
    EXPECT_EQ(AccountBalance(conn, 1, 1), Money(e.holds));
  }
}

TEST_F(BankDocuments, VoucherBeyondItsAccountIsRefusedWithWhatTheAccountHolds) {
  deposit("1500");
  deposit("40", 2);
  // Each account is overdrawn against its own deposit, 1500.01 against 1500 and 41 against 40, so
  // the text must name the right account number as well as the right amount.
  const struct {
    long account;
    const char* value;
    QString refusal;
  } cases[] = {
      {1, "1500.01", QStringLiteral("رصيد حساب البنك 1001 : 1,500.00 جنيه مصرى")},
      {2, "41", QStringLiteral("رصيد حساب البنك 1002 : 40.00 جنيه مصرى")},
  };
  long code = 1;
  for (const auto& c : cases) {
    ChequeVoucher v = voucher(code, {{c.value, QByteArray::number(code).constData()}}, c.account);
    ++code;
    const VoucherSaveResult result = SaveChequeVoucher(conn, v);
    EXPECT_EQ(result.outcome, VoucherOutcome::BalanceShort);
    // The whole text is compared, including its spaces and line breaks, the thousands comma and
    // the two decimals, so a change to the wording or the amount format must be made here too.
    EXPECT_EQ(result.refusal, QStringLiteral("عفوا لا يسمح بإجراء سحب هذا المبلغ\r\n من حساب البنك لأن الرصيد لا يسمح \r\n") +
                                  c.refusal);
  }
  EXPECT_EQ(scalar("select count(*) from tblTransHeaders where Trans_Type=8").toLongLong(), 0);
}

// A voucher or cheque number stored as text that is no number (typed long ago, or by another
// program) counts as 0: it must not make every later number "taken", as the server's cast,
// failing on it, would.
TEST_F(BankDocuments, ANumberStoredAsTextThatIsNoNumberTakesNoOtherNumber) {
  deposit("1000");
  ChequeVoucher old = voucher(1, {{"10", "50"}});
  ASSERT_EQ(SaveChequeVoucher(conn, old).outcome, VoucherOutcome::Saved);
  // Written by plain SQL, since voucher() takes its number as a long and could not produce such a
  // code. Only one voucher exists at this point, so the filter on the type touches just that one.
  exec("update tblTransHeaders set Trans_Code='abc' where Trans_Type=8");
  exec("update tblTransDetailsMoney set Cheq_No='x12' where Cheq_No='50'");
  ChequeVoucher next = voucher(2, {{"20", "51"}});
  EXPECT_EQ(SaveChequeVoucher(conn, next).outcome, VoucherOutcome::Saved);
  // Saved while 'abc' and 'x12' are still stored: 0051 must be matched to the 51 just taken,
  // without the unreadable entries getting in the way.
  ChequeVoucher sameCheque = voucher(3, {{"20", "0051"}});
  EXPECT_EQ(SaveChequeVoucher(conn, sameCheque).outcome, VoucherOutcome::ChequeUsed) << "numbers still compare as numbers";
}

TEST_F(BankDocuments, EditedVoucherCountsItsOwnTotalOnceAndKeepsCashedMarks) {
  deposit("1200");
  ChequeVoucher v = voucher(1, {{"1000", "1"}});
  ASSERT_EQ(SaveChequeVoucher(conn, v).outcome, VoucherOutcome::Saved);
  ASSERT_EQ(AccountBalance(conn, 1, 1), Money("200"));
  // Marks the cheque as cashed before the edits below, so the later check can show that saving the
  // voucher again carries the mark over.
  SaveChequePayments(conn, {{v.lines[0].rsId, true}});
  const long key = v.key;

  // An edit may use what is left plus the voucher's own stored total: 200 + 1000 = 1200. This
  // value is 0.0001 beyond it.
  v.lines[0].value = Money("1200.0001");
  EXPECT_EQ(SaveChequeVoucher(conn, v).outcome, VoucherOutcome::BalanceShort);
  v.lines[0].value = Money("1200");
  ASSERT_EQ(SaveChequeVoucher(conn, v).outcome, VoucherOutcome::Saved) << "balance 200 + the voucher's own 1000";
  EXPECT_EQ(v.key, key) << "the header keeps its key";
  EXPECT_EQ(AccountBalance(conn, 1, 1), Money("0"));
  // The line's id is taken from the voucher after the save, so the query finds the line as it is
  // now stored.
  EXPECT_TRUE(scalar(QStringLiteral("select IsPayed from tblTransDetailsMoney where Trans_Details_ID=%1").arg(v.lines[0].rsId))
                  .toBool())
      << "the rewritten line stays cashed";
  // Saving once more in the same session does not give the old total back twice.
  v.lines[0].value = Money("1200.5");
  EXPECT_EQ(SaveChequeVoucher(conn, v).outcome, VoucherOutcome::BalanceShort);
  EXPECT_EQ(scalar("select count(*) from tblTransDetailsMoney").toLongLong(), 2) << "one deposit line, one cheque";
}

TEST_F(BankDocuments, PayeeKindChangeLeavesOnlyThePresentPayee) {
  deposit("100");
  ChequeVoucher v = voucher(1, {{"10", "1"}});
  ASSERT_EQ(SaveChequeVoucher(conn, v).outcome, VoucherOutcome::Saved);
  exec("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name) values (7, '7', N'مورد')");
  // Turns the stored voucher from home 2 to person 7 and saves it under the same key. The save has
  // to clear the home from the header and remove its detail row as well as write the new payee, or
  // the voucher would name two.
  v.payeeKind = 1;
  v.payee = 7;
  ASSERT_EQ(SaveChequeVoucher(conn, v).outcome, VoucherOutcome::Saved);
  auto rs = conn.Execute(QStringLiteral("select Dest_ID, Reciever_ID, Reciever_Type from tblTransHeaders where Trans_Head_ID=%1").arg(v.key));
  EXPECT_TRUE(rs.Fields(0).isNull());
  EXPECT_EQ(rs.Fields(1).Value().toLongLong(), 7);
  EXPECT_EQ(rs.Fields(2).Value().toLongLong(), 1);
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from tblDetailsDest where Trans_Header_ID=%1").arg(v.key)).toLongLong(), 0);
}

TEST_F(BankDocuments, DepositNumbersFollowMonthAndHome) {
  // A number is the month followed by a running count: 51 is the first receipt of May, 121 and 122
  // the first two of December.
  EXPECT_EQ(deposit("1", 1, 1, 2, QDate(2026, 5, 3)).code, QStringLiteral("51"));
  EXPECT_EQ(deposit("1", 1, 1, 3, QDate(2026, 5, 4)).code, QStringLiteral("51")) << "homes are numbered apart";
  EXPECT_EQ(deposit("1", 1, 1, 2, QDate(2026, 12, 1)).code, QStringLiteral("121"));
  EXPECT_EQ(deposit("1", 1, 1, 2, QDate(2026, 12, 31)).code, QStringLiteral("122"));
  EXPECT_EQ(deposit("1", 1, 1, 2, QDate(2027, 5, 1)).code, QStringLiteral("51")) << "each year starts again";
  // After the second of three May receipts is deleted, the next one does not take "53" twice.
  const DepositReceipt second = deposit("1", 1, 1, 2, QDate(2026, 5, 5));
  deposit("1", 1, 1, 2, QDate(2026, 5, 6));
  exec(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1").arg(second.key).toUtf8().constData());
  EXPECT_EQ(deposit("1", 1, 1, 2, QDate(2026, 5, 7)).code, QStringLiteral("54"));
}

TEST_F(BankDocuments, EditedDepositKeepsItsNumberAndOneRowOfEach) {
  DepositReceipt r = deposit("100");
  r.amount = Money("150");
  // Moves the receipt from May to July. Its number must stay 51, although a new receipt in July
  // would begin with 7.
  r.date = QDate(2026, 7, 1);
  r.userId = QStringLiteral("2");
  // Adds user 2 before the save that names this user on the receipt.
  exec("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (2, N'ب', '1', 3, 2)");
  SaveDepositReceipt(conn, r);
  EXPECT_EQ(r.code, QStringLiteral("51"));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from tblTransDetailsMoney where Trans_Header_ID=%1").arg(r.key)).toLongLong(), 1);
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from tblDetailsDep where Trans_Header_ID=%1").arg(r.key)).toLongLong(), 1);
  EXPECT_EQ(scalar(QStringLiteral("select User_ID from tblTransHeaders where Trans_Head_ID=%1").arg(r.key)).toLongLong(), 2);
  // The new amount replaces the old one: 150, not 100 + 150 = 250.
  EXPECT_EQ(AccountBalance(conn, 1, 1), Money("150"));
}

TEST_F(BankDocuments, CashedMarksAreSavedAllOrNothing) {
  deposit("100");
  ChequeVoucher v = voucher(1, {{"10", "1"}, {"20", "2"}});
  ASSERT_EQ(SaveChequeVoucher(conn, v).outcome, VoucherOutcome::Saved);
  const long a = v.lines[0].rsId, b = v.lines[1].rsId;
  SaveChequePayments(conn, {{a, true}, {b, false}});
  EXPECT_EQ(scalar(QStringLiteral("select sum(IsPayed) from tblTransDetailsMoney where Trans_Header_ID=%1").arg(v.key)).toLongLong(), 1);
  // No line has the id 999. The valid changes ahead of it in the list must be undone with it, so
  // line a is still cashed afterwards.
  EXPECT_THROW(SaveChequePayments(conn, {{a, false}, {b, true}, {999, true}}), ado::Error);
  EXPECT_TRUE(scalar(QStringLiteral("select IsPayed from tblTransDetailsMoney where Trans_Details_ID=%1").arg(a)).toBool())
      << "a line no longer stored fails the whole save";
  // The failed save must also end its transaction, or later work on this connection would run
  // inside it.
  EXPECT_FALSE(conn.InTransaction());
}

TEST_F(BankDocuments, UsedBankBranchOrAccountCannotBeDeleted) {
  exec("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values (2, 1, '13010102', N'فرع ثان')");
  exec("insert into tblBankAccountNo (BankBranchAccNoID, BankBranch_ID, BankBranchAccNo) values (3, 2, '3003')");
  // The deposit uses account 1 of branch 1 of bank 1, so this one document must block the deletion
  // at all three levels.
  deposit("100", 1);
  for (const char* sql : {"delete from tblBankAccountNo where BankBranchAccNoID=1", "delete from tblBankBranch where BankBranch_ID=1",
                          "delete from tblBank where Bank_ID=1"}) {
    // Caught by hand, not with EXPECT_THROW, because the error number matters: it must be an
    // integrity violation and not some other failure of the statement.
    try {
      exec(sql);
      ADD_FAILURE() << sql;
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.number(), ado::hr::IntegrityViolation) << sql;
    }
  }
  exec("delete from tblBankBranch where BankBranch_ID=2");
  EXPECT_EQ(scalar("select count(*) from tblBankAccountNo where BankBranchAccNoID=3").toLongLong(), 0)
      << "an unused branch goes with its account numbers";
}

// Eight copies of the program write cheques on one account at once: the balance check and
// the write are one transaction, so together they never take more than the balance.
TEST_F(BankDocuments, EightCopiesSavingChequesNeverOverdrawTheAccount) {
  deposit("1000");
  constexpr int kCopies = 8, kVouchers = 6;
  std::vector<pid_t> copies;
  for (int copy = 0; copy < kCopies; ++copy) {
    // The child inherits the fixture's open connection and temporary folder but must use neither's
    // cleanup. It opens a connection of its own and leaves through _exit, which runs no
    // destructors, so the parent's database stays in place.
    const pid_t pid = fork();
    if (pid == 0) {
      int status = 0;
      try {
        ado::Connection c;
        openAsACopy(c);
        for (int i = 0; i < kVouchers; ++i) {
          // Gives every voucher its own number, from 100 for copy 0 up to 100 + 7 * 6 + 5 = 147.
          // The cheque uses the same number, so the balance is the only rule that should refuse
          // any.
          const int code = 100 + copy * kVouchers + i;
          ChequeVoucher v = voucher(code, {{"25", QByteArray::number(code).constData()}});
          const VoucherOutcome o = SaveChequeVoucher(c, v).outcome;
          // A short balance is expected here: 48 cheques of 25 ask for 1200 while the account
          // holds 1000. Any other refusal marks the copy as failed but lets it finish its
          // vouchers.
          if (o != VoucherOutcome::Saved && o != VoucherOutcome::BalanceShort) status = 2;
        }
      } catch (...) {
        SayWhyTheCopyFailed(copy);
        status = 3;
      }
      _exit(status);
    }
    copies.push_back(pid);
  }
  for (pid_t pid : copies) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(AccountBalance(conn, 1, 1), Money("0")) << "40 of the 48 cheques of 25 fit in 1000";
  EXPECT_EQ(scalar("select count(*) from tblTransHeaders where Trans_Type=8").toLongLong(), 40);
}

// Eight copies save vouchers at the same moment: first all under one voucher number, then
// each under its own number but all with one cheque number. Each time one voucher is stored
// and the seven others are refused for that number, never stored beside it.
TEST_F(BankDocuments, EightCopiesTakingOneVoucherOrChequeNumberAtOnceStoreItOnce) {
  // Large enough for every voucher of both rounds, so no copy is refused for the balance in place
  // of the number under test.
  deposit("10000");
  constexpr int kCopies = 8;
  const struct {
    const char* what;
    VoucherOutcome refusal;
    bool sameCode;
    const char* stored;
  } rounds[] = {{"one voucher number", VoucherOutcome::CodeUsed, true,
                 "select count(*) from tblTransHeaders where Trans_Type=8 and Trans_Code='700'"},
                {"one cheque number", VoucherOutcome::ChequeUsed, false,
                 "select count(*) from tblTransDetailsMoney where Cheq_No='9900'"}};
  for (const auto& round : rounds) {
    std::vector<pid_t> copies;
    // Two pipes form a starting gate. Each copy writes one byte to ready once it is connected and
    // its voucher is built, then blocks reading go. Nothing is ever written to go: closing its
    // last write end releases all the readers together.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    for (int copy = 0; copy < kCopies; ++copy) {
      const pid_t pid = fork();
      if (pid == 0) {
        close(ready[0]);
        // Each copy must close its own write end of go. While any copy kept one open, the read
        // below would never see the end of the pipe and the copies would wait forever.
        close(go[1]);
        int status = 9;
        try {
          ado::Connection c;
          openAsACopy(c);
          // Only one number collides per round. The first round has code 700 with cheques 900 to
          // 907, the second has codes 800 to 807 with cheque 9900, so neither round runs into
          // numbers stored by the other.
          ChequeVoucher v = voucher(round.sameCode ? 700 : 800 + copy, {{"10", round.sameCode ? QByteArray::number(900 + copy).constData() : "9900"}});
          const char one = 1;
          (void)!write(ready[1], &one, 1);
          char none;
          (void)!read(go[0], &none, 1);
          const VoucherOutcome o = SaveChequeVoucher(c, v).outcome;
          // The exit status carries the outcome to the parent: 0 for stored, 1 for the refusal
          // this round expects, 2 for any other outcome. An exception gives 3.
          status = o == VoucherOutcome::Saved ? 0 : o == round.refusal ? 1 : 2;
        } catch (...) {
          SayWhyTheCopyFailed(copy);
          status = 3;
        }
        _exit(status);
      }
      copies.push_back(pid);
    }
    // With the parent's write end closed, a copy that dies before reporting ends the reads below
    // instead of leaving them blocked.
    close(ready[1]);
    close(go[0]);
    for (int copy = 0; copy < kCopies; ++copy) {
      char one;
      (void)!read(ready[0], &one, 1);
    }
    close(go[1]);  // every copy is prepared: let them all save at once
    close(ready[0]);
    int stored = 0, refused = 0;
    for (pid_t pid : copies) {
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << round.what;
      stored += WEXITSTATUS(status) == 0;
      refused += WEXITSTATUS(status) == 1;
    }
    EXPECT_EQ(stored, 1) << round.what;
    EXPECT_EQ(refused, kCopies - 1) << round.what;
    EXPECT_EQ(scalar(QString::fromLatin1(round.stored)).toLongLong(), 1) << round.what;
  }
}

}  // namespace

namespace {

// Copies numbering the same home's receipts of one month at once never give two the same
// number: the count and the write are one transaction.
TEST_F(BankDocuments, CopiesNumberingDepositsAtOnceNeverShareANumber) {
  constexpr int kCopies = 8, kReceipts = 5;
  std::vector<pid_t> copies;
  for (int copy = 0; copy < kCopies; ++copy) {
    const pid_t pid = fork();
    if (pid == 0) {
      int status = 0;
      try {
        ado::Connection c;
        openAsACopy(c);
        for (int i = 0; i < kReceipts; ++i) {
          DepositReceipt r;
          // The days run from the 1st to the 5th of March, so all the receipts of all the copies
          // fall into one month's numbering for home 2.
          r.date = QDate(2026, 3, 1 + i);
          r.home = 2;
          r.depositor = 1;
          r.bank = 1;
          r.branch = 1;
          r.account = 1;
          r.currency = 1;
          r.amount = Money("10");
          SaveDepositReceipt(c, r);
        }
      } catch (...) {
        SayWhyTheCopyFailed(copy);
        status = 3;
      }
      _exit(status);
    }
    copies.push_back(pid);
  }
  for (pid_t pid : copies) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // A number given out twice would bring the distinct count below 8 * 5 = 40.
  EXPECT_EQ(scalar("select count(distinct Trans_Code) from tblTransHeaders where Trans_Type=11").toLongLong(),
            kCopies * kReceipts);
  // The 40th receipt of March is 340, so the highest number also shows that none was skipped. The
  // cast is needed because as text "39" sorts after "340".
  EXPECT_EQ(scalar("select max(CAST(Trans_Code AS INTEGER)) from tblTransHeaders where Trans_Type=11").toLongLong(), 340);
}

}  // namespace
