/*
 * Checks that rows added, changed and deleted through a recordset reach the database as intended,
 * and that refused changes leave both the recordset and the tables in a known state. The tests
 * write through the recordset and then ask the tables with separate statements, so a value that
 * changed only in the recordset's memory does not pass. The first group works on plain tables:
 * pending rows, failed updates, deleted rows, keys of one or two columns. The second writes
 * through views that join a header to its lines, where one Update touches several tables and the
 * new header key must be read before the lines can be linked to it.
 */
#include "fixture.h"

using ado::Recordset;
using vb::Variant;

namespace {

class Editing : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        // The seeded rows say 'old' while the column's default is 'new', so a default read back
        // cannot be mistaken for a seeded value. The name has no default and may not be null,
        // which gives the tests an insert that fails. In tblRights neither key column is unique
        // alone: User_ID 1 and ScreenID 1 both occur twice.
        conn.ExecuteScript(
            "CREATE TABLE tblDonations (Donation_ID INTEGER PRIMARY KEY, Donation_Name NVARCHAR(50) NOT NULL, "
            "  Kind INT, Created NVARCHAR(10) DEFAULT 'new');"
            "INSERT INTO tblDonations VALUES (1, 'Orphans', 1, 'old'), (2, 'Food', 2, 'old'), (3, 'Health', 1, 'old');"
            "CREATE TABLE tblRights (User_ID INT, ScreenID INT, Log_IN BIT, PRIMARY KEY (User_ID, ScreenID));"
            "INSERT INTO tblRights VALUES (1, 1, 0), (1, 2, 0), (2, 1, 0);");
    }

    // Counts in the table itself, not in an open recordset. The default condition is true for any
    // row, so that the statement stays valid without an argument.
    long long count(const QString& where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("select count(*) from tblDonations where ") + where).toLongLong();
    }

    // The lock type is what makes the recordset writable; the tests of refused changes open one
    // without it. The fixed order lets tests rely on positions, such as Donation_ID 1 being
    // current after opening.
    Recordset editable(const QString& sql = QStringLiteral("select * from tblDonations order by Donation_ID"))
    {
        return open(sql, ado::adLockPessimistic);
    }
};

TEST_F(Editing, NewRowReadsBackItsKeyAndDefaults)
{
    Recordset rs = editable();
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), ado::adEditAdd);
    // The key does not exist before Update: the database gives it on insert, here 4 after the
    // seeded 1 to 3.
    EXPECT_TRUE(rs["Donation_ID"].isNull());
    rs["Donation_Name"] = Variant("Schools");
    rs.Update();
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(rs["Donation_ID"].Value(), Variant(4));
    EXPECT_EQ(rs["Created"].Value(), Variant("new"));
    EXPECT_EQ(rs.RecordCount(), 4);
    // The added row stays current and stands after the rows already fetched, so its values can be
    // read without a search or a Requery.
    EXPECT_EQ(rs.AbsolutePosition(), 4);
    EXPECT_EQ(count("Donation_ID = 4 and Donation_Name = 'Schools'"), 1);
}

// A pending row is dropped in three ways here: by a move, by CancelUpdate and by Requery. The
// table must still hold its three rows after them, so a caller who wants the row has to call
// Update first.
TEST_F(Editing, MovingNeverWritesAPendingNewRow)
{
    Recordset rs = editable();
    rs.MoveNext();
    rs.AddNew();
    rs["Donation_Name"] = Variant("Pending");
    rs.MoveFirst();
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(count(), 3);
    rs.AddNew();
    rs["Donation_Name"] = Variant("Pending");
    rs.CancelUpdate();
    EXPECT_EQ(rs["Donation_ID"].Value(), Variant(1)); // back on the row current before AddNew
    rs.AddNew();
    rs["Donation_Name"] = Variant("Pending");
    rs.Requery();
    EXPECT_EQ(count(), 3);
}

TEST_F(Editing, FailedUpdateKeepsWhatWasTypedAndCanBeRetried)
{
    Recordset rs = editable();
    rs.AddNew();
    rs["Kind"] = Variant(5);
    EXPECT_EQ(errorOf([&] { rs.Update(); }), ado::hr::IntegrityViolation); // Donation_Name is required
    // The failed Update leaves the recordset in add mode with Kind still 5, so supplying the
    // missing name and calling Update again is enough. A second AddNew would lose what was typed.
    EXPECT_EQ(rs.EditMode(), ado::adEditAdd);
    EXPECT_EQ(rs["Kind"].Value(), Variant(5));
    rs["Donation_Name"] = Variant("Fixed");
    rs.Update();
    EXPECT_EQ(count("Kind = 5 and Donation_Name = 'Fixed'"), 1);
}

TEST_F(Editing, EditWritesOnlyTheChangedRowByKey)
{
    Recordset rs = editable();
    rs.Find("Donation_ID = 2");
    rs["Donation_Name"] = Variant("Food and water");
    // Assigning to a field starts the edit; no separate call is needed. Until Update,
    // OriginalValue still gives the fetched "Food".
    EXPECT_EQ(rs.EditMode(), ado::adEditInProgress);
    EXPECT_EQ(rs["Donation_Name"].OriginalValue(), Variant("Food"));
    rs.Update();
    EXPECT_EQ(count("Donation_Name = 'Food and water'"), 1);
    // A neighbouring row keeps its name, which shows that the update was limited to the key of the
    // current row.
    EXPECT_EQ(count("Donation_Name = 'Orphans'"), 1);
    // A field given a number's text stores the number; a text that is no number is refused.
    rs["Kind"] = Variant("12");
    EXPECT_EQ(rs["Kind"].Value(), Variant(12));
    // The refusal comes at the assignment, before Update, and nothing has been written yet. The
    // pending 12 is then replaced by null, which is the value that Update stores.
    EXPECT_EQ(errorOf([&] { rs["Kind"] = Variant("abc"); }), ado::hr::TypeMismatch);
    rs["Kind"] = vb::Null;
    rs.Update();
    EXPECT_EQ(count("Donation_ID = 2 and Kind is null"), 1);
}

TEST_F(Editing, DeleteRemovesTheRowAndTheNextMoveLandsOnTheFollowingOne)
{
    Recordset rs = editable();
    rs.Find("Donation_ID = 2");
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(count(), 2);
    // The deleted row is no longer counted but remains the current position, so reading a field
    // fails until the recordset moves. MoveNext then lands on 3; had Delete already moved on, this
    // step would skip 3 and reach the end.
    EXPECT_EQ(errorOf([&] { (void)rs["Donation_ID"].Value(); }), ado::hr::RowDeleted);
    rs.MoveNext();
    EXPECT_EQ(rs["Donation_ID"].Value(), Variant(3));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(Editing, ARowChangedAwayByAnotherWriterIsNotFound)
{
    Recordset rs = editable();
    // The recordset was filled before this statement, so it still shows row 1 and accepts the
    // edit. The loss comes to light only when the write by key matches no row.
    exec("delete from tblDonations where Donation_ID = 1");
    rs["Donation_Name"] = Variant("x");
    EXPECT_EQ(errorOf([&] { rs.Update(); }), ado::hr::RowNotFound);
    // Drops the pending name first, so that the following Delete is tried on an unedited row and
    // reports the missing row on its own account.
    rs.CancelUpdate();
    EXPECT_EQ(errorOf([&] { rs.Delete(); }), ado::hr::RowNotFound);
}

TEST_F(Editing, RequeryShowsOtherWritesAndStandsOnTheFirstRow)
{
    Recordset rs = editable();
    rs.MoveLast();
    exec("insert into tblDonations (Donation_Name) values ('Later')");
    // Rows added by others stay unseen until Requery, which reads the selection again and gives up
    // the old position: from the last row back to the first.
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
}

TEST_F(Editing, ReadOnlyRecordsetsRefuseChanges)
{
    Recordset rs = open("select * from tblDonations");
    EXPECT_EQ(errorOf([&] { rs.AddNew(); }), ado::hr::NotUpdatable);
    EXPECT_EQ(errorOf([&] { rs["Kind"] = Variant(1); }), ado::hr::NotUpdatable);
    EXPECT_EQ(errorOf([&] { rs.Delete(); }), ado::hr::NotUpdatable);
    Recordset agg = editable("select Kind, count(*) as n from tblDonations group by Kind");
    // In a grouped selection the assignment itself is accepted and the refusal comes at Update,
    // unlike the read-only recordset above, which refuses at the assignment.
    agg["n"] = Variant(7);
    EXPECT_EQ(errorOf([&] { agg.Update(); }), ado::hr::NotUpdatable);
}

TEST_F(Editing, CompositeKeysLocateTheRow)
{
    Recordset rs = editable("select * from tblRights where User_ID = 1 order by ScreenID");
    rs.MoveNext();
    rs["Log_IN"] = Variant(true);
    rs.Update();
    // Moving on made (1, 2) current. A write by User_ID alone would have set two rows instead of
    // one.
    EXPECT_EQ(scalar("select count(*) from tblRights where Log_IN = 1"), Variant(1));
    EXPECT_EQ(scalar("select ScreenID from tblRights where Log_IN = 1"), Variant(2));
    rs.MoveFirst();
    rs.Delete();
    // Deleting (1, 1) must leave (1, 2) and (2, 1). Matching on either key column alone would have
    // removed two rows and left one.
    EXPECT_EQ(scalar("select count(*) from tblRights"), Variant(2));
}

TEST_F(Editing, AddOnlyRecordsetsOnAnEmptySelection)
{
    // The selection is empty on purpose: it fetches no rows but still supplies the columns AddNew
    // needs. The added rows stay in the recordset although their keys do not meet the condition,
    // hence 2 here and 3 + 2 = 5 in the table.
    Recordset rs = editable("select top (1) * from tblDonations where Donation_ID = 0");
    EXPECT_TRUE(rs.Eof());
    for (const char* name : {"A", "B"}) {
        rs.AddNew();
        rs["Donation_Name"] = Variant(name);
        rs.Update();
    }
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(rs.RecordCount(), 2);
}

// A document written through a view over a header and its lines: the header first, then
// each line; the new key comes back; later changes go to the table each column comes from.
class ViewWrites : public AdoTest {
protected:
    void SetUp() override
    {
        ADO_TEST_SETUP(AdoTest);
        // Both tables have a Donation_Money column: the view gives the line's under that name and
        // the header's as Donation_Money_value. VWTransactions shows the keys of header and lines,
        // while VWNoDestKey leaves out Dest_Row_ID. The cascades let a deleted header take its
        // lines along, and the seeded header makes the next key 2.
        conn.ExecuteScript(
            "CREATE TABLE tblTransHeaders (Trans_Head_ID INTEGER PRIMARY KEY, Trans_Code NVARCHAR(20), "
            "  Trans_Type INT NOT NULL, Donation_Money MONEY);"
            "CREATE TABLE tblTransDetailsMoney (Trans_Details_ID INTEGER PRIMARY KEY, "
            "  Trans_Header_ID INT REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE, "
            "  Donation_Money MONEY, Notes NVARCHAR(50));"
            "CREATE TABLE tblDetailsDest (Dest_Row_ID INTEGER PRIMARY KEY, "
            "  Trans_Header_ID INT REFERENCES tblTransHeaders (Trans_Head_ID) ON DELETE CASCADE, Dest_Employee_ID INT);"
            "CREATE VIEW VWTransactions AS SELECT h.Trans_Head_ID, h.Trans_Code, h.Trans_Type, "
            "  h.Donation_Money AS Donation_Money_value, m.Trans_Details_ID AS Trans_Details_ID_Money, "
            "  m.Trans_Header_ID AS Trans_Header_ID_Money, m.Donation_Money, m.Notes AS Notes_Money, "
            "  d.Dest_Row_ID AS Trans_Details_ID_Dest, d.Trans_Header_ID AS Trans_Header_ID_Dest, d.Dest_Employee_ID "
            "FROM tblTransHeaders h LEFT JOIN tblTransDetailsMoney m ON m.Trans_Header_ID = h.Trans_Head_ID "
            "LEFT JOIN tblDetailsDest d ON d.Trans_Header_ID = h.Trans_Head_ID;"
            "CREATE VIEW VWNoDestKey AS SELECT h.Trans_Head_ID, h.Trans_Type, d.Trans_Header_ID AS Trans_Header_ID_Dest, "
            "  d.Dest_Employee_ID FROM tblTransHeaders h LEFT JOIN tblDetailsDest d ON d.Trans_Header_ID = h.Trans_Head_ID;"
            "INSERT INTO tblTransHeaders VALUES (1, '1', 4, NULL);");
    }

    // The writer's protocol: add, set header and line columns together, update, read the
    // key, then link each line to it.
    long long addDocument(Recordset& rs)
    {
        rs.AddNew();
        rs["Trans_Code"] = Variant("17");
        rs["Trans_Type"] = Variant(3);
        // Currency is scaled by 10000, so 1502500 is 150.25.
        rs["Donation_Money"] = Variant(vb::Currency::fromScaled(1502500));
        rs["Notes_Money"] = Variant("gift");
        rs["Dest_Employee_ID"] = Variant(9);
        // Inserts the header and both lines. The link columns cannot be set earlier, because the
        // header's key is first known after this call.
        rs.Update();
        const long long id = rs["Trans_Head_ID"].Value().toLongLong();
        rs["Trans_Header_ID_Money"] = Variant(id);
        rs.Update();
        rs["Trans_Header_ID_Dest"] = Variant(id);
        rs.Update();
        return id;
    }
};

TEST_F(ViewWrites, NewDocumentInsertsHeaderAndLinesAndReadsBackItsKey)
{
    // The seeded header has type 4, so the recordset starts empty and holds nothing but the
    // document added next.
    Recordset rs = open("select * from VWTransactions where Trans_Type=3", ado::adLockPessimistic);
    conn.BeginTrans();
    const long long id = addDocument(rs);
    conn.CommitTrans();
    EXPECT_EQ(id, 2);
    EXPECT_FALSE(rs["Trans_Details_ID_Money"].isNull());
    EXPECT_EQ(scalar("select count(*) from tblTransHeaders where Trans_Head_ID = 2 and Trans_Code = '17' and Trans_Type = 3"), Variant(1));
    EXPECT_EQ(scalar("select count(*) from tblTransDetailsMoney where Trans_Header_ID = 2 and Donation_Money = 150.25 and Notes = 'gift'"),
              Variant(1));
    EXPECT_EQ(scalar("select count(*) from tblDetailsDest where Trans_Header_ID = 2 and Dest_Employee_ID = 9"), Variant(1));
    // Read again, and change one column of each table.
    Recordset again = open("select * from VWTransactions where Trans_Head_ID = 2", ado::adLockPessimistic);
    // The edits below go to the current row, so the test stops here if there is none. One header
    // with one line of each kind joins to a single row.
    ASSERT_EQ(again.RecordCount(), 1);
    again["Trans_Code"] = Variant("18");
    again["Notes_Money"] = Variant("changed");
    again["Dest_Employee_ID"] = Variant(10);
    again.Update();
    EXPECT_EQ(scalar("select Trans_Code from tblTransHeaders where Trans_Head_ID = 2"), Variant("18"));
    EXPECT_EQ(scalar("select Notes from tblTransDetailsMoney where Trans_Header_ID = 2"), Variant("changed"));
    EXPECT_EQ(scalar("select Dest_Employee_ID from tblDetailsDest where Trans_Header_ID = 2"), Variant(10));
    // Deleting the row deletes the header; its lines go with it.
    again.Delete();
    EXPECT_EQ(scalar("select count(*) from tblTransDetailsMoney"), Variant(0));
    EXPECT_EQ(scalar("select count(*) from tblDetailsDest"), Variant(0));
}

TEST_F(ViewWrites, RollbackUndoesEveryTableOfTheDocument)
{
    Recordset rs = open("select * from VWTransactions where Trans_Type=3", ado::adLockPessimistic);
    conn.BeginTrans();
    addDocument(rs);
    conn.RollbackTrans();
    // The header that remains is the seeded one. The linking updates made after the insert are
    // undone as well.
    EXPECT_EQ(scalar("select count(*) from tblTransHeaders"), Variant(1));
    EXPECT_EQ(scalar("select count(*) from tblTransDetailsMoney"), Variant(0));
    EXPECT_EQ(scalar("select count(*) from tblDetailsDest"), Variant(0));
}

// No transaction is opened here, so Update itself must undo the header it inserted before the line
// was refused.
TEST_F(ViewWrites, AFailingLineLeavesNoHeaderBehind)
{
    Recordset rs = open("select * from VWTransactions", ado::adLockPessimistic);
    rs.AddNew();
    rs["Trans_Type"] = Variant(3);
    rs["Trans_Header_ID_Money"] = Variant(999); // no such header: the line is refused
    EXPECT_EQ(errorOf([&] { rs.Update(); }), ado::hr::IntegrityViolation);
    EXPECT_EQ(scalar("select count(*) from tblTransHeaders"), Variant(1));
}

TEST_F(ViewWrites, LineRowsOfAViewWithoutTheirKeyCanOnlyBeWrittenByTheRecordsetThatAddedThem)
{
    Recordset rs = open("select * from VWNoDestKey", ado::adLockPessimistic);
    rs.AddNew();
    rs["Trans_Type"] = Variant(5);
    rs["Dest_Employee_ID"] = Variant(3);
    rs.Update();
    // The recordset can still find the line it has just inserted, although the view has no column
    // with the line's key.
    rs["Trans_Header_ID_Dest"] = rs["Trans_Head_ID"].Value();
    rs.Update(); // the line's own key was kept when it was added
    EXPECT_EQ(scalar("select count(*) from tblDetailsDest where Trans_Header_ID = 2"), Variant(1));
    Recordset later = open("select * from VWNoDestKey where Trans_Head_ID = 2", ado::adLockPessimistic);
    later["Dest_Employee_ID"] = Variant(4);
    // A fresh recordset has only the header's key, which does not identify one line since several
    // may share it. Update therefore refuses instead of guessing.
    EXPECT_EQ(errorOf([&] { later.Update(); }), ado::hr::Fail);
}

} // namespace
