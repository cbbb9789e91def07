#include "tsql.h"

#include <sqlite3.h>

namespace ado::tsql {

// Placeholder: hands the text on unchanged until the dialect rewriter lands.
Statement translate(const QString& tsql, const Schema&)
{
    Statement s;
    s.sql = tsql.toStdString();
    return s;
}

void registerFunctions(sqlite3*) {}

} // namespace ado::tsql
