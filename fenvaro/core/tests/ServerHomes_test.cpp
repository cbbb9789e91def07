// The server's rules of homes and screens, tried as the users themselves: a clerk of one home, a
// manager of that home, a user of the administration and user 1, each connecting as his own
// role (never the owner's), through the client library as psql would and through the data
// layer as the program does. What a user may not reach is refused, or reaches no row.
#include <gtest/gtest.h>

#include <ado/pgtest.h>
#include <ado/provider.h>
#include <ado/recordset.h>
#include <db/database.h>

#include <QStringList>
#include <libpq-fe.h>

#include "DemoDatabase.h"
#include "ModDataBase.h"
#include "TestDatabase.h"

namespace {
namespace homes {

using fenvaro::testing::Value;

// What a statement answered: its first value ("" for none), or "refused" when the server
// refused it.
QString ThroughLibpq(const QString& connection, const QString& role, const QString& sql) {
  PGconn* c = PQconnectdb(fenvaro::testing::ClientConninfo(connection, role).constData());
  if (PQstatus(c) != CONNECTION_OK) {
    const QString why = QString::fromUtf8(PQerrorMessage(c));
    PQfinish(c);
    return QStringLiteral("no connection: ") + why;
  }
  PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
  PQclear(PQexec(c, "begin"));
  PGresult* r = PQexec(c, sql.toUtf8().constData());
  const ExecStatusType status = PQresultStatus(r);
  QString answer;
  if (status == PGRES_TUPLES_OK)
    answer = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
  else if (status != PGRES_COMMAND_OK)
    answer = QStringLiteral("refused");
  PQclear(r);
  PQclear(PQexec(c, "rollback"));
  PQfinish(c);
  return answer;
}

QString ThroughDataLayer(const QString& connection, const QString& role, const QString& sql) {
  ado::Connection c;
  try {
    c.Open(fenvaro::core::WithServerLogin(connection, role, QString()));
  } catch (const ado::Error& e) {
    return QStringLiteral("no connection: ") + e.description();
  }
  QString answer;
  c.BeginTrans();
  try {
    ado::Recordset rs = c.Execute(sql);
    if (rs.State() == ado::adStateOpen && !rs.Eof()) answer = rs.Fields(0).Value().toString();
  } catch (const ado::Error&) {
    answer = QStringLiteral("refused");
  }
  c.RollbackTrans();
  c.Close();
  return answer;
}

// The demo database on the server as its set-up leaves it: laid down and filled by its owner,
// the roles script run by the cluster's superuser. Besides the demo's users (2 the clerk of
// home 2, 5 that home's manager, 3 the clerk of home 3), user 8 of the administration holds
// the departments' and the receipts' screens; a transfer from the administration to home 3,
// an issue from home 3's store to home 4 and one to a beneficiary whose number is 2 are there.
class ServerHomes : public fenvaro::testing::ServedDemoTest {
 protected:
  static void SetUpTestSuite() {
    Serve([](ado::Connection& owner) {
      owner.Execute(QStringLiteral(
          "insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values (8, N'موظف الادارة', null, 2, 1)"));
      owner.Execute(QStringLiteral(
          "insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, FindRec, Auth_Dep) "
          "values (8, 3, 1, 1, 1, 1, 1, 1, 1), (8, 21, 1, 1, 1, 1, 1, 1, 1)"));
      owner.Execute(QStringLiteral(
          "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('9001', '2026-05-20', 14, 1, 3)"));
      owner.Execute(QStringLiteral(
          "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID) values "
          "('9002', '2026-05-21', 6, 1, 3, 4)"));
      owner.Execute(QStringLiteral(
          "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID) values "
          "('9003', '2026-05-22', 6, 0, 3, 2)"));
    });
  }

  struct Case {
    int user;
    const char* sql;
    const char* expected;  // the first value answered, or "refused"
  };
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const QString sql = QString::fromUtf8(c.sql);
      EXPECT_EQ(ThroughLibpq(*server_, RoleOf(c.user), sql), QString::fromUtf8(c.expected))
          << "user " << c.user << " through the client library: " << c.sql;
      EXPECT_EQ(ThroughDataLayer(*server_, RoleOf(c.user), sql), QString::fromUtf8(c.expected))
          << "user " << c.user << " through the data layer: " << c.sql;
    }
  }
};

constexpr int kClerk = 2, kManager = 5, kAdministration = 8, kUserOne = 1;

TEST_F(ServerHomes, NoUserWritesThroughAView) {
  // Every view any of them may write, by name: none. A view reads its tables as the reader, so
  // a home's rows reach nobody else through one either.
  for (int user : {kClerk, kManager, kAdministration, kUserOne}) {
    const char* views =
        "select coalesce(string_agg(relname, ','), '') from pg_class where relnamespace = 'public'::regnamespace "
        "and relkind = 'v' and (has_table_privilege(oid, 'INSERT') or has_table_privilege(oid, 'UPDATE') "
        "or has_table_privilege(oid, 'DELETE'))";
    Check({{user, views, ""},
           {user, "update VWTransDep set Dep_ID = 2, Trans_Date = '2026-01-01' where Dep_ID = 3", "refused"},
           {user, "delete from VWFindDailyGornal", "refused"},
           {user, "delete from VWTransactions where Trans_Type = 0", "refused"}});
  }
  Check({{kClerk, "select count(*) from VWTransactions where Trans_Type in (0, 20) and Dest_ID = 3", "0"},
         {kUserOne, "select sign(count(*)) from VWTransactions where Trans_Type in (0, 20) and Dest_ID = 3", "1"}});
}

TEST_F(ServerHomes, OnlyTheAdministrationsHolderOfTheScreenWritesTheDepartments) {
  Check({
      {kClerk, "update tblDepartment set Dep_Type = 1 where Dep_ID = 2", "refused"},
      {kClerk, "insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (9, '069', 'x', 1)", "refused"},
      {kManager, "update tblDepartment set Dep_Type = 1 where Dep_ID = 2", "refused"},
      {kClerk, "select server_session_home()", "2"},
      {kManager, "select server_session_home()", "2"},
      {kClerk, "update tblAccounts set RltedTblID = 'tblDepartment/2' where RltedTblID = 'tblDepartment/3'", "refused"},
      {kAdministration, "select coalesce(server_session_home()::text, 'every home')", "every home"},
      {kAdministration, "with t as (update tblDepartment set Dep_Phone = '1' where Dep_ID = 2 returning 1) select count(*) from t", "1"},
      // A user's removal takes his role, and the writes his screens gave it, away.
      {kUserOne, "with t as (delete from tblUsers where User_ID = 4 returning 1) select count(*) from t", "1"},
      // The administration's user holds no screen of the banks.
      {kAdministration, "update tblBank set Bank_Name = 'x'", "refused"},
      {kUserOne, "with t as (update tblDepartment set Dep_Phone = '1' where Dep_ID = 2 returning 1) select count(*) from t", "1"},
  });
}

TEST_F(ServerHomes, ADocumentBelongsToTheHomeItTakesFrom) {
  Check({
      // A transfer from the administration's safe into her home.
      {kClerk, "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('77', '2026-05-01', 14, 1, 2)", "refused"},
      // A spending permission of another home's committee naming her home.
      {kClerk, "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('77', '2026-05-01', 10, 3, 2)", "refused"},
      // An issue from another home's store to hers, and one to a beneficiary numbered as her home.
      {kClerk, "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('77', '2026-05-01', 6, 3, 2)", "refused"},
      {kClerk, "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID) values ('77', '2026-05-01', 6, 0, 3, 2)", "refused"},
      {kManager, "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('77', '2026-05-01', 14, 1, 2)", "refused"},
      // A receipt of another home, and one moved into hers.
      {kClerk, "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('77', '2026-05-01', 0, 2, 3)", "refused"},
      {kClerk, "with t as (update tblTransHeaders set Dest_ID = 2, Dep_ID = 2 where Trans_Type in (0, 20) and Dest_ID = 3 returning 1) select count(*) from t", "0"},
      {kClerk, "with t as (delete from tblTransDetailsMoney where Trans_Header_ID not in (select Trans_Head_ID from tblTransHeaders) returning 1) select count(*) from t", "0"},
      {kUserOne, "select sign(count(*)) from tblTransDetailsMoney where Trans_Header_ID not in (select Trans_Head_ID from tblTransHeaders where Dep_ID = 2 or Dest_ID = 2)", "1"},
      // The voucher paying her home reaches her: she reads it, and may not change it.
      {kClerk, "select count(*) from tblTransHeaders where Trans_Type = 8 and Dest_ID = 2", "1"},
      {kClerk, "with t as (update tblTransHeaders set HeadNotes = 'x' where Trans_Type = 8 returning 1) select count(*) from t", "0"},
      // The issue to a beneficiary numbered 2 is not her home's.
      {kClerk, "select count(*) from tblTransHeaders where Trans_Code = '9003'", "0"},
      // Her own: a receipt of her home, with its line. A transfer out of her safe is her
      // home's, but no screen of hers makes one.
      {kClerk, "with t as (insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('78', '2026-05-01', 0, 2, 2) returning 1) select count(*) from t", "1"},
      {kManager, "with t as (insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('79', '2026-05-01', 20, 2, 2) returning 1) select count(*) from t", "1"},
      {kManager, "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('78', '2026-05-01', 14, 2, 3)", "refused"},
      // Home 3's clerk reads the transfer she received; she may not change it. The issue from
      // her home's store is her home's, of a kind her screens do not make.
      {3, "select count(*) from tblTransHeaders where Trans_Code = '9001'", "1"},
      {3, "with t as (update tblTransHeaders set Dep_ID = 3 where Trans_Code = '9001' returning 1) select count(*) from t", "0"},
      {3, "with t as (update tblTransHeaders set HeadNotes = 'x' where Trans_Code = '9002' returning 1) select count(*) from t", "refused"},
      // The administration's user writes every home's receipts, and the documents of no other kind.
      {kAdministration, "with t as (update tblTransHeaders set HeadNotes = 'x' where Trans_Type = 0 and Dest_ID in (2, 3) returning 1) select sign(count(*)) from t", "1"},
      {kAdministration, "with t as (update tblTransHeaders set HeadNotes = 'x' where Trans_Code in ('9001', '9002', '9003') returning 1) select count(*) from t", "refused"},
  });
}

TEST_F(ServerHomes, RulesTablesAndTablesOfNoScreenHeldAreNotWritten) {
  for (int user : {kClerk, kManager, kAdministration, kUserOne}) {
    Check({
        {user, "insert into tblMoneyBalanceShort values (1)", "refused"},
        {user, "update tblMoneyBalances set Floor = -100000000000", "refused"},
        {user, "update tblMoneyBalances set Below = null", "refused"},
        {user, "delete from tblMoneyBalances", "refused"},
        {user, "update tblMoneySums set AmountUnits = 0", "refused"},
        {user, "delete from tblStockSums", "refused"},
        {user, "delete from server_screen_tables", "refused"},
        {user, "update server_document_homes set Takes = 'Dest_ID'", "refused"},
    });
  }
  Check({
      // The clerk holds the donors' and the receipts' screens only.
      {kClerk, "insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (9, '1309', 'x')", "refused"},
      {kClerk, "update tblDeposits set Deposit_Value = 1", "refused"},
      {kClerk, "insert into tblDep_Debits (Dep_ID, Check_Value, Check_Date) values (2, 1000000, '2026-01-01')", "refused"},
      {kClerk, "update tblItems set Item_Name = 'x'", "refused"},
      // The range a report of hers was asked for she keeps, for her home alone.
      {kClerk, "with t as (insert into tblDateRange (Dep_ID, Date_From, Date_To) values (2, '2026-01-01', '2026-02-01') returning 1) select count(*) from t", "1"},
      {kClerk, "insert into tblDateRange (Dep_ID, Date_From, Date_To) values (3, '2026-01-01', '2026-02-01')", "refused"},
      // Her home's donors she keeps; another home's she neither reads nor writes.
      {kClerk, "select count(*) from tblSuppClientDonator where DepID = 3", "0"},
      {kClerk, "with t as (update tblSuppClientDonator set Person_Name = 'x' where DepID = 3 returning 1) select count(*) from t", "0"},
      {kClerk, "insert into tblSuppClientDonator (Person_Code, Person_Name, IsDonator, DepID) values ('99', 'x', 1, 3)", "refused"},
      {kClerk, "with t as (update tblSuppClientDonator set Notes = 'x' where DepID = 2 returning 1) select sign(count(*)) from t", "1"},
      {kUserOne, "with t as (update tblSuppClientDonator set Notes = 'x' where DepID = 3 returning 1) select sign(count(*)) from t", "1"},
  });
}

// Each data-entry screen by its rights number, and the tables its save writes (its own rows and
// what goes with them). A user of the administration holding that screen alone writes each of
// them; a user holding no screen writes none.
TEST_F(ServerHomes, AHolderOfAScreenWritesWhatItsSaveWrites) {
  const char* money = "tblTransHeaders tblTransDetailsMoney tblDetailsDep tblDetailsDest";
  const char* goods = "tblTransHeaders tblTransDetailsItems tblDetailsDep tblDetailsDest";
  const std::vector<std::pair<int, const char*>> screens = {
      {1, "tblBank tblBankBranch tblAccounts"}, {2, "tblBankAccountNo tblAccounts"},
      {3, "tblDepartment tblAccounts"}, {4, "tblEmployees"},
      // A donor's or sponsor's save cancels the office's old calls to his phones; a supplier's
      // keeps his ledger account.
      {5, "tblSuppClientDonator OldCalls"}, {6, "tblSuppClientDonator OldCalls"},
      {7, "tblSuppClientDonator tblAccounts"}, {8, "tblSuppClientDonator"}, {9, "tblSuppClientDonator"},
      {10, "tblDonatNature"}, {11, "tblDonatStatus"}, {12, "tblDonPostion"}, {13, "tblKnowledgeWay"},
      {14, "tblPlaces"}, {15, "tblPlaces"}, {16, "tblMoneyLicense"}, {17, "tblDonations"}, {18, "tblItems"},
      {19, "tblItemsBranched"}, {20, "tblMsroofatType"},
      {21, "tblTransHeaders tblTransDetailsMoney tblDetailsDest tblTransKfalaMonthDetails tblSuppClientDonator OldCalls"},
      {22, money}, {23, money}, {24, money}, {25, goods}, {26, money}, {27, money}, {28, goods}, {29, goods},
      {32, goods}, {33, money}, {34, money},
      // A time deposit's save keeps its periods and its ledger account.
      {35, "tblDeposits tblDepositsTime tblAccounts"}, {36, money}, {38, money},
      {39, "tblJunkBooksNo tblJunkEda3No"}, {40, money}, {41, money}, {42, goods}, {43, money},
      {44, "tblAccounts"}, {45, "tblCaller_Details tblSuggestPersonData"}, {46, "tblDep_Debits"}};
  {
    ado::Connection owner;
    owner.Open(fenvaro::core::WithServerLogin(*server_, Value(*server_, "Database") + QStringLiteral("_owner"), QString()));
    owner.Execute(QStringLiteral(
        "insert into tblUsers (User_ID, User_Name, Sec_Level, Dep_ID) values (100, N'بلا شاشات', 3, 1)"));
    for (const auto& [screen, tables] : screens) {
      owner.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, Sec_Level, Dep_ID) values (%1, N'شاشة %2', 3, 1)")
                        .arg(100 + screen)
                        .arg(screen));
      owner.Execute(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, "
                                   "PrintRec, FindRec, Auth_Dep) values (%1, %2, 1, 1, 1, 1, 1, 1, 1)")
                        .arg(100 + screen)
                        .arg(screen));
    }
    owner.Close();
  }
  // The tables of the list the session's role may not insert into, change and delete from.
  auto unwritten = [](const char* tables) {
    return QStringLiteral(
               "select coalesce(string_agg(t, ' '), '') from unnest(string_to_array('%1', ' ')) t "
               "where not (has_table_privilege(t, 'INSERT') and has_table_privilege(t, 'UPDATE') "
               "and has_table_privilege(t, 'DELETE'))")
        .arg(QString::fromLatin1(tables));
  };
  for (const auto& [screen, tables] : screens) {
    EXPECT_EQ(ThroughLibpq(*server_, RoleOf(100 + screen), unwritten(tables)), QString()) << "screen " << screen;
    EXPECT_EQ(ThroughLibpq(*server_, RoleOf(100), unwritten(tables)), QString::fromLatin1(tables)) << "screen " << screen;
  }
  Check({
      // The tables of another screen stay shut to a screen's holder.
      {105, "update tblBank set Bank_Name = 'x'", "refused"},
      {101, "update tblSuppClientDonator set Notes = 'x'", "refused"},
      // A donor's save and a supplier's removal, as the screens send them.
      {105, "with t as (update oldcalls set isCanceled = 1 where officeid = 1 and Phone = '0' returning 1) select count(*) from t", "0"},
      {107, "with t as (delete from tblAccounts where RltedTblID = 'tblSuppClientDonator/0' returning 1) select count(*) from t", "0"},
      {135, "with t as (delete from tblAccounts where RltedTblID = 'tblDeposits/0' returning 1) select count(*) from t", "0"},
      // The receipts' book numbers and the expenses' follow-up: every level but 3.
      {100, "update tblTransHeaders set BookNo = BookNo where Trans_Head_ID = 0", "refused"},
      {kAdministration, "with t as (update tblTransHeaders set BookNo = BookNo where Trans_Head_ID = 0 returning 1) select count(*) from t", "0"},
  });
  // A user's level, changed by user 1, opens and shuts them.
  EXPECT_EQ(ThroughLibpq(*server_, RoleOf(kUserOne), QStringLiteral("update tblUsers set Sec_Level = 2 where User_ID = 100; commit")), QString());
  EXPECT_EQ(ThroughLibpq(*server_, RoleOf(100), QStringLiteral("select has_table_privilege('tblTransHeaders', 'UPDATE')")), QStringLiteral("t"));
  EXPECT_EQ(ThroughLibpq(*server_, RoleOf(kUserOne), QStringLiteral("update tblUsers set Sec_Level = 3 where User_ID = 100; commit")), QString());
  EXPECT_EQ(ThroughLibpq(*server_, RoleOf(100), QStringLiteral("select has_table_privilege('tblTransHeaders', 'UPDATE')")), QStringLiteral("f"));
}

TEST_F(ServerHomes, AHomesUsersReadTheirHomesRows) {
  Check({
      {kClerk, "select count(*) from tblTransHeaders where coalesce(Dep_ID, 0) not in (2) and coalesce(Dest_ID, 0) not in (2)", "0"},
      {kManager, "select count(*) from tblTransHeaders where coalesce(Dep_ID, 0) not in (2) and coalesce(Dest_ID, 0) not in (2)", "0"},
      {kClerk, "select count(*) from tblSuppClientDonator where DepID <> 2", "0"},
      // The names' index of another home's donors (the demo's 4 and 5 are home 3's).
      {kClerk, "select count(*) from PersonNameSearch where RowID in (4, 5)", "0"},
      {kUserOne, "select count(*) from PersonNameSearch where RowID in (4, 5)", "2"},
      {kClerk, "select count(distinct User_ID) from tblJunkUsersScreens", "1"},
      {kClerk, "select count(*) from tblDep_Debits where Dep_ID <> 2", "0"},
      {kAdministration, "select sign(count(distinct DepID) - 2) from tblSuppClientDonator", "1"},
      {kAdministration, "select sign(count(distinct User_ID) - 2) from tblJunkUsersScreens", "1"},
      {kUserOne, "select sign(count(distinct coalesce(Dest_ID, Dep_ID)) - 2) from tblTransHeaders", "1"},
  });
}

// An in-kind receipt's line carries its value, whoever writes it past the screen: a clerk of
// home 2 holding the in-kind receipts' screen, and user 1. The same line with its value is
// taken from each, so the refusal is the value's.
// The guarded balances' keys and floors: a home's users read those of their home's custody and
// committee, never another home's nor a bank account's; the administration reads them all.
TEST_F(ServerHomes, AHomesUsersReadTheGuardedBalancesOfTheirHomeAlone) {
  const char* others = "select count(*) filter (where not (Balance in (1, 2) and Key1 = %1)) || '/' || sign(count(*)) "
                       "from tblMoneyBalances";
  Check({
      {kClerk, QString::fromLatin1(others).arg(2).toUtf8().constData(), "0/1"},
      {kManager, QString::fromLatin1(others).arg(2).toUtf8().constData(), "0/1"},
      {3, QString::fromLatin1(others).arg(3).toUtf8().constData(), "0/1"},
      {kClerk, "select count(*) from VWMoneyBalanceUnits where Key1 <> 2 or Balance = 3", "0"},
      {kAdministration, "select sign(count(distinct Balance || '/' || Key1) - 3) from tblMoneyBalances", "1"},
      {kUserOne, "select (count(*) filter (where Balance = 3) > 0 and count(distinct Key1) filter (where Balance in (1, 2)) > 1)::int "
                 "from tblMoneyBalances", "1"},
  });
}

TEST_F(ServerHomes, AnInKindReceiptsLineIsRefusedWithoutItsValue) {
  constexpr int kStoreClerk = 160;
  {
    ado::Connection owner;
    owner.Open(fenvaro::core::WithServerLogin(*server_, Value(*server_, "Database") + QStringLiteral("_owner"), QString()));
    owner.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, Sec_Level, Dep_ID) values (%1, N'أمينة عينى', 3, 2)")
                      .arg(kStoreClerk));
    owner.Execute(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, "
                                 "FindRec, Auth_Dep) values (%1, 25, 1, 1, 1, 1, 1, 1, 0)")
                      .arg(kStoreClerk));
    owner.Close();
  }
  // Home 2's receipt of 10 March that no store took in.
  const char* receipt = "(select Trans_Head_ID from tblTransHeaders where Trans_Type = 5 and Trans_Code = '1' and Dest_ID = 2)";
  const auto line = [&](const char* value) {
    return QStringLiteral("with t as (insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, "
                          "Item_Status_ID, Item_Value) select %1, b.Item_Main_ID, b.Item_Branched_ID, 3, 0, %2 from tblItemsBranched b "
                          "where b.Item_Branched_Code = '070101001' returning 1) select count(*) from t")
        .arg(QString::fromLatin1(receipt), QString::fromLatin1(value))
        .toStdString();
  };
  const auto emptied = [&](const char* value) {
    return QStringLiteral("with t as (update tblTransDetailsItems set Item_Value = %1 where Trans_Header_ID = %2 returning 1) "
                          "select count(*) from t")
        .arg(QString::fromLatin1(value), QString::fromLatin1(receipt))
        .toStdString();
  };
  const std::string valued = line("150"), unvalued = line("null"), repriced = emptied("75"), cleared = emptied("null");
  for (int user : {kStoreClerk, kUserOne}) {
    Check({
        {user, valued.c_str(), "1"},
        {user, unvalued.c_str(), "refused"},
        {user, repriced.c_str(), "2"},
        {user, cleared.c_str(), "refused"},
    });
  }
}


// A connection of user `user`'s own role, kept open across statements (a report gathers its
// rows in one statement and is read in the next).
class Session {
 public:
  Session(const QString& server, const QString& role) { c_.Open(fenvaro::core::WithServerLogin(server, role, QString())); }
  ~Session() { c_.Close(); }
  // The first value answered ("" for none), or "refused".
  QString operator()(const QString& sql) {
    try {
      ado::Recordset rs = c_.Execute(sql);
      return rs.State() == ado::adStateOpen && !rs.Eof() ? rs.Fields(0).Value().toString() : QString();
    } catch (const ado::Error&) {
      return QStringLiteral("refused");
    }
  }

 private:
  ado::Connection c_;
};

// The trial balance, the accounts' balances and the ledger statement of a home's clerk given
// their screens by user 1: she gets them, they count the rows she reads and those alone (the
// journal's lines on her home's own accounts, and their monthly sums), and she reads no row
// another session gathered, nor a sum of documents she does not read.
TEST_F(ServerHomes, AHomesClerkGetsHerLedgerReportsOfTheRowsSheReads) {
  {
    // Journal entries from the bank: to her home's custody in March (a whole month of the
    // period below) and in May (a month it cuts), and to home 3's custody in May.
    ado::Connection owner;
    owner.Open(fenvaro::core::WithServerLogin(*server_, Value(*server_, "Database") + QStringLiteral("_owner"), QString()));
    owner.BeginTrans();
    const char* entries[][4] = {{"9101", "2026-03-10", "2", "500"}, {"9102", "2026-05-12", "2", "300"},
                                {"9103", "2026-05-12", "3", "700"}};
    for (const auto& e : entries) {
      owner.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                                   "values ('%1', '%1', '%2', 13, 1)")
                        .arg(QString::fromLatin1(e[0]), QString::fromLatin1(e[1])));
      owner.Execute(QStringLiteral(
                        "insert into tblTransDetailsMoney (Trans_Header_ID, Acc_ID, Acc_Type, Donation_Money, Currency_Type_ID) "
                        "select (select max(Trans_Head_ID) from tblTransHeaders), a.Acc_ID, v.kind, %2, 1 "
                        "from (select 1 as kind, 'tblDepartment/%1' as owner union all select 0, null) v "
                        "join tblAccounts a on (v.kind = 1 and a.RltedTblID = v.owner and a.Parent_ID = '010204') "
                        "or (v.kind = 0 and a.Acc_Code = '13010101')")
                        .arg(QString::fromLatin1(e[2]), QString::fromLatin1(e[3])));
    }
    owner.CommitTrans();
    owner.Close();
  }
  EXPECT_EQ(ThroughLibpq(*server_, RoleOf(kUserOne),
                         QStringLiteral("update tblJunkUsersScreens set Log_IN = 1 where User_ID = %1 and ScreenID in (89, 90, 91); commit")
                             .arg(kClerk)),
            QString());

  const QString custody = QStringLiteral("(select Acc_Code from tblAccounts where RltedTblID = 'tblDepartment/%1' and Parent_ID = '010204')");
  const QString balances = QStringLiteral("exec ColectBalanceReviewData '2025-07-01','2026-03-15','2026-05-20'");
  // Each account's figures in the trial balance against the same figures worked out from the
  // journal's lines the session reads: the closing (every line of the year to the To day) and
  // the period's movement. Answers the accounts that differ.
  const QString recomputed = QStringLiteral(
      "with lines as (select a.Acc_Code as code, h.Trans_Date as day, h.MoneyType as kind, "
      "case when m.Acc_Type = 1 then m.Donation_Money when m.Acc_Type = 0 then -m.Donation_Money else 0 end as net "
      "from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID "
      "join tblAccounts a on a.Acc_ID = m.Acc_ID "
      "where h.Trans_Type in (13, 16) and h.Trans_Date >= '2025-07-01' and h.Trans_Date < '2026-05-21'), "
      "want as (select p.Acc_Code as code, sum(l.net) as closing, "
      "sum(case when (l.kind < 2 and l.day >= '2026-03-15') or (l.kind = 2 and l.day >= '2026-03-16') then l.net else 0 end) as moved "
      "from tblAccounts p join lines l on left(l.code, length(p.Acc_Code)) = p.Acc_Code group by p.Acc_Code), "
      "got as (select AccCode as code, LastDebit - LastCredit as closing, SumDebit - SumCredit as moved from RptVWAccountBalance1) "
      "select count(*) from want full join got on got.code = want.code "
      "where coalesce(want.closing, 0) <> coalesce(got.closing, 0) or coalesce(want.moved, 0) <> coalesce(got.moved, 0)");
  const QString rows = QStringLiteral("select count(*) from RptVWAccountBalance1");

  Session one(*server_, RoleOf(kUserOne));
  ASSERT_EQ(one(balances), QString());
  const QString hisRows = one(rows);
  EXPECT_GT(hisRows.toInt(), 3);
  EXPECT_EQ(one(recomputed), QStringLiteral("0"));
  ASSERT_EQ(one(QStringLiteral("exec ColectAccountStatement '13010101', '2026-03-15', '2026-05-20'")), QStringLiteral("0"));
  const QString hisLines = one(QStringLiteral("select count(*) from RptOstazAccount3"));
  EXPECT_EQ(hisLines, QStringLiteral("2"));

  Session clerk(*server_, RoleOf(kClerk));
  EXPECT_EQ(clerk(balances), QString());
  EXPECT_EQ(clerk(recomputed), QStringLiteral("0"));
  // Her custody and the accounts above it; neither the bank nor home 3's custody.
  EXPECT_EQ(clerk(QStringLiteral("select count(*) from RptVWAccountBalance1 where AccCode = %1 and LastDebit = 800").arg(custody.arg(2))),
            QStringLiteral("1"));
  EXPECT_EQ(clerk(QStringLiteral("select count(*) from RptVWAccountBalance1 where left(AccCode, 2) = '13' or AccCode = %1").arg(custody.arg(3))),
            QStringLiteral("0"));
  EXPECT_EQ(clerk(QStringLiteral("select count(*) from RptAccountBalanceRows where Session <> ReportSessionKey()")), QStringLiteral("0"));
  // Her statement of her custody: March before the period, May's line in it.
  const QString hers = clerk(QStringLiteral("select ") + custody.arg(2));
  ASSERT_FALSE(hers.isEmpty());
  EXPECT_EQ(clerk(QStringLiteral("exec ColectAccountStatement '%1', '2026-03-15', '2026-05-20'").arg(hers)), QStringLiteral("500"));
  EXPECT_EQ(clerk(QStringLiteral("select string_agg(DNValue::text || '/' || Balance::text, ' ') from RptOstazAccount3")),
            QStringLiteral("300.0000/800.0000"));
  // The bank's statement, whose lines she does not read, counts none of them, by day or by month.
  EXPECT_EQ(clerk(QStringLiteral("exec ColectAccountStatement '13010101', '2026-03-15', '2026-05-20'")), QStringLiteral("0"));
  EXPECT_EQ(clerk(QStringLiteral("select count(*) from RptOstazAccount3 where coalesce(DNValue, 0) = 0 and coalesce(DDNValue, 0) = 0 "
                                 "and Balance = 0")),
            QStringLiteral("1"));
  EXPECT_EQ(clerk(QStringLiteral("select count(*) from RptOstazAccount3")), QStringLiteral("1"));
  EXPECT_EQ(clerk(QStringLiteral("select count(*) from RptStatementRows where Session <> ReportSessionKey()")), QStringLiteral("0"));
  // The sums of documents she does not read: the bank's journal months, home 3's permission.
  EXPECT_EQ(clerk(QStringLiteral("select count(*) from tblMoneySums s join tblAccounts a on a.Acc_ID = s.Acc_ID "
                                 "where s.Trans_Type in (13, 16) and left(a.Acc_Code, 2) = '13'")),
            QStringLiteral("0"));
  EXPECT_EQ(clerk(QStringLiteral("select count(*) from tblSpendingSums where Dep_ID <> 2")), QStringLiteral("0"));
  EXPECT_EQ(clerk(QStringLiteral("select count(*) from tblSpendingSums where Dep_ID = 2")), QStringLiteral("2"));
  // She writes her session's rows alone, and none under another's mark.
  EXPECT_EQ(clerk(QStringLiteral("with t as (update RptAccountBalanceRows set AccName = 'x' returning 1) select count(*) from t")),
            clerk(rows));
  EXPECT_EQ(clerk(QStringLiteral("insert into RptAccountBalanceRows (Session, AccCode) values ('1@1', 'x')")), QStringLiteral("refused"));

  // User 1's rows are as he gathered them, hers not among them.
  EXPECT_EQ(one(rows), hisRows);
  EXPECT_EQ(one(QStringLiteral("select count(*) from RptOstazAccount3")), hisLines);
  EXPECT_EQ(one(QStringLiteral("select count(*) from RptAccountBalanceRows where AccName = 'x'")), QStringLiteral("0"));

  // The manager of her home holds no screen of the balances: the statement is every user's.
  Session manager(*server_, RoleOf(kManager));
  EXPECT_EQ(manager(balances), QStringLiteral("refused"));
  EXPECT_EQ(manager(QStringLiteral("exec ColectAccountStatement '%1', '2026-03-15', '2026-05-20'").arg(hers)), QStringLiteral("500"));
}


// The running sums the homes' reports read (the receipts' months, activities, days and visits,
// the stores' stock), each read by those who read every document it sums: a home's users read
// their home's sums, and those equal what the documents of their home they read add up to; no
// sum of another home reaches them, not even where a document of that home reaches them (the
// demo's addition from her home's store into home 3's, whose stock is home 3's).
TEST_F(ServerHomes, AHomesUsersReadTheRunningSumsOfTheirHomesDocuments) {
  // Each sum's figures per home beside the same figures worked out from the documents the
  // session reads whose home it is (every home for the administration): the homes that differ.
  struct Sum {
    const char* table;
    const char* read;     // home, n, units from the sums
    const char* summed;   // home, n, units of each document's line from the documents
  };
  const char* receiptLines =
      "select coalesce(h.Dest_ID, 0) as home, 1 as n, coalesce(round(m.Donation_Money * 10000), 0) as units "
      "from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type in (0, 1)";
  const std::vector<Sum> sums = {
      {"tblMonthSums", "select Dest_ID, sum(Lines), sum(TotalUnits) from tblMonthSums group by Dest_ID",
       "select coalesce(h.Dest_ID, 0), 1, coalesce(round(m.Donation_Money * 10000), 0) from tblTransHeaders h "
       "join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID where h.Trans_Type in (0, 1, 3, 4) "
       "union all select coalesce(Dest_ID, 0), 1, coalesce(round(Donation_Money * 10000), 0) from tblTransHeaders "
       "where Trans_Type = 20"},
      {"tblActivitySums", "select Dest_ID, sum(Lines), sum(MoneyUnits) from tblActivitySums group by Dest_ID", receiptLines},
      {"tblActivityDaySums", "select Dest_ID, sum(Lines), sum(MoneyUnits) from tblActivityDaySums group by Dest_ID",
       receiptLines},
      {"tblVisitSums", "select Dest_ID, sum(Lines), sum(MoneyUnits) from tblVisitSums group by Dest_ID",
       "select h.Dest_ID, 1, coalesce(round(case when h.Trans_Type = 20 then h.Donation_Money else m.Donation_Money end "
       "* 10000), 0) from tblTransHeaders h left join tblTransDetailsMoney m on m.Trans_Header_ID = h.Trans_Head_ID "
       "and h.Trans_Type <> 20 where h.Trans_Type in (0, 1, 20) and h.Dest_ID is not null"},
      {"tblStockSums", "select Store_ID, sum(Lines), sum(QuantityUnits) from tblStockSums group by Store_ID",
       "select case h.Trans_Type when 7 then h.Dest_ID else h.Dep_ID end, 1, "
       "case h.Trans_Type when 7 then 1 else -1 end * coalesce(round(l.Item_Quantity * 10000), 0) "
       "from tblTransHeaders h join tblTransDetailsItems l on l.Trans_Header_ID = h.Trans_Head_ID "
       "where (h.Trans_Type = 7 and h.Dest_ID is not null) or (h.Trans_Type = 6 and h.Dep_ID is not null)"},
  };
  auto differing = [](const Sum& s) {
    return QStringLiteral(
               "with got (home, n, units) as (%1), "
               "lines (home, n, units) as (%2), "
               "want as (select home, sum(n) as n, sum(units) as units from lines "
               "where (select server_session_home()) is null or home = (select server_session_home()) group by home) "
               "select coalesce(string_agg(coalesce(got.home, want.home)::text, ' '), 'none') "
               "from got full join want on want.home = got.home "
               "where got.n is distinct from want.n or got.units is distinct from want.units")
        .arg(QString::fromLatin1(s.read), QString::fromLatin1(s.summed));
  };
  for (const Sum& s : sums) {
    const QByteArray read = QStringLiteral("select count(distinct home) from (%1) s (home, n, units)")
                                .arg(QString::fromLatin1(s.read))
                                .toUtf8();
    for (int user : {kClerk, kManager, 3, kUserOne}) {
      SCOPED_TRACE(s.table);
      Check({{user, differing(s).toUtf8().constData(), "none"}});
    }
    // Hers alone, and not none; more homes' for user 1.
    Check({{kClerk, read.constData(), "1"}});
    EXPECT_GE(ThroughLibpq(*server_, RoleOf(kUserOne), QString::fromUtf8(read)).toInt(), 2) << s.table;
  }
  // The reports over them show her home's figures alone.
  Check({
      // (Each besides her own rows, which she does read.)
      {kClerk, "select count(*) filter (where Dep_ID is distinct from 2) || '/' || sign(count(*)) from VWMonthComp", "0/1"},
      {kClerk, "select count(*) filter (where dest_id is distinct from 2) || '/' || sign(count(*)) from VWEradatMonths", "0/1"},
      {kClerk, "select count(*) filter (where dest_id is distinct from 2) || '/' || sign(count(*)) from VWEradatDays", "0/1"},
      {kManager, "select count(*) from VwVisitSums where Dep_ID <> 2", "0"},
      {kClerk, "select count(*) from VwVisitSums where Dep_ID = 2 and person_Name is not null", "6"},
      {kClerk, "select count(*) from VWStoreItems where Dest_ID <> 2", "0"},
      {3, "select string_agg(Item_ID || '/' || Item_Total, ' ') from VWStoreItems", "2/10"},
      // What her home's store holds, as the save reads it.
      {kClerk, "select string_agg(Item_ID || '/' || Item_Total, ' ' order by Item_ID) from VWStoreItems", "1/15 2/20"},
  });
}

}  // namespace homes
}  // namespace
