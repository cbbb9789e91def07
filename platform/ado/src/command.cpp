/*
 * Runs a command over the connection's shared data in one of three ways. A stored procedure goes
 * to callProcedure with its input values. A text with parameters is first offered to the session
 * with the values bound, and if the session declines, the values are written into the text. That
 * text, like a command without parameters, then goes through Connection::Execute.
 */
#include "ado/command.h"

#include "ado/procedures.h"
#include "ado/quote.h"
#include "internal.h"

namespace ado {

Parameter Command::CreateParameter(const QString& name, DataTypeEnum type, int direction, int size, const vb::Variant& value)
{
    return Parameter{name, type, direction, size, value};
}

Recordset Command::Execute(long long* recordsAffected)
{
    auto cd = ActiveConnection.data();
    cd->live();
    if (CommandType == adCmdStoredProc) {
        std::vector<vb::Variant> args;
        // Output parameters are left out, so the arguments keep the order of the input ones.
        // recordsAffected is not written on this path.
        for (const Parameter& p : parameters_)
            if (p.Direction == adParamInput || p.Direction == adParamInputOutput)
                args.push_back(p.Value);
        return callProcedure(ActiveConnection, CommandText, args);
    }
    // Values bound to the statement where the engine keeps it compiled: a text run again and
    // again with other values is compiled once.
    if (CommandType == adCmdText && !parameters_.empty()) {
        std::vector<vb::Variant> values;
        for (const Parameter& p : parameters_)
            values.push_back(p.Value);
        provider::Session& s = cd->live();
        provider::Outcome out;
        // False means the session did not take the statement. commandSent is told only on success,
        // because the fallback reports its own text through Connection::Execute.
        if (cd->guarded([&] { return s.executeBound(CommandText, values, out); })) {
            detail::commandSent(CommandText);
            if (recordsAffected)
                *recordsAffected = out.recordsAffected;
            if (out.rows)
                return Recordset::fromResult(ActiveConnection, CommandText, std::move(*out.rows));
            return Recordset();
        }
    }
    // A ? counts only outside quotes and brackets: in "select '?', ?" the first stays and the
    // second becomes the first parameter's value. A doubled quote closes and reopens, so it needs
    // no case of its own. A ? beyond the last parameter stays as written.
    QString text;
    size_t next = 0;
    QChar quote;
    for (QChar ch : CommandText) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            text.append(ch);
        } else if (ch == u'\'' || ch == u'"' || ch == u'[') {
            quote = ch == u'[' ? QChar(u']') : ch;
            text.append(ch);
        } else if (ch == u'?' && next < parameters_.size()) {
            text.append(sqlValue(parameters_[next++].Value));
        } else {
            text.append(ch);
        }
    }
    return ActiveConnection.Execute(text, recordsAffected, CommandType == adCmdTable ? adCmdTable : adCmdText);
}

} // namespace ado
