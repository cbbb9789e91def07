// Numbers that stand once in their scope, on each engine (ADO_TEST_ENGINE=postgres for the
// server): a database that already held a number twice opens and keeps both, takes no third;
// copies of the program writing one number at the same moment store it once, and a refused
// copy leaves nothing of its document behind.

#include <ado/ado.h>
#include <ado/pgtest.h>
#include <db/database.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "RunCopies.h"

namespace {

// Compares the whole value, so an unset variable or any other text selects SQLite.
bool onPostgres()
{
    return qgetenv("ADO_TEST_ENGINE") == "postgres";
}

class NumbersOnce : public ::testing::Test {
protected:
    // Gives each test a new database that no script has run on yet, so a test chooses for itself
    // how far to prepare it. GTEST_SKIP returns from here, and gtest then leaves the test body
    // out, so no test meets an unopened connection.
    void SetUp() override
    {
        if (onPostgres() && !ado::pgtest::available())
            GTEST_SKIP() << "PostgreSQL is not installed";
        // The string is kept in a member, not only handed to Open, because the copies in the last
        // test open their own connections to this same database.
        database = onPostgres() ? ado::pgtest::newDatabase()
                                : QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("fenvaro.db"));
        conn.Open(database);
    }

    // `where` is pasted straight after "from", so it is a table name with an optional where
    // clause, as in "tblItems where Item_Code = '9001'".
    long long count(const QString& where)
    {
        return conn.Execute(QStringLiteral("select count(*) from ") + where).Fields(0).Value().toLongLong();
    }

    // The statement refused with a message holding `message`.
    void expectRefused(const QString& sql, const QString& message)
    {
        // Three things must hold: the statement throws, the error number is that of an integrity
        // violation, and the text holds the message. A lock timeout or a mistyped column therefore
        // does not pass for a refusal. An exception that is not an ado::Error leaves this function
        // and fails the test.
        try {
            conn.Execute(sql);
            ADD_FAILURE() << "passed: " << sql.toStdString();
        } catch (const ado::Error& e) {
            EXPECT_EQ(e.number(), ado::hr::IntegrityViolation) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(message)) << e.description().toStdString();
        }
    }

    // Declared before `conn` so that it is destroyed after it: the connection is gone before the
    // directory holding the SQLite file is removed.
    QTemporaryDir dir;
    QString database;
    ado::Connection conn;
};

// The messages of the rules, which expectRefused and the copies look for as part of the error's
// description. A rule whose wording changes needs the same change here.
const QString kJournalTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا القيد من قبل");
const QString kCodeTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الكود من قبل");
const QString kReceiptTaken = QStringLiteral("عفوا لقد سبق تسجيل هذا الايصال من قبل");
const QString kVoucherTaken = QStringLiteral("عفوا كود الايصال مدخل من قبل");
const QString kChequeTaken = QStringLiteral("عفوا رقم الشيك المدخل مسجل من قبل");
const QString kLicenseTaken = QStringLiteral("عفوا لقد تم إدخال كود الترخيص من قبل");
const QString kPersonCodeTaken = QStringLiteral("عفوا لقد سبق تسجيل شخص بهذا الكود من قبل");

TEST_F(NumbersOnce, AnOlderDatabaseKeepsTheNumbersItHeldTwiceAndTakesNoNewRepeat)
{
    const auto& all = db::scripts();
    // The rule's position in the list is also the number of scripts in front of it, so preparing
    // up to that position gives a database as it stood before the rule, one that still accepts
    // repeated numbers.
    const auto rule = std::find_if(all.begin(), all.end(),
                                   [](const db::Script& s) { return std::strcmp(s.name, "ledger/numbers_once_in_scope.sql") == 0; });
    // Stops the test if the script is no longer listed under this name. Without it the position
    // would be the length of the list and the repeats would be inserted with no rule singled out.
    ASSERT_NE(rule, all.end());
    db::prepareUpTo(conn, static_cast<std::size_t>(rule - all.begin()));
    // Each rule gets a pair that repeats a number in its scope: journal entries 9801 and 9802
    // share number 3 in February 2031, receipts 9821 and 9822 hold '5' and '05' for one home in
    // different years, and vouchers 9841 and 9842 share both number 7 and cheque 5001. Licences,
    // persons and items each have a pair as well. The keys are fixed because the updates and
    // refusals below name these rows.
    conn.ExecuteScript(QStringLiteral(
        "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة', 1);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) VALUES "
        "  (9801, '3', '3', '2031-02-01', 13, 0), (9802, '3', '3', '2031-02-09', 13, 0);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) VALUES "
        "  (9811, '12', '2031-02-01', 9, 9701), (9812, '12', '2031-03-01', 9, 9701);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES "
        "  (9821, '5', '2031-02-01', 1, 9701), (9822, '05', '2032-02-01', 1, 9701);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES "
        "  (9841, '7', '2031-02-01', 8), (9842, '7', '2031-02-02', 8), (9851, NULL, '2031-01-01', 11);"
        "INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Cheq_No, Bank_Account_ID, Currency_Type_ID) VALUES "
        "  (9870, 9851, 1000, NULL, 1, 1), (9871, 9841, 100, '5001', 1, 1), (9872, 9842, 100, '5001', 1, 1);"
        "INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From) VALUES (9881, '7', '2031-01-01'), (9882, '7', '2031-05-01');"
        "INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsSupp) VALUES "
        "  (9901, '510101', 'مورد أ', 1), (9902, '510101', 'مورد ب', 1);"
        "INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9911, '9001', 'ملابس'), (9912, '9001', 'أغذية');"));

    // Runs the remaining scripts, the rule among them, over the repeated rows. A script that could
    // not cope with them would throw here and fail the test.
    db::prepare(conn);

    // The eight are the four pairs of headers: 9801 and 9802, 9811 and 9812, 9821 and 9822, 9841
    // and 9842. Header 9851 lies outside the range.
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID between 9801 and 9842")), 8);
    EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Cheq_No = '5001'")), 2);
    EXPECT_EQ(count(QStringLiteral("tblMoneyLicense where Lic_Code = '7'")), 2);
    EXPECT_EQ(count(QStringLiteral("tblSuppClientDonator where Person_Code = '510101'")), 2);
    EXPECT_EQ(count(QStringLiteral("tblItems where Item_Code = '9001'")), 2);
    // What keeps a row in its scope under its number is still written.
    conn.ExecuteScript(QStringLiteral(
        "UPDATE tblTransHeaders SET HeadNotes = 'ملاحظة', Trans_Date = '2031-02-20' WHERE Trans_Head_ID = 9802;"
        "UPDATE tblTransHeaders SET HeadNotes = 'ملاحظة' WHERE Trans_Head_ID IN (9812, 9822, 9842);"
        "UPDATE tblTransDetailsMoney SET Notes = 'ملاحظة', Donation_Money = 50 WHERE Trans_Details_ID = 9872;"
        "UPDATE tblMoneyLicense SET Notes = 'ملاحظة', Lic_Date_From = '2031-07-01' WHERE Lic_ID = 9882;"
        "UPDATE tblSuppClientDonator SET Person_Name = 'مورد ب آخر' WHERE Person_ID = 9902;"
        "UPDATE tblItems SET Item_Name = 'أغذية جافة' WHERE Item_ID = 9912;"));
    // No third.
    expectRefused(QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                                 "VALUES (9803, '3', '3', '2031-02-15', 16, 0)"),
                  kJournalTaken);
    // Repeats number 12 for department 9701, on the same day as 9811.
    expectRefused(QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) "
                                 "VALUES (9813, '12', '2031-02-01', 9, 9701)"),
                  kCodeTaken);
    // The stored receipts are '5' of 2031 and '05' of 2032, and this one is '005' of 2033. Its
    // refusal shows that the code is compared as a whole number, not as text, and that another
    // year does not free it.
    expectRefused(QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) "
                                 "VALUES (9823, '005', '2033-02-01', 1, 9701)"),
                  kReceiptTaken);
    expectRefused(QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) "
                                 "VALUES (9843, '7', '2031-02-03', 8)"),
                  kVoucherTaken);
    // The cheque line below needs a header that is accepted, so that only the cheque number can be
    // what refuses it. Key 9843 is still free because the insert above was refused.
    conn.Execute(QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) "
                                "VALUES (9843, '8', '2031-02-03', 8)"));
    expectRefused(QStringLiteral("INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Cheq_No, "
                                 "Bank_Account_ID, Currency_Type_ID) VALUES (9873, 9843, 100, '5001', 1, 1)"),
                  kChequeTaken);
    expectRefused(QStringLiteral("INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From) VALUES (9883, '7', '2031-09-01')"),
                  kLicenseTaken);
    expectRefused(QStringLiteral("INSERT INTO tblSuppClientDonator (Person_ID, Person_Code, Person_Name, IsSupp) "
                                 "VALUES (9903, '510101', 'مورد ج', 1)"),
                  kPersonCodeTaken);
    // The item code has no message of its own here: the refusal is recognised by the table and
    // column named in the error, and that has to hold on both engines.
    expectRefused(QStringLiteral("INSERT INTO tblItems (Item_ID, Item_Code, Item_Name) VALUES (9913, '9001', 'أدوات')"),
                  QStringLiteral("tblItems.Item_Code"));
}

// A department income's number is tested among its home's documents alone, a money-gathering
// receipt's among its licence's receipts alone: the same whole number elsewhere is taken, in
// the scope it is refused, whether a row is added, moved into the scope or renumbered into it.
TEST_F(NumbersOnce, ANumberIsRefusedInItsScopeAndTakenOutsideIt)
{
    db::prepare(conn);
    // Home 9701 already holds receipt 5, and licence 9881 holds gathering receipt 40. The licence
    // stands on the money line and not on the header, so a gathering number can be tested only
    // once header and line are both there.
    conn.ExecuteScript(QStringLiteral(
        "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار أ', 1), (9702, '9702', 'دار ب', 1);"
        "INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From) VALUES (9881, '1', '2031-01-01'), (9882, '2', '2031-01-01');"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES (9821, '5', '2031-02-01', 1, 9701);"
        "INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9831, '40', '2031-02-01', 4);"
        "INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, MoneyGat_License_ID) "
        "  VALUES (9871, 9831, 10, 9881);"));
    const QString gatheringTaken = QStringLiteral("عفوا لقد سبق تسجيل رقم الإيصال لنفس رقم الترخيص");
    // One write and what should come of it. The steps run in order on one database, so each builds
    // on the rows the accepted ones before it left.
    struct Step {
        const char* sql;
        QString refusal;  // empty: the write is taken
    };
    // Receipt 9822 is taken as '05' in home 9702, refused when moved to 9701, where 5 stands,
    // taken when the same update renumbers it to 6, then refused when set back to 5. Header 9832
    // may be '040' while it has no line; its line is taken under licence 9882 and refused under
    // 9881, where 40 stands. Header 9833 enters 9881 as 41, so renumbering it to '040' is refused
    // and to 42 is taken.
    const Step steps[] = {
        {"INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES (9822, '05', '2031-02-02', 1, 9702)", {}},
        {"INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dest_ID) VALUES (9823, '5', '2032-02-02', 1, 9701)",
         kReceiptTaken},
        {"UPDATE tblTransHeaders SET Dest_ID = 9701 WHERE Trans_Head_ID = 9822", kReceiptTaken},
        {"UPDATE tblTransHeaders SET Trans_Code = '6', Dest_ID = 9701 WHERE Trans_Head_ID = 9822", {}},
        {"UPDATE tblTransHeaders SET Trans_Code = '5' WHERE Trans_Head_ID = 9822", kReceiptTaken},
        {"INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9832, '040', '2031-02-02', 4)", {}},
        {"INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, MoneyGat_License_ID) "
         "VALUES (9872, 9832, 10, 9882)", {}},
        {"INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, MoneyGat_License_ID) "
         "VALUES (9873, 9832, 10, 9881)", gatheringTaken},
        {"UPDATE tblTransDetailsMoney SET MoneyGat_License_ID = 9881 WHERE Trans_Details_ID = 9872", gatheringTaken},
        {"INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) VALUES (9833, '41', '2031-02-03', 4)", {}},
        {"INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, MoneyGat_License_ID) "
         "VALUES (9874, 9833, 10, 9881)", {}},
        {"UPDATE tblTransHeaders SET Trans_Code = '040' WHERE Trans_Head_ID = 9833", gatheringTaken},
        {"UPDATE tblTransHeaders SET Trans_Code = '42' WHERE Trans_Head_ID = 9833", {}},
    };
    for (const Step& step : steps) {
        // Adds the statement to any failure inside the loop, which would otherwise not tell which
        // step it came from.
        SCOPED_TRACE(step.sql);
        if (step.refusal.isEmpty())
            EXPECT_NO_THROW(conn.Execute(QString::fromUtf8(step.sql)));
        else
            expectRefused(QString::fromUtf8(step.sql), step.refusal);
    }
    // Headers 9821, 9822, 9831, 9832 and 9833 remain; 9823 was refused.
    EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID between 9821 and 9833")), 5);
    EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Details_ID between 9871 and 9874")), 3);
}

// Eight copies write a document of one number at the same moment, each in a transaction of its
// own (a header and its line): one stores it; every other is refused by the rule with its
// message and leaves neither header nor line.
TEST_F(NumbersOnce, CopiesWritingOneNumberAtOnceStoreItOnceAndNothingOfTheRefused)
{
    db::prepare(conn);
    conn.ExecuteScript(QStringLiteral(
        "INSERT INTO tblDepartment (Dep_ID, Dep_Code, Dep_Name, Dep_Type) VALUES (9701, '9701', 'دار التجربة', 1);"));
    // Two statements that one copy runs in one transaction, and the text that the refused copies
    // must be given.
    struct Case {
        const char* name;
        // %1: the copy's number from 1, %2 and %3: keys of its own
        QString header, line, message;
    };
    // The first two cases collide in the header. In the other two the first statement differs from
    // copy to copy (vouchers 11 to 18, licences 01 to 08) and the second collides, on cheque 0077
    // or licence 17, so a refused copy has already written a row that its rollback must take away.
    // The journal dates run from 1 to 8 April to stay in one month.
    const Case cases[] = {
        {"journal entry",
         QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, DailyCode, Trans_Date, Trans_Type, MoneyType) "
                        "VALUES (%2, '4', '4', '2031-04-0%1', 13, 1)"),
         QStringLiteral("INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Acc_ID, Donation_Money, Acc_Type) "
                        "VALUES (%2, %2, (SELECT min(Acc_ID) FROM tblAccounts), 10, 1)"),
         kJournalTaken},
        {"spending permission",
         QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type, Dep_ID) "
                        "VALUES (%2, '31', '2031-04-0%1', 9, 9701)"),
         QStringLiteral("INSERT INTO tblDetailsDep (Trans_Header_ID) VALUES (%2)"),
         kCodeTaken},
        {"cheque of a voucher",
         QStringLiteral("INSERT INTO tblTransHeaders (Trans_Head_ID, Trans_Code, Trans_Date, Trans_Type) "
                        "VALUES (%2, '1%1', '2031-04-0%1', 8)"),
         QStringLiteral("INSERT INTO tblTransDetailsMoney (Trans_Details_ID, Trans_Header_ID, Donation_Money, Cheq_No, "
                        "Bank_Account_ID, Currency_Type_ID) VALUES (%2, %2, 0, '0077', 1, 1)"),
         kChequeTaken},
        {"licence",
         QStringLiteral("INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From) VALUES (%2, '0%1', '2031-0%1-01')"),
         QStringLiteral("INSERT INTO tblMoneyLicense (Lic_ID, Lic_Code, Lic_Date_From) VALUES (%3, '17', '2031-0%1-02')"),
         kLicenseTaken},
    };
    // Must stay below 10: %1 follows a 0 in the dates, so a tenth copy would write '2031-04-010'.
    constexpr int kCopies = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's connection stays closed while the copies run and is opened again
        // afterwards for the counts.
        conn.Close();
        // Each copy returns one status: 0 when it stored its document, 1 when it was refused with
        // the expected message, 2 for any other ado::Error.
        const std::vector<int> statuses = fenvaro::testing::RunCopiesAtOnce(
            kCopies, [](int) {},
            [&](int copy) {
                ado::Connection mine;
                // Set before Open so that it is in place from the first statement. A copy may have
                // to wait for the transaction of another one writing the same number.
                mine.setCommandTimeout(fenvaro::testing::kCopyLockWaitSeconds);
                mine.Open(database);
                mine.BeginTrans();
                try {
                    // Works on a copy of the text, since replace changes the string in place and
                    // the case is shared. For copy 0 the marks become 1, 9801 and 9901; for copy 7
                    // they become 8, 9808 and 9908.
                    auto mark = [&](const QString& sql) {
                        return QString(sql).replace(QStringLiteral("%1"), QString::number(copy + 1))
                            .replace(QStringLiteral("%2"), QString::number(9801 + copy))
                            .replace(QStringLiteral("%3"), QString::number(9901 + copy));
                    };
                    mine.Execute(mark(c.header));
                    mine.Execute(mark(c.line));
                    // Inside the try, so a refusal that comes only at commit is counted like one
                    // raised by a statement.
                    mine.CommitTrans();
                    return 0;
                } catch (const ado::Error& e) {
                    // The failed write may already have ended the transaction, hence the question
                    // before the rollback. An error of the rollback itself is dropped so that the
                    // status still tells of the first one.
                    try {
                        if (mine.InTransaction())
                            mine.RollbackTrans();
                    } catch (...) {
                    }
                    // Status 2 is counted by neither expectation below, so a copy that failed for
                    // another reason, such as a lock wait running out, makes the second one fail.
                    return e.description().contains(c.message) ? 1 : 2;
                }
            });
        conn.Open(database);
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0), 1) << "one copy stores the number";
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 1), kCopies - 1) << "every other copy is told it is taken";
        // Licences have a table of their own and no header with lines, so they are counted and
        // cleared apart.
        const bool licence = c.header.contains(QStringLiteral("tblMoneyLicense"));
        if (licence) {
            // The range spans both sets of keys, 9801 to 9808 and 9901 to 9908. The two rows are
            // the pair of the copy that succeeded.
            EXPECT_EQ(count(QStringLiteral("tblMoneyLicense where Lic_ID between 9801 and 9999")), 2);
            conn.Execute(QStringLiteral("DELETE FROM tblMoneyLicense WHERE Lic_ID between 9801 and 9999"));
        } else {
            EXPECT_EQ(count(QStringLiteral("tblTransHeaders where Trans_Head_ID between 9801 and 9899")), 1);
            // A case writes its line to one of these two tables, so the sum serves them all: 1 is
            // the stored document's line, and more would mean that a refused copy left one behind.
            EXPECT_EQ(count(QStringLiteral("tblTransDetailsMoney where Trans_Header_ID between 9801 and 9899")) +
                          count(QStringLiteral("tblDetailsDep where Trans_Header_ID between 9801 and 9899")),
                      1)
                << "the line of the stored document alone";
            // The next case uses the same keys again. Its counts hold only if the lines go
            // together with their header, as only the header is deleted here.
            conn.Execute(QStringLiteral("DELETE FROM tblTransHeaders WHERE Trans_Head_ID between 9801 and 9899"));
        }
    }
}

} // namespace
