// Stored procedures of the home receipts.

#include <ado/connection.h>
#include <ado/error.h>
#include <ado/procedures.h>
#include <ado/quote.h>
#include <ado/recordset.h>
#include <vb/functions.h>

#include <QStringList>

namespace db::receipts {

namespace {

// updateTicketsNew office, text, phone, mobile: a receipt taken from a person closes the
// calls the home's call-centre office still has waiting for his phone or mobile, noting the
// caller's name (or, for a sponsorship, the donor's address) the receipt gave. An office
// the call centre does not know fails the call, and with it the receipt's save.
ado::Recordset updateTicketsNew(ado::Connection& conn, const std::vector<vb::Variant>& args)
{
    if (args.size() != 4 || !vb::IsNumeric(args[0]))
        throw ado::Error(ado::hr::ErrorsInCommand,
                         QStringLiteral("Procedure or function 'updateTicketsNew' expects parameter '@officeid', which was not supplied."));
    const qint64 office = args[0].toLongLong();
    const QString officeText = ado::sqlValue(vb::Variant(static_cast<long long>(office)));
    ado::Recordset known = conn.Execute(QStringLiteral("select officeid from offices where officeid=") + officeText);
    if (known.Eof())
        throw ado::Error(ado::hr::ErrorsInCommand, QStringLiteral("The call centre has no office %1.").arg(office));
    QStringList phones;
    for (size_t i = 2; i < 4; ++i) {
        const QString phone = args[i].toString().trimmed();
        if (!phone.isEmpty())
            phones << ado::sqlText(phone);
    }
    if (phones.isEmpty())
        return {};
    conn.Execute(QStringLiteral("update oldcalls set isCanceled=1, comempname=coalesce(comempname, %1) where officeid=%2 "
                                "and isnull(isCanceled,0)=0 and Phone in (%3)")
                     .arg(ado::sqlText(args[1].toString().trimmed()), officeText, phones.join(QLatin1Char(','))));
    return {};
}

} // namespace

void registerProcedures()
{
    ado::registerProcedure(QStringLiteral("updateTicketsNew"), updateTicketsNew);
}

} // namespace db::receipts
