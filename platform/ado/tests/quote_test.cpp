#include "fixture.h"

using vb::Variant;

namespace {

class Quoting : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        script("create table tblPersons (Person_ID integer primary key, Person_Name nvarchar(100))");
        script("create table tblKeep (x int)");
        exec("insert into tblKeep values (1)");
    }
};

TEST_F(Quoting, TypedTextStaysOneValue)
{
    const char* texts[] = {
        "O'Brien",
        "'; drop table tblKeep; --",
        "a--b",
        "x;y",
        "' or '1'='1",
        "N'x'",
        "عبد الله's -- ;",
        "back\\slash",
        "''",
    };
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        exec(QStringLiteral("insert into tblPersons (Person_Name) values (") + ado::sqlText(text) + ")");
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from tblPersons where Person_Name = ") + ado::sqlText(text)), Variant(1)) << t;
        EXPECT_EQ(scalar(QStringLiteral("select Person_Name from tblPersons where Person_Name like N'%")
                         + ado::sqlTextBody(text) + "%'"),
                  Variant(text))
            << t;
        EXPECT_EQ(scalar(QStringLiteral("select Person_Name from tblPersons where Person_Name like ") + ado::sqlContains(text)),
                  Variant(text))
            << t;
        exec("delete from tblPersons");
    }
    EXPECT_EQ(scalar("select count(*) from tblKeep"), Variant(1));
}

TEST_F(Quoting, ValuesBecomeLiteralsOfTheirKind)
{
    EXPECT_EQ(ado::sqlValue(Variant(vb::Null)), QStringLiteral("null"));
    EXPECT_EQ(ado::sqlValue(Variant(42)), QStringLiteral("42"));
    EXPECT_EQ(ado::sqlValue(Variant(vb::Currency::fromScaled(15025))), QStringLiteral("1.5025"));
    EXPECT_EQ(ado::sqlValue(Variant(true)), QStringLiteral("1"));
    EXPECT_EQ(ado::sqlValue(Variant(QDate(2009, 3, 1))), QStringLiteral("'2009-03-01'"));
    EXPECT_EQ(ado::sqlValue(Variant(QDateTime(QDate(2009, 3, 1), QTime(8, 5, 0)))), QStringLiteral("'2009-03-01 08:05:00'"));
    EXPECT_EQ(ado::sqlValue(Variant("it's")), QStringLiteral("N'it''s'"));
}

TEST_F(Quoting, CommandParametersAreValuesToo)
{
    ado::Command cmd;
    cmd.ActiveConnection = conn;
    cmd.CommandText = QStringLiteral("insert into tblPersons (Person_Name) values (?)");
    cmd.Parameters().push_back(ado::Command::CreateParameter("name", ado::adVarWChar, ado::adParamInput, 100,
                                                             Variant("x'); delete from tblKeep; --")));
    cmd.Execute();
    EXPECT_EQ(scalar("select Person_Name from tblPersons"), Variant("x'); delete from tblKeep; --"));
    EXPECT_EQ(scalar("select count(*) from tblKeep"), Variant(1));
    ado::Command count;
    count.ActiveConnection = conn;
    count.CommandText = QStringLiteral("Select count(*) from tblPersons where Person_Name <> '?'");
    EXPECT_EQ(count.Execute().Fields(0).Value(), Variant(1));
}

} // namespace
