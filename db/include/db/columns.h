#pragma once
// What the database declares of a table's text columns.

#include <ado/connection.h>

#include <QHash>
#include <QString>

namespace db {

// The characters each text column of `table` is declared to hold (NVARCHAR(200): 200), by the
// column's name in lower case without its underscores ("Don_Name": "donname"); columns of no
// declared length (NTEXT) are not named. Empty when the table is not there. Throws ado::Error.
QHash<QString, int> textColumnLengths(ado::Connection& connection, const QString& table);

// A column's name as textColumnLengths keys it.
QString columnKey(const QString& name);

} // namespace db
