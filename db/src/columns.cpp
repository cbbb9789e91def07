/*
 * Asks the engine's own catalogue how many characters a table's text columns may hold, and keys
 * the answer by folded column name, so a lookup must fold its name the same way.
 */
#include "db/columns.h"
#include "db/database.h"

#include <ado/quote.h>
#include <ado/recordset.h>

#include <QRegularExpression>

namespace db {

// Dep_Name and DEPNAME both give depname; columns of one table differing only so would share an
// entry, the last read winning.
QString columnKey(const QString& name)
{
    QString key = name.toLower();
    key.remove(u'_');
    return key;
}

// A column without a declared length has no entry; an unknown table gives an empty hash.
QHash<QString, int> textColumnLengths(ado::Connection& conn, const QString& table)
{
    QHash<QString, int> lengths;
    if (onPostgres(conn)) {
        ado::Recordset rs = conn.Execute(
            QStringLiteral("select column_name, character_maximum_length from information_schema.columns "
                           "where table_schema = 'public' and table_name = lower(%1) and character_maximum_length is not null")
                .arg(ado::sqlText(table)));
        for (; !rs.Eof(); rs.MoveNext())
            lengths.insert(columnKey(rs.Fields(0).Value().toString()), static_cast<int>(rs.Fields(1).Value().toLongLong()));
        return lengths;
    }
    // SQLite keeps the type as declared text: NVARCHAR(50) yields 50 from the third group, TEXT no
    // match.
    static const QRegularExpression sized(QStringLiteral("^\\s*N?(VAR)?CHAR(ACTER)?\\s*\\(\\s*(\\d+)\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    ado::Recordset rs = conn.Execute(QStringLiteral("select name, type from pragma_table_info(%1)").arg(ado::sqlText(table)));
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto m = sized.match(rs.Fields(1).Value().toString());
        if (m.hasMatch())
            lengths.insert(columnKey(rs.Fields(0).Value().toString()), m.captured(3).toInt());
    }
    return lengths;
}

} // namespace db
