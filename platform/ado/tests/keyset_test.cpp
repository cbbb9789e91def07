// A large result with a key opens as a keyset: its keys at once, its rows page by page as the
// cursor reaches them. What a caller sees is the same as with every row read at once.

#include "fixture.h"

using ado::Recordset;
using vb::Variant;

namespace {

class Keyset : public AdoTest {
protected:
    static constexpr int kRows = 250; // more than two pages

    void SetUp() override
    {
        AdoTest::SetUp();
        ado::setLargeResultForTests(20);
        exec("create table tblHead (Head_ID integer primary key, Kind int, Code nvarchar(20), Amount money)");
        exec("create table tblLine (Line_ID integer primary key, Head_ID int references tblHead(Head_ID), Item nvarchar(20))");
        exec("create index IX_tblHead_Code on tblHead (Code)");
        exec("create table tblKind (Kind_ID integer primary key, Kind_Name nvarchar(20))");
        exec("insert into tblKind values (1, 'one'), (2, 'two')");
        // A name looked up by key: the engine leaves the join out of a query of keys only.
        exec("create view vwNamed as select h.Head_ID, h.Code, k.Kind_Name from tblHead h left join tblKind k on k.Kind_ID = h.Kind");
        exec("create view vwDocs as select h.Head_ID, h.Kind, h.Code, l.Line_ID, l.Item "
             "from tblHead h left join tblLine l on l.Head_ID = h.Head_ID");
        conn.BeginTrans();
        for (int i = 1; i <= kRows; ++i) {
            // Codes run against the keys, so an index on them gives another order.
            exec(QStringLiteral("insert into tblHead values (%1, %2, '%3', %4.5)").arg(i).arg(i % 3).arg(1000 - i).arg(i));
            for (int l = 0; l < i % 3; ++l)
                exec(QStringLiteral("insert into tblLine (Head_ID, Item) values (%1, 'item %1.%2')").arg(i).arg(l));
        }
        conn.CommitTrans();
    }
    void TearDown() override { ado::setLargeResultForTests(qEnvironmentVariableIsSet("ADO_TEST_KEYSET") ? 0 : 1000); }

    // Every row as text, read through a cursor of the given location.
    QStringList rows(const QString& sql, int location, int* usedLocation = nullptr)
    {
        Recordset rs;
        rs.setCursorLocation(location);
        rs.Open(sql, conn, ado::adOpenKeyset, ado::adLockReadOnly);
        if (usedLocation)
            *usedLocation = rs.CursorLocation();
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                r << rs.Fields(i).Value().toString();
            out << r.join(u'|');
        }
        return out;
    }
};

TEST_F(Keyset, LargeResultsReadTheSameRowsInTheSameOrderAsAClientCursor)
{
    struct Case { const char* sql; int location; };
    const Case cases[] = {
        {"select * from tblHead", ado::adUseServer},
        {"select * from tblHead order by Code", ado::adUseServer},
        {"select Code, Head_ID, Amount from tblHead where Kind = 1 order by Amount desc", ado::adUseServer},
        {"select * from vwDocs", ado::adUseServer},                  // a header with its lines
        {"select * from vwNamed where Code > '8'", ado::adUseServer},
        {"select * from vwDocs where Kind = 2 order by Item desc", ado::adUseServer},
        {"select Kind, count(*) from tblHead group by Kind", ado::adUseClient}, // no key
        {"select Code, Kind * 2 as Twice from tblHead", ado::adUseClient},    // no key
        {"select h.Head_ID, l.Head_ID from tblHead h join tblLine l on l.Head_ID = h.Head_ID", ado::adUseClient}, // two columns of one name
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        int used = 0;
        const QStringList keyed = rows(sql, ado::adUseServer, &used);
        EXPECT_EQ(used, c.location) << c.sql;
        EXPECT_EQ(keyed, rows(sql, ado::adUseClient)) << c.sql;
    }
}

TEST_F(Keyset, RowsAreFetchedWhenTheCursorReachesThem)
{
    Recordset rs = open("select * from tblHead order by Head_ID");
    ASSERT_EQ(rs.CursorLocation(), ado::adUseServer);
    EXPECT_EQ(rs.RecordCount(), kRows);
    EXPECT_EQ(rs["Code"].Value(), Variant(QStringLiteral("999")));
    // Another copy changes a row that the cursor has not reached yet and one it has read,
    // and deletes one: the unread page shows the change, the read one what was read.
    ado::Connection other;
    other.Open(connectionString());
    other.Execute(QStringLiteral("update tblHead set Code = 'changed' where Head_ID in (2, 239)"));
    other.Execute(QStringLiteral("delete from tblHead where Head_ID = 240"));
    rs.MoveNext();
    EXPECT_EQ(rs["Code"].Value(), Variant(QStringLiteral("998")));
    rs.setAbsolutePosition(239);
    EXPECT_EQ(rs["Code"].Value(), Variant(QStringLiteral("changed")));
    rs.MoveNext();
    EXPECT_TRUE(rs["Code"].Value().isNull());
    rs.MoveLast();
    EXPECT_EQ(rs["Head_ID"].Value(), Variant(kRows));
    EXPECT_EQ(rs.AbsolutePosition(), kRows);
}

TEST_F(Keyset, FindFilterSortBookmarksAndEditsKeepTheirMeaning)
{
    Recordset rs = open("select * from vwDocs order by Head_ID, Line_ID", ado::adLockOptimistic);
    ASSERT_EQ(rs.CursorLocation(), ado::adUseServer);
    const long long count = rs.RecordCount();
    rs.Find(QStringLiteral("Code = '800'"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["Head_ID"].Value(), Variant(200));
    const auto mark = rs.Bookmark();
    rs["Item"] = Variant(QStringLiteral("edited"));
    rs.Update();
    rs.MoveFirst();
    rs.setBookmark(mark);
    EXPECT_EQ(rs["Item"].Value(), Variant(QStringLiteral("edited")));

    rs.setFilter(QStringLiteral("Kind = 0"));
    EXPECT_EQ(rs.RecordCount(), kRows / 3);
    rs.setSort(QStringLiteral("Code"));
    EXPECT_EQ(rs["Code"].Value(), Variant(QStringLiteral("751")));
    rs.setFilter(ado::adFilterNone);
    rs.setSort(QString());

    Recordset clone = rs.Clone();
    clone.MoveLast();
    EXPECT_EQ(clone["Head_ID"].Value(), Variant(kRows));

    rs.AddNew();
    rs["Kind"] = Variant(7);
    rs["Code"] = Variant(QStringLiteral("new"));
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), count + 1);
    EXPECT_EQ(scalar("select count(*) from tblHead where Code = 'new' and Kind = 7"), Variant(1));
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), count + 1);
    EXPECT_EQ(scalar("select Item from tblLine where Head_ID = 200 order by Line_ID"), Variant(QStringLiteral("edited")));
}

} // namespace
