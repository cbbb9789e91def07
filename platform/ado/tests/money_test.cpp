/*
 * Checks that a money column keeps exact decimal amounts when it is written by SQL text or through
 * a Recordset, summed, compared, computed on and read back. Expected values are mostly built as
 * Currency, whose scaled form counts ten-thousandths, so fromScaled(3000) is 0.3. The tests start
 * from the empty tblMoney that SetUp creates, and within a test later steps often build on rows
 * left by earlier ones. Where the embedded engine and PostgreSQL differ, onPostgres() picks the
 * expectation.
 */
#include "fixture.h"

using ado::Recordset;
using vb::Currency;
using vb::Variant;

namespace {

class Money : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        // Inserts that omit ID rely on the key numbering rows from 1; later tests address such a
        // row as ID = 1.
        script("create table tblMoney (ID integer primary key, Amount money, Rate float)");
    }
};

TEST_F(Money, TenThousandTimesTenPiastresSumToExactlyOneThousand)
{
    // Half the rows go in as SQL text and half through a Recordset, so both write paths feed one
    // sum. The transaction makes the 10,000 inserts a single commit.
    conn.BeginTrans();
    for (int i = 0; i < 5000; ++i)
        exec("insert into tblMoney (Amount) values (0.10)");
    // No row has ID 0, so this opens an empty recordset that still has the columns AddNew needs.
    Recordset rs = open("select * from tblMoney where ID = 0", ado::adLockOptimistic);
    for (int i = 0; i < 5000; ++i) {
        rs.AddNew();
        rs["Amount"] = Variant(*Currency::parse(QStringLiteral("0.10")));
        rs.Update();
    }
    conn.CommitTrans();
    const Variant sum = scalar("select sum(Amount) from tblMoney");
    // 0.1 has no exact binary form, so adding it 10,000 times as doubles drifts off 1000.
    EXPECT_EQ(sum.toCurrency(), Currency::fromInt(1000));
    EXPECT_EQ(sum.toCurrency().toFixedString(), QStringLiteral("1000.0000"));
    // Comparisons in the statement are exact too.
    EXPECT_EQ(scalar("select count(*) from (select sum(Amount) as s from tblMoney) t where s = 1000"), Variant(1));
    // Without a group by the whole table is one group, and the count comes back only if the having
    // condition holds.
    EXPECT_EQ(scalar("select count(*) from tblMoney having sum(Amount) >= 1000.0000"), Variant(10000));
    EXPECT_EQ(scalar("select count(*) from tblMoney where Amount = 0.1"), Variant(10000));
}

TEST_F(Money, StoredAmountsReadBackAsExactCurrency)
{
    // scaled is the amount times 10,000: 150.25 becomes 1502500, and four decimals is the finest
    // step.
    struct Case { const char* text; std::int64_t scaled; };
    const Case cases[] = {{"0.1", 1000}, {"150.25", 1502500}, {"-3.3333", -33333}, {"1234567.8901", 12345678901}, {"7", 70000}};
    Recordset rs = open("select * from tblMoney", ado::adLockOptimistic);
    for (const auto& c : cases) {
        rs.AddNew();
        rs["Amount"] = Variant(QString::fromUtf8(c.text));
        rs.Update();
    }
    // Ordering by ID returns the rows in insertion order, which keeps this recordset in step with
    // cases.
    Recordset back = open("select Amount from tblMoney order by ID");
    for (const auto& c : cases) {
        EXPECT_EQ(back["Amount"].Type(), ado::adCurrency);
        EXPECT_EQ(back["Amount"].Value(), Variant(Currency::fromScaled(c.scaled))) << c.text;
        back.MoveNext();
    }
    // The sum below must see just the two new rows. As doubles, 0.1 + 0.2 gives
    // 0.30000000000000004, which does not equal 0.3.
    exec("delete from tblMoney");
    exec("insert into tblMoney (Amount) values (0.1)");
    exec("insert into tblMoney (Amount) values (0.2)");
    EXPECT_EQ(scalar("select count(*) from (select sum(Amount) as s from tblMoney) t where s = 0.3"), Variant(1));
    if (!onPostgres()) // the embedded engine's own sum of a column
        EXPECT_EQ(scalar("select total(Amount) from tblMoney").toCurrency(), Currency::fromScaled(3000));
}

TEST_F(Money, SumsOfWholeNumbersStayWholeAndRatesStillAdd)
{
    exec("insert into tblMoney (Amount, Rate) values (5, 0.333333333)");
    exec("insert into tblMoney (Amount, Rate) values (7, 0.666666667)");
    EXPECT_EQ(scalar("select sum(ID) from tblMoney"), Variant(3));
    EXPECT_NEAR(scalar("select sum(Rate) from tblMoney").toDouble(), 1.0, 1e-12);
    // No row has an ID above 5, and a sum over no rows is null, not zero.
    EXPECT_TRUE(scalar("select sum(Amount) from tblMoney where ID > 5").isNull());
    // The window form yields 5 + 7 = 12 on both rows, so it does not matter which one is read.
    EXPECT_EQ(scalar("select sum(Amount) over () from tblMoney").toCurrency(), Currency::fromInt(12));
    // Beyond money's range a stored amount is not silently wrapped: the embedded engine keeps
    // it as a double, the server refuses it as SQL Server does.
    if (onPostgres()) {
        EXPECT_EQ(errorOf([&] { exec("update tblMoney set Amount = 9223372036854775807 where ID = 1"); }), ado::hr::CantConvertValue);
    } else {
        exec("update tblMoney set Amount = 9223372036854775807 where ID = 1");
        EXPECT_EQ(scalar("select Amount from tblMoney where ID = 1").type(), Variant::Type::Double);
    }
    // A 64-bit count of ten-thousandths ends at 922337203685477.5807, so this whole number cannot
    // be scaled and must throw.
    EXPECT_THROW(Variant(9223372036854775807LL).toCurrency(), std::overflow_error);
}

TEST_F(Money, AmountsComputedByAStatementEqualTheTypedAmount)
{
    exec("insert into tblMoney (ID, Amount) values (1, 0.1)");
    exec("insert into tblMoney (ID, Amount) values (2, 1000.10)");
    exec("update tblMoney set Amount = Amount + 0.2 where ID = 1");
    EXPECT_EQ(scalar("select count(*) from tblMoney where Amount = 0.3"), Variant(1));
    EXPECT_EQ(scalar("select Amount from tblMoney where ID = 1"), Variant(Currency::fromScaled(3000)));
    // Builds on the update above: row 1 now holds 0.3, so row 3 must be exactly 0.9.
    exec("insert into tblMoney (ID, Amount) select 3, Amount * 3 from tblMoney where ID = 1");
    EXPECT_EQ(scalar("select count(*) from tblMoney where Amount = 0.9"), Variant(1));

    // A difference computed in a select or a view is the amount, not its binary neighbour.
    script("create view vwDiff as select a.Amount - 999.90 as Diff, a.Amount - b.Amount as Gap "
         "from tblMoney a, tblMoney b where a.ID = 2 and b.ID = 1");
    // (an amount or a double, as the engine answers it, but the nearest to the amount)
    EXPECT_EQ(scalar("select Amount - 999.90 from tblMoney where ID = 2").toDouble(), 0.2);
    Recordset view = open("select Diff, Gap from vwDiff");
    // Plain double subtraction of 999.90 from 1000.10 gives about 0.20000000000004547, so this
    // exact comparison also catches a tiny binary error.
    EXPECT_EQ(view["Diff"].Value().toDouble(), 0.2);
    // Row 1 was raised to 0.3 earlier, hence 1000.10 - 0.3 = 999.8.
    EXPECT_EQ(view["Gap"].Value().toDouble(), 999.8);
    // Numbers that are not amounts keep every digit.
    EXPECT_EQ(scalar("select 1.0 / 3"), Variant(1.0 / 3));
}

TEST_F(Money, AMoneyColumnRefusesWhatIsNotAnAmount)
{
    // This row is the witness: after each refused statement it must still be the only row and
    // still hold 5.
    exec("insert into tblMoney (ID, Amount) values (1, 5)");
    const char* const statements[] = {
        "insert into tblMoney (ID, Amount) values (2, '12a')",
        "insert into tblMoney (ID, Amount) values (2, '1,500')",
        "update tblMoney set Amount = '12a' where ID = 1",
        "update tblMoney set Amount = Amount + ' EGP' where ID = 1",
    };
    for (const char* sql : statements) {
        EXPECT_EQ(errorOf([&] { exec(QString::fromUtf8(sql)); }), ado::hr::CantConvertValue) << sql;
        EXPECT_EQ(scalar("select count(*) from tblMoney"), Variant(1)) << sql;
        EXPECT_EQ(scalar("select Amount from tblMoney"), Variant(Currency::fromInt(5))) << sql;
    }
    // A number written as text is still an amount.
    exec("insert into tblMoney (ID, Amount) values (2, '1500')");
    EXPECT_EQ(scalar("select Amount from tblMoney where ID = 2"), Variant(Currency::fromInt(1500)));

    Recordset rs = open("select * from tblMoney where ID = 1", ado::adLockOptimistic);
    // Only the assignment is inside the lambda, so the refusal has to come there and not wait for
    // Update. Any nonzero error code will do.
    EXPECT_NE(errorOf([&] { rs["Amount"] = Variant(QStringLiteral("12a")); }), 0);
    // Drops the pending edit before the stored amount is checked.
    rs.CancelUpdate();
    EXPECT_EQ(scalar("select Amount from tblMoney where ID = 1"), Variant(Currency::fromInt(5)));

    // A table made later is guarded too.
    script("create table tblLater (ID integer primary key, Paid money)");
    EXPECT_EQ(errorOf([&] { exec("insert into tblLater (Paid) values ('x')"); }), ado::hr::CantConvertValue);
    exec("insert into tblLater (Paid) values (0.7)");
    exec("update tblLater set Paid = Paid - 0.1");
    EXPECT_EQ(scalar("select count(*) from tblLater where Paid = 0.6"), Variant(1));
}

// A difference of sums is the amount it means wherever the statement compares it: beside a
// CASE expression, in a HAVING, against a sub-select's sum.
TEST_F(Money, DifferencesOfSumsCompareExactlyWhereverTheyStand)
{
    // Head 1 nets 1000.10 - 999.90 = 0.2, while head 2 nets 0.1 + 0.2 = 0.3 and must not match.
    script("create table tblLedgerLines (ID integer primary key, Head integer, Debit money, Credit money)");
    exec("insert into tblLedgerLines values (1, 1, 1000.10, 0)");
    exec("insert into tblLedgerLines values (2, 1, 0, 999.90)");
    exec("insert into tblLedgerLines values (3, 2, 0.1, 0)");
    exec("insert into tblLedgerLines values (4, 2, 0.2, 0)");
    // Each statement states the same condition in another shape and must select head 1. In the
    // last one, head 1 compares 1000.10 with 0.3 + 999.8, and head 2 compares 0.3 with 1.3.
    const char* const heads[] = {
        "select Head from tblLedgerLines group by Head having sum(Debit) - sum(Credit) = 0.2",
        "select Head from tblLedgerLines group by Head having 0.2 = sum(Debit)-sum(Credit)",
        "select Head from tblLedgerLines group by Head having case when Head = 1 then sum(Debit) else 0 end - sum(Credit) = 0.2",
        "select Head from tblLedgerLines group by Head having sum(Debit) - case when Head = 1 then sum(Credit) else 0 end = 0.2",
        "select Head from tblLedgerLines group by Head having sum(case when ID = 1 then Debit else 0 end) - sum(Credit) = 0.2",
        "select Head from tblLedgerLines group by Head having isnull(sum(Debit), 0) - isnull(sum(Credit), 0) in (0.2)",
        "select Head from (select Head, sum(Debit) as d, sum(Credit) as c from tblLedgerLines group by Head) x where x.d - x.c = 0.2",
        "select Head from tblLedgerLines where ID = 1 and (select sum(Debit) from tblLedgerLines where Head = 1) - "
        "(select sum(Credit) from tblLedgerLines where Head = 1) = 0.2",
        "select Head from tblLedgerLines group by Head having sum(Debit) = 0.3 + case when Head = 1 then 999.8 else 1 end",
    };
    // The expected 1 is the Head value itself, not a row count.
    for (const char* sql : heads)
        EXPECT_EQ(scalar(sql), Variant(1)) << sql;
}

} // namespace
