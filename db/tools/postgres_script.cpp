// Prints the whole schema as a new PostgreSQL database gets it, in the order the program
// applies it, for psql:
//   db_postgres_script | psql -v ON_ERROR_STOP=1 -1 -h <socket folder> -p <port> -U <user> <db>
// Each script is followed by its record in SchemaScripts (so that the program finds the
// database up to date) and by moving every identity sequence past the largest key stored, as
// the program's session does after a script (seed and demo rows insert their own keys).

#include <db/database.h>
#include <tsql.h>

#include <QTextStream>

namespace {

QString mappedForServer(const QString& script)
{
    return ado::tsql::scriptForPostgres(script);
}

const char* const kIdentitiesPastTheirKeys = R"(DO $$
DECLARE
  c record;
  top bigint;
  given bigint;
BEGIN
  FOR c IN SELECT a.attrelid::regclass::text AS tab, a.attname AS col,
                  pg_get_serial_sequence(a.attrelid::regclass::text, a.attname) AS seq
           FROM pg_attribute a JOIN pg_class r ON r.oid = a.attrelid
           WHERE a.attidentity <> '' AND NOT a.attisdropped
             AND r.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())
  LOOP
    EXECUTE format('SELECT max(%I) FROM %s', c.col, c.tab) INTO top;
    SELECT s.last_value INTO given FROM pg_sequences s
    WHERE format('%I.%I', s.schemaname, s.sequencename)::regclass = c.seq::regclass;
    IF GREATEST(top, given) IS NOT NULL THEN
      PERFORM setval(c.seq, GREATEST(top, given));
    END IF;
  END LOOP;
END $$;
)";

} // namespace

int main()
{
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << ado::tsql::postgresPrelude() << "\n";
    out << mappedForServer(QString::fromLatin1(db::schemaScriptsTable())) << ";\n";
    for (const db::Script& s : db::scripts()) {
        out << "\n-- " << s.name << "\n";
        out << mappedForServer(db::postgresForm(s)) << "\n";
        out << db::recordOfScript(s, true) << ";\n";
        out << kIdentitiesPastTheirKeys;
    }
    return 0;
}
