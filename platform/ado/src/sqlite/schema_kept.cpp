/*
 * Hashes the schema rows of the file, then those of the connection's temporary schema, into one
 * SHA-1 digest; a failed read gives an empty one, which callers neither look up nor keep.
 */
#include "schema_kept.h"

#include <sqlite3.h>

#include <QCryptographicHash>

namespace ado::sqlite {

QByteArray schemaDigest(sqlite3* db)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    // Temporary triggers are left out because the money guards are such triggers: counting them
    // would change the digest once they are installed.
    static const char* const kSql[] = {
        "SELECT type, name, tbl_name, sql FROM main.sqlite_schema ORDER BY rowid",
        "SELECT type, name, tbl_name, sql FROM temp.sqlite_schema WHERE type IN ('table','view') ORDER BY rowid",
    };
    for (const char* sql : kSql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return {};
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < 4; ++i) {
                const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
                const int n = sqlite3_column_bytes(st, i);
                // Each value with its length (-1 for Null), so that no two rows run into the same bytes.
                const int size = sqlite3_column_type(st, i) == SQLITE_NULL ? -1 : n;
                digest.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
                if (p && n > 0)
                    digest.addData(QByteArrayView(p, n));
            }
        }
        sqlite3_finalize(st);
        // Rows cut short by an error could hash like another, smaller schema.
        if (rc != SQLITE_DONE)
            return {};
        // Marks where one schema's rows end, so a table moved from file to temporary schema
        // changes the digest.
        digest.addData("|");
    }
    return digest.result();
}

} // namespace ado::sqlite
