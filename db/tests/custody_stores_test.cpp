// The balances of the custodies and the homes' committees, the stock of the stores and the
// receipts still to enter a store, as documents make them; the rules the document tables
// keep for store issues and for documents that others name; the catalogue's and the
// deposits' tables.

#include <ado/ado.h>
#include <db/database.h>

#include "prepared_file.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CustodyStores : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db::testing::openPreparedFile(conn, dir.filePath(QStringLiteral("fenvaro.db")));
        // Two departments of the administration and two homes, each with its custody account.
        exec("insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values "
             "(1, '060101', 'الإدارة', 1), (2, '060102', 'الحسابات', 1), (3, '060103', 'دار الأمل', 2), (4, '060104', 'دار الرحمة', 2)");
        exec("insert into tblSuppClientDonator (Person_ID, Person_Name) values (50, 'متبرع'), (60, 'مستفيد')");
    }

    void exec(const char* sql) { conn.Execute(QString::fromUtf8(sql)); }
    void exec(const QString& sql) { conn.Execute(sql); }
    vb::Variant scalar(const QString& sql)
    {
        auto rs = conn.Execute(sql);
        return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    }
    QString custodyOf(int dep)
    {
        return scalar(QStringLiteral("select Acc_Code from tblAccounts where Parent_ID='010204' and RltedTblID='tblDepartment/%1'")
                          .arg(dep))
            .toString();
    }
    // A header of the kind; answers its key.
    long header(int type, const QString& columns = {}, const QString& values = {})
    {
        exec(QStringLiteral("insert into tblTransHeaders (Trans_Type%1) values (%2%3)")
                 .arg(columns.isEmpty() ? QString() : u',' + columns, QString::number(type),
                      values.isEmpty() ? QString() : u',' + values));
        return static_cast<long>(scalar(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).toLongLong());
    }
    void moneyLine(long head, const QString& amount, const QString& more = {}, const QString& moreValues = {})
    {
        exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money%1) values (%2, %3%4)")
                 .arg(more.isEmpty() ? QString() : u',' + more, QString::number(head), amount,
                      moreValues.isEmpty() ? QString() : u',' + moreValues));
    }
    // A journal entry moving `amount` from the donations account of department 1 to the
    // custody of `dep` (kind 13 or 16).
    void advance(int dep, const QString& amount, int kind = 13)
    {
        const long h = header(kind, QStringLiteral("Trans_Date, DailyCode, MoneyType"),
                              QStringLiteral("'2025-07-01', CAST((SELECT COUNT(*) + 1 FROM tblTransHeaders) AS VARCHAR(10)), 2"));
        const QString custody = QStringLiteral("(select Acc_ID from tblAccounts where Acc_Code='%1')").arg(custodyOf(dep));
        moneyLine(h, amount, QStringLiteral("Acc_ID, Acc_Type, Currency_Type_ID"), custody + QStringLiteral(", 1, 1"));
        moneyLine(h, amount, QStringLiteral("Acc_ID, Acc_Type, Currency_Type_ID"),
                  QStringLiteral("(select Acc_ID from tblAccounts where Parent_ID='41' and RltedTblID='tblDepartment/1'), 0, 1"));
    }
    double currentValue(int dep)
    {
        return scalar(QStringLiteral("select CurrentValue from VWDepTotalMoney where Account_Code='%1'").arg(custodyOf(dep))).toDouble();
    }
    double permanentAdvance(int dep)
    {
        return scalar(QStringLiteral("select Donation_Money from VWLoanPermanent where ReciverAcc_ID='%1'").arg(custodyOf(dep))).toDouble();
    }
    double committee(int home, const char* year, int place)
    {
        return scalar(QStringLiteral("select curr_Money from vwGetLgnaDataYearSum where Dep_ID=%1 and yearDate='%2' and place_id=%3")
                          .arg(home)
                          .arg(QString::fromLatin1(year))
                          .arg(place))
            .toDouble();
    }
    double stock(int store, int item)
    {
        return scalar(QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=%1 and Item_ID=%2").arg(store).arg(item)).toDouble();
    }
    // A store document of the kind with one line of `quantity` of the sub-item, valued as the
    // screens value a line.
    long storeDocument(int type, const QString& columns, const QString& values, int item, const QString& quantity)
    {
        const long h = header(type, columns, values);
        exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity, Item_Value) values (%1, %2, %3, 10)")
                 .arg(h)
                 .arg(item)
                 .arg(quantity));
        return h;
    }
    // `quantity` of sub-item `item` brought into `store` by a permit (of the treatment given)
    // taking in an in-kind receipt of them: the permit and its line in one transaction, as a
    // permit takes in what its source gave when the transaction ends.
    long takenIn(int store, int treatType, int item, const QString& quantity)
    {
        const long receipt = storeDocument(5, QStringLiteral("Dest_ID, TreatType"), QStringLiteral("%1, 0").arg(store), item, quantity);
        conn.BeginTrans();
        const long permit = storeDocument(7, QStringLiteral("Dest_ID, TreatType, Trans_Head_ID_Child"),
                                          QStringLiteral("%1, %2, %3").arg(store).arg(treatType).arg(receipt), item, quantity);
        conn.CommitTrans();
        return permit;
    }
    std::int32_t refusal(const QString& sql)
    {
        try {
            conn.Execute(sql);
        } catch (const ado::Error& e) {
            return e.number();
        }
        return 0;
    }

    QTemporaryDir dir;
    ado::Connection conn;
};

TEST_F(CustodyStores, ACustodyHoldsItsAdvanceLessItsPermissionsAndMovesWithTransfers)
{
    advance(1, QStringLiteral("1000"));
    const long permission = header(9, QStringLiteral("Dep_ID, MoneyType"), QStringLiteral("1, 1"));
    moneyLine(permission, QStringLiteral("250.5"), QStringLiteral("Acc_Type"), QStringLiteral("1"));
    moneyLine(permission, QStringLiteral("NULL"), QStringLiteral("Acc_Type"), QStringLiteral("1"));  // a blank line
    EXPECT_EQ(currentValue(1), 749.5);
    EXPECT_EQ(permanentAdvance(1), 1000.0);
    EXPECT_EQ(scalar(QStringLiteral("select total from VWDepDonationBalance where Acc_Code='%1' and Currency_Type_ID=1")
                         .arg(custodyOf(1)))
                  .toDouble(),
              1000.0)
        << "the custody's balance screen shows the advance";

    // A transfer of 300 from department 1's safe to department 2's.
    const long transfer = header(14, QStringLiteral("Dep_ID, Dest_ID"), QStringLiteral("1, 2"));
    moneyLine(transfer, QStringLiteral("300"));
    EXPECT_EQ(currentValue(1), 449.5);
    EXPECT_EQ(currentValue(2), 300.0);
    EXPECT_EQ(scalar(QStringLiteral("select CurrentValue from VWDepTotalMoney where Dest_ID=2")).toDouble(), 300.0);
    EXPECT_EQ(permanentAdvance(2), 0.0) << "a transfer is no advance";

    // An opening balance counts with the advance; a spending of a home counts against its
    // committee, not its custody.
    advance(3, QStringLiteral("200"), 16);
    exec("insert into tblDep_Debits (Dep_ID, Check_NO, Check_Value, Check_Date) values (3, '10', 80, '2026-01-02')");
    const long homeSpending = header(10, QStringLiteral("Dep_ID, Trans_Date"), QStringLiteral("3, '2026-01-05'"));
    moneyLine(homeSpending, QStringLiteral("50"));
    EXPECT_EQ(currentValue(3), 200.0);
    EXPECT_EQ(permanentAdvance(3), 200.0);
    EXPECT_EQ(currentValue(4), 0.0) << "a custody without movements holds nothing";
}

TEST_F(CustodyStores, AHomesCommitteeHasItsChequesOfTheYearLessItsPermissions)
{
    exec("insert into tblPlaces (Place_ID, Place_Name) values (900, 'مدينة الاختبار')");
    exec("insert into tblDep_Debits (Dep_ID, Check_NO, Check_Value, Check_Date) values "
         "(3, '11', 1000, '2011-03-01'), (3, '12', 500, '2012-01-10'), (4, '13', 70, '2011-03-01')");
    exec("insert into tblDep_Debits (Dep_ID, Check_NO, Check_Value, Check_Date, Place_ID) values (3, '14', 90, '2011-05-01', 900)");
    const long spent = header(10, QStringLiteral("Dep_ID, Trans_Date"), QStringLiteral("3, '2011-12-31'"));
    moneyLine(spent, QStringLiteral("150"));
    moneyLine(spent, QStringLiteral("250"));
    const long inCairo = header(10, QStringLiteral("Dep_ID, Trans_Date, Place_ID"), QStringLiteral("3, '2011-06-01', 900"));
    moneyLine(inCairo, QStringLiteral("40"));
    const long unfunded = header(10, QStringLiteral("Dep_ID, Trans_Date"), QStringLiteral("4, '2013-02-01'"));
    // A committee that was handed nothing cannot spend: the database refuses the line.
    EXPECT_THROW(moneyLine(unfunded, QStringLiteral("25")), ado::Error);

    struct Case { int home; const char* year; int place; double money; };
    const Case cases[] = {
        {3, "2011", 0, 600}, {3, "2012", 0, 500}, {3, "2011", 900, 50}, {4, "2011", 0, 70},
    };
    for (const Case& c : cases)
        EXPECT_EQ(committee(c.home, c.year, c.place), c.money) << c.home << " " << c.year << " " << c.place;
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from vwGetLgnaDataYearSum where Dep_ID=3")).toInt(), 3)
        << "one row per year and governorate";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from vwGetLgnaDataYearSum where Dep_ID=3 and yearDate='2010'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from vwGetLgnaDataYearSum where Dep_ID=4 and yearDate='2013'")).toInt(), 0)
        << "a year without a cheque has nothing to spend";

    // The expense follow-up lists each permission of the home with its total.
    EXPECT_EQ(scalar(QStringLiteral("select sumDonation_Money from vwDap_MsrofatSum where Trans_Head_ID=%1").arg(spent)).toDouble(), 400.0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from vwDap_MsrofatSum where Dep_ID=3")).toInt(), 2);
    // The cheques with their home and the bank of their branch.
    exec("insert into tblBank (Bank_ID, Bank_Code, Bank_Name) values (1, '130101', 'بنك')");
    exec("insert into tblBankBranch (BankBranch_ID, Bank_ID, BankBranch_Code, BankBranch_Name) values (5, 1, '13010101', 'فرع')");
    exec("update tblDep_Debits set BankBranch_ID = 5 where Check_NO = '11'");
    auto info = conn.Execute(QStringLiteral("select Dep_Name, Bank_ID, Check_Value, Place_ID from vwDep_Debits_Info where Check_NO='11'"));
    ASSERT_FALSE(info.Eof());
    EXPECT_EQ(info.Fields(0).toString(), QStringLiteral("دار الأمل"));
    EXPECT_EQ(info.Fields(1).Value().toInt(), 1);
    EXPECT_EQ(info.Fields(2).Value().toDouble(), 1000.0);
    EXPECT_TRUE(info.Fields(3).Value().isNull()) << "no governorate is kept as Null";
}

TEST_F(CustodyStores, AStoreHoldsItsPermitsLessItsIssuesAndATransferMovesWithItsTwoDocuments)
{
    // Sub-items 1 and 2; stores 1 and 3.
    takenIn(1, 0, 1, QStringLiteral("5"));
    takenIn(1, 1, 2, QStringLiteral("1.5"));
    takenIn(3, 0, 1, QStringLiteral("4"));
    storeDocument(6, QStringLiteral("Dep_ID, Dest_ID, TreatType"), QStringLiteral("1, 60, 0"), 1, QStringLiteral("3"));  // to a beneficiary
    storeDocument(6, QStringLiteral("Dep_ID, TreatType"), QStringLiteral("3, 3"), 1, QStringLiteral("1"));            // internal use
    // A transfer of 1.5 of sub-item 2 from store 1 to store 3: out with the issue at once,
    // in with store 3's permit naming it.
    const long issue = storeDocument(6, QStringLiteral("Dep_ID, Dest_ID, TreatType"), QStringLiteral("1, 3, 2"), 2, QStringLiteral("1.5"));
    struct Case { int store, item; double total; };
    const Case beforePermit[] = {{1, 1, 2}, {1, 2, 0}, {3, 1, 3}};
    for (const Case& c : beforePermit)
        EXPECT_EQ(stock(c.store, c.item), c.total) << c.store << "/" << c.item;
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from VWStoreItems where Dest_ID=3 and Item_ID=2")).toInt(), 0)
        << "store 3 has not received the transfer yet";

    // The permit and its line in one transaction: a permit takes in what its source gave when
    // the transaction ends.
    conn.BeginTrans();
    storeDocument(7, QStringLiteral("Dest_ID, TreatType, Trans_Head_ID_Child, Dep_ID"),
                  QStringLiteral("3, 2, %1, 1").arg(issue), 2, QStringLiteral("1.5"));
    conn.CommitTrans();
    EXPECT_EQ(stock(3, 2), 1.5);
    EXPECT_EQ(stock(1, 2), 0.0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from VWStoreItems where Item_Total>0 and Dest_ID=1")).toInt(), 1)
        << "the stock window of store 1 lists only what it holds";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from VWStoreItems where Dest_ID=60")).toInt(), 0)
        << "a beneficiary is no store";
}

TEST_F(CustodyStores, AReceiptWaitsForItsStoreUntilAPermitNamesIt)
{
    const long first = header(5, QStringLiteral("Trans_Code, Dest_ID, TreatType, Person_ID"), QStringLiteral("'12', 3, 0, 50"));
    header(5, QStringLiteral("Trans_Code, Dest_ID, TreatType, Person_ID"), QStringLiteral("'13', 3, 0, 50"));
    header(5, QStringLiteral("Trans_Code, Dest_ID, TreatType, Person_ID"), QStringLiteral("'14', 4, 0, 50"));
    auto waiting = [&](int dest) {
        QStringList codes;
        for (auto rs = conn.Execute(QStringLiteral("select Trans_Code from VWUnionDocTreats3 where Dest_ID=%1 order by Trans_Code").arg(dest));
             !rs.Eof(); rs.MoveNext())
            codes << rs.Fields(0).toString();
        return codes;
    };
    EXPECT_EQ(waiting(3), (QStringList{QStringLiteral("12"), QStringLiteral("13")}));
    // An inspection report naming the receipt does not take its items into a store.
    header(17, QStringLiteral("Trans_Head_ID_Child, Dest_ID"), QStringLiteral("%1, 3").arg(first));
    EXPECT_EQ(waiting(3).size(), 2);
    const long permit = header(7, QStringLiteral("Trans_Head_ID_Child, Dest_ID, TreatType"), QStringLiteral("%1, 3, 0").arg(first));
    EXPECT_EQ(waiting(3), (QStringList{QStringLiteral("13")}));
    EXPECT_EQ(waiting(4), (QStringList{QStringLiteral("14")}));

    // The receipt cannot be deleted while a document names it; once the permit is gone, the
    // inspection report still holds it.
    EXPECT_EQ(refusal(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1").arg(first)), ado::hr::IntegrityViolation);
    exec(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1").arg(permit));
    EXPECT_EQ(refusal(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID=%1").arg(first)), ado::hr::IntegrityViolation);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tblTransHeaders where Trans_Head_ID=%1").arg(first)).toInt(), 1);
}

// Money and quantities add exactly: ten thousand amounts of 0.0001 make 1, not a number
// beside it, in every figure.
TEST_F(CustodyStores, TenThousandSmallestAmountsMakeExactlyOneInEveryFigure)
{
    const QString custody = QStringLiteral("(select Acc_ID from tblAccounts where Acc_Code='%1')").arg(custodyOf(2));
    const long entry = header(13, QStringLiteral("Trans_Date"), QStringLiteral("'2011-02-01'"));
    const long receipt = storeDocument(5, QStringLiteral("Dest_ID, TreatType"), QStringLiteral("3, 0"), 9, QStringLiteral("1"));
    const long spending = header(10, QStringLiteral("Dep_ID, Trans_Date"), QStringLiteral("4, '2011-02-01'"));
    exec("insert into tblDep_Debits (Dep_ID, Check_Value, Check_Date) values (4, 2, '2011-01-01')");
    // Each line a row of its own, added one after another, every row's triggers firing for it;
    // one statement per kind of line, as compiling the document tables' triggers for each of
    // thirty thousand statements would cost far more than the rows themselves.
    const QString lines = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
    conn.BeginTrans();
    const long permit = header(7, QStringLiteral("Dest_ID"), QStringLiteral("3"));
    exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money, Acc_ID, Acc_Type, Currency_Type_ID) ")
         + lines.arg(10000) + QStringLiteral("select %1, 0.0001, %2, 1, 1 from n order by i").arg(entry).arg(custody));
    exec(QStringLiteral("insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) ") + lines.arg(10000)
         + QStringLiteral("select %1, 0.0001 from n order by i").arg(spending));
    exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity) ") + lines.arg(10000)
         + QStringLiteral("select %1, 9, 0.0001 from n order by i").arg(permit));
    // The permit takes in a receipt of one: its ten thousand lines add up to what the receipt gave.
    exec(QStringLiteral("update tblTransHeaders set Trans_Head_ID_Child = %1 where Trans_Head_ID = %2").arg(receipt).arg(permit));
    conn.CommitTrans();
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from tblTransDetailsMoney where Trans_Header_ID in (%1, %2) and Donation_Money = 0.0001")
                         .arg(entry)
                         .arg(spending))
                  .toInt(),
              20000);
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from tblTransDetailsItems where Trans_Header_ID = %1").arg(permit)).toInt(), 10000);
    const QString code = custodyOf(2);
    struct Case { QString query; double value; };
    const Case cases[] = {
        {QStringLiteral("select Donation_Money from VWLoanPermanent where ReciverAcc_ID='%1'").arg(code), 1},
        {QStringLiteral("select CurrentValue from VWDepTotalMoney where Account_Code='%1'").arg(code), 1},
        {QStringLiteral("select total from VWDepDonationBalance where Acc_Code='%1'").arg(code), 1},
        {QStringLiteral("select curr_Money from vwGetLgnaDataYearSum where Dep_ID=4 and yearDate='2011' and place_id=0"), 1},
        {QStringLiteral("select sumDonation_Money from vwDap_MsrofatSum where Trans_Head_ID=%1").arg(spending), 1},
        {QStringLiteral("select Item_Total from VWStoreItems where Dest_ID=3 and Item_ID=9"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalar(c.query).toDouble(), c.value) << c.query.toStdString();
}

TEST_F(CustodyStores, AStoreIssueNamesAPersonOrADepartmentAsItsKindSays)
{
    // Person 60 has a key that names no department, person 3 one that does.
    exec("insert into tblSuppClientDonator (Person_ID, Person_Name) values (3, 'مستفيد آخر')");
    struct Case { const char* what; int kind, treat, dest; bool stored; };
    const Case cases[] = {
        {"a donation issue to a beneficiary", 6, 0, 60, true},
        {"a donation issue to a person whose key is also a department's", 6, 0, 3, true},
        {"a donation issue to no one who exists", 6, 0, 61, false},
        {"a transfer to a department", 6, 2, 3, true},
        {"a transfer to a person's key", 6, 2, 60, false},
        {"an in-kind receipt to a home", 5, 0, 4, true},
        {"an in-kind receipt to a person's key", 5, 0, 50, false},
    };
    for (const Case& c : cases) {
        const std::int32_t refused = refusal(QStringLiteral("insert into tblTransHeaders (Trans_Type, TreatType, Dep_ID, Dest_ID) values (%1, %2, 1, %3)")
                                                 .arg(c.kind)
                                                 .arg(c.treat)
                                                 .arg(c.dest));
        EXPECT_EQ(refused, c.stored ? 0 : ado::hr::IntegrityViolation) << c.what;
    }
    // A stored issue keeps its person: changing its kind to a transfer is refused, and the
    // person cannot be removed while it names him.
    const long issue = header(6, QStringLiteral("TreatType, Dep_ID, Dest_ID"), QStringLiteral("0, 1, 60"));
    EXPECT_EQ(refusal(QStringLiteral("update tblTransHeaders set TreatType=2 where Trans_Head_ID=%1").arg(issue)), ado::hr::IntegrityViolation);
    EXPECT_EQ(refusal(QStringLiteral("delete from tblSuppClientDonator where Person_ID=60")), ado::hr::IntegrityViolation);
    EXPECT_EQ(refusal(QStringLiteral("delete from tblDepartment where Dep_ID=4")), ado::hr::IntegrityViolation)
        << "a home a receipt was destined to stays";
    EXPECT_EQ(refusal(QStringLiteral("delete from tblSuppClientDonator where Person_ID=3")), ado::hr::IntegrityViolation);
    // An issue to person 2 does not hold department 2.
    exec("insert into tblSuppClientDonator (Person_ID, Person_Name) values (2, 'مستفيد ثالث')");
    header(6, QStringLiteral("TreatType, Dep_ID, Dest_ID"), QStringLiteral("0, 1, 2"));
    EXPECT_EQ(refusal(QStringLiteral("delete from tblDepartment where Dep_ID=2")), 0);
}

TEST_F(CustodyStores, TheCatalogueKeepsOneSubItemPerCodeValueAndTheItemsDocumentsName)
{
    exec("insert into tblItems (Item_ID, Item_Code, Item_Name) values (1, '070101', 'ملابس'), (2, '070102', 'أغذية')");
    exec("insert into tblItemsBranched (Item_Branched_ID, Item_Branched_Code, Item_Branched_Name, Item_Main_ID, Item_Main_Code, ItemNewPrice)"
         " values (10, '070101001', 'قميص', 1, '070101', 25.5), (11, '070101002', 'بنطلون', 1, '070101', NULL)");
    struct Case { const char* what; const char* sql; std::int32_t result; };
    const Case cases[] = {
        {"a code another sub-item has", "insert into tblItemsBranched (Item_Branched_Code, Item_Branched_Name) values ('070101001', 'x')",
         ado::hr::IntegrityViolation},
        {"the same code with a leading zero more", "insert into tblItemsBranched (Item_Branched_Code, Item_Branched_Name) values ('0070101002', 'x')",
         ado::hr::IntegrityViolation},
        {"a price of 0", "update tblItemsBranched set ItemBadPrice = 0 where Item_Branched_ID = 11", ado::hr::IntegrityViolation},
        {"a sub-item under no main item that exists", "insert into tblItemsBranched (Item_Branched_Code, Item_Branched_Name, Item_Main_ID) values ('9', 'x', 8)",
         ado::hr::IntegrityViolation},
        {"a main item with sub-items", "delete from tblItems where Item_ID = 1", ado::hr::IntegrityViolation},
        {"a main item without", "delete from tblItems where Item_ID = 2", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(QString::fromUtf8(c.sql)), c.result) << c.what;

    // Items that a document's line names stay.
    const long receipt = header(5, QStringLiteral("Dest_ID"), QStringLiteral("3"));
    exec(QStringLiteral("insert into tblTransDetailsItems (Trans_Header_ID, Main_Item_ID, Item_ID, Item_Quantity, Item_Value) values (%1, 1, 11, 2, 10)").arg(receipt));
    EXPECT_EQ(refusal(QStringLiteral("delete from tblItemsBranched where Item_Branched_ID = 11")), ado::hr::IntegrityViolation);
    EXPECT_EQ(refusal(QStringLiteral("delete from tblItemsBranched where Item_Branched_ID = 10")), 0);

    auto rs = conn.Execute(QStringLiteral("select Item_ID, Item_Name, Item_Branched_ID, Item_Branched_Name from VWItems_BranchedItems"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 1);
    EXPECT_EQ(rs.Fields(1).toString(), QStringLiteral("ملابس"));
    EXPECT_EQ(rs.Fields(3).toString(), QStringLiteral("بنطلون"));
}

TEST_F(CustodyStores, ADepositsPeriodsKeepTheirOrderAndGoWithIt)
{
    exec("insert into tblDeposits (Deposit_ID, Deposit_Code, Deposit_Person_ID, Deposit_Value, Deposit_Returns_Type) values (1, 7, 50, 1000, 0)");
    // Entered out of date order: the order of entry is the order kept.
    exec("insert into tblDepositsTime (Deposit_ID, Deposit_Start_Date, Deposit_End_Date, Deposit_Status) values "
         "(1, '2024-03-01', '2024-08-31', NULL), (1, '2024-09-01', '2025-02-28', 0), (1, '2024-05-01', '2024-05-01', 1)");
    QStringList order;
    for (auto rs = conn.Execute(QStringLiteral("select Deposit_Start_Date from tblDepositsTime where Deposit_ID=1 order by DepositTime_ID"));
         !rs.Eof(); rs.MoveNext())
        order << rs.Fields(0).Value().toDate().toString(Qt::ISODate);
    EXPECT_EQ(order, (QStringList{QStringLiteral("2024-03-01"), QStringLiteral("2024-09-01"), QStringLiteral("2024-05-01")}));
    EXPECT_EQ(refusal(QStringLiteral("insert into tblDepositsTime (Deposit_ID, Deposit_Status) values (1, 2)")), ado::hr::IntegrityViolation);
    exec("delete from tblDeposits where Deposit_ID=1");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from tblDepositsTime")).toInt(), 0);
    EXPECT_EQ(refusal(QStringLiteral("insert into tblCurrencyExchange (Cur_ID, Exc_Date, Exc_value) values (1, '2024-01-01', 1)")),
              ado::hr::IntegrityViolation)
        << "the local currency has no rate";
}

// Each view is read for one custody, committee, store or account through indexes: no plan
// step reads a whole table of documents.
TEST_F(CustodyStores, EachViewIsReadForOneThroughIndexes)
{
    const char* statements[] = {
        "select * from VWDepTotalMoney where Account_Code='01020401'",
        "select * from VWDepTotalMoney where Dest_ID=3",
        "select * from VWLoanPermanent where ReciverAcc_ID='01020401'",
        "select * from VWDepDonationBalance where Acc_Code='01020401'",
        "select * from vwGetLgnaDataYearSum where Dep_ID=3 and yearDate='2011' and place_id=0",
        "select * from VWStoreItems where Item_Total>0 and Dest_ID=3",
        "select * from VWStoreItems where Dest_ID=3 AND Item_ID=17",
        "select * from VWUnionDocTreats3 where  Dest_ID=3",
        "select * from vwDap_MsrofatSum where Dep_ID=3",
        "select * from vwDep_Debits_Info where Rec_ID=5",
    };
    for (const char* s : statements) {
        QStringList steps;
        for (auto plan = conn.Execute(QStringLiteral("explain query plan ") + QString::fromUtf8(s)); !plan.Eof(); plan.MoveNext())
            steps << plan.Fields(3).Value().toString();
        for (const QString& step : steps) {
            // The views name the documents' tables h (headers), m (money lines), l (item
            // lines), p (permits) and c (cheques); the small master tables may be read whole.
            static const QRegularExpression wholeTable(QStringLiteral("^SCAN [hmlpc]( |$)"));
            const bool wholeDocuments = wholeTable.match(step).hasMatch();
            const bool allOfAKind = step.contains(QLatin1String("(Trans_Type=?)"));
            EXPECT_FALSE(wholeDocuments || allOfAKind) << s << "\n" << steps.join(u'\n').toStdString();
        }
    }
}

}  // namespace

namespace {

QStringList indexesOfHeaders(ado::Connection& conn)
{
    QStringList out;
    for (auto rs = conn.Execute(QStringLiteral("select name from sqlite_master where type='index' and tbl_name='tblTransHeaders' "
                                               "and name not like 'sqlite_%' order by name"));
         !rs.Eof(); rs.MoveNext())
        out << rs.Fields(0).toString();
    return out;
}

// The header table is made again when its destination loses its single reference: an older
// database keeps every document, detail row, month and index through it.
TEST(StoreDestinationUpgrade, AnOlderDatabaseKeepsItsDocumentsAndTheirIndexes)
{
    QTemporaryDir dir;
    ado::Connection conn;
    conn.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("fenvaro.db")));
    const auto& all = db::scripts();
    std::size_t upgrade = 0;
    while (upgrade < all.size() && qstrcmp(all[upgrade].name, "stores/issue_destinations.sql") != 0)
        ++upgrade;
    ASSERT_LT(upgrade, all.size());
    db::prepareUpTo(conn, upgrade);
    conn.ExecuteScript(QStringLiteral(
        "insert into tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) values (2, '060102', 'دار الأمل', 2);"
        "insert into tblSuppClientDonator (Person_ID, Person_Name) values (7, 'كافل');"
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Person_ID, Dest_ID, IsSk)"
        "  values (4, '000101', '2026-03-02', 20, 7, 2, 0), (5, '3', '2026-03-03', 5, 7, 2, NULL), (8, '1', '2026-03-04', 7, NULL, 2, NULL);"
        "update tblTransHeaders set Trans_Head_ID_Child = 5 where Trans_Head_ID = 8;"
        "insert into tblTransKfalaMonthDetails (TransHead_ID, KfalaMonth) values (4, '2026-02-01'), (4, '2026-03-01');"
        "insert into tblTransDetailsItems (Trans_Header_ID, Item_ID, Item_Quantity) values (5, 3, 2), (8, 3, 2);"
        "insert into tblDetailsDest (Trans_Header_ID, Dest_Employee_ID) values (5, NULL);"
        "insert into tblTransDetailsMoney (Trans_Header_ID, Donation_Money) values (4, 300);"
        "insert into tblTransHeaders (Trans_Head_ID, Trans_Type) values (12, 13);"
        "delete from tblTransHeaders where Trans_Head_ID = 12;"));
    const QStringList indexesBefore = indexesOfHeaders(conn);
    auto count = [&](const char* table) {
        return conn.Execute(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)).Fields(0).Value().toInt();
    };

    db::prepare(conn);

    EXPECT_EQ(count("tblTransHeaders"), 3);
    EXPECT_EQ(count("tblTransKfalaMonthDetails"), 2);
    EXPECT_EQ(count("tblTransDetailsItems"), 2);
    EXPECT_EQ(count("tblDetailsDest"), 1);
    EXPECT_EQ(count("tblTransDetailsMoney"), 1);
    for (const QString& index : indexesBefore)
        EXPECT_TRUE(indexesOfHeaders(conn).contains(index)) << index.toStdString();
    EXPECT_TRUE(conn.Execute(QStringLiteral("pragma foreign_key_check")).Eof());
    // The rules of the old table hold: a receipt number once per home and year, a key never
    // given twice, a document another names stays.
    EXPECT_THROW(conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Code, Trans_Date, Trans_Type, Dest_ID, IsSk) "
                                             "values ('000101', '2026-07-01', 20, 2, 0)")),
                 ado::Error);
    conn.Execute(QStringLiteral("insert into tblTransHeaders (Trans_Type) values (13)"));
    EXPECT_EQ(conn.Execute(QStringLiteral("select max(Trans_Head_ID) from tblTransHeaders")).Fields(0).Value().toInt(), 13);
    EXPECT_THROW(conn.Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = 5")), ado::Error);
    conn.Execute(QStringLiteral("delete from tblTransHeaders where Trans_Head_ID = 4"));
    EXPECT_EQ(count("tblTransKfalaMonthDetails"), 0) << "the months still go with their receipt";
}

}  // namespace
