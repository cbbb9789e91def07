// A large result with a key opens as a keyset: its keys at once, its rows page by page as the
// cursor reaches them. What a caller sees is the same as with every row read at once.

#include "fixture.h"

#include <ado/testing.h>

#include <sqlite3.h>

using ado::Recordset;
using vb::Variant;

namespace {

class Keyset : public AdoTest {
protected:
    static constexpr int kRows = 250; // more than two pages

    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        ado::setLargeResultForTests(20);
        script("create table tblHead (Head_ID integer primary key, Kind int, Code nvarchar(20), Amount money)");
        script("create table tblLine (Line_ID integer primary key, Head_ID int references tblHead(Head_ID), Item nvarchar(20))");
        script("create index IX_tblHead_Code on tblHead (Code)");
        script("create table tblKind (Kind_ID integer primary key, Kind_Name nvarchar(20))");
        exec("insert into tblKind values (1, 'one'), (2, 'two')");
        // A name looked up by key: the engine leaves the join out of a query of keys only.
        script("create view vwNamed as select h.Head_ID, h.Code, k.Kind_Name from tblHead h left join tblKind k on k.Kind_ID = h.Kind");
        script("create view vwDocs as select h.Head_ID, h.Kind, h.Code, l.Line_ID, l.Item "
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
    void TearDown() override
    {
        ado::setLargeResultForTests(qEnvironmentVariableIsSet("ADO_TEST_KEYSET") ? 0 : 1000);
        ado::readWholeForTests(-1);
    }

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
        // A total per row: the keys are read without working it out.
        {"select h.*, (select count(*) from tblLine l where l.Head_ID = h.Head_ID) as Lines from tblHead h where Kind > 0",
         ado::adUseServer},
        {"select Kind, count(*) from tblHead group by Kind", ado::adUseClient}, // no key
        {"select Code, Kind * 2 as Twice from tblHead", ado::adUseClient},    // no key
        {"select h.Head_ID, l.Head_ID from tblHead h join tblLine l on l.Head_ID = h.Head_ID", ado::adUseClient}, // two columns of one name
        {"select h.Head_ID, h.Code, l.Item from tblHead h join tblLine l on l.Head_ID = h.Head_ID", ado::adUseClient}, // a key repeated
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        int used = 0;
        const QStringList keyed = rows(sql, ado::adUseServer, &used);
        EXPECT_EQ(used, c.location) << c.sql;
        EXPECT_EQ(keyed, rows(sql, ado::adUseClient)) << c.sql;
    }
}

// Rows are fetched by one key, a page at a time, and a page's fetch reads every row holding one
// of its keys: a result is keyed by a key that reads few more (one that tells the rows apart, a
// header's beside its lines), wherever it stands among the columns. Where every key would read
// the rows of many other pages again (every store holding every item, in the order of the
// stores: a store's rows fill pages, an item's lie in every store's) the result is read whole.
TEST_F(Keyset, AResultIsKeyedOnlyByAKeyThatFetchesItsPagesAlone)
{
    script("create table tblStore (Store_ID integer primary key, Store_Name nvarchar(20))");
    exec("insert into tblStore values (1, 'store 1'), (2, 'store 2'), (3, 'store 3')");
    struct Case { const char* sql; int location; };
    const Case cases[] = {
        {"select s.Store_ID, s.Store_Name, h.Head_ID, h.Code from tblStore s cross join tblHead h "
         "order by s.Store_ID, h.Head_ID", ado::adUseClient},
        {"select s.Store_ID, s.Store_Name, h.Head_ID, h.Code from tblStore s cross join tblHead h "
         "order by h.Head_ID, s.Store_ID", ado::adUseServer},
        {"select s.Store_ID, h.Head_ID, h.Code from tblHead h join tblStore s on s.Store_ID = 1 + h.Head_ID % 3 "
         "order by h.Head_ID", ado::adUseServer},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        int used = 0;
        const QStringList keyed = rows(sql, ado::adUseServer, &used);
        EXPECT_EQ(used, c.location) << c.sql;
        EXPECT_EQ(keyed, rows(sql, ado::adUseClient)) << c.sql;
    }
}

// A row repeated far from where it was first read (every head, then every head again): its
// key stands once among the rows read at open and once among those read aside, and the two
// together are no key. Whether the keys are read at open or aside, the rows are all there.
TEST_F(Keyset, AKeyRepeatedAmongTheKeysReadAsideIsNoKey)
{
    const QString sql = QStringLiteral("select Head_ID, Code from tblHead union all select Head_ID, Code from tblHead");
    const QStringList client = rows(sql, ado::adUseClient);
    ASSERT_EQ(client.size(), 2 * kRows);
    for (const int here : {0, 1}) {
        ado::readKeysHereForTests(here);
        int used = 0;
        EXPECT_EQ(rows(sql, ado::adUseServer, &used), client) << here;
        EXPECT_EQ(used, ado::adUseClient) << here;
    }
    ado::readKeysHereForTests(0);
}

// Every store's heads in the order of the stores: the first rows, a store's, tell them apart by
// the head, but past them a head's rows stand in every store's pages. The keys read aside show
// it within the first few stores: the reading of keys stops there and the rows are read whole,
// rather than after every key (twice over); where the keys come from the rows themselves, those
// rows are the ones kept, and the statement is read once.
TEST_F(Keyset, AResultFoundUnfitPastItsFirstRowsIsReadWholeOnce)
{
    constexpr int kStores = 12;
    script("create table tblStore (Store_ID integer primary key, Store_Name nvarchar(20))");
    for (int s = 1; s <= kStores; ++s)
        exec(QStringLiteral("insert into tblStore values (%1, 'store %1')").arg(s));
    script("create table tblStock (Store_ID int not null, Head_ID int not null, Quantity money, primary key (Store_ID, Head_ID))");
    exec("insert into tblStock select s.Store_ID, h.Head_ID, 1 + h.Head_ID % 40 from tblStore s, tblHead h");
    // The keys alone, or from the rows themselves where a query of keys alone would take
    // another way through the tables.
    for (const char* sql : {"select s.Store_ID, s.Store_Name, h.Head_ID, h.Code from tblStore s cross join tblHead h "
                            "order by s.Store_ID, h.Head_ID",
                            "select s.Store_ID, s.Store_Name, h.Head_ID, h.Code, k.Quantity from tblStock k "
                            "join tblStore s on s.Store_ID = k.Store_ID join tblHead h on h.Head_ID = k.Head_ID "
                            "order by s.Store_ID, h.Head_ID"}) {
        const QStringList client = rows(QString::fromUtf8(sql), ado::adUseClient);
        ASSERT_EQ(client.size(), kStores * kRows) << sql;
        ado::readKeysHereForTests(1); // the rest aside, however quick the engine
        const long long before = ado::rowsReadAsideForTests();
        EXPECT_EQ(rows(QString::fromUtf8(sql), ado::adUseServer), client) << sql;
        const long long aside = ado::rowsReadAsideForTests() - before;
        ado::readKeysHereForTests(0);
        EXPECT_GE(aside, kStores * kRows) << sql; // every row, read whole aside
        EXPECT_LT(aside, kStores * kRows * 3 / 2) << sql;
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

// A forward-only, read-only recordset (a report, an export, a list being filled) is read
// through once: on the server its rows are read whole when it opens, with no key read,
// wherever its cursor is (there a fetch by key runs the statement again); the embedded
// engine reads it whole when it sorts it before its first row and goes on as a keyset past
// the first rows otherwise (here: asked for either way). The cursors that may write keep
// their keysets on both.
TEST_F(Keyset, AForwardOnlyReadOnlyRecordsetIsReadWholeOnTheServer)
{
    const char* const queries[] = {
        "select * from tblHead order by Head_ID",
        "select * from vwDocs",
        "select * from vwNamed where Code > '8'",
        "select h.Head_ID, h.Code, l.Item from tblHead h join tblLine l on l.Head_ID = h.Head_ID", // a key repeated
    };
    for (const int readWhole : {0, 1}) {
        for (const char* q : queries) {
            ado::readWholeForTests(readWhole);
            const QString sql = QString::fromUtf8(q);
            const QStringList client = rows(sql, ado::adUseClient);
            for (const int location : {ado::adUseServer, ado::adUseClient}) {
                Recordset rs;
                rs.setCursorLocation(location);
                rs.Open(sql, conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
                const bool whole = onPostgres() || location == ado::adUseClient || readWhole == 1;
                if (whole)
                    EXPECT_EQ(rs.CursorLocation(), ado::adUseClient) << q << " " << readWhole;
                // A change made after the opening is not among the rows read whole.
                ado::Connection other;
                other.Open(connectionString());
                if (whole)
                    other.Execute(QStringLiteral("update tblHead set Code = 'later' where Head_ID = 239"));
                QStringList seen;
                for (; !rs.Eof(); rs.MoveNext()) {
                    QStringList r;
                    for (int i = 0; i < rs.Fields().Count(); ++i)
                        r << rs.Fields(i).Value().toString();
                    seen << r.join(u'|');
                }
                EXPECT_EQ(seen, client) << q;
                other.Execute(QStringLiteral("update tblHead set Code = '761' where Head_ID = 239"));
            }
        }
    }
    ado::readWholeForTests(-1);
    if (!onPostgres()) {
        // As the embedded engine decides: a result it sorts before its first row is read whole,
        // one that comes in an index's order stays a keyset past its first rows.
        Recordset sorted, ordered;
        sorted.Open(QStringLiteral("select * from tblHead order by Amount desc"), conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        EXPECT_EQ(sorted.CursorLocation(), ado::adUseClient);
        EXPECT_EQ(sorted.RecordCount(), kRows);
        EXPECT_EQ(sorted["Head_ID"].Value(), Variant(kRows));
        ordered.Open(QStringLiteral("select * from tblHead order by Head_ID"), conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        EXPECT_EQ(ordered.CursorLocation(), ado::adUseServer);
    }
    // A cursor that may write is keyed, forward-only or not.
    Recordset writable;
    writable.Open(QStringLiteral("select * from tblHead"), conn, ado::adOpenForwardOnly, ado::adLockOptimistic);
    EXPECT_EQ(writable.CursorLocation(), ado::adUseServer);
    writable.Close();

    // Inside a transaction: its own rows, read through once and again (the same statement in
    // the same transaction), and the transaction goes on as before.
    conn.BeginTrans();
    exec("insert into tblHead values (999, 1, 'uncommitted', 1)");
    for (int again = 0; again < 2; ++again) {
        Recordset rs;
        rs.Open(QStringLiteral("select * from tblHead order by Head_ID"), conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        EXPECT_EQ(rs.RecordCount(), kRows + 1);
        rs.MoveLast();
        EXPECT_EQ(rs["Code"].Value(), Variant(QStringLiteral("uncommitted")));
    }
    Recordset keyed = open("select * from tblHead order by Head_ID");
    EXPECT_EQ(keyed.RecordCount(), kRows + 1);
    keyed.Close();
    exec("update tblHead set Code = 'written' where Head_ID = 1");
    conn.CommitTrans();
    EXPECT_EQ(scalar("select Code from tblHead where Head_ID = 999"), Variant(QStringLiteral("uncommitted")));
    EXPECT_EQ(scalar("select Code from tblHead where Head_ID = 1"), Variant(QStringLiteral("written")));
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

// The keys past the first rows come in only when a cursor needs them: whatever a caller does
// while they are still to come gives what it gives with every row read at once.
class KeysToCome : public Keyset {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(Keyset);
        ado::readKeysOnDemandForTests(true);
    }
    void TearDown() override
    {
        ado::readKeysOnDemandForTests(false);
        Keyset::TearDown();
    }

    // What a caller sees doing the same steps on a result opened with the given location.
    QStringList steps(const QString& sql, int location)
    {
        Recordset rs;
        rs.setCursorLocation(location);
        rs.Open(sql, conn, ado::adOpenKeyset, ado::adLockReadOnly);
        QStringList seen;
        auto row = [&](const Recordset& r) {
            if (r.BOF() || r.Eof())
                return QStringLiteral("(none)");
            QStringList v;
            for (int i = 0; i < r.Fields().Count(); ++i)
                v << r.Fields(i).Value().toString();
            return v.join(u'|');
        };
        for (int i = 0; i < 3; ++i, rs.MoveNext())
            seen << row(rs);
        const auto mark = rs.Bookmark();
        seen << QString::number(rs.AbsolutePosition());
        rs.Move(150); // past the rows read with the keys
        seen << row(rs) << QString::number(rs.AbsolutePosition());
        Recordset clone = rs.Clone();
        clone.MoveLast();
        seen << row(clone) << QString::number(clone.RecordCount());
        rs.setBookmark(mark);
        seen << row(rs);
        rs.Find(QStringLiteral("Code = '800'"));
        seen << row(rs);
        rs.setFilter(QStringLiteral("Code like '9%'"));
        seen << QString::number(rs.RecordCount()) << row(rs);
        rs.setFilter(ado::adFilterNone);
        rs.setSort(QStringLiteral("Code desc"));
        seen << row(rs);
        rs.setSort(QString());
        rs.setAbsolutePosition(240);
        seen << row(rs);
        rs.MoveLast();
        seen << row(rs) << QString::number(rs.RecordCount());
        return seen;
    }

    // Frames written to the log since the last checkpoint, and how many of them a checkpoint
    // could copy into the database: fewer while a reader still holds an older state.
    std::pair<int, int> checkpoint()
    {
        sqlite3* db = nullptr;
        sqlite3_open(path().toUtf8().constData(), &db);
        int log = -1, done = -1;
        sqlite3_exec(db, "select count(*) from sqlite_schema", nullptr, nullptr, nullptr); // opens the log
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
        sqlite3_close(db);
        return {log, done};
    }
};

TEST_F(KeysToCome, EveryStepGivesWhatItGivesWithEveryRowReadAtOnce)
{
    for (const char* sql : {"select * from vwDocs", "select * from tblHead order by Code",
                            "select Head_ID, Code, Kind_Name from vwNamed where Code > '7'",
                            "select h.Head_ID, h.Code, l.Item from tblHead h join tblLine l on l.Head_ID = h.Head_ID"}) {
        const QStringList client = steps(QString::fromUtf8(sql), ado::adUseClient);
        EXPECT_EQ(steps(QString::fromUtf8(sql), ado::adUseServer), client) << sql;
    }
}

TEST_F(KeysToCome, TheRowsAreThoseOfTheMomentOfOpening)
{
    Recordset rs = open("select * from tblHead", ado::adLockOptimistic);
    EXPECT_EQ(rs["Head_ID"].Value(), Variant(1));
    // Another copy adds a row the statement would give and deletes one not reached yet.
    ado::Connection other;
    other.Open(connectionString());
    other.Execute(QStringLiteral("insert into tblHead values (999, 1, 'late', 1)"));
    other.Execute(QStringLiteral("delete from tblHead where Head_ID = 201"));
    EXPECT_EQ(rs.RecordCount(), kRows);
    rs.setAbsolutePosition(201);
    EXPECT_TRUE(rs["Code"].Value().isNull());
    EXPECT_EQ(errorOf([&] { rs["Code"] = Variant(QStringLiteral("x")); rs.Update(); }), ado::hr::RowNotFound);
    rs.CancelUpdate();
    rs.MoveLast();
    EXPECT_EQ(rs["Head_ID"].Value(), Variant(kRows));
    // Rows added through the cursor follow every row of the keyset.
    rs.AddNew();
    rs["Head_ID"] = Variant(1000);
    rs["Code"] = Variant(QStringLiteral("mine"));
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), kRows + 1);
    EXPECT_EQ(rs.AbsolutePosition(), kRows + 1);
    rs.MovePrevious();
    EXPECT_EQ(rs["Head_ID"].Value(), Variant(kRows));
    EXPECT_EQ(rs.CursorLocation(), ado::adUseServer);
}

TEST_F(KeysToCome, ARecordsetClosedBeforeItsKeysCameLetsTheDatabaseGoOn)
{
    ADO_SQLITE_ONLY();
    Recordset rs = open("select * from vwDocs");
    EXPECT_EQ(rs["Head_ID"].Value(), Variant(1));
    // The screens write on their own connection while the keys are still to come.
    exec("update tblHead set Code = 'written' where Head_ID = 5");
    const auto held = checkpoint();
    EXPECT_LT(held.second, held.first);
    rs.Close();
    const auto freed = checkpoint();
    EXPECT_EQ(freed.second, freed.first);
    // A keyset opened again and dropped at once, or opened again over an unread one.
    Recordset again = open("select * from vwDocs");
    again.Requery();
    EXPECT_EQ(again["Code"].Value(), Variant(QStringLiteral("999")));
    // And while the keys are being read.
    ado::readKeysOnDemandForTests(false);
    for (int i = 0; i < 5; ++i) {
        Recordset reading = open("select * from vwDocs");
        EXPECT_FALSE(reading.Eof());
    }
    again.Close();
    const auto after = checkpoint();
    EXPECT_EQ(after.second, after.first);
}

// The connections that read keys aside are kept from one keyset to the next: a kept one reads
// the tables as they are when the next keyset opens, not as they were when it last read.
TEST_F(Keyset, KeysReadAsideAfterTheTablesChangedFollowTheirNewShape)
{
    struct KeysReadByTimeAgain {
        ~KeysReadByTimeAgain() { ado::readKeysHereForTests(0); }
    } byTimeAgain;
    ado::readKeysHereForTests(10);
    auto sameAsWhole = [&](const QString& sql, const char* when) {
        int used = 0;
        const QStringList keyed = rows(sql, ado::adUseServer, &used);
        EXPECT_EQ(used, ado::adUseServer) << when;
        EXPECT_EQ(keyed, rows(sql, ado::adUseClient)) << when;
    };
    sameAsWhole(QStringLiteral("select * from tblHead"), "before");
    script("alter table tblHead add Note nvarchar(20)");
    exec("update tblHead set Note = Code where Kind = 1");
    exec("delete from tblLine where Head_ID in (select Head_ID from tblHead where Kind = 2 and Head_ID > 100)");
    exec("delete from tblHead where Kind = 2 and Head_ID > 100");
    script("create view vwNoted as select Head_ID, Note from tblHead where Note is not null");
    sameAsWhole(QStringLiteral("select * from tblHead"), "a column added, rows gone");
    sameAsWhole(QStringLiteral("select * from vwNoted"), "a view made since");
}

TEST_F(KeysToCome, InsideATransactionEveryKeyIsReadAtOnce)
{
    // Another connection would not see this one's changes before they are committed.
    conn.BeginTrans();
    exec("insert into tblHead values (999, 1, 'uncommitted', 1)");
    Recordset rs = open("select * from tblHead");
    ASSERT_EQ(rs.CursorLocation(), ado::adUseServer);
    EXPECT_EQ(rs.RecordCount(), kRows + 1);
    rs.MoveLast();
    EXPECT_EQ(rs["Code"].Value(), Variant(QStringLiteral("uncommitted")));
    rs.Close();
    conn.RollbackTrans();
}

} // namespace

namespace {

// A long result read through a read-only cursor takes the memory of its last pages, not of
// every row: a row read long before is fetched again when the cursor comes back to it (and so
// shows what is stored now), while a cursor that may write keeps what it read.
TEST_F(Keyset, AReadOnlyCursorKeepsOnlyItsLastPagesOfALongResult)
{
    constexpr int kLong = 7000; // more rows than a read-only cursor keeps
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO tblHead SELECT 1000 + i, i % 3, 'long ' || i, i FROM n")
             .arg(kLong));
    const QString sql = QStringLiteral("select * from tblHead where Head_ID > 1000 order by Head_ID");
    Recordset readOnly = open(sql);
    Recordset writable = open(sql, ado::adLockOptimistic);
    ASSERT_EQ(readOnly.CursorLocation(), ado::adUseServer);
    ASSERT_EQ(writable.CursorLocation(), ado::adUseServer);
    for (Recordset* rs : {&readOnly, &writable}) {
        long long n = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++n)
            ASSERT_EQ((*rs)["Code"].Value(), Variant(QStringLiteral("long %1").arg(n + 1)));
        EXPECT_EQ(n, kLong);
    }
    ado::Connection other;
    other.Open(connectionString());
    other.Execute(QStringLiteral("update tblHead set Code = 'changed' where Head_ID = 1001"));
    readOnly.MoveFirst();
    writable.MoveFirst();
    EXPECT_EQ(readOnly["Code"].Value(), Variant(QStringLiteral("changed")));
    EXPECT_EQ(writable["Code"].Value(), Variant(QStringLiteral("long 1")));
    // Read through again, the rows are the same rows in the same order.
    long long n = 0;
    for (readOnly.MoveNext(); !readOnly.Eof(); readOnly.MoveNext(), ++n)
        ASSERT_EQ(readOnly["Amount"].Value().toString(), QString::number(n + 2)) << n;
    EXPECT_EQ(n, kLong - 1);
}

// A read-only cursor reading a long result on to its end (a report laid out, an export) may
// have its rows from one reading of the statement rather than from a fetch by key a page
// (the server's, aside): every row still stands in its key's place, rows ordered alike too, a
// row deleted meanwhile reads as Nulls, a row changed shows the change. Inside a transaction
// every row is fetched by key, so that the transaction's own changes show.
TEST_F(Keyset, AReadOnlyCursorReadingOnGetsEveryRowInItsKeysPlace)
{
    constexpr int kLong = 12000; // past the rows a read-only cursor keeps, and on
    // Amounts alike three by three: the order among those is the engine's to choose.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO tblHead SELECT 1000 + i, i % 3, 'long ' || i, i / 3 FROM n")
             .arg(kLong));
    const QString sql = QStringLiteral("select * from tblHead where Head_ID > 1000 order by Amount");
    struct Seen {
        QStringList rows;
        QList<int> nulls;   // places of rows read as Nulls
        QList<int> changed; // places of rows whose code was changed
    };
    // Reads on from the cursor's row to the end; `midway` runs after the first 1000 rows.
    // With `lookBack`, the cursor goes back 1000 rows and forth again every 1000 (a report
    // laying out a page looks at the rows before it), to rows it has let go of too.
    auto readOn = [&](Recordset& rs, const std::function<void()>& midway, bool lookBack = false) {
        Seen seen;
        double last = -1;
        for (int at = 0; !rs.Eof(); rs.MoveNext(), ++at) {
            if (at == 1000 && midway)
                midway();
            if (lookBack && at % 1000 == 999 && at > 1000) {
                rs.setAbsolutePosition(at - 1000 + 1);
                EXPECT_EQ(seen.rows[at - 1000].section(u'|', 1, 1), rs["Code"].Value().toString()) << "row " << at - 1000;
                rs.setAbsolutePosition(at + 1);
            }
            const Variant id = rs["Head_ID"].Value();
            seen.rows << QStringLiteral("%1|%2|%3").arg(id.toString(), rs["Code"].Value().toString(), rs["Amount"].Value().toString());
            if (rs["Code"].Value().isNull()) { // a row no longer there: its key and Nulls
                seen.nulls << at;
                continue;
            }
            const int i = id.toInt() - 1000;
            // Each row is whole (its own code and amount) and in the statement's order.
            const QString code = rs["Code"].Value().toString();
            if (code == QLatin1String("changed"))
                seen.changed << i;
            else
                EXPECT_EQ(code, QStringLiteral("long %1").arg(i)) << "row " << at;
            EXPECT_EQ(rs["Amount"].Value().toDouble(), i / 3) << "row " << at;
            EXPECT_GE(i / 3, last) << "row " << at;
            last = i / 3;
        }
        return seen;
    };

    // Read through as it stands, looking back on the way: each row once, the statement read
    // once; read again by place, each row is where it was.
    {
        Recordset rs = open(sql);
        ASSERT_EQ(rs.CursorLocation(), ado::adUseServer);
        ASSERT_EQ(rs.RecordCount(), kLong); // every key in
        const long long before = ado::rowsReadAsideForTests();
        const Seen seen = readOn(rs, {}, true);
        const long long aside = ado::rowsReadAsideForTests() - before;
        ASSERT_EQ(seen.rows.size(), kLong);
        EXPECT_TRUE(seen.nulls.isEmpty());
        EXPECT_EQ(QSet<QString>(seen.rows.begin(), seen.rows.end()).size(), kLong);
        if (onPostgres()) {
            EXPECT_GE(aside, kLong - 2000); // read through aside, past the first pages
            EXPECT_LE(aside, kLong + 1600); // and not begun again after a look back
        }
        for (int at = 0; at < kLong; at += 97) {
            rs.setAbsolutePosition(at + 1);
            ASSERT_EQ(QStringLiteral("%1|%2|%3").arg(rs["Head_ID"].Value().toString(), rs["Code"].Value().toString(),
                                                     rs["Amount"].Value().toString()),
                      seen.rows[at])
                << "row " << at;
        }
    }
    // Another copy deletes a row and changes one, both past the rows read so far.
    {
        Recordset rs = open(sql);
        ASSERT_EQ(rs.RecordCount(), kLong);
        ado::Connection other;
        other.Open(connectionString());
        const Seen seen = readOn(rs, [&] {
            other.Execute(QStringLiteral("delete from tblHead where Head_ID = 4000"));
            other.Execute(QStringLiteral("update tblHead set Code = 'changed' where Head_ID = 5500"));
        });
        EXPECT_EQ(seen.rows.size(), kLong);
        ASSERT_EQ(seen.nulls.size(), 1);
        EXPECT_NEAR(seen.nulls[0], 2999, 2); // the deleted row's place
        EXPECT_EQ(seen.changed, QList<int>{4500});
        exec("insert into tblHead values (4000, 0, 'long 3000', 1000)");
        exec("update tblHead set Code = 'long 4500' where Head_ID = 5500");
    }
    // Inside a transaction: its own change shows.
    conn.BeginTrans();
    exec("update tblHead set Code = 'changed' where Head_ID = 6000");
    {
        Recordset rs = open(sql);
        ASSERT_EQ(rs.RecordCount(), kLong);
        const Seen seen = readOn(rs, {});
        EXPECT_TRUE(seen.nulls.isEmpty());
        EXPECT_EQ(seen.changed, QList<int>{5000});
    }
    conn.RollbackTrans();
    if (onPostgres()) {
        // The fetch by key is prepared once a keyset and let go with it: keysets opened and
        // closed one after another leave one at most behind.
        for (int i = 0; i < 5; ++i) {
            Recordset rs = open(sql);
            rs.setAbsolutePosition(3000);
            EXPECT_FALSE(rs["Head_ID"].Value().isNull());
        }
        Recordset last = open(sql);
        EXPECT_LE(scalar("select count(*) from pg_prepared_statements where name like 'ado_fetch%'").toInt(), 1);
    }
}

// The rows read before the keyset is made are its first pages; the rest of its keys are read
// aside from a moment just after (or, when that takes little time, at once beside them). A write that another copy makes in between shows as it
// would to a cursor opened after it, whether it changes those first rows or the others.
TEST_F(KeysToCome, AWriteBetweenTheFirstRowsAndTheRestOfTheKeysShowsAsAfterIt)
{
    struct Case { const char* what; const char* sql; const char* write; };
    const Case cases[] = {
        {"a row before the first rows", "select * from tblHead", "insert into tblHead values (0, 1, 'zero', 1)"},
        {"one of the first rows deleted", "select * from tblHead", "delete from tblHead where Head_ID = 3"},
        {"a row after them", "select * from tblHead", "insert into tblHead values (999, 1, 'late', 1)"},
        {"a row moved to the front", "select * from tblHead order by Code", "update tblHead set Code = '0' where Head_ID = 200"},
        {"a row moved to the back", "select * from vwNamed order by Code", "update tblHead set Code = 'z' where Head_ID = 240"},
    };
    ado::Connection other;
    other.Open(connectionString());
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        const QString write = QString::fromUtf8(c.write);
        ado::beforeReadingKeysAsideForTests([&] { other.Execute(write); });
        int used = 0;
        const QStringList keyed = rows(sql, ado::adUseServer, &used);
        ado::beforeReadingKeysAsideForTests({});
        EXPECT_EQ(used, ado::adUseServer) << c.what;
        EXPECT_EQ(keyed, rows(sql, ado::adUseClient)) << c.what;
    }
}

} // namespace

namespace {

// Keys read partly on the connection that opened the result and partly aside can leave a page
// half known when the cursor reaches it: it is fetched with the rows known, and once the other
// keys have come, the rest of it is fetched (or, where the keys do not tell the rows apart,
// read whole as the result stood at open); the rows read keep what was read, as on any page.
TEST_F(Keyset, APageReadBeforeTheRestOfItsKeysCameIsReadWhole)
{
    struct KeysReadByTimeAgain {
        ~KeysReadByTimeAgain() { ado::readKeysHereForTests(0); }
    } byTimeAgain;
    constexpr int kKnown = 150; // half of the second page
    ado::readKeysHereForTests(kKnown);
    struct Case {
        const char* sql;
        bool restAsNow; // the rows past those known as they stand now, or as at open
    };
    const Case cases[] = {
        {"select * from tblHead order by Head_ID", true},
        // A head joined to each of its lines: its key repeats.
        {"select h.Head_ID, h.Code, l.Item from tblHead h join tblLine l on l.Head_ID = h.Head_ID", false},
    };
    ado::Connection other;
    other.Open(connectionString());
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        for (const int lock : {ado::adLockReadOnly, ado::adLockOptimistic}) {
            const QStringList before = rows(sql, ado::adUseClient);
            ASSERT_GE(before.size(), 200) << c.sql; // past the half-known page
            Recordset rs = open(sql, lock); // (asking for its location would wait for every key)
            QStringList seen;
            for (; !rs.Eof(); rs.MoveNext()) {
                if (seen.size() == kKnown - 1) // another copy changes rows read and rows not yet
                    other.Execute(QStringLiteral("update tblHead set Code = Code + '+' where Head_ID % 50 = 31"));
                QStringList r;
                for (int i = 0; i < rs.Fields().Count(); ++i)
                    r << rs.Fields(i).Value().toString();
                seen << r.join(u'|');
            }
            const QStringList after = rows(sql, ado::adUseClient);
            ASSERT_EQ(seen.size(), before.size()) << c.sql << ", lock " << lock;
            for (int i = 0; i < seen.size(); ++i)
                ASSERT_EQ(seen[i], i < kKnown || !c.restAsNow ? before[i] : after[i]) << c.sql << ", row " << i << ", lock " << lock;
            EXPECT_NE(before, after);
            // (read whole, the rows are a client cursor's)
            EXPECT_EQ(rs.CursorLocation(), c.restAsNow ? ado::adUseServer : ado::adUseClient) << c.sql;
        }
    }
}

} // namespace

namespace {

// A screen opening a long result has its first rows at once: the rows past them are read only
// when the cursor comes to them, so a change another copy makes meanwhile shows there.
class LongResult : public AdoTest {};

TEST_F(LongResult, AnOpenOfThreeHundredThousandRowsReadsOnlyItsFirstRows)
{
    constexpr int kRows = 300000;
    script(QStringLiteral("CREATE TABLE tblBig (Big_ID INTEGER PRIMARY KEY, Code NVARCHAR(20), Amount MONEY);"
                          "INSERT INTO tblBig (Big_ID, Code, Amount) "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "SELECT i, 'row ' || i, i FROM n;")
               .arg(kRows));
    Recordset rs;
    rs.Open(QStringLiteral("select * from tblBig order by Big_ID"), conn, ado::adOpenKeyset, ado::adLockReadOnly);
    EXPECT_EQ(rs["Big_ID"].Value(), Variant(1));
    EXPECT_EQ(rs["Code"].Value(), Variant(QStringLiteral("row 1")));

    ado::Connection other;
    other.Open(connectionString());
    other.Execute(QStringLiteral("update tblBig set Code = 'changed' where Big_ID = %1").arg(kRows));
    rs.MoveLast();
    EXPECT_EQ(rs["Big_ID"].Value(), Variant(kRows));
    EXPECT_EQ(rs["Code"].Value(), Variant(QStringLiteral("changed")));
    EXPECT_EQ(rs.RecordCount(), kRows);
    EXPECT_EQ(rs.CursorLocation(), ado::adUseServer);
}

} // namespace
