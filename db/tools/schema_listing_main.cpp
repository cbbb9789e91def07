// Writes the schema listings of new databases (db/schema/<engine>.sql):
//   db_schema_listing <folder> [sqlite] [postgres]
// both engines when none is named; the server's from a PostgreSQL cluster of its own, started
// in a temporary folder, or the test cluster ADO_PGTEST_CLUSTER names.
#include <ado/pgtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "schema_listing.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: db_schema_listing <folder> [sqlite] [postgres]\n");
    return 2;
  }
  const QDir out(args.takeFirst());
  if (args.isEmpty()) args = {QStringLiteral("sqlite"), QStringLiteral("postgres")};
  QTemporaryDir scratch;
  try {
    for (const QString& engine : args) {
      if (engine == QLatin1String("postgres") && !ado::pgtest::available()) {
        std::fprintf(stderr, "no PostgreSQL server programs here: the server's listing is left as it was\n");
        continue;
      }
      QSaveFile file(out.filePath(engine + QStringLiteral(".sql")));
      if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return 1;
      }
      file.write(db::newDatabaseListing(engine, scratch.path()).toUtf8());
      if (!file.commit()) return 1;
      std::printf("%s\n", qPrintable(file.fileName()));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
