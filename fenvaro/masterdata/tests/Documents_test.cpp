// The documents' tables as their writers and readers use them: a document written through
// VWTransactions, edited through it, deleted with its lines, and the refusals of rows that
// other rows still name.
#include <ado/ado.h>
#include <db/database.h>

#include "DocumentCodes.h"
#include "VoucherCodes.h"

#include "MasterDataFixture.h"

namespace {

class Documents : public MasterDataTest {
 protected:
  // The home comes first because both employees are stored with its key. Person 7 is the donor
  // that writeOtherIncome names.
  void SetUp() override {
    MasterDataTest::SetUp();
    home = addDepartment(QStringLiteral("060102"), QStringLiteral("دار الأمل"), 2);
    employee = addEmployee(QStringLiteral("060201"), QStringLiteral("سعاد"), home);
    manager = addEmployee(QStringLiteral("060202"), QStringLiteral("خالد"), home, 4);
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Code, Person_Name) values (7, '1', N'متبرع')"));
  }

  // The protocol of the screens that write through the view: one new row carrying the
  // header and its lines, the header's key read back, then the links set to it.
  long writeOtherIncome(const QString& code, const QString& amount, const QString& notes) {
    ado::Recordset rs;
    // Opened before the transaction begins, and limited to kind 3, the kind of the row about to be
    // added.
    rs.Open(QStringLiteral("select * from VWTransactions where Trans_Type=3"), conn(), ado::adOpenKeyset,
            ado::adLockPessimistic);
    conn().BeginTrans();
    rs.AddNew();
    rs("Trans_Code") = vb::Variant(code);
    rs("Trans_Date") = vb::Variant(QDate(2026, 12, 1));
    rs("Trans_Type") = vb::Variant(3);
    rs("User_ID") = vb::Variant(1);
    rs("Person_ID") = vb::Variant(7);
    rs("Dest_ID") = vb::Variant(static_cast<long long>(home));
    rs("MoneyType") = vb::Variant(0);
    // The amount goes in as text, so a value such as 1500.25 can be compared digit for digit when
    // it is read back.
    rs("Donation_Money") = vb::Variant(amount);
    rs("Notes_Money") = vb::Variant(notes);
    rs("Dest_Employee_ID") = vb::Variant(static_cast<long long>(employee));
    rs("Dest_Manager_ID") = vb::Variant(static_cast<long long>(manager));
    rs.Update();
    // The key exists only after the first Update has inserted the header; read earlier, there
    // would be nothing to link the lines to.
    const long id = rs("Trans_Head_ID").toString().toLong();
    // The money line and the receiving side are linked in two separate updates, all inside one
    // transaction, so other connections do not see a half-linked document.
    rs("Trans_Header_ID_Money") = vb::Variant(static_cast<long long>(id));
    rs.Update();
    rs("Trans_Header_ID_Dest") = vb::Variant(static_cast<long long>(id));
    rs.Update();
    conn().CommitTrans();
    return id;
  }

  // Keys set afresh by SetUp for each test: the receiving home and the two members of its staff.
  long home = 0, employee = 0, manager = 0;
};

TEST_F(Documents, InsertThroughTheViewWritesHeaderMoneyLineAndReceivingSideWithTheirLinks) {
  const long id = writeOtherIncome(QStringLiteral("15"), QStringLiteral("1500.25"), QStringLiteral("تبرع شهرى"));
  EXPECT_GT(id, 0);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 1);
  EXPECT_EQ(scalar(QStringLiteral("select Trans_Head_ID from tblTransHeaders")).toString().toLong(), id);
  EXPECT_EQ(scalar(QStringLiteral("select Trans_Header_ID from tblTransDetailsMoney")).toString().toLong(), id);
  EXPECT_EQ(scalar(QStringLiteral("select Trans_Header_ID from tblDetailsDest")).toString().toLong(), id);
  // writeOtherIncome fills Dest columns and no Dep columns, and a side without values must not
  // leave an empty row.
  EXPECT_EQ(count(QStringLiteral("tblDetailsDep")), 0) << "no issuing side was set";
  EXPECT_EQ(scalar(QStringLiteral("select Donation_Money from tblTransDetailsMoney")).toString(), QStringLiteral("1500.25"));
  EXPECT_EQ(scalar(QStringLiteral("select Dest_Manager_ID from tblDetailsDest")).toString().toLong(), manager);

  // Read back through the view: one row, with the donor's name and the notes.
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from VWTransactions where Trans_Head_ID=%1").arg(id), conn());
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs("Person_Name").toString(), QStringLiteral("متبرع"));
  EXPECT_EQ(rs("Notes_Money").toString(), QStringLiteral("تبرع شهرى"));
  EXPECT_EQ(rs("Trans_Header_ID_Dest").toString().toLong(), id);
  // One money line and one receiving side join to the header without multiplying it, so a second
  // row here would mean a stray line.
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
}

TEST_F(Documents, ANewRowOfTheViewLinksItsLinesToItsHeaderByItself) {
  // With another header already in the table, the new document is not the only one its lines could
  // be linked to, and a wrong link shows.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type) values ('1', 13)"));  // an older document
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from VWTransactions where Trans_Type=14"), conn(), ado::adOpenKeyset,
          ado::adLockPessimistic);
  conn().BeginTrans();
  rs.AddNew();
  rs("Trans_Code") = vb::Variant(QStringLiteral("5"));
  rs("Trans_Type") = vb::Variant(14);
  rs("Dest_ID") = vb::Variant(static_cast<long long>(home));
  rs("Dep_ID") = vb::Variant(1);
  rs("Donation_Money") = vb::Variant(500);
  rs("Dest_Employee_ID") = vb::Variant(static_cast<long long>(employee));
  rs("Dep_Employee_ID") = vb::Variant(static_cast<long long>(manager));
  // A single Update, with none of the Trans_Header_ID columns set, unlike writeOtherIncome: here
  // the view has to fill in the links.
  rs.Update();
  conn().CommitTrans();
  const QString id = rs("Trans_Head_ID").toString();
  // One query tests the three links, the key and the amount together, so the count is 1 only if
  // all of them hold on the same row.
  EXPECT_EQ(count(QStringLiteral("VWTransactions where Trans_Head_ID=%1 and Trans_Header_ID_Money=%1 and "
                                 "Trans_Header_ID_Dest=%1 and Trans_Header_ID_Dep=%1 and Donation_Money=500")
                      .arg(id)),
            1);
  // Catches a line that was written but left without a header, which the query through the view
  // would not show.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID is null")), 0);
}

// An insert through the view writes to several tables; when one part is refused, neither the
// header nor the money line may remain.
TEST_F(Documents, AFailedInsertThroughTheViewLeavesNothingBehind) {
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from VWTransactions where Trans_Type=3"), conn(), ado::adOpenKeyset,
          ado::adLockPessimistic);
  conn().BeginTrans();
  rs.AddNew();
  rs("Trans_Code") = vb::Variant(QStringLiteral("1"));
  rs("Trans_Type") = vb::Variant(3);
  rs("Dest_ID") = vb::Variant(9999);  // no such department
  rs("Donation_Money") = vb::Variant(10);
  // The refusal comes with the Update, not with the assignment of the department key before it.
  // The caller then ends its own transaction.
  EXPECT_THROW(rs.Update(), ado::Error);
  conn().RollbackTrans();
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 0);
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 0);
}

// One Update of a view row changes three tables: code and notes in the header, the amount in the
// money line, the employee in the receiving side.
TEST_F(Documents, UpdateThroughTheViewGoesToTheTableEachColumnComesFrom) {
  const long id = writeOtherIncome(QStringLiteral("16"), QStringLiteral("100"), QStringLiteral("قديم"));
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from VWTransactions where Trans_Type=3"), conn(), ado::adOpenKeyset,
          ado::adLockPessimistic);
  // The table holds one document of kind 3, so the recordset stands on the row just written and
  // the edit needs no search.
  ASSERT_FALSE(rs.Eof());
  conn().BeginTrans();
  rs("Trans_Code") = vb::Variant(QStringLiteral("17"));
  rs("Donation_Money") = vb::Variant(QStringLiteral("250.5"));
  rs("Notes_Money") = vb::Variant(QStringLiteral("جديد"));
  rs("Dest_Employee_ID") = vb::Variant(static_cast<long long>(manager));
  rs.Update();
  conn().CommitTrans();
  EXPECT_EQ(scalar(QStringLiteral("select Trans_Code from tblTransHeaders where Trans_Head_ID=%1").arg(id)).toString(),
            QStringLiteral("17"));
  EXPECT_EQ(scalar(QStringLiteral("select Donation_Money from tblTransDetailsMoney")).toString(), QStringLiteral("250.5"));
  EXPECT_EQ(scalar(QStringLiteral("select Notes_Money from tblTransHeaders")).toString(), QStringLiteral("جديد"));
  EXPECT_EQ(scalar(QStringLiteral("select Dest_Employee_ID from tblDetailsDest")).toString().toLong(), manager);
  // The existing line must be changed in place; an edit that inserted a new amount would leave two
  // lines.
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney")), 1);
}

TEST_F(Documents, HeaderWithoutDetailRowsShowsOnceAndItemLinesMultiplyRows) {
  // A sponsorship receipt keeps its amount, donation status and staff in the header.
  exec(QStringLiteral("insert into tblDonatStatus (DonStatus_ID, DonStatusName) values (3, N'منتظم')"));
  // The same home fills Dest_ID and Dep_ID, since %1 occurs twice. No detail table gets a row for
  // document 40.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Dest_ID, Dep_ID, "
                      "Dest_Employee_ID, Dest_Manager_ID, Donation_Money, Donation_Aim_ID, Notes_Money) values "
                      "(40, '1', 20, %1, %1, %2, %3, 300, 3, N'شهر يناير')")
           .arg(home)
           .arg(employee)
           .arg(manager));
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from VWTransactions where Trans_Head_ID=40"), conn());
  ASSERT_FALSE(rs.Eof());
  // The view keeps header and line values under different names: the header's 300 appears as
  // Donation_Money_value, its staff under names ending in IDHead.
  EXPECT_EQ(rs("Donation_Money_value").toString(), QStringLiteral("300"));
  EXPECT_EQ(rs("Donation_Aim_ID").toString(), QStringLiteral("3"));
  EXPECT_EQ(rs("Dest_Employee_IDHead").toString().toLong(), employee);
  EXPECT_EQ(rs("Dest_Manager_IDHead").toString().toLong(), manager);
  EXPECT_EQ(rs("Notes_Money").toString(), QStringLiteral("شهر يناير"));
  // These columns come from the detail rows, and document 40 has none, so they are null and not
  // zero. A reader has to choose the column by the kind of document.
  EXPECT_TRUE(rs("Donation_Money").isNull());
  EXPECT_TRUE(rs("Donation_Aim_ID_Money").isNull());
  EXPECT_TRUE(rs("Dest_Employee_ID").isNull());
  EXPECT_TRUE(rs("Dest_Manager_ID").isNull());
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());

  exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Dest_ID) values (41, '2', 5, %1)")
           .arg(home));
  // Three item lines give three view rows for one header, each repeating the header's values. A
  // sum of a header amount over such rows would count it three times.
  for (int i = 0; i < 3; ++i)
    exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity) values (41, %1, 2)")
             .arg(i + 1));
  EXPECT_EQ(count(QStringLiteral("VWTransactions where Trans_Head_ID=41")), 3);
}

TEST_F(Documents, CashDonationNotesOnTheMoneyLineReadThroughTheView) {
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Type, Dest_ID) values (50, '9', 0, %1)")
           .arg(home));
  // The note is stored on the money line, in Notes, and the header is given none. The view still
  // shows it as Notes_Money, the same column that shows the header's note for other incomes.
  exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Currency_Type_ID, Notes) values "
                      "(50, 75, 12, N'صدقة جارية')"));
  EXPECT_EQ(scalar(QStringLiteral("select Notes_Money from VWTransactions where Trans_Head_ID=50")).toString(),
            QStringLiteral("صدقة جارية"));
}

TEST_F(Documents, DeletingAHeaderTakesEveryDetailRow) {
  // Writes the header, a money line and a receiving side. The two inserts below add an issuing
  // side and an item, so each detail table holds a row before the delete.
  const long id = writeOtherIncome(QStringLiteral("20"), QStringLiteral("10"), QString());
  exec(QStringLiteral("insert into tblDetailsDep (Trans_Header_ID, Dep_Employee_ID) values (%1, %2)").arg(id).arg(employee));
  exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Item_ID) values (%1, 1)").arg(id));
  // Only the header is deleted; the database must remove the detail rows with it, as callers send
  // nothing more.
  exec(QStringLiteral("Delete from tblTransHeaders where Trans_Head_ID=%1").arg(id));
  for (const char* t : {"tblTransHeaders", "tblTransDetailsMoney", "tblTransDetailsItems", "tblDetailsDep", "tblDetailsDest"})
    EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
}

// The opposite of the detail rows, which go with their header: a row that another record merely
// refers to has to stay.
TEST_F(Documents, RowsOtherRowsNameCannotBeDeleted) {
  const long receipt = writeOtherIncome(QStringLiteral("30"), QStringLiteral("10"), QString());
  // A store addition that takes the goods of an earlier document names it.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Type, Trans_Head_ID_Child) values ('1', 7, %1)")
           .arg(receipt));
  struct Case {
    const char* what;
    QString sql;
  };
  // The statements are only put together here and run in the loop below, after the money line has
  // been given its currency.
  const Case cases[] = {
      {"a header another document takes goods from", QStringLiteral("Delete from tblTransHeaders where Trans_Head_ID=%1").arg(receipt)},
      {"a department named on a document", QStringLiteral("delete from tblDepartment where Dep_ID=%1").arg(home)},
      {"an employee on a receiving side", QStringLiteral("delete from tblEmployees where Emp_ID=%1").arg(employee)},
      {"the currency of money lines", QStringLiteral("delete from tblCurrencies where Cur_ID=1")},
  };
  // Without this the money line might not name currency 1, and deleting that currency could then
  // succeed.
  exec(QStringLiteral("update tblTransDetailsMoney set Currency_Type_ID=1"));
  for (const Case& c : cases) {
    try {
      exec(c.sql);
      ADD_FAILURE() << c.what << " was deleted";
    } catch (const ado::Error& e) {
      // Any error would stop the delete; the test also wants it to be one that
      // isIntegrityViolation recognises, so a misspelt statement does not pass for a refusal.
      EXPECT_TRUE(ado::isIntegrityViolation(e.number())) << c.what << ": " << e.description().toStdString();
    }
  }
  // Neither the receipt nor the store addition that names it was lost.
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders")), 2);
}

TEST_F(Documents, CodesOutsideTheirListsAreRefused) {
  using namespace fenvaro::ledger;
  // An allowed pair must go in first: exec would throw if the lists kept out a value that the
  // program's own constants use.
  exec(QStringLiteral("insert into tblTransHeaders (Trans_Type, MoneyType) values (%1, %2)").arg(HomeSponsorship).arg(OpeningBalances));
  // The payee kinds are numbered from 0, so the list has one entry more than the number of its
  // last kind.
  EXPECT_EQ(PayeeKindList().size(), PayeeOtherServices + 1);
  // An unlisted kind, an unlisted money type on a listed kind, and no kind at all; each must be
  // stopped by the database itself.
  for (const QString& sql : {QStringLiteral("insert into tblTransHeaders (Trans_Type) values (18)"),
                             QStringLiteral("insert into tblTransHeaders (Trans_Type, MoneyType) values (13, 3)"),
                             QStringLiteral("insert into tblTransHeaders (Trans_Type) values (NULL)")}) {
    EXPECT_THROW(exec(sql), ado::Error) << sql.toStdString();
  }
}

}  // namespace

// The number test of the numbered document screens: whole numbers of one kind, the
// document's own number left out, a stored number that is no number never in the way.
TEST_F(Documents, VoucherNumberIsTakenByAnotherDocumentOfTheKindAsAWholeNumber) {
  // Adds one header and returns its key, taken as the highest in the table, which is right as long
  // as later headers get higher keys.
  const auto header = [&](const char* code, int kind) {
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID) values ('%1', "
                        "'2026-05-01', %2, %3)")
             .arg(QString::fromUtf8(code))
             .arg(kind)
             .arg(home));
    return scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toString().toLong();
  };
  // Stored as the text "0012" but asked for as 12: a comparison of texts would miss it.
  const long twelve = header("0012", 7);
  header("abc", 7);
  header("30", 5);
  struct Case {
    const char* name;
    int kind;
    // The key of the document being edited, or 0 for one not yet stored, which leaves no header
    // out of the search.
    long ownKey;
    long code;
    bool used;
  } const cases[] = {
      {"same number written otherwise", 7, 0, 12, true},
      {"the document's own number", 7, twelve, 12, false},
      {"a free number", 7, 0, 13, false},
      {"the number of another kind", 7, 0, 30, false},
      {"that kind's own", 5, 0, 30, true},
  };
  // Number 30 shows why the kind matters: held by kind 5, it is free for kind 7 and taken for kind
  // 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fenvaro::dataentry::IsVoucherCodeUsed(c.kind, c.ownKey, c.code), c.used);
  }
  // The function only answers; with a working connection it shows no message of its own, not even
  // for the stored "abc".
  EXPECT_TRUE(answers->Empty());
  // The test reads the number index, not every document of the kind, beside the other
  // indexes of the headers.
  for (const db::Script& s : db::scripts())
    if (QByteArray(s.name).startsWith("indexes/"))
      conn().ExecuteScript(fenvaro::testing::OnServer() ? db::postgresForm(s) : QString::fromUtf8(s.sql));
  // The server's planner reads a table of three rows whole whatever its indexes: the plan is
  // the embedded engine's.
  if (!fenvaro::testing::OnServer()) {
    // The plan is asked for the query written here, not taken from IsVoucherCodeUsed, so the two
    // have to be kept alike. Column 3 is the text of each step in SQLite's plan.
    QStringList steps;
    for (ado::Recordset plan = conn().Execute(
             QStringLiteral("explain query plan select count(*) from tblTransHeaders where Trans_Type=7 and "
                            "CAST(Trans_Code AS INTEGER)=12 and Trans_Head_ID<>0"));
         !plan.Eof(); plan.MoveNext())
      steps << plan.Fields(3).Value().toString();
    EXPECT_TRUE(steps.join(u'\n').contains(QStringLiteral("IX_tblTransHeaders_TypeNumber"))) << steps.join(u'\n').toStdString();
  }
  conn().Close();
  // With the connection closed the answer is true, even for 99, which no document holds: a number
  // that cannot be checked counts as taken.
  EXPECT_TRUE(fenvaro::dataentry::IsVoucherCodeUsed(7, 0, 99));
}
