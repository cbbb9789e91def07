// The schema listings kept in db/schema/ are what the scripts make of a new database: a script
// added or changed without the listing written again fails here, with the command that
// writes it.
#include <ado/pgtest.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "../tools/schema_listing.h"

namespace {

bool serverRun() { return qEnvironmentVariableIsSet("ADO_PGTEST_CLUSTER") || qgetenv("ADO_TEST_ENGINE") == "postgres"; }

// The first line where the two differ, with a few lines of each around it.
std::string firstDifference(const QString& kept, const QString& made) {
  const QStringList a = kept.split(u'\n'), b = made.split(u'\n');
  qsizetype i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const auto around = [&](const QStringList& lines) {
    return lines.mid(std::max<qsizetype>(0, i - 2), 5).join(QStringLiteral("\n    "));
  };
  return QStringLiteral("first difference at line %1\n  kept:\n    %2\n  a new database:\n    %3\n").arg(i + 1).arg(around(a), around(b)).toStdString();
}

void expectListingKept(const QString& engine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString made = db::newDatabaseListing(engine, dir.path());
  QFile file(QStringLiteral(FENVARO_SCHEMA_DIR "/") + engine + QStringLiteral(".sql"));
  const QString kept = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  EXPECT_TRUE(kept == made) << "db/schema/" << engine.toStdString()
                            << ".sql is not the schema the scripts make: write it again with tools/schema-listing.sh\n"
                            << firstDifference(kept, made);
}

TEST(SchemaListing, TheEmbeddedEnginesListingIsTheNewDatabases) {
  if (serverRun()) GTEST_SKIP() << "the plain run lists the embedded engine";
  expectListingKept(QStringLiteral("sqlite"));
}

TEST(SchemaListing, TheServersListingIsTheNewDatabases) {
  if (!serverRun() || !ado::pgtest::available()) GTEST_SKIP() << "the server's run lists the server";
  expectListingKept(QStringLiteral("postgres"));
}

}  // namespace
