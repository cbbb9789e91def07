#include "BenchEngine.h"

#include <ado/ado.h>
#include <ado/pgtest.h>
#include <ado/warmup.h>
#include <db/database.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "ModDataBase.h"
#include "forms/Form.h"
#include "frmLogin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fenvaro::bench {

namespace {

[[noreturn]] void Fail(const QString& why) { throw std::runtime_error(why.toStdString()); }

// libpq's connection parameters for the data layer's connection string of a server database.
QByteArray ConnInfo(const QString& connection) {
  QHash<QString, QString> parts;
  for (const QString& part : connection.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const qsizetype eq = part.indexOf(QLatin1Char('='));
    if (eq > 0) parts.insert(part.left(eq).trimmed().toLower(), part.mid(eq + 1).trimmed());
  }
  const auto quoted = [](QString v) {
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
  };
  return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5 client_encoding=UTF8")
      .arg(quoted(parts.value(QStringLiteral("host"))), quoted(parts.value(QStringLiteral("port"))),
           quoted(parts.value(QStringLiteral("database"))), quoted(parts.value(QStringLiteral("user id"))),
           quoted(parts.value(QStringLiteral("password"))))
      .toUtf8();
}

struct Server {
  PGconn* c = nullptr;
  explicit Server(const QString& connection) {
    c = PQconnectdb(ConnInfo(connection).constData());
    if (PQstatus(c) != CONNECTION_OK) Fail(QStringLiteral("cannot reach the server: ") + QString::fromUtf8(PQerrorMessage(c)));
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
  }
  ~Server() { PQfinish(c); }
  // The rows of a statement, each value as text (a null as an empty text).
  std::vector<std::vector<QString>> rows(const QString& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c, sql.toUtf8().constData()), PQclear);
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      Fail(sql + QStringLiteral(": ") + QString::fromUtf8(PQresultErrorMessage(r.get())));
    std::vector<std::vector<QString>> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
      std::vector<QString> row;
      for (int j = 0; j < PQnfields(r.get()); ++j) row.push_back(QString::fromUtf8(PQgetvalue(r.get(), i, j)));
      out.push_back(std::move(row));
    }
    return out;
  }
  void run(const QString& sql) { rows(sql); }
};

struct File {
  sqlite3* db = nullptr;
  explicit File(const QString& path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      Fail(QStringLiteral("cannot open ") + path + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
    // A plain comparison stands in for the data layer's: the rows are read, not compared.
    sqlite3_create_collation(db, "ARABIC_CI", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
      const int c = memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
      return c != 0 ? c : n1 - n2;
    });
  }
  ~File() { sqlite3_close(db); }
  sqlite3_stmt* prepare(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
      Fail(sql + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
    return st;
  }
  std::vector<std::vector<QString>> rows(const QString& sql) {
    sqlite3_stmt* st = prepare(sql);
    std::vector<std::vector<QString>> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<QString> row;
      for (int j = 0; j < sqlite3_column_count(st); ++j)
        row.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, j))));
      out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
  }
};

QString Quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

struct Column {
  QString name;    // as the file names it
  QString server;  // as the server does (folded to lower case)
  QString type;    // the server's type, a domain's base type
};

struct Table {
  QString name, server;
  std::vector<Column> columns;
};

bool IsInteger(const QString& type) { return type == u"int2" || type == u"int4" || type == u"int8"; }

// A value of the file as COPY's text format writes it for a column of the server's type.
void AppendValue(std::string& out, sqlite3_stmt* st, int i, const QString& type) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
      out += "\\N";
      return;
    case SQLITE_INTEGER:
      out += std::to_string(sqlite3_column_int64(st, i));
      return;
    case SQLITE_FLOAT: {
      const double d = sqlite3_column_double(st, i);
      if (IsInteger(type) && d == static_cast<double>(static_cast<long long>(d))) {
        out += std::to_string(static_cast<long long>(d));
        return;
      }
      out += reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      return;
    }
    case SQLITE_BLOB: {
      static const char hex[] = "0123456789abcdef";
      const auto* b = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
      out += "\\\\x";
      for (int k = 0, n = sqlite3_column_bytes(st, i); k < n; ++k) {
        out += hex[b[k] >> 4];
        out += hex[b[k] & 15];
      }
      return;
    }
    default: {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      for (const char* p = t; *p; ++p) {
        switch (*p) {
          case '\\': out += "\\\\"; break;
          case '\t': out += "\\t"; break;
          case '\n': out += "\\n"; break;
          case '\r': out += "\\r"; break;
          default: out += *p;
        }
      }
    }
  }
}

void CopyTable(File& file, Server& server, const Table& t) {
  QStringList fileColumns, serverColumns;
  for (const Column& c : t.columns) {
    fileColumns << Quoted(c.name);
    serverColumns << Quoted(c.server);
  }
  const QString copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(Quoted(t.server), serverColumns.join(QStringLiteral(", ")));
  std::unique_ptr<PGresult, decltype(&PQclear)> started(PQexec(server.c, copy.toUtf8().constData()), PQclear);
  if (PQresultStatus(started.get()) != PGRES_COPY_IN) Fail(copy + QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(server.c)));
  sqlite3_stmt* st = file.prepare(QStringLiteral("SELECT %1 FROM %2").arg(fileColumns.join(QStringLiteral(", ")), Quoted(t.name)));
  std::string buffer;
  const auto flush = [&] {
    if (!buffer.empty() && PQputCopyData(server.c, buffer.data(), static_cast<int>(buffer.size())) != 1)
      Fail(copy + QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(server.c)));
    buffer.clear();
  };
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (size_t i = 0; i < t.columns.size(); ++i) {
      if (i) buffer += '\t';
      AppendValue(buffer, st, static_cast<int>(i), t.columns[i].type);
    }
    buffer += '\n';
    if (buffer.size() > (1 << 20)) flush();
  }
  sqlite3_finalize(st);
  flush();
  if (PQputCopyEnd(server.c, nullptr) != 1) Fail(copy + QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(server.c)));
  std::unique_ptr<PGresult, decltype(&PQclear)> done(PQgetResult(server.c), PQclear);
  if (PQresultStatus(done.get()) != PGRES_COMMAND_OK)
    Fail(t.name + QStringLiteral(": ") + QString::fromUtf8(PQresultErrorMessage(done.get())));
  while (PGresult* r = PQgetResult(server.c)) PQclear(r);
}

// What the copy is checked by, per table: the rows, and the sum of every amount (in whole
// 1/10000s) and of every running sum's units.
QString Totals(const Table& t, bool onServer) {
  QStringList parts = {QStringLiteral("count(*)")};
  for (const Column& c : t.columns) {
    if (c.type == u"numeric")
      parts << (onServer ? QStringLiteral("coalesce(sum(round(%1 * 10000)), 0)::bigint").arg(Quoted(c.server))
                         : QStringLiteral("coalesce(sum(CAST(round(%1 * 10000) AS INTEGER)), 0)").arg(Quoted(c.name)));
    else if (c.type == u"int8")
      parts << (onServer ? QStringLiteral("coalesce(sum(%1), 0)").arg(Quoted(c.server))
                         : QStringLiteral("coalesce(sum(%1), 0)").arg(Quoted(c.name)));
  }
  return QStringLiteral("SELECT %1 FROM %2").arg(parts.join(QStringLiteral(", ")), Quoted(onServer ? t.server : t.name));
}

}  // namespace

bool OnServer() {
  static const bool server = qgetenv("FENVARO_BENCH_ENGINE") == "postgres";
  return server;
}

void CopyIntoServer(const QString& sqlitePath, const QString& connection) {
  File file(sqlitePath);
  Server server(connection);

  // The file's tables: not the engine's own, nor a virtual table (the name index) and the
  // tables it keeps itself.
  QStringList virtualTables;
  std::vector<QString> fileTables;
  for (const auto& row : file.rows(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' ORDER BY name"))) {
    if (row[0].startsWith(QLatin1String("sqlite_"))) continue;
    if (row[1].startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
      virtualTables << row[0];
    else
      fileTables.push_back(row[0]);
  }
  std::map<QString, QString> serverTables;  // by the name folded
  for (const auto& row : server.rows(QStringLiteral(
           "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
           "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')")))
    serverTables[row[0].toLower()] = row[0];

  // Which scripts the database has had is the server's own record, not the file's.
  const QString kRecord = QStringLiteral("schemascripts");
  const QString kVisits = QStringLiteral("tblvisitsums");
  std::vector<Table> tables;
  for (const QString& name : fileTables) {
    if (std::any_of(virtualTables.begin(), virtualTables.end(),
                    [&](const QString& v) { return name.startsWith(v + QLatin1Char('_'), Qt::CaseInsensitive); }))
      continue;
    const auto found = serverTables.find(name.toLower());
    if (found == serverTables.end()) Fail(QStringLiteral("the server has no table ") + name);
    // The visits are kept per donor's name as each engine's collation compares names: the
    // server makes its own from the documents below.
    if (found->first == kVisits) continue;
    if (found->first == kRecord) {
      serverTables.erase(found);
      continue;
    }
    Table t{name, found->second, {}};
    std::map<QString, QString> types;
    for (const auto& row : server.rows(QStringLiteral(
             "SELECT a.attname, CASE WHEN t.typtype = 'd' THEN b.typname ELSE t.typname END FROM pg_attribute a "
             "JOIN pg_type t ON t.oid = a.atttypid LEFT JOIN pg_type b ON b.oid = t.typbasetype "
             "WHERE a.attrelid = '%1'::regclass AND a.attnum > 0 AND NOT a.attisdropped AND a.attgenerated = ''")
                                          .arg(found->second)))
      types[row[0].toLower()] = row[1];
    for (const auto& row : file.rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(name))) {
      const auto type = types.find(row[0].toLower());
      if (type == types.end()) Fail(QStringLiteral("the server's %1 has no column %2").arg(found->second, row[0]));
      t.columns.push_back({row[0], type->first, type->second});
    }
    tables.push_back(std::move(t));
    serverTables.erase(found);
  }
  // The server keeps the name index as a table of its own: made from the persons below.
  const bool nameIndex = serverTables.erase(QStringLiteral("personnamesearch")) > 0;
  // The permissions' totals too, which the server alone keeps: made anew from the lines below.
  const bool spendingSums = serverTables.erase(QStringLiteral("tblspendingsums")) > 0;
  const bool visitSums = serverTables.erase(kVisits) > 0;
  // And each journal entry's whole difference, where it does not balance.
  const bool journalDifferences = serverTables.erase(QStringLiteral("tbljournaldifferences")) > 0;
  // The ledger reports' rows of a session, which the file keeps in temporary tables: nothing to copy.
  for (const char* scratch : {"rptaccountbalancerows", "rptstatementrows", "rptstatementsessions"})
    serverTables.erase(QString::fromLatin1(scratch));
  if (!serverTables.empty()) Fail(QStringLiteral("the file has no table ") + serverTables.begin()->second);

  QElapsedTimer took;
  took.start();
  server.run(QStringLiteral("BEGIN"));
  // The rows go in as they are, with the sums and balances the file holds: no trigger adds to
  // them again, and no rule refuses what the file's own rules let in.
  server.run(QStringLiteral("SET LOCAL session_replication_role = replica"));
  QStringList all;
  for (const Table& t : tables) all << Quoted(t.server);
  if (nameIndex) all << QStringLiteral("personnamesearch");
  if (spendingSums) all << QStringLiteral("tblspendingsums");
  if (visitSums) all << kVisits;
  if (journalDifferences) all << QStringLiteral("tbljournaldifferences");
  server.run(QStringLiteral("TRUNCATE ") + all.join(QStringLiteral(", ")));
  for (const Table& t : tables) CopyTable(file, server, t);
  if (nameIndex)
    server.run(QStringLiteral("INSERT INTO PersonNameSearch (rowid, Person_Name) "
                              "SELECT Person_ID, PersonNameFolded(Person_Name) FROM tblSuppClientDonator"));
  if (spendingSums) server.run(QStringLiteral("SELECT SpendingSumsFromDocuments()"));
  if (visitSums) server.run(QStringLiteral("SELECT VisitSumsFromDocuments()"));
  if (journalDifferences) server.run(QStringLiteral("SELECT JournalDifferencesFromDocuments()"));
  // A new row's key follows the largest one, or the largest the file ever gave.
  std::map<QString, QString> given;
  if (!file.rows(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'sqlite_sequence'")).empty())
    for (const auto& row : file.rows(QStringLiteral("SELECT name, seq FROM sqlite_sequence"))) given[row[0].toLower()] = row[1];
  for (const auto& row : server.rows(QStringLiteral(
           "SELECT c.relname, a.attname, pg_get_serial_sequence(quote_ident(c.relname), a.attname) FROM pg_attribute a "
           "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
           "WHERE n.nspname = current_schema() AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped "
           "AND pg_get_serial_sequence(quote_ident(c.relname), a.attname) IS NOT NULL"))) {
    const QString floor = given.count(row[0]) ? given[row[0]] : QStringLiteral("0");
    server.run(QStringLiteral("SELECT setval('%1', m) FROM (SELECT greatest(max(%2), %3) AS m FROM %4) k WHERE m > 0")
                   .arg(row[2], Quoted(row[1]), floor, Quoted(row[0])));
  }
  server.run(QStringLiteral("COMMIT"));
  const qint64 copied = took.elapsed();
  // The statistics and visibility a server's autovacuum keeps for a database that grew to
  // this size over the years. Two commands: the server's VACUUM ANALYZE of a whole database
  // left pages of the tables it reached after an ANALYZE unmarked (relallvisible 0, every
  // index-only scan reading the table), where a VACUUM alone marks every page.
  server.run(QStringLiteral("VACUUM"));
  server.run(QStringLiteral("ANALYZE"));
  fprintf(stderr, "copied %zu tables into the server in %.1f s, vacuumed in %.1f s\n", tables.size(), copied / 1000.0,
          (took.elapsed() - copied) / 1000.0);

  for (const Table& t : tables) {
    const auto there = server.rows(Totals(t, true)), here = file.rows(Totals(t, false));
    if (there != here)
      Fail(QStringLiteral("the copy of %1 differs: the file holds %2, the server %3")
               .arg(t.name, QStringList(here[0].begin(), here[0].end()).join(QLatin1Char(' ')),
                    QStringList(there[0].begin(), there[0].end()).join(QLatin1Char(' '))));
  }
  if (nameIndex && server.rows(QStringLiteral("SELECT count(*) FROM PersonNameSearch")) !=
                       server.rows(QStringLiteral("SELECT count(*) FROM tblSuppClientDonator")))
    Fail(QStringLiteral("the server's name index does not hold every person"));
}

namespace {

// A cluster of the benchmark's own listens on the loopback, as a server for several
// workstations does.
void OverTheLoopback() {
  if (qEnvironmentVariableIsEmpty("ADO_PGTEST_CLUSTER")) qputenv("ADO_PGTEST_TCP", "1");
}

}  // namespace

QString EmptyDatabase(const QString& sqlitePath) {
  if (!OnServer()) return QStringLiteral("Provider=SQLite;Data Source=") + sqlitePath;
  OverTheLoopback();
  return ado::pgtest::newDatabase();
}

QString ProgramConnection(const QString& sqlitePath, const QString& name) {
  if (!OnServer()) return QStringLiteral("Provider=SQLNCLI.1;Initial Catalog=Fenvaro;Data Source=") + sqlitePath;
  OverTheLoopback();
  // The template is named for the rows, the schema and this build of the benchmark, so that
  // benchmarks sharing one cluster never take each other's.
  const QFileInfo program(QStringLiteral("/proc/self/exe"));
  const QByteArray build = program.canonicalFilePath().toUtf8() + '@' +
                           QByteArray::number(program.lastModified().toMSecsSinceEpoch()) + '@' +
                           QByteArray::number(db::schemaVersion()) + '@' + name.toUtf8();
  QString stem = name.toLower();
  stem.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
  const QString templateName = QStringLiteral("bench_%1_%2").arg(stem.left(32), QString::fromLatin1(
      QCryptographicHash::hash(build, QCryptographicHash::Sha1).toHex().left(12)));
  try {
    const QString made = ado::pgtest::preparedDatabase(templateName, [&](const QString& connection) {
      fprintf(stderr, "copying %s into the server (once)...\n", qPrintable(name));
      {
        ado::Connection c;
        c.Open(connection);
        db::prepare(c);
        c.Close();
      }
      CopyIntoServer(sqlitePath, connection);
    });
    return ado::pgtest::newDatabaseFrom(made);
  } catch (const ado::Error& e) {
    // A benchmark of a copy that is not the file's would time other work: the run stops.
    fprintf(stderr, "the benchmark's database could not be made on the server: %s\n", qPrintable(e.description()));
    std::abort();
  } catch (const std::exception& e) {
    fprintf(stderr, "the benchmark's database could not be made on the server: %s\n", e.what());
    std::abort();
  }
}

long ReadAllOnServer(const QString& connection, const QString& sql) {
  Server server(connection);
  const auto run = [&](const QByteArray& statement) {
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(server.c, statement.constData()), PQclear);
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      Fail(QString::fromUtf8(statement) + QStringLiteral(": ") + QString::fromUtf8(PQresultErrorMessage(r.get())));
    return r;
  };
  run("BEGIN ISOLATION LEVEL REPEATABLE READ; SET LOCAL cursor_tuple_fraction = 1; DECLARE floor NO SCROLL CURSOR FOR " +
      sql.toUtf8());
  long rows = 0;
  long long bytes = 0;
  for (;;) {
    const auto r = run("FETCH FORWARD 16000 FROM floor");
    const int n = PQntuples(r.get()), columns = PQnfields(r.get());
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < columns; ++j) bytes += PQgetlength(r.get(), i, j);
    rows += n;
    if (n < 16000) break;
  }
  run("COMMIT");
  if (bytes < 0) Fail(QStringLiteral("no rows"));
  return rows;
}

double StartSessionAsTheLogin(bool typing) {
  if (core::Conn.State() == ado::adStateOpen) core::Conn.Close();
  core::OpenConnection();
  auto& login = forms::Form::Instance<core::frmLogin>();
  login.Load();
  login.Unload();
  if (!typing) return 0;
  QElapsedTimer waited;
  waited.start();
  ado::AwaitWarmUp(core::Conn);
  return static_cast<double>(waited.nsecsElapsed()) / 1e6;
}

}  // namespace fenvaro::bench
