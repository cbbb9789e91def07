// Stored procedures of users and rights.

#include <ado/connection.h>
#include <ado/error.h>
#include <ado/procedures.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/functions.h>

namespace db::core {

namespace {

// AddPermision UserID: gives a new user one rights row per screen that the rights editor
// offers (a screen with a name), every right cleared, so that the editor shows him with
// nothing granted until his rights are saved. Rows he already has are kept.
ado::Recordset AddPermision(ado::Connection& conn, const std::vector<vb::Variant>& args)
{
    if (args.size() != 1 || !vb::IsNumeric(args[0]))
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("Procedure or function 'AddPermision' expects parameter '@UserID', which was not supplied."));
    const qint64 user = args[0].toLongLong();
    conn.Execute(QStringLiteral(
                     "insert into tblJunkUsersScreens (User_ID, ScreenID, Log_IN, NewRec, EditRec, DeleteRec, PrintRec, FindRec, Auth_Dep) "
                     "select %1, ScreenID, 0, 0, 0, 0, 0, 0, 0 from tblAppScreen s "
                     "where Screen_VBName is not null "
                     "and not exists (select 1 from tblJunkUsersScreens j where j.User_ID = %1 and j.ScreenID = s.ScreenID)")
                     .arg(ado::sqlValue(vb::Variant(static_cast<long long>(user)))));
    return {};
}

} // namespace

void registerProcedures()
{
    ado::registerProcedure(QStringLiteral("AddPermision"), AddPermision);
}

} // namespace db::core
