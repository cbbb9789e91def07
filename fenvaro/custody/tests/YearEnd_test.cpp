// The year-end on the demo books: the next fiscal year's opening entries, carrying every
// account's balance forward as the journal screen's opening type writes them, change no
// custody, advance, committee, bank or stock figure that the screens, the reports and the money
// rule read, and a custody cannot spend its advance a second time.
#include <db/database.h>

#include "DemoDatabase.h"
#include "ModDataBase.h"
#include "TestDatabase.h"

namespace {

class YearEnd : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDemoDatabase(QStringLiteral("demo.db"));
    openDatabase(QStringLiteral("demo.db"));
    db::prepare(conn());
    fenvaro::core::SeedDemoDatabase(fixture());  // as the set-up lays it down: by the owner
  }

  QString rowsOf(const QString& sql) {
    QStringList rows;
    for (ado::Recordset rs = conn().Execute(sql); !rs.Eof(); rs.MoveNext()) {
      QStringList fields;
      for (int i = 0; i < rs.Fields().Count(); ++i) fields << rs.Fields(i).Value().toString();
      rows << fields.join(u'|');
    }
    return rows.join(u'\n');
  }

  // The opening entries of the year from 1 July 2026, as the journal screen's opening type
  // writes them: every account's balance carried forward.
  void writeNextYearsOpening() {
    conn().BeginTrans();
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, MoneyType) values ('901', '2026-07-01', 16, 2)"));
    const QString entry = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders"));
    exec(QStringLiteral(
             "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
             "select %1, x.Acc_ID, case when x.Balance > 0 then 1 else 0 end, 1, abs(x.Balance) "
             "from (select m.Acc_ID as Acc_ID, sum(case when m.Acc_Type = 1 then m.Donation_Money else -m.Donation_Money end) as Balance "
             "      from tblTransDetailsMoney m inner join tblTransHeaders h on h.Trans_Head_ID = m.Trans_Header_ID "
             "      where h.Trans_Type in (13, 16) and h.Trans_Date < '2026-07-01' group by m.Acc_ID) x "
             "where x.Balance <> 0")
             .arg(entry));
    ASSERT_GT(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID=") + entry), 1);
    EXPECT_FALSE(fenvaro::core::MoneyBalanceLeftShort());
    conn().CommitTrans();
  }

  // Every figure a custody, an advance, a committee or a bank account is read by.
  QString figures() {
    return rowsOf(QStringLiteral("select Dest_ID, Account_Code, CurrentValue from VWDepTotalMoney order by Dest_ID, Account_Code")) +
           u'\n' + rowsOf(QStringLiteral("select ReciverAcc_ID, Donation_Money from VWLoanPermanent order by ReciverAcc_ID")) +
           u'\n' + rowsOf(QStringLiteral("select Dep_ID, Account_Code, Donation_Money, CurrentValue from RptVwLoanPermenant2 order by Dep_ID")) +
           u'\n' + rowsOf(QStringLiteral("select Dep_ID, yearDate, place_id, curr_Money from vwGetLgnaDataYearSum order by Dep_ID, yearDate, place_id")) +
           u'\n' + rowsOf(QStringLiteral("select Bank_Account_ID, Currency_Type_ID, Total_Balance from VWFinalBankBalance "
                                         "order by Bank_Account_ID, Currency_Type_ID")) +
           u'\n' + rowsOf(QStringLiteral("select Balance, Key1, Key2, Key3, Units from VWMoneyBalanceUnits order by Balance, Key1, Key2, Key3")) +
           u'\n' + rowsOf(QStringLiteral("select Dest_ID, Item_ID, Item_Total from VWStoreItems order by Dest_ID, Item_ID")) +
           u'\n' + rowsOf(QStringLiteral("select AccCode, Debit, Credit from VWRevBalance2 where AccntYear=2025 order by AccCode"));
  }
};

TEST_F(YearEnd, TheNextYearsOpeningEntriesChangeNoBalance) {
  const QString before = figures();
  ASSERT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=1")), QStringLiteral("14729.5"));
  ASSERT_EQ(text(QStringLiteral("select Donation_Money from VWLoanPermanent where ReciverAcc_ID='01020401'")), QStringLiteral("20000"));

  writeNextYearsOpening();

  EXPECT_EQ(figures().toStdString(), before.toStdString());
  EXPECT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=1")), QStringLiteral("14729.5"));

  // What the custody holds may be spent, and not a piaster more.
  conn().BeginTrans();
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) values ('901', '2026-07-02', 9, 1)"));
  const QString permission = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders"));
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, 14729.51)").arg(permission));
  EXPECT_TRUE(fenvaro::core::MoneyBalanceShort(fenvaro::core::MoneyBalance::Custody, 1));
  EXPECT_THROW(conn().CommitTrans(), ado::Error);
  fenvaro::core::RollBackQuietly();
}

// A return of the custody written after the opening, then moved into the year the opening
// closed, would give the custody back what it returned: the database refuses the move at once,
// as the program's user 1 sends it, and the same entry moved within the open year, and another
// account's entry of the closed year, still save.
TEST_F(YearEnd, AReturnOfTheCustodyIsNotMovedIntoTheYearItsOpeningClosed) {
  writeNextYearsOpening();
  if (fenvaro::testing::OnServer()) {  // the program's own connection: user 1's role, not the owner's
    ASSERT_TRUE(conn().Execute(QStringLiteral("select current_user")).Fields(0).Value().toString().endsWith(QStringLiteral("_user1")));
  }
  const QString custody = QStringLiteral("(select Acc_ID from VWCustodyOfAccount where Dep_ID = 1)");
  const QString other = QStringLiteral("(select min(Acc_ID) from tblAccounts where Acc_ID not in (select Acc_ID from VWCustodyOfAccount))");
  auto entryOf = [&](const QString& code, const QString& date, const QString& debit, const QString& credit) {
    conn().BeginTrans();
    conn().Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                                  "values ('%1', '%1', '%2', 13, 0)").arg(code, date));
    const QString entry =
        conn().Execute(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).Fields(0).Value().toString();
    conn().Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
                                  "values (%1, %2, 1, 1, 10000), (%1, %3, 0, 1, 10000)").arg(entry, debit, credit));
    conn().CommitTrans();
    return entry;
  };
  const QString giveBack = entryOf(QStringLiteral("902"), QStringLiteral("2026-07-02"), other, custody);
  EXPECT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=1")), QStringLiteral("4729.5"));
  // Before the opening, an entry of other accounts saves.
  const QString second = QStringLiteral("(select max(Acc_ID) from tblAccounts where Acc_ID not in (select Acc_ID from VWCustodyOfAccount))");
  QString closedYear;
  EXPECT_NO_THROW(closedYear = entryOf(QStringLiteral("903"), QStringLiteral("2025-06-30"), other, second));

  const QString refusal =
      QStringLiteral("عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى");
  const QString moves[] = {
      QStringLiteral("update tblTransHeaders set Trans_Date = '2025-06-30' where Trans_Head_ID = %1").arg(giveBack),
      QStringLiteral("update tblTransDetailsMoney set Trans_Header_ID = %1 where Trans_Header_ID = %2 and Acc_Type = 0")
          .arg(closedYear, giveBack),
      QStringLiteral("update tblTransDetailsMoney set Acc_ID = %1 where Trans_Header_ID = %2 and Acc_Type = 0").arg(custody, closedYear),
  };
  for (const QString& move : moves) {
    SCOPED_TRACE(move.toStdString());
    try {
      conn().Execute(move);
      ADD_FAILURE() << "the closed year took the custody's line";
    } catch (const ado::Error& e) {
      EXPECT_TRUE(e.description().contains(refusal)) << e.description().toStdString();
    }
  }
  EXPECT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=1")), QStringLiteral("4729.5"));

  // Within the open year the return moves and its amount changes.
  EXPECT_NO_THROW(conn().Execute(
      QStringLiteral("update tblTransHeaders set Trans_Date = '2026-07-05' where Trans_Head_ID = %1").arg(giveBack)));
  EXPECT_NO_THROW(conn().Execute(
      QStringLiteral("update tblTransDetailsMoney set Donation_Money = 9000 where Trans_Header_ID = %1").arg(giveBack)));
  EXPECT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=1")), QStringLiteral("5729.5"));
}

// The day a custody counts from moves with its latest opening and the fiscal year's start.
// Moved back over what the opening carried, the custody would count those lines beside the
// opening itself: such a write is refused in the closed-year rule's words, whoever sends it,
// and the custody spends what it holds counted from its opening once, and not a pound more.
class CustodyDay : public YearEnd {
 protected:
  const QString refusal_ =
      QStringLiteral("عفوا لا يجوز تسجيل او تعديل او حذف قيد على حساب العهدة فى سنة مالية أقفلها قيد افتتاحى");
  static QString custodyOf(int dep) {
    return QStringLiteral("(select Acc_ID from VWCustodyOfAccount where Dep_ID = %1)").arg(dep);
  }
  const QString other_ =
      QStringLiteral("(select min(Acc_ID) from tblAccounts where Acc_ID not in (select Acc_ID from VWCustodyOfAccount))");

  // An entry of the kind and date: the first account debited, the second credited.
  QString entry(int kind, const QString& date, const QString& debit, const QString& credit, const QString& amount) {
    conn().BeginTrans();
    conn().Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                                  "values ('9%1', '9%1', '%2', %3, %4)")
                       .arg(++entries_)
                       .arg(date)
                       .arg(kind)
                       .arg(kind == 16 ? 2 : 0));
    const QString key = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders"));
    conn().Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
                                  "values (%1, %2, 1, 1, %4), (%1, %3, 0, 1, %4)")
                       .arg(key, debit, credit, amount));
    conn().CommitTrans();
    return key;
  }
  // A spending permission of the department: whether it was stored.
  bool spend(int dep, const QString& amount) {
    conn().BeginTrans();
    try {
      conn().Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID) "
                                    "values ('8%1', '2026-07-20', 9, %2)")
                         .arg(++entries_)
                         .arg(dep));
      const QString key = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders"));
      conn().Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (%1, %2)").arg(key, amount));
      conn().CommitTrans();
      return true;
    } catch (const ado::Error&) {
      fenvaro::core::RollBackQuietly();
      return false;
    }
  }
  // The attack is refused in the rule's words.
  void refused(const QString& sql) {
    SCOPED_TRACE(sql.toStdString());
    try {
      conn().Execute(sql);
      ADD_FAILURE() << "stored";
    } catch (const ado::Error& e) {
      EXPECT_TRUE(e.description().contains(refusal_)) << e.description().toStdString();
    }
  }
  // What the custody holds, counted from its latest opening once: shown, and spendable to the
  // piaster, never a pound more.
  void holds(int dep, const QString& remainder, const QString& remainderPlusOne) {
    EXPECT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=%1").arg(dep)), remainder);
    EXPECT_FALSE(spend(dep, remainderPlusOne)) << remainderPlusOne.toStdString();
    EXPECT_TRUE(spend(dep, remainder)) << remainder.toStdString();
  }
  void SetUp() override {
    YearEnd::SetUp();
    if (fenvaro::testing::OnServer()) {  // the program's own connection: user 1's role
      ASSERT_TRUE(text(QStringLiteral("select current_user")).endsWith(QStringLiteral("_user1")));
    }
  }
  int entries_ = 0;
};

// The next year's carry-over switched to an ordinary entry would count twice with the opening
// before it.
TEST_F(CustodyDay, AnOpeningIsNotTurnedIntoAnOrdinaryEntry) {
  writeNextYearsOpening();
  const QString opening = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 16"));
  refused(QStringLiteral("update tblTransHeaders set Trans_Type = 13 where Trans_Head_ID = %1").arg(opening));
  holds(1, QStringLiteral("14729.5"), QStringLiteral("15729.5"));
}

// The fiscal year's start moved would count an entry of the year the opening closed.
TEST_F(CustodyDay, TheFiscalYearsStartIsNotMovedOverAClosedYear) {
  ASSERT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=2")), QStringLiteral("3000"));
  entry(13, QStringLiteral("2025-06-15"), custodyOf(2), other_, QStringLiteral("50000"));
  entry(16, QStringLiteral("2025-07-01"), custodyOf(2), other_, QStringLiteral("1000"));
  ASSERT_TRUE(spend(2, QStringLiteral("3000")));
  for (const char* start : {"2010-08-01", "2010-06-01", "2010-01-01"}) {
    refused(QStringLiteral("update TblYearAccount set YearStart = '%1'").arg(QString::fromLatin1(start)));
    refused(QStringLiteral("insert into TblYearAccount (YearStart) values ('2009%1')").arg(QString::fromLatin1(start).mid(4)));
  }
  refused(QStringLiteral("delete from TblYearAccount"));
  holds(2, QStringLiteral("1000"), QStringLiteral("2000"));
}

// The latest opening deleted, or its custody line, would count the year it closed again; a
// faithful carry-over deleted counts no more, and goes.
TEST_F(CustodyDay, AnOpeningIsNotDeletedOverWhatItClosed) {
  const QString opening = entry(16, QStringLiteral("2026-07-01"), custodyOf(1), other_, QStringLiteral("10000"));
  EXPECT_EQ(text(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=1")), QStringLiteral("4729.5"));
  ASSERT_TRUE(spend(1, QStringLiteral("2000")));
  refused(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = %1").arg(opening));
  refused(QStringLiteral("delete from tblTransDetailsMoney where Trans_Header_ID = %1 and Acc_ID = %2").arg(opening, custodyOf(1)));
  const QString second =
      QStringLiteral("(select max(Acc_ID) from tblAccounts where Acc_ID not in (select Acc_ID from VWCustodyOfAccount))");
  const QString ordinary = entry(13, QStringLiteral("2026-07-05"), other_, second, QStringLiteral("10"));
  refused(QStringLiteral("update tblTransDetailsMoney set Trans_Header_ID = %1 where Trans_Header_ID = %2 and Acc_ID = %3")
              .arg(ordinary, opening, custodyOf(1)));
  holds(1, QStringLiteral("2729.5"), QStringLiteral("3729.5"));
}

TEST_F(CustodyDay, AFaithfulCarryOverIsDeletedAndChangesNothing) {
  const QString before = figures();
  writeNextYearsOpening();
  const QString opening = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 16"));
  EXPECT_NO_THROW(conn().Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = %1").arg(opening)));
  EXPECT_EQ(figures().toStdString(), before.toStdString());
  holds(1, QStringLiteral("14729.5"), QStringLiteral("15729.5"));
}

// A custody's line is in the pound: re-labelled in another currency it would count in no
// custody, and a return would leave it.
TEST_F(CustodyDay, ACustodysLineIsNotWrittenInAnotherCurrency) {
  writeNextYearsOpening();
  const QString giveBack = entry(13, QStringLiteral("2026-07-02"), other_, custodyOf(1), QStringLiteral("10000"));
  refused(QStringLiteral("update tblTransDetailsMoney set Currency_Type_ID = 2 where Trans_Header_ID = %1 and Acc_ID = %2")
              .arg(giveBack, custodyOf(1)));
  refused(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Currency_Type_ID, Donation_Money) "
                         "values (%1, %2, 1, 2, 500)")
              .arg(giveBack, custodyOf(1)));
  // Another account's line of the entry may be in any currency the entry's money type holds.
  EXPECT_NO_THROW(conn().Execute(QStringLiteral("update tblTransDetailsMoney set Currency_Type_ID = 12 where Trans_Header_ID = %1")
                                     .arg(giveBack)));
  holds(1, QStringLiteral("4729.5"), QStringLiteral("5729.5"));
}

// On the server a home's clerk sends the same statements as his own role: none of them is
// stored, and the custody holds what it held.
TEST_F(CustodyDay, AHomesClerkMovesNoCustodysDay) {
  if (!fenvaro::testing::OnServer()) GTEST_SKIP() << "roles are the server's";
  writeNextYearsOpening();
  const QString opening = text(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders where Trans_Type = 16"));
  const QString line = text(QStringLiteral("select min(Trans_Details_ID) from tblTransDetailsMoney where Trans_Header_ID = %1 "
                                           "and Acc_ID = %2").arg(opening, custodyOf(1)));
  fenvaro::core::ConnStr = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("demo.db")));
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(2));  // home 2's clerk
  const QString attacks[] = {
      QStringLiteral("update tblTransHeaders set Trans_Type = 13 where Trans_Head_ID = %1").arg(opening),
      QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = %1").arg(opening),
      QStringLiteral("delete from tblTransDetailsMoney where Trans_Details_ID = %1").arg(line),
      QStringLiteral("update tblTransDetailsMoney set Currency_Type_ID = 2 where Trans_Details_ID = %1").arg(line),
      QStringLiteral("update TblYearAccount set YearStart = '2010-08-01'"),
      QStringLiteral("insert into TblYearAccount (YearStart) values ('2009-08-01')"),
  };
  for (const QString& attack : attacks) {
    SCOPED_TRACE(attack.toStdString());
    long long rows = 0;
    try {
      conn().Execute(attack, &rows);
    } catch (const ado::Error&) {
    }
    EXPECT_EQ(rows, 0) << "stored";
  }
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(1));
  EXPECT_EQ(text(QStringLiteral("select Trans_Type from tblTransHeaders where Trans_Head_ID = %1").arg(opening)), QStringLiteral("16"));
  holds(1, QStringLiteral("14729.5"), QStringLiteral("15729.5"));
}

}  // namespace
