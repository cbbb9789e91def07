// Which kinds of documents each user's own role writes on the server, and which documents a
// document of his may name. A role writes a kind only where a screen its user holds makes it
// (the receipts' screen makes receipts, not bank deposits), headers and lines alike; a screen
// that only marks another screen's documents changes those marks alone. A permit of a home
// takes in a source its writer reads, into the store the source names.
#include <gtest/gtest.h>

#include <QStringList>
#include <libpq-fe.h>

#include <map>
#include <set>
#include <vector>

#include "TestDatabase.h"

namespace {
namespace kinds {

// A connection of one role through the client library, as psql would send its statements.
class Role {
 public:
  struct Answer {
    bool refused = false;
    QString value;   // the first value of the last statement ("" for none)
    QString reason;  // the server's SQLSTATE and message, when refused
  };

  Role(const QString& server, const QString& role)
      : c_(PQconnectdb(fenvaro::testing::ClientConninfo(server, role).constData())) {
    PQsetNoticeProcessor(c_, [](void*, const char*) {}, nullptr);
  }
  ~Role() { PQfinish(c_); }
  Role(const Role&) = delete;
  Role& operator=(const Role&) = delete;

  bool connected() const { return PQstatus(c_) == CONNECTION_OK; }

  // The statements run as they are (a "begin; ...; commit" commits; a transaction left open
  // is taken back).
  Answer operator()(const QString& sql) {
    const Answer a = run(sql);
    if (PQtransactionStatus(c_) != PQTRANS_IDLE) PQclear(PQexec(c_, "rollback"));
    return a;
  }
  // The statements tried inside a transaction that is then taken back.
  Answer tried(const QString& sql) {
    PQclear(PQexec(c_, "begin"));
    const Answer a = run(sql);
    PQclear(PQexec(c_, "rollback"));
    return a;
  }
  // The statements run inside a transaction left open until the next call or the end.
  Answer begun(const QString& sql) {
    PQclear(PQexec(c_, "begin"));
    return run(sql);
  }
  // "saved" (with the first value when there is one) or "refused".
  QString outcome(const QString& sql) {
    const Answer a = tried(sql);
    return a.refused ? QStringLiteral("refused") : a.value.isEmpty() ? QStringLiteral("saved") : a.value;
  }

 private:
  Answer run(const QString& sql) {
    Answer a;
    PGresult* r = PQexec(c_, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_TUPLES_OK) {
      if (PQntuples(r) > 0) a.value = QString::fromUtf8(PQgetvalue(r, 0, 0));
    } else if (status != PGRES_COMMAND_OK) {
      a.refused = true;
      const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
      a.reason = QString::fromUtf8(state ? state : "") + u' ' + QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    }
    PQclear(r);
    return a;
  }

  PGconn* c_;
};

// Every kind a document may be of.
const std::vector<int> kKinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20};

// The demo database as the server's set-up leaves it. Besides the demo's users (2, 3 and 4 the
// clerks of homes 2, 3 and 4, each holding the donors' and the receipts' screens, 2 also the
// homes' spending permissions and cheques; 5, 6 and 7 their managers, of level 2), a user of
// the administration for each screen that writes documents, holding that screen alone
// (numbered 200 + the screen), and one holding none (200).
class ServerKinds : public fenvaro::testing::ServedDemoTest {
 protected:
  static constexpr int kDocumentScreens[] = {21, 22, 23, 24, 25, 28, 29, 32, 33, 34, 36, 38, 40, 41, 42, 43};

  static void SetUpTestSuite() {
    Serve([](ado::Connection& owner) {
      // A cash donation receipt of home 3, with its line.
      owner.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, Person_ID, Trans_Type, Trans_Date, MoneyType, DonType, "
                                   "Doncat, Dest_ID, IsVisit, BookNo, IsSk, Currency_Type_ID) values ('000301', 4, 0, '2026-03-03', 0, 0, "
                                   "0, 3, 0, '5', 0, 1)"));
      owner.Execute(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Notes) "
                                   "select max(Trans_Head_ID), 1000, 12, 'تبرع' from tblTransHeaders where Trans_Code = '000301'"));
      owner.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, Sec_Level, Dep_ID) values (200, N'بلا شاشات', 3, 1)"));
      for (int screen : kDocumentScreens) {
        owner.Execute(QStringLiteral("insert into tblUsers (User_ID, User_Name, Sec_Level, Dep_ID) values (%1, N'شاشة %2', 3, 1)")
                          .arg(200 + screen)
                          .arg(screen));
        owner.Execute(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, "
                                     "PrintRec, FindRec, Auth_Dep) values (%1, %2, 1, 1, 1, 1, 1, 1, 1)")
                          .arg(200 + screen)
                          .arg(screen));
      }
    });
  }

  // The store permits' screen, given by user 1 to the users listed ("2, 3") for as long as
  // this lives.
  class PermitsScreenGiven {
   public:
    PermitsScreenGiven(Role& one, const QString& users) : one_(one), users_(users) {
      answer_ = one_(QStringLiteral("update tblJunkUsersScreens set Log_IN = 1, NewRec = 1, EditRec = 1, "
                                    "DeleteRec = 1 where User_ID in (%1) and ScreenID = 28")
                         .arg(users_));
    }
    // What user 1's grant met: refused, and why.
    const Role::Answer& answer() const { return answer_; }
    ~PermitsScreenGiven() {
      one_(QStringLiteral("update tblJunkUsersScreens set Log_IN = 0 where User_ID in (%1) and ScreenID = 28").arg(users_));
    }
    PermitsScreenGiven(const PermitsScreenGiven&) = delete;
    PermitsScreenGiven& operator=(const PermitsScreenGiven&) = delete;

   private:
    Role& one_;
    const QString users_;
    Role::Answer answer_;
  };

  // A header of `kind` whose home columns name `home` (a store issue a transfer, goods of a
  // donor otherwise): what a home's user may write of his home, so that the kind decides.
  static QString Header(int kind, int home) {
    return QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID) "
                          "values ('95%1', '2026-06-10', %1, %2, %3, %3)")
        .arg(kind)
        .arg(kind == 6 ? 2 : 0)
        .arg(home);
  }

  // The kinds, among every kind, whose header `user` saves, and why each other one was refused:
  // by the kinds' rule, naming the kind; a home's user's header of the administration's kinds
  // (which no home takes: the bank's and the journal's) by the homes' rule, which comes first;
  // a user holding no screen of documents by his role's rights on the table.
  static std::set<int> KindsSaved(int user, int home, QStringList* reasons, bool writesDocuments = true) {
    const bool ofAHome = user >= 2 && user <= 7;
    const std::set<int> administrations = {8, 13, 15, 16};
    Role role(*server_, RoleOf(user));
    EXPECT_TRUE(role.connected()) << "user " << user;
    std::set<int> saved;
    for (int kind : kKinds) {
      const Role::Answer a = role.tried(Header(kind, home));
      if (a.refused) {
        reasons->append(QStringLiteral("%1: %2").arg(kind).arg(a.reason));
        const QString why =
            !writesDocuments ? QStringLiteral("42501 ERROR:  permission denied for table tbltransheaders")
            : ofAHome && administrations.count(kind) ? QStringLiteral("42501 ERROR:  new row violates row-level security policy for table \"tbltransheaders\"")
                                                     : QStringLiteral("42501 ERROR:  permission denied: no screen of this user writes documents of kind %1").arg(kind);
        EXPECT_EQ(a.reason.section(u'\n', 0, 0), why) << "user " << user << ", kind " << kind;
      } else {
        saved.insert(kind);
      }
    }
    return saved;
  }
};

// Each demo user, every kind, his home's header of it: saved where a screen of his makes the
// kind, refused elsewhere. The home's clerk, holding the receipts' screen, writes no bank
// deposit, bank income, store permit or spending permission of his home.
TEST_F(ServerKinds, EachDemoUserWritesTheKindsHisScreensMake) {
  const std::set<int> receipts = {0, 1, 20};
  const struct {
    int user;
    int home;
    std::set<int> kinds;
  } users[] = {
      {1, 3, std::set<int>(kKinds.begin(), kKinds.end())},
      {2, 2, {0, 1, 10, 20}},  // also the homes' spending permissions
      {3, 3, receipts}, {4, 4, receipts},
      {5, 2, receipts}, {6, 3, receipts}, {7, 4, receipts},  // the managers
  };
  for (const auto& u : users) {
    QStringList reasons;
    EXPECT_EQ(KindsSaved(u.user, u.home, &reasons), u.kinds) << "user " << u.user << "\n" << reasons.join(u'\n').toStdString();
  }
}

// The map itself: a user of the administration, who writes every home's documents, holding one
// screen of documents writes the kinds that screen makes and no other.
TEST_F(ServerKinds, EachScreenMakesItsKinds) {
  const std::map<int, std::set<int>> made = {
      {21, {0, 1, 20}}, {22, {2}}, {23, {4}}, {24, {3}}, {25, {5}}, {28, {7}}, {29, {6}}, {32, {17}}, {33, {11}},
      {34, {8}}, {36, {15}}, {38, {}}, {40, {10}}, {41, {9}}, {42, {12}}, {43, {13, 16}}};
  for (int screen : kDocumentScreens) {
    QStringList reasons;
    EXPECT_EQ(KindsSaved(200 + screen, 3, &reasons), made.at(screen)) << "screen " << screen << "\n"
                                                                      << reasons.join(u'\n').toStdString();
  }
  QStringList reasons;
  EXPECT_EQ(KindsSaved(200, 3, &reasons, false), std::set<int>()) << "no screen";
  // Nobody writes the map, user 1 included.
  for (int user : {1, 3, 243}) {
    Role role(*server_, RoleOf(user));
    EXPECT_EQ(role.outcome(QStringLiteral("insert into server_screen_kinds (ScreenID, Trans_Type) values (5, 11)")), QStringLiteral("refused"));
    EXPECT_EQ(role.outcome(QStringLiteral("update server_screen_kinds set Changes = null")), QStringLiteral("refused"));
  }
}

// What was seen: home 3's clerk deposited 1,000,000 into the society's bank account 1, which
// user 1's vouchers could then pay out. His receipt of the same shape is saved.
TEST_F(ServerKinds, AHomesClerkDepositsNothingIntoTheBank) {
  Role one(*server_, RoleOf(1)), clerk(*server_, RoleOf(3)), manager(*server_, RoleOf(6));
  const QString balance = QStringLiteral("select Total_Balance from VWFinalBankBalance where Bank_Account_ID = 1 and Currency_Type_ID = 1");
  const QString before = one(balance).value;
  ASSERT_FALSE(before.isEmpty());
  const auto document = [](int kind, const QString& code, const QString& line) {
    return QStringLiteral(
               "begin; insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, Dest_ID) values ('%1', '2026-06-10', %2, 3, 3); "
               "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Bank_ID, Bank_Branch_ID, "
               "Bank_Account_ID) select max(Trans_Head_ID), %3 from tblTransHeaders where Trans_Code = '%1' and Trans_Type = %2; "
               "commit")
        .arg(code)
        .arg(kind)
        .arg(line);
  };
  for (Role* user : {&clerk, &manager}) {
    const Role::Answer deposit = (*user)(document(11, QStringLiteral("96001"), QStringLiteral("1000000, 1, 1, 1, 1")));
    EXPECT_TRUE(deposit.refused);
    EXPECT_TRUE(deposit.reason.contains(QStringLiteral("kind 11"))) << deposit.reason.toStdString();
    EXPECT_TRUE((*user)(document(2, QStringLiteral("96002"), QStringLiteral("500000, 1, 1, 1, 1"))).refused);
  }
  EXPECT_EQ(one(balance).value, before);
  EXPECT_EQ(one(QStringLiteral("select count(*) from tblTransHeaders where Trans_Code in ('96001', '96002')")).value, QStringLiteral("0"));
  // His receipt of the same shape is stored, line and all.
  const Role::Answer receipt = clerk(document(0, QStringLiteral("96003"), QStringLiteral("1000, 12, null, null, null")));
  EXPECT_FALSE(receipt.refused) << receipt.reason.toStdString();
  EXPECT_EQ(one(QStringLiteral("select count(*) from tblTransHeaders h join tblTransDetailsMoney m on m.Trans_Header_ID = "
                               "h.Trans_Head_ID where h.Trans_Code = '96003' and h.Trans_Type = 0 and h.Dest_ID = 3"))
                .value,
            QStringLiteral("1"));
}

// Changing, removing, lines: the document's kind decides each. A
// manager, who corrects his home's book numbers and follows up its expenses, changes those
// marks alone.
TEST_F(ServerKinds, ChangesRemovalsAndLinesFollowTheDocumentsKind) {
  Role clerk(*server_, RoleOf(3)), manager(*server_, RoleOf(6)), receipts(*server_, RoleOf(221)), cheques(*server_, RoleOf(238)),
      payer(*server_, RoleOf(234)), one(*server_, RoleOf(1));
  const QString permission = QStringLiteral("(select min(Trans_Head_ID) from tblTransHeaders where Trans_Type = 10 and Dep_ID = 3)");
  const QString receipt = QStringLiteral("(select Trans_Head_ID from tblTransHeaders where Trans_Type = 0 and Trans_Code = '000301')");
  const QString voucherLine = QStringLiteral("(select min(m.Trans_Details_ID) from tblTransDetailsMoney m join tblTransHeaders h "
                                             "on h.Trans_Head_ID = m.Trans_Header_ID where h.Trans_Type = 8)");
  const QString changed = QStringLiteral("with t as (%1 returning 1) select count(*) from t");
  const struct {
    Role* role;
    QString sql;
    const char* expected;
  } cases[] = {
      // His home's spending permission changed, removed, given a line or its issuing side. (A
      // document's kind is fixed once stored, but for the journal's two and the receipts' two,
      // which the same screen makes.)
      {&clerk, changed.arg(QStringLiteral("update tblTransHeaders set HeadNotes = 'x' where Trans_Head_ID = %1").arg(permission)), "refused"},
      {&clerk, changed.arg(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = %1").arg(permission)), "refused"},
      {&clerk, changed.arg(QStringLiteral("delete from tblTransDetailsMoney where Trans_Header_ID = %1").arg(permission)), "refused"},
      {&clerk, changed.arg(QStringLiteral("update tblTransDetailsMoney set Donation_Money = 1 where Trans_Header_ID = %1").arg(permission)), "refused"},
      {&clerk, changed.arg(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Msroof_ID) "
                                          "select %1, 1000000, 901").arg(permission)), "refused"},
      // The issuing side of his home's in-kind receipt, which the receipts' screen does not make.
      {&clerk, changed.arg(QStringLiteral("insert into tblDetailsDep (Trans_Header_ID) select Trans_Head_ID from tblTransHeaders "
                                          "where Trans_Code = '7002' and Trans_Type = 5")), "refused"},
      // A line moved from his receipt to his home's permission.
      {&clerk, changed.arg(QStringLiteral("update tblTransDetailsMoney set Trans_Header_ID = %1 where Trans_Header_ID = %2").arg(permission, receipt)), "refused"},
      // A line of no document is of a kind no screen makes, for the receipts' holder of the
      // administration too.
      {&receipts, changed.arg(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID) values (null, 1000000, 1)")), "refused"},
      {&receipts, changed.arg(QStringLiteral("update tblTransDetailsMoney set Trans_Header_ID = null where Trans_Header_ID = %1").arg(receipt)), "refused"},
      // His own receipt and its line he changes.
      {&clerk, changed.arg(QStringLiteral("update tblTransHeaders set HeadNotes = 'x' where Trans_Head_ID = %1").arg(receipt)), "1"},
      {&clerk, changed.arg(QStringLiteral("update tblTransDetailsMoney set Notes = 'x' where Trans_Header_ID = %1").arg(receipt)), "1"},
      // The manager's marks, and nothing else of those documents.
      {&manager, changed.arg(QStringLiteral("update tblTransHeaders set BookNo = '77' where Trans_Head_ID = %1").arg(receipt)), "1"},
      {&manager, changed.arg(QStringLiteral("update tblTransHeaders set IsSk = 1 where Trans_Head_ID = %1").arg(permission)), "1"},
      {&manager, changed.arg(QStringLiteral("update tblTransHeaders set IsSk = 1, ReciverName = 'x' where Trans_Head_ID = %1").arg(permission)), "refused"},
      {&manager, changed.arg(QStringLiteral("update tblTransHeaders set Trans_Date = '2026-06-11' where Trans_Head_ID = %1").arg(permission)), "refused"},
      {&manager, changed.arg(QStringLiteral("update tblTransHeaders set BookNo = '77' where Trans_Code = '7002' and Trans_Type = 5")), "refused"},
      {&manager, changed.arg(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = %1").arg(permission)), "refused"},
      // The cheques screen marks a voucher's cheque cashed, and changes nothing else of it.
      {&cheques, changed.arg(QStringLiteral("update tblTransDetailsMoney set IsPayed = 1 where Trans_Details_ID = %1").arg(voucherLine)), "1"},
      {&cheques, changed.arg(QStringLiteral("update tblTransDetailsMoney set IsPayed = 1, Donation_Money = 1 where Trans_Details_ID = %1").arg(voucherLine)), "refused"},
      {&cheques, changed.arg(QStringLiteral("delete from tblTransDetailsMoney where Trans_Details_ID = %1").arg(voucherLine)), "refused"},
      // The vouchers' screen, which makes them, changes and removes them.
      {&payer, changed.arg(QStringLiteral("update tblTransDetailsMoney set Notes = 'x' where Trans_Details_ID = %1").arg(voucherLine)), "1"},
      // User 1 writes every kind.
      {&one, changed.arg(QStringLiteral("update tblTransHeaders set HeadNotes = 'x' where Trans_Head_ID = %1").arg(permission)), "1"},
  };
  for (const auto& c : cases) {
    const Role::Answer a = c.role->tried(c.sql);
    EXPECT_EQ(a.refused ? QStringLiteral("refused") : a.value, QString::fromLatin1(c.expected)) << c.sql.toStdString() << "\n"
                                                                                               << a.reason.toStdString();
    // Refused by the rule of kinds, not by another that the same write meets.
    if (a.refused) {
      EXPECT_TRUE(a.reason.contains(QStringLiteral("no screen of this user writes"))) << c.sql.toStdString() << "\n"
                                                                                      << a.reason.toStdString();
    }
  }
}

// What was seen: home 2's clerk, who reads none of home 3's receipt, named it by its key as
// the source of a permit into his own store; home 3 could then neither take it in nor remove
// his permit. Each clerk here holds the permits' screen, given by user 1.
TEST_F(ServerKinds, APermitTakesInASourceItsWriterReadsIntoTheStoreTheSourceNames) {
  Role one(*server_, RoleOf(1));
  const PermitsScreenGiven permits(one, QStringLiteral("2, 3"));
  ASSERT_FALSE(permits.answer().refused) << permits.answer().reason.toStdString();
  // A receipt that home 2 gave home 3 (which home 2 reads as its giver) and a transfer from
  // home 2's store to home 3's, beside the demo's receipt 7002 of home 3, which no store has
  // taken in.
  const Role::Answer written = one(QStringLiteral(
      "begin; insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID) values "
      "('7003', '2026-03-13', 5, 2, 2, 3), ('8', '2026-03-18', 6, 2, 2, 3); "
      "insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
      "select h.Trans_Head_ID, b.Item_Main_ID, b.Item_Branched_ID, 2, 0, 250 from tblTransHeaders h, tblItemsBranched b "
      "where ((h.Trans_Code = '7003' and h.Trans_Type = 5) or (h.Trans_Code = '8' and h.Trans_Type = 6)) "
      "and b.Item_Branched_Code = '070101001'; commit"));
  ASSERT_FALSE(written.refused) << written.reason.toStdString();
  const QString theirs = one(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Code = '7002' and Trans_Type = 5")).value;
  const QString given = one(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Code = '7003' and Trans_Type = 5")).value;
  const QString ours = one(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Code = '1' and Trans_Type = 5 and Dest_ID = 2")).value;
  const QString transfer = one(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Code = '8' and Trans_Type = 6 and Dest_ID = 3")).value;
  ASSERT_FALSE(theirs.isEmpty() || given.isEmpty() || ours.isEmpty() || transfer.isEmpty());
  // A permit of `store` taking in `source` with the source's lines, as one who knows them
  // would write them (user 1 reads them here).
  const auto permit = [&one](const QString& code, int store, const QString& source, int treatment = 0) {
    const QString lines = one(QStringLiteral("select string_agg(format('(%s, %s, %s, 0, %s)', Main_Item_ID, Item_ID, Item_Quantity, "
                                             "coalesce((Item_Quantity * Item_Value)::text, 'null')), ', ') from tblTransDetailsItems "
                                             "where Trans_Header_ID = %1")
                                  .arg(source))
                              .value;
    return QStringLiteral(
               "insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dest_ID, Trans_Head_ID_Child) "
               "values ('%1', '2026-06-10', 7, %2, %3, %4); "
               "insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
               "select (select max(Trans_Head_ID) from tblTransHeaders where Trans_Code = '%1' and Trans_Type = 7), l.* "
               "from (values %5) l")
        .arg(code)
        .arg(treatment)
        .arg(store)
        .arg(source, lines);
  };
  Role home2(*server_, RoleOf(2)), home3(*server_, RoleOf(3));
  EXPECT_EQ(home2(QStringLiteral("select count(*) from tblTransHeaders where Trans_Head_ID = %1").arg(theirs)).value, QStringLiteral("0"));
  const Role::Answer taken = home2(QStringLiteral("begin; %1; commit").arg(permit(QStringLiteral("97001"), 2, theirs)));
  EXPECT_TRUE(taken.refused);
  EXPECT_TRUE(taken.reason.startsWith(QStringLiteral("23503"))) << taken.reason.toStdString();
  EXPECT_EQ(home2.outcome(permit(QStringLiteral("97002"), 2, given)), QStringLiteral("refused"));
  // A permit of no source yet, given home 3's receipt afterwards.
  const Role::Answer named = home2.tried(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, "
                                                        "Dest_ID) values ('97003', '2026-06-10', 7, 0, 2); update tblTransHeaders "
                                                        "set Trans_Head_ID_Child = %1 where Trans_Code = '97003' and Trans_Type = 7")
                                             .arg(theirs));
  EXPECT_TRUE(named.reason.startsWith(QStringLiteral("23503"))) << named.reason.toStdString();
  // Home 3 still takes its receipt in, and the transfer home 2 sent it; home 2 its own receipt.
  const Role::Answer sound = home3(QStringLiteral("begin; %1; commit").arg(permit(QStringLiteral("97004"), 3, theirs)));
  EXPECT_FALSE(sound.refused) << sound.reason.toStdString();
  EXPECT_EQ(home3.outcome(permit(QStringLiteral("97005"), 3, transfer, 2)), QStringLiteral("saved"));
  EXPECT_EQ(home2.outcome(permit(QStringLiteral("97006"), 2, ours)), QStringLiteral("saved"));
  EXPECT_EQ(one(QStringLiteral("select string_agg(Dest_ID::text, ' ') from tblTransHeaders where Trans_Type = 7 and "
                               "Trans_Head_ID_Child = %1").arg(theirs))
                .value,
            QStringLiteral("3"));
  // The administration chooses the store: user 1 takes the given receipt into home 4's.
  EXPECT_EQ(one.outcome(permit(QStringLiteral("97007"), 4, given)), QStringLiteral("saved"));
}

// A home takes in the transfer another home sent it: the permit holds the transfer from its
// header on to its commit, though the receiving clerk may only read it (the row rules give his
// own role no lock on it: a lock asks for the right to update). Held, nobody else takes it as
// a writer, even of what no key of it holds (the permit's foreign key alone would hold only
// its key); once the permit is taken back, the transfer is free again.
TEST_F(ServerKinds, APermitHoldsTheTransferItTakesInThoughItsWriterMayNotWriteIt) {
  Role one(*server_, RoleOf(1));
  const PermitsScreenGiven permits(one, QStringLiteral("3"));
  ASSERT_FALSE(permits.answer().refused) << permits.answer().reason.toStdString();
  const Role::Answer written = one(QStringLiteral(
      "begin; insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID) values "
      "('9', '2026-03-19', 6, 2, 2, 3); "
      "insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Status_ID, Item_Value) "
      "select h.Trans_Head_ID, b.Item_Main_ID, b.Item_Branched_ID, 1, 0, 750 from tblTransHeaders h, tblItemsBranched b "
      "where h.Trans_Code = '9' and h.Trans_Type = 6 and b.Item_Branched_Code = '070101001'; commit"));
  ASSERT_FALSE(written.refused) << written.reason.toStdString();
  const QString transfer = one(QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Code = '9' and Trans_Type = 6")).value;
  const QString held = QStringLiteral("select Trans_Head_ID from tblTransHeaders where Trans_Head_ID = %1 for no key update nowait").arg(transfer);
  Role home3(*server_, RoleOf(3));
  EXPECT_EQ(home3(QStringLiteral("select count(*) from tblTransHeaders where Trans_Head_ID = %1").arg(transfer)).value, QStringLiteral("1"));
  EXPECT_EQ(home3.tried(QStringLiteral("select count(*) from (select 1 from tblTransHeaders where Trans_Head_ID = %1 for share) s")
                            .arg(transfer))
                .value,
            QStringLiteral("0"));
  EXPECT_EQ(one.outcome(held), transfer);
  const Role::Answer permit = home3.begun(
      QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, TreatType, Dep_ID, Dest_ID, Trans_Head_ID_Child) "
                     "values ('98001', '2026-06-10', 7, 2, 2, 3, %1)")
          .arg(transfer));
  EXPECT_FALSE(permit.refused) << permit.reason.toStdString();
  const Role::Answer meanwhile = one.tried(held);
  EXPECT_TRUE(meanwhile.refused);
  EXPECT_TRUE(meanwhile.reason.startsWith(QStringLiteral("55P03"))) << meanwhile.reason.toStdString();
  home3(QStringLiteral("rollback"));
  EXPECT_EQ(one.outcome(held), transfer);
  // Its own role writes nothing of the transfer.
  EXPECT_EQ(home3.outcome(QStringLiteral("with t as (update tblTransHeaders set HeadNotes = 'x' where Trans_Head_ID = %1 returning 1) "
                                         "select count(*) from t")
                              .arg(transfer)),
            QStringLiteral("0"));
}

// What a rule reads to know what it keeps is the set-up's alone, user 1 included: the kinds
// that move a balance, the columns each is counted by and the calls' offices. What was seen: user 1 took kind 9 off the list and spent
// 1,000,000 of a custody holding 14,729.50, and took a bank account's vouchers off its side.
// Judged by the custody as its documents count it: its remainder is spent, not a piastre more.
TEST_F(ServerKinds, NobodyWritesWhatTheRulesRead) {
  Role one(*server_, RoleOf(1));
  const QString custody = QStringLiteral("select Units from VWCustodyMoney where Dep_ID = 1");
  const qint64 units = one(custody).value.toLongLong();
  ASSERT_GT(units, 0);
  const auto spent = [](const QString& amount) {
    return QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dep_ID, MoneyType) values ('99901', "
                          "'2026-06-20', 9, 1, 1); insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) select "
                          "max(Trans_Head_ID), %1 from tblTransHeaders where Trans_Code = '99901' and Trans_Type = 9; "
                          "set constraints all immediate")
        .arg(amount);
  };
  const char* attacks[] = {
      "delete from tblBalanceKinds where Trans_Type = 9",
      "update tblBalanceKinds set Sign = 1 where Trans_Type = 8",
      "insert into tblBalanceKinds (Trans_Type, Balance, Way, Sign) values (12, 1, 'Dest_ID', 1)",
      "delete from tblBalanceColumns where ColumnName = 'Trans_Date'",
      "update tblBalanceColumns set Refused = 0",
      "update offices set dovekid = 2",
  };
  for (const char* attack : attacks) {
    const Role::Answer a = one.tried(QString::fromLatin1(attack) + QStringLiteral("; ") + spent(QStringLiteral("1000000")));
    EXPECT_TRUE(a.refused) << attack;
    EXPECT_TRUE(a.reason.startsWith(QStringLiteral("42501 ERROR:  permission denied for table"))) << attack << "\n" << a.reason.toStdString();
  }
  EXPECT_EQ(one(custody).value.toLongLong(), units);
  const QString remainder = QString::number(units / 10000.0, 'f', 4);
  const QString more = QString::number((units + 1) / 10000.0, 'f', 4);
  EXPECT_TRUE(one.tried(spent(more)).refused) << more.toStdString();
  const Role::Answer all = one.tried(spent(remainder));
  EXPECT_FALSE(all.refused) << remainder.toStdString() << "\n" << all.reason.toStdString();
}

// A user's rights and home are read as they stand when he writes, not as at the start of a
// long transaction. What was seen: user 1 took the homes' spending screen from a clerk who held
// a REPEATABLE READ transaction open, and 93 s later the clerk stored a spending permission.
// At READ COMMITTED a statement reads them as they stand; a user writes at no other level.
TEST_F(ServerKinds, AScreenTakenAwayOrAHomeChangedReachesAnOpenTransaction) {
  Role one(*server_, RoleOf(1)), clerk(*server_, RoleOf(2));
  const QString permission = QStringLiteral(
      "insert into tblTransHeaders (Trans_Code, Trans_Type, Trans_Date, Dep_ID, MoneyType) values ('99902', 10, '2026-06-20', 2, 1)");
  const QString donor = QStringLiteral("insert into tblSuppClientDonator (Person_Code, Person_Name, DepID, IsDonator) "
                                       "values ('99902', 'متبرع جديد', 2, 1)");
  const QString screenTaken = QStringLiteral("update tblJunkUsersScreens set Log_IN = %1 where User_ID = 2 and ScreenID = 40");
  const QString homeMoved = QStringLiteral("update tblUsers set Dep_ID = %1 where User_ID = 2");
  const struct {
    QString write, take, giveBack;
  } attacks[] = {
      {permission, screenTaken.arg(0), screenTaken.arg(1)},
      {donor, homeMoved.arg(3), homeMoved.arg(2)},
  };
  for (const auto& a : attacks) {
    // Written as they stand, at READ COMMITTED: saved, then refused once taken away.
    EXPECT_EQ(clerk.outcome(a.write), QStringLiteral("saved")) << a.write.toStdString();
    for (const char* level : {"repeatable read", "serializable"}) {
      SCOPED_TRACE(level);
      clerk.begun(QStringLiteral("set transaction isolation level %1; select count(*) from tblTransHeaders").arg(QLatin1String(level)));
      ASSERT_FALSE(one(a.take).refused);
      const Role::Answer late = clerk(a.write);
      one(a.giveBack);
      EXPECT_TRUE(late.refused) << a.write.toStdString();
      EXPECT_TRUE(late.reason.startsWith(QStringLiteral("42501"))) << late.reason.toStdString();
      // Nor while he still holds them.
      clerk.begun(QStringLiteral("set transaction isolation level %1; select count(*) from tblTransHeaders").arg(QLatin1String(level)));
      EXPECT_TRUE(clerk(a.write).refused) << a.write.toStdString();
    }
    ASSERT_FALSE(one(a.take).refused);
    const Role::Answer taken = clerk.tried(a.write);
    one(a.giveBack);
    EXPECT_TRUE(taken.refused) << a.write.toStdString();
  }
  // His reading at those levels is as before.
  EXPECT_NE(clerk.outcome(QStringLiteral("set transaction isolation level repeatable read; select count(*) from tblTransHeaders "
                                         "where Trans_Type = 10 and Dep_ID = 2")),
            QStringLiteral("refused"));
}

}  // namespace kinds
}  // namespace
