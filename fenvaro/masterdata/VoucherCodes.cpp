#include "VoucherCodes.h"

#include <ado/ado.h>

#include "ModDataBase.h"

namespace fenvaro::dataentry {

bool IsVoucherCodeUsed(int transType, long ownKey, long code)
{
    try {
        if (core::Conn.State() != ado::adStateOpen)
            return true;
        // The same expression as the number index of the document headers, so that the
        // test reads one entry of the index rather than every document of the kind.
        ado::Recordset rs = core::Conn.Execute(
            QStringLiteral("select count(*) from tblTransHeaders where Trans_Type=%1 and "
                           "%4=%2 and Trans_Head_ID<>%3")
                .arg(transType)
                .arg(code)
                .arg(ownKey)
                .arg(core::WholeNumberSql(QStringLiteral("Trans_Code"))));
        return rs.Eof() || rs.Fields(0).Value().toLongLong() > 0;
    } catch (...) {
        return true;
    }
}

}  // namespace fenvaro::dataentry
