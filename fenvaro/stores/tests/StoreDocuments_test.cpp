// The store documents as they are stored: where an addition may take its items from, the
// rows each kind of issue keeps, the stock an issue may take and the stock an addition must
// leave, and copies of the program issuing from one store at once.
#include <ado/testing.h>
#include <db/database.h>

#include <QThread>

#include <algorithm>
#include <cstdio>

#include "CopiesAtOnce.h"
#include "LoginState.h"
#include "ModDataBase.h"
#include "StoreDocuments.h"
#include "TestDatabase.h"
#include "VoucherCodes.h"

using namespace fenvaro::stores;

namespace {

const QString kLinked = QStringLiteral("عفوا لا يجوز حذف هذا السجل لارتباطه بقيم أخرى");

class StoreDocuments : public fenvaro::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    startFromPreparedDatabase(QStringLiteral("test.db"));
    openDatabase(QStringLiteral("test.db"));
    db::prepare(conn());
    // The administration and two homes, each with a store keeper; a donor and a beneficiary;
    // two sub-items.
    exec(QStringLiteral("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values "
                        "(1, '060101', 'الإدارة', 1), (2, '060102', 'دار الأمل', 2), (3, '060103', 'دار الرحمة', 2)"));
    exec(QStringLiteral("insert into tblEmployees (Emp_ID, Emp_Name, Dep_ID, Emp_Position) values "
                        "(21, 'أمين الأمل', 2, '5'), (31, 'أمين الرحمة', 3, '5')"));
    exec(QStringLiteral("insert into tblSuppClientDonator (Person_ID, Person_Name, IsDonator, IsBeneficary) values "
                        "(50, 'متبرع', 1, 0), (60, 'مستفيد', 0, 1)"));
    exec(QStringLiteral("insert into tblItems (Item_ID, Item_Code, Item_Name) values (1, '070101', 'ملابس')"));
    exec(QStringLiteral("insert into tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID, "
                        "Item_Main_Code) values (10, '070101001', 'قميص', 1, '070101'), (11, '070101002', 'بنطلون', 1, '070101')"));
    loginAdministrator();
  }

  // An in-kind receipt of a donor to a home, written as its own screen writes it.
  long receipt(const QString& code, long home, const QString& quantity, long item = 10) {
    exec(QStringLiteral("insert into tblTransHeaders (Trans_Type, TreatType, Trans_Code, Person_ID, Dest_ID) "
                        "values (5, 0, '%1', 50, %2)")
             .arg(code)
             .arg(home));
    const long key = scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toLongLong();
    exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) "
                        "values (%1, 1, %2, %3, 10)")
             .arg(key)
             .arg(item)
             .arg(quantity));
    return key;
  }
  static ItemLine line(long item, const QString& quantity) {
    return ReadItemLine(QStringLiteral("1"), QString::number(item), QStringLiteral("0"), quantity, QStringLiteral("0"),
                        QStringLiteral("10"), QString());
  }
  static Addition addition(const QString& code, long store, std::vector<ItemLine> lines, long source = 0) {
    Addition a;
    a.code = code;
    a.date = QDate(2026, 3, 1);
    a.treatType = 0;
    a.giver = 50;
    a.dest = store;
    a.storeKeeper = store == 2 ? 21 : 31;
    a.source = source;
    a.user = QStringLiteral("1");
    a.lines = std::move(lines);
    return a;
  }
  static Issue issue(const QString& code, long store, std::vector<ItemLine> lines, int kind = kToBeneficiary) {
    Issue v;
    v.code = code;
    v.date = QDate(2026, 3, 2);
    v.store = store;
    v.treatType = kind;
    v.dest = kind == kToBeneficiary ? 60 : (kind == kTransfer ? (store == 2 ? 3 : 2) : store);
    v.receiver = kind == kToBeneficiary ? 60 : (v.dest == 2 ? 21 : 31);
    v.storeKeeper = store == 2 ? 21 : 31;
    v.user = QStringLiteral("1");
    v.lines = std::move(lines);
    return v;
  }
  // Stock brought into a store by a permit of its own, taking in a donor's receipt of the same items.
  long stockUp(long store, const QString& quantity, long item = 10) {
    static int number = 900;
    ++number;
    const long source = receipt(QString::number(5000 + number), store, quantity, item);
    const SaveOutcome out = SaveStoreAddition(addition(QString::number(number), store, SourceDocumentLines(source), source));
    EXPECT_TRUE(out.saved) << out.refusal.toStdString();
    return out.key;
  }
  double stock(long store, long item = 10) {
    return scalar(QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=%1 and Item_ID=%2").arg(store).arg(item))
        .toDouble();
  }
};

// A grid row is read once, as the save stores it: what the checks passed is what is written.
TEST(StoreLines, AGridRowIsReadOnceAsTheSaveStoresIt) {
  struct Case {
    const char* unit;
    const char* quantity;
    const char* value;
    std::optional<long> unitRead;
    const char* quantityRead;  // nullptr: nothing
    const char* valueRead;
  };
  const Case cases[] = {
      {"0", "1,500", "12.5", 0L, "1500", "12.5"},
      {"", "2.5", "١٬٠٠٠", std::nullopt, "2.5", "1000"},
      {"3", "1,50", "", 3L, nullptr, nullptr},
      {" 2 ", " 7 ", "abc", 2L, "7", nullptr},
      {"1", "-1", "0", 1L, "-1", "0"},
  };
  for (const Case& c : cases) {
    const ItemLine line = ReadItemLine(QStringLiteral(" 4 "), QStringLiteral("10"), QString::fromUtf8(c.unit),
                                       QString::fromUtf8(c.quantity), QStringLiteral("2"), QString::fromUtf8(c.value),
                                       QStringLiteral(" جديد "));
    EXPECT_EQ(line.mainItem, 4);
    EXPECT_EQ(line.item, 10);
    EXPECT_EQ(line.unit, c.unitRead) << c.unit;
    EXPECT_EQ(line.quantity ? line.quantity->toString() : QString(), c.quantityRead ? QString::fromLatin1(c.quantityRead) : QString())
        << c.quantity;
    EXPECT_EQ(line.quantity.has_value(), c.quantityRead != nullptr) << c.quantity;
    EXPECT_EQ(line.value.has_value(), c.valueRead != nullptr) << c.value;
    if (line.value && c.valueRead) {
      EXPECT_EQ(line.value->toString(), QString::fromLatin1(c.valueRead)) << c.value;
    }
    EXPECT_EQ(line.notes, QStringLiteral("جديد"));
  }
}

TEST_F(StoreDocuments, AnAdditionTakesItsItemsFromAReceiptOrATransferAlone) {
  const long fromDonor = receipt(QStringLiteral("101"), 2, QStringLiteral("4"));
  stockUp(2, QStringLiteral("10"));
  const SaveOutcome transfer = SaveStoreIssue(issue(QStringLiteral("102"), 2, {line(10, QStringLiteral("1"))}, kTransfer));
  ASSERT_TRUE(transfer.saved) << transfer.refusal.toStdString();
  const long given = receipt(QStringLiteral("1103"), 2, QStringLiteral("1"));
  ASSERT_TRUE(SaveStoreAddition(addition(QStringLiteral("103"), 2, SourceDocumentLines(given), given)).saved);
  ASSERT_TRUE(SaveStoreIssue(issue(QStringLiteral("104"), 2, {line(10, QStringLiteral("1"))})).saved);
  ASSERT_TRUE(SaveStoreIssue(issue(QStringLiteral("105"), 2, {line(10, QStringLiteral("1"))}, kInternalUse)).saved);
  struct Case { const char* code; long found; const char* what; };
  const Case cases[] = {
      {"101", fromDonor, "an in-kind receipt"},
      {" 102 ", transfer.key, "an issue that transferred items"},
      {"103", 0, "another addition would bring its items in twice"},
      {"104", 0, "a donation to a beneficiary left the stores"},
      {"105", 0, "internal use left the stores"},
      {"999", 0, "no document"},
      {"", 0, "no number"},
      {"1' or '1'='1", 0, "typed text is a number, never a statement"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindSourceDocument(QString::fromUtf8(c.code)), c.found) << c.what;

  // A source enters a store once: a second permit naming it is refused, the first saved again passes.
  Addition first = addition(QStringLiteral("106"), 2, SourceDocumentLines(fromDonor), fromDonor);
  const SaveOutcome taken = SaveStoreAddition(first);
  ASSERT_TRUE(taken.saved) << taken.refusal.toStdString();
  EXPECT_EQ(SaveStoreAddition(addition(QStringLiteral("107"), 2, SourceDocumentLines(fromDonor), fromDonor)).refusal, kSourceTaken);
  first.key = taken.key;
  EXPECT_TRUE(SaveStoreAddition(first).saved);
  EXPECT_EQ(count(QStringLiteral("VWUnionDocTreats3 where Trans_Code='101'")), 0) << "the receipt has entered its store";
}

// A permit's lines go to the database without waiting for each one's answer: a permit of
// thirty lines waits for the database as often as one of a single line, and stores them all.
TEST_F(StoreDocuments, APermitOfManyLinesWaitsForTheDatabaseAsOneOfOneLine) {
  stockUp(2, QStringLiteral("1"));  // the tables and the store known to the session
  auto waitsOf = [&](const QString& code, int lines) {
    const long source = receipt(QStringLiteral("1") + code, 2, QStringLiteral("2"));
    for (int more = 1; more < lines; ++more)
      exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) "
                          "values (%1, 1, 10, 2, 10)")
               .arg(source));
    const std::vector<ItemLine> given = SourceDocumentLines(source);
    const long long before = ado::serverRoundTripsForTests();
    const SaveOutcome out = SaveStoreAddition(addition(code, 2, given, source));
    EXPECT_TRUE(out.saved) << out.refusal.toStdString();
    EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1").arg(out.key)), lines);
    return ado::serverRoundTripsForTests() - before;
  };
  const long long one = waitsOf(QStringLiteral("501"), 1);
  EXPECT_EQ(waitsOf(QStringLiteral("502"), 30), one);
  EXPECT_EQ(stock(2), 1 + 2 + 60);
}

TEST_F(StoreDocuments, AnIssueTakesNoMoreThanTheStoreHoldsCountingExactly) {
  struct Case {
    const char* what;
    const char* stock;
    std::vector<const char*> quantities;  // lines of sub-item 10
    const char* refusal;                  // "" when saved
  };
  const Case cases[] = {
      {"rows 3 and 2 against 4", "4", {"3", "2"}, " عفوا لا يجوز صرف كمية 5 من هذا الصنف (قميص) \r\n لأن المخزن يحتوى على كمية 4 فقط "},
      {"2.5 and 2.5 against 4", "4", {"2.5", "2.5"}, " عفوا لا يجوز صرف كمية 5 من هذا الصنف (قميص) \r\n لأن المخزن يحتوى على كمية 4 فقط "},
      {"a fraction over", "1.25", {"1.5"}, " عفوا لا يجوز صرف كمية 1.5 من هذا الصنف (قميص) \r\n لأن المخزن يحتوى على كمية 1.25 فقط "},
      {"never received", nullptr, {"1"}, " عفوا لا يجوز صرف كمية 1 من هذا الصنف (قميص) \r\n لأن المخزن يحتوى على كمية 0 فقط "},
      {"all of it", "4", {"2.5", "1.5"}, ""},
  };
  long store = 1;
  for (const Case& c : cases) {
    store = store == 2 ? 3 : 2;
    exec(QStringLiteral("delete from tblTransHeaders where Trans_Type=6"));
    exec(QStringLiteral("delete from tblTransHeaders where Trans_Type=7"));
    if (c.stock) stockUp(store, QString::fromUtf8(c.stock));
    std::vector<ItemLine> lines;
    for (const char* q : c.quantities) lines.push_back(line(10, QString::fromUtf8(q)));
    const SaveOutcome out = SaveStoreIssue(issue(QStringLiteral("7"), store, lines));
    EXPECT_EQ(out.refusal, QString::fromUtf8(c.refusal)) << c.what;
    EXPECT_EQ(out.saved, *c.refusal == 0) << c.what;
    EXPECT_GE(stock(store), 0.0) << c.what;
  }
  // Quantities and values that are no positive number are refused before any stock is read.
  stockUp(2, QStringLiteral("100"));
  for (const char* q : {"0", "", "-1", "5kg", "1,50"}) {
    EXPECT_EQ(SaveStoreIssue(issue(QStringLiteral("8"), 2, {line(10, QString::fromUtf8(q))})).refusal, kQuantityRefused) << q;
  }
  Issue noValue = issue(QStringLiteral("8"), 2, {line(10, QStringLiteral("1"))});
  noValue.lines[0] = ReadItemLine(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("1"),
                                  QStringLiteral("0"), QStringLiteral("abc"), QString());
  EXPECT_EQ(SaveStoreIssue(noValue).refusal, kQuantityRefused);
}

TEST_F(StoreDocuments, AStoredIssueGetsBackWhatItTookWhenSavedAgain) {
  stockUp(2, QStringLiteral("4"));
  Issue v = issue(QStringLiteral("1"), 2, {line(10, QStringLiteral("3"))});
  SaveOutcome out = SaveStoreIssue(v);
  ASSERT_TRUE(out.saved);
  v.key = out.key;
  EXPECT_EQ(stock(2), 1.0);
  v.lines = {line(10, QStringLiteral("5"))};
  EXPECT_EQ(SaveStoreIssue(v).refusal, StockRefusal(vb::Currency::fromInt(5), vb::Currency::fromInt(4), QStringLiteral("قميص")));
  v.lines = {line(10, QStringLiteral("4"))};
  EXPECT_TRUE(SaveStoreIssue(v).saved) << "a stored row of 3 with a stock of 1 takes 4";
  EXPECT_EQ(stock(2), 0.0);

  // Two stored rows of one sub-item, the store now empty: saved again unchanged, they pass.
  stockUp(2, QStringLiteral("5"));
  Issue two = issue(QStringLiteral("2"), 2, {line(10, QStringLiteral("3")), line(10, QStringLiteral("2"))});
  out = SaveStoreIssue(two);
  ASSERT_TRUE(out.saved) << out.refusal.toStdString();
  two.key = out.key;
  EXPECT_EQ(stock(2), 0.0);
  EXPECT_TRUE(SaveStoreIssue(two).saved);
  // Its number is its own; another voucher's number is refused.
  Issue other = issue(QStringLiteral("002"), 2, {line(10, QStringLiteral("1"))});
  EXPECT_EQ(SaveStoreIssue(other).refusal, fenvaro::dataentry::VoucherCodeUsedMessage);
}

TEST_F(StoreDocuments, EachKindOfIssueKeepsItsOwnRows) {
  stockUp(2, QStringLiteral("10"));
  struct Case { int kind; long dest; long reciever; long destEmployee; bool destRow; };
  const Case cases[] = {
      {kToBeneficiary, 60, 60, 0, false},
      {kTransfer, 3, 0, 31, true},
      {kInternalUse, 2, 0, 21, true},
  };
  Issue v = issue(QStringLiteral("1"), 2, {line(10, QStringLiteral("1"))});
  for (const Case& c : cases) {
    // The same voucher changes its kind at every save.
    const Issue next = issue(QStringLiteral("1"), 2, {line(10, QStringLiteral("1"))}, c.kind);
    const long key = v.key;
    v = next;
    v.key = key;
    const SaveOutcome out = SaveStoreIssue(v);
    ASSERT_TRUE(out.saved) << out.refusal.toStdString();
    v.key = out.key;
    EXPECT_EQ(scalar(QStringLiteral("select Dest_ID from tblTransHeaders where Trans_Head_ID=%1").arg(v.key)).toLongLong(), c.dest);
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(Reciever_ID,0) from tblTransHeaders where Trans_Head_ID=%1").arg(v.key))
                  .toLongLong(),
              c.reciever);
    EXPECT_EQ(count(QStringLiteral("tblDetailsDest where Trans_Header_ID=%1").arg(v.key)), c.destRow ? 1 : 0) << c.kind;
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(max(Dest_Employee_ID),0) from tblDetailsDest where Trans_Header_ID=%1")
                         .arg(v.key))
                  .toLongLong(),
              c.destEmployee);
    EXPECT_EQ(count(QStringLiteral("tblDetailsDep where Trans_Header_ID=%1 and StoreKeeper_ID=21").arg(v.key)), 1);
    EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1").arg(v.key)), 1);
  }
  EXPECT_EQ(stock(2), 9.0) << "the voucher took its one item once, whatever its kind";
}

TEST_F(StoreDocuments, AnAdditionWhoseItemsLeftItsStoreStays) {
  const long permit = stockUp(2, QStringLiteral("5"));
  ASSERT_TRUE(SaveStoreIssue(issue(QStringLiteral("1"), 2, {line(10, QStringLiteral("3"))})).saved);
  // Deleting it, taking less in, or moving it to another store would leave less than nothing.
  EXPECT_THROW(conn().Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1").arg(permit)), ado::Error);
  const long source =
      scalar(QStringLiteral("select Trans_Head_ID_Child from tblTransHeaders where Trans_Head_ID=%1").arg(permit)).toLongLong();
  Addition edit = addition(QStringLiteral("901"), 2, {line(10, QStringLiteral("2"))}, source);
  edit.key = permit;
  EXPECT_FALSE(SaveStoreAddition(edit).saved);
  edit.lines = SourceDocumentLines(source);
  edit.dest = 3;
  EXPECT_EQ(SaveStoreAddition(edit).refusal, kLinked);
  EXPECT_EQ(stock(2), 2.0);
  // Saved again unchanged it passes; more than its source gave it cannot take in.
  edit.dest = 2;
  EXPECT_TRUE(SaveStoreAddition(edit).saved);
  edit.lines.push_back(line(10, QStringLiteral("4")));
  EXPECT_FALSE(SaveStoreAddition(edit).saved);
  EXPECT_EQ(stock(2), 2.0);
  // A line written or changed by hand is held to the same rule.
  EXPECT_THROW(conn().Execute(QStringLiteral("update tblTransDetailsItems set Item_Quantity=0 where Trans_Header_ID=%1").arg(permit)),
               ado::Error);
  EXPECT_EQ(stock(2), 2.0);
}

// Home 2 transfers its 10 shirts to home 3, whose permit takes them in: from then on the
// transfer is home 3's stock and stays as it is, whatever is changed in it.
TEST_F(StoreDocuments, ATransferTakenInByTheOtherHomeStaysAsItIs) {
  stockUp(2, QStringLiteral("10"));
  Issue transfer = issue(QStringLiteral("1"), 2, {line(10, QStringLiteral("10"))}, kTransfer);
  const SaveOutcome sent = SaveStoreIssue(transfer);
  ASSERT_TRUE(sent.saved) << sent.refusal.toStdString();
  transfer.key = sent.key;
  Addition takeIn = addition(QStringLiteral("2"), 3, SourceDocumentLines(sent.key), sent.key);
  takeIn.treatType = 2;
  takeIn.giver = 2;
  const SaveOutcome taken = SaveStoreAddition(takeIn);
  ASSERT_TRUE(taken.saved) << taken.refusal.toStdString();

  struct Case { const char* what; std::vector<ItemLine> lines; int kind; };
  const Case cases[] = {
      {"fewer shirts", {line(10, QStringLiteral("2"))}, kTransfer},
      {"trousers instead", {line(11, QStringLiteral("2"))}, kTransfer},
      {"the same again", {line(10, QStringLiteral("10"))}, kTransfer},
      {"used by the home itself", {line(10, QStringLiteral("10"))}, kInternalUse},
  };
  for (const Case& c : cases) {
    Issue edit = issue(QStringLiteral("1"), 2, c.lines, c.kind);
    edit.key = transfer.key;
    const SaveOutcome out = SaveStoreIssue(edit);
    EXPECT_FALSE(out.saved) << c.what;
    EXPECT_EQ(out.refusal, kTakenInEdit) << c.what;
    EXPECT_EQ(stock(2), 0.0) << c.what;
    EXPECT_EQ(stock(3), 10.0) << c.what;
  }
  // Whatever writes it, the database keeps it too; a delete is refused as a linked row.
  for (const QString& sql : {QStringLiteral("update tblTransDetailsItems set Item_Quantity=2 where Trans_Header_ID=%1"),
                             QStringLiteral("delete from tblTransDetailsItems where Trans_Header_ID=%1"),
                             QStringLiteral("update tblTransHeaders set Dep_ID=3, Dest_ID=2 where Trans_Head_ID=%1"),
                             QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1")}) {
    try {
      conn().Execute(sql.arg(transfer.key));
      ADD_FAILURE() << sql.toStdString() << " passed";
    } catch (const ado::Error& e) {
      EXPECT_TRUE(ado::isIntegrityViolation(e.number())) << e.description().toStdString();
    }
  }
  EXPECT_EQ(stock(2), 0.0);
  EXPECT_EQ(stock(3), 10.0);
  // Once the permit is gone (home 3 still holds what it took), the transfer is the home's own again.
  conn().Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1").arg(taken.key));
  Issue fewer = issue(QStringLiteral("1"), 2, {line(10, QStringLiteral("2"))}, kTransfer);
  fewer.key = transfer.key;
  EXPECT_TRUE(SaveStoreIssue(fewer).saved);
  EXPECT_EQ(stock(2), 8.0);
}

// A home takes in the transfer another home sent it, each home's clerk saving through his own
// screen (on the server as his own role: the receiving clerk reads the transfer but may not
// write it). The transfer is the sender's still: the receiving clerk's role changes none of
// it, and once taken in nobody does.
TEST_F(StoreDocuments, TheReceivingHomesClerkTakesInTheTransferSentToHim) {
  exec(QStringLiteral("insert into tblUsers (User_ID, User_Name, User_Password, Sec_Level, Dep_ID) values "
                      "(2, N'كاتب دار الأمل', '1234', 3, 2), (3, N'كاتب دار الرحمة', '1234', 3, 3)"));
  exec(QStringLiteral("insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, FindRec, "
                      "Auth_Dep) values (2, 29, 1, 1, 1, 1, 1, 1, 0), (3, 28, 1, 1, 1, 1, 1, 1, 0)"));
  stockUp(2, QStringLiteral("10"));
  fenvaro::core::ConnStr = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("test.db")));

  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(2));
  fenvaro::core::CurrentUserID = QStringLiteral("2");
  Issue transfer = issue(QStringLiteral("301"), 2, {line(10, QStringLiteral("4")), line(10, QStringLiteral("2"))}, kTransfer);
  transfer.user = QStringLiteral("2");
  const SaveOutcome sent = SaveStoreIssue(transfer);
  ASSERT_TRUE(sent.saved) << sent.refusal.toStdString();

  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(3));
  fenvaro::core::CurrentUserID = QStringLiteral("3");
  ASSERT_EQ(FindSourceDocument(QStringLiteral("301")), sent.key) << "the receiving home finds the transfer sent to it";
  Addition takeIn = addition(QStringLiteral("302"), 3, SourceDocumentLines(sent.key), sent.key);
  takeIn.treatType = 2;
  takeIn.giver = 2;
  takeIn.user = QStringLiteral("3");
  ASSERT_EQ(takeIn.lines.size(), 2u);
  const SaveOutcome taken = SaveStoreAddition(takeIn);
  EXPECT_TRUE(taken.saved) << taken.refusal.toStdString();
  EXPECT_EQ(stock(3), 6.0);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=7 and Trans_Head_ID_Child=%1").arg(sent.key)), 1);
  // Saved again as it stands, it still passes; a second permit of it is refused.
  takeIn.key = taken.key;
  EXPECT_TRUE(SaveStoreAddition(takeIn).saved);
  Addition twice = takeIn;
  twice.key = 0;
  twice.code = QStringLiteral("303");
  EXPECT_EQ(SaveStoreAddition(twice).refusal, kSourceTaken);
  EXPECT_EQ(stock(3), 6.0);

  // The receiving clerk's own statements change nothing of the sender's transfer (on the
  // server not even what no permit relies on: the transfer is not his to write).
  for (const QString& sql : {QStringLiteral("update tblTransDetailsItems set Item_Quantity=60 where Trans_Header_ID=%1"),
                             QStringLiteral("delete from tblTransDetailsItems where Trans_Header_ID=%1"),
                             QStringLiteral("update tblTransHeaders set HeadNotes='x' where Trans_Head_ID=%1")}) {
    if (!fenvaro::testing::OnServer() && sql.contains(QStringLiteral("HeadNotes"))) continue;
    try {
      conn().Execute(sql.arg(sent.key));
    } catch (const ado::Error&) {
    }
  }
  EXPECT_EQ(count(QStringLiteral("tblTransDetailsItems where Trans_Header_ID=%1 and Item_Quantity in (4, 2)").arg(sent.key)), 2);
  EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID=%1 and HeadNotes is null").arg(sent.key)), 1);
  ASSERT_TRUE(fenvaro::testing::ReopenAsUsersRole(1));
  EXPECT_EQ(stock(3), 6.0);
  EXPECT_EQ(stock(2), 4.0);
}

// A permit takes in what its source gives when it is saved: a source changed on another
// workstation after the screen showed it refuses the permit, which writes nothing.
TEST_F(StoreDocuments, APermitTakesInWhatItsSourceGivesWhenSaved) {
  stockUp(2, QStringLiteral("100"));
  stockUp(2, QStringLiteral("100"), 11);
  struct Case {
    const char* what;
    std::vector<ItemLine> edited;  // the transfer as the other workstation leaves it
    bool taken;
  };
  const Case cases[] = {
      {"fewer shirts", {line(10, QStringLiteral("2")), line(11, QStringLiteral("3"))}, false},
      {"trousers instead of shirts", {line(11, QStringLiteral("5")), line(11, QStringLiteral("3"))}, false},
      {"a line more", {line(10, QStringLiteral("5")), line(11, QStringLiteral("3")), line(10, QStringLiteral("1"))}, false},
      {"a line less", {line(10, QStringLiteral("5"))}, false},
      {"another value", {ReadItemLine(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("5"),
                                      QStringLiteral("0"), QStringLiteral("11"), QString()),
                         line(11, QStringLiteral("3"))}, false},
      {"the same lines in another order", {line(11, QStringLiteral("3")), line(10, QStringLiteral("5"))}, true},
  };
  int number = 0;
  long first = 0;  // the first transfer, changed and never taken in
  for (const Case& c : cases) {
    ++number;
    Issue transfer = issue(QString::number(600 + number), 2, {line(10, QStringLiteral("5")), line(11, QStringLiteral("3"))}, kTransfer);
    const SaveOutcome sent = SaveStoreIssue(transfer);
    ASSERT_TRUE(sent.saved) << c.what << ": " << sent.refusal.toStdString();
    if (first == 0) first = sent.key;
    Addition takeIn = addition(QString::number(700 + number), 3, SourceDocumentLines(sent.key), sent.key);  // shown
    takeIn.treatType = 2;
    takeIn.giver = 2;
    transfer.key = sent.key;
    transfer.lines = c.edited;
    ASSERT_TRUE(SaveStoreIssue(transfer).saved) << c.what;  // saved elsewhere meanwhile
    const double before = stock(3) + stock(3, 11);
    const SaveOutcome out = SaveStoreAddition(takeIn);
    EXPECT_EQ(out.saved, c.taken) << c.what;
    EXPECT_EQ(out.refusal, c.taken ? QString() : kSourceChanged) << c.what;
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Type=7 and Trans_Head_ID_Child=%1").arg(sent.key)), c.taken ? 1 : 0)
        << c.what;
    if (!c.taken) {
      EXPECT_EQ(stock(3) + stock(3, 11), before) << c.what;
    }
  }
  // Taken in as it stands now, it passes. Until then its header is written as any other.
  for (const char* giver : {"50", "NULL"})
    EXPECT_NO_THROW(conn().Execute(
        QStringLiteral("update tblTransHeaders set Person_ID=%1 where Trans_Head_ID=%2").arg(QString::fromLatin1(giver)).arg(first)));
  Addition again = addition(QStringLiteral("799"), 3, SourceDocumentLines(first), first);
  again.treatType = 2;
  again.giver = 2;
  const SaveOutcome out = SaveStoreAddition(again);
  EXPECT_TRUE(out.saved) << out.refusal.toStdString();
}

// Four copies edit transfers again and again while four others take them in, each reading
// the transfer's lines as its screen shows them and saving a moment later: no permit ever
// holds other items than its transfer gives.
TEST_F(StoreDocuments, CopiesEditingTransfersWhileOthersTakeThemInNeverMakeItems) {
  stockUp(2, QStringLiteral("5000"));
  stockUp(2, QStringLiteral("5000"), 11);
  constexpr int kTransfers = 8;
  std::vector<long> transfers;
  for (int n = 0; n < kTransfers; ++n) {
    const SaveOutcome sent = SaveStoreIssue(issue(QString::number(1000 + n), 2, {line(10, QStringLiteral("5"))}, kTransfer));
    ASSERT_TRUE(sent.saved) << sent.refusal.toStdString();
    transfers.push_back(sent.key);
  }
  const QString database = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("test.db")));
  fenvaro::core::Conn.Close();
  const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
      8,
      [&](int) { fenvaro::testing::OpenCopyConnection(database); },
      [&](int copy) {
        const int pair = copy % 4;
        auto mine = [&](int n) { return n % 4 == pair; };
        if (copy < 4) {
          // An editor: its transfers changed round after round, until every one is taken in.
          for (int round = 0; round < 10; ++round) {
            bool open = false;
            for (int n = 0; n < kTransfers; ++n) {
              if (!mine(n)) continue;
              Issue edit = issue(QString::number(1000 + n), 2,
                                 {line(round % 2 ? 11 : 10, QString::number(1 + (round * 7 + n) % 9))}, kTransfer);
              edit.key = transfers[static_cast<size_t>(n)];
              const SaveOutcome out = SaveStoreIssue(edit);
              QThread::usleep(10000);  // the user's pause: the database is not the editors' alone
              if (out.saved) open = true;
              else if (out.refusal != kTakenInEdit) return 3;
            }
            if (!open) return 0;
          }
          return 0;
        }
        // A taker: shows a transfer, saves a moment later; shown again when refused.
        int code = 2000 + pair * 100;
        for (int n = 0; n < kTransfers; ++n) {
          if (!mine(n)) continue;
          const long source = transfers[static_cast<size_t>(n)];
          for (int attempt = 0; attempt < 100; ++attempt) {
            Addition takeIn = addition(QString::number(++code), 3, SourceDocumentLines(source), source);
            takeIn.treatType = 2;
            takeIn.giver = 2;
            QThread::usleep(2000);
            const SaveOutcome out = SaveStoreAddition(takeIn);
            if (out.saved) break;
            if (out.refusal != kSourceChanged) {
              std::fprintf(stderr, "copy %d refused: %s\n", copy, qPrintable(out.refusal));
              return 3;
            }
          }
        }
        return 0;
      });
  fenvaro::core::Conn = ado::Connection();
  fenvaro::core::Conn.Open(database);
  EXPECT_EQ(statuses, std::vector<int>(8, 0));
  EXPECT_GT(count(QStringLiteral("tblTransHeaders where Trans_Type=7 and Trans_Head_ID_Child is not null")), 0);
  // Per permit and sub-item: what it took in against what its transfer gives.
  EXPECT_EQ(count(QStringLiteral(
                "(select a.Trans_Head_ID, i.Item_Branched_ID from tblTransHeaders a cross join tblItemsBranched i "
                "where a.Trans_Type = 7 and a.Trans_Head_ID_Child is not null "
                "and COALESCE((select SUM(l.Item_Quantity) from tblTransDetailsItems l where l.Trans_Header_ID = a.Trans_Head_ID "
                "and l.Item_ID = i.Item_Branched_ID), 0) <> COALESCE((select SUM(l.Item_Quantity) from tblTransDetailsItems l "
                "where l.Trans_Header_ID = a.Trans_Head_ID_Child and l.Item_ID = i.Item_Branched_ID), 0)) x")),
            0);
  EXPECT_EQ(count(QStringLiteral("VWStoreItems where Item_Total < 0")), 0);
}

// Eight copies issue 2 of a sub-item from a store that holds 10, at once.
TEST_F(StoreDocuments, CopiesIssuingAtOnceNeverTakeMoreThanTheStoreHolds) {
  stockUp(2, QStringLiteral("10"));
  const QString database = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("test.db")));
  fenvaro::core::Conn.Close();
  const QString refused = StockRefusal(vb::Currency::fromInt(2), vb::Currency::fromInt(0), QStringLiteral("قميص"));
  const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
      8,
      [&](int) {
        fenvaro::testing::OpenCopyConnection(database);
      },
      [&](int copy) {
        const SaveOutcome out = SaveStoreIssue(issue(QString::number(100 + copy), 2, {line(10, QStringLiteral("2"))}));
        if (out.saved) return 1;
        if (out.refusal == refused) return 2;
        std::fprintf(stderr, "copy %d refused: %s\n", copy, qPrintable(out.refusal));
        return 3;
      });
  fenvaro::core::Conn = ado::Connection();
  fenvaro::core::Conn.Open(database);
  std::vector<int> sorted = statuses;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2})) << "five saved, three refused with available 0";
  EXPECT_EQ(stock(2), 0.0);
}

// Eight copies add, issue and delete at once in two stores: no figure goes below nothing.
TEST_F(StoreDocuments, CopiesMixingAdditionsIssuesAndDeletesNeverLeaveLessThanNothing) {
  const long permits[] = {stockUp(2, QStringLiteral("3")), stockUp(3, QStringLiteral("3"))};
  // Each copy's additions take in receipts of their own, written before the copies start.
  long sources[8][4] = {};
  std::vector<ItemLine> given[8][4];
  for (int copy = 0; copy < 8; ++copy)
    for (int round = 0; round < 4; ++round) {
      sources[copy][round] = receipt(QString::number(7000 + copy * 10 + round), 2 + copy % 2, QStringLiteral("1"));
      given[copy][round] = SourceDocumentLines(sources[copy][round]);
    }
  const QString database = fenvaro::testing::ConnectionStringOf(dir.filePath(QStringLiteral("test.db")));
  fenvaro::core::Conn.Close();
  const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
      8,
      [&](int) {
        fenvaro::testing::OpenCopyConnection(database);
      },
      [&](int copy) {
        const long store = 2 + copy % 2;
        for (int round = 0; round < 4; ++round) {
          switch ((copy / 2 + round) % 4) {
            case 0:
              SaveStoreIssue(issue(QString::number(copy * 10 + round), store, {line(10, QStringLiteral("2"))}));
              break;
            case 1:
              SaveStoreAddition(
                  addition(QString::number(500 + copy * 10 + round), store, given[copy][round], sources[copy][round]));
              break;
            case 2:
              try {
                fenvaro::core::Conn.Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1").arg(permits[copy % 2]));
              } catch (const ado::Error&) {
              }
              break;
            default:
              SaveStoreIssue(issue(QString::number(copy * 10 + round), store, {line(10, QStringLiteral("1.5"))}));
          }
        }
        return 0;
      });
  fenvaro::core::Conn = ado::Connection();
  fenvaro::core::Conn.Open(database);
  EXPECT_EQ(statuses, std::vector<int>(8, 0));
  EXPECT_EQ(count(QStringLiteral("VWStoreItems where Item_Total < 0")), 0);
  // Every figure is what the documents make it.
  for (long store : {2L, 3L}) {
    const double documents =
        scalar(QStringLiteral("select coalesce(sum(case h.Trans_Type when 7 then l.Item_Quantity else -l.Item_Quantity end),0) "
                              "from tblTransDetailsItems l join tblTransHeaders h on h.Trans_Head_ID=l.Trans_Header_ID "
                              "where (h.Trans_Type=7 and h.Dest_ID=%1) or (h.Trans_Type=6 and h.Dep_ID=%1)")
                   .arg(store))
            .toDouble();
    EXPECT_EQ(stock(store), documents) << store;
    EXPECT_GE(documents, 0.0) << store;
  }
}

}  // namespace
