// Makes the database a server keeps for every workstation ready for a first login: the
// program's schema and its demo rows, put there as the program puts them into a new database
// file on its first start. Reads the connection string from its standard input (so that the
// password shows in no list of processes), e.g.
//   echo 'Provider=PostgreSQL;Host=127.0.0.1;Port=5432;Database=fenvaro;User ID=fenvaro;Password=...' | FenvaroSetUpDatabase
// Running it again on a ready database changes nothing.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "DemoDatabase.h"
#include "ado/connection.h"
#include "ado/error.h"
#include "ado/recordset.h"
#include "db/database.h"

namespace {

long long CountOf(ado::Connection& c, const char* table) {
  ado::Recordset rs = c.Execute(QStringLiteral("select count(*) from ") + QString::fromLatin1(table));
  return rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream in(stdin);
  const QString connectionString = in.readLine().trimmed();
  if (connectionString.isEmpty()) {
    std::fprintf(stderr, "usage: echo '<connection string>' | %s\n", argv[0]);
    return 2;
  }
  try {
    ado::Connection c;
    c.setConnectionString(connectionString);
    c.setCursorLocation(ado::adUseClient);
    c.setCommandTimeout(0);
    c.Open();
    db::prepare(c);
    fenvaro::core::SeedDemoDatabase(c);
    std::printf("database ready: schema version %d, %lld departments, %lld users\n", db::appliedVersion(c),
                CountOf(c, "tblDepartment"), CountOf(c, "tblUsers"));
    c.Close();
    return 0;
  } catch (const ado::Error& e) {
    std::fprintf(stderr, "the database could not be made ready: %s\n", qPrintable(e.description()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the database could not be made ready: %s\n", e.what());
  }
  return 1;
}
